// The converter's argument list, the output name, the failure text, and the converter found on
// this machine (Debian's reduced build).
#include "printing/logic/pdf_converter.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "app/print_qstring.h"
#include "platform/file_url.h"
#include "platform/resources_folder.h"
#include "printing/logic/pdf_output.h"
#include "support/pdf_reading.h"
#include "support/test_support.h"

using namespace printing;

namespace {
const QStringList kPageSetup = {"--page-size",
                                "A4",
                                "--page-width",
                                "200mm",
                                "--margin-bottom",
                                "20mm",
                                "--margin-left",
                                "10mm",
                                "--margin-right",
                                "10mm",
                                "--margin-top",
                                "20mm",
                                "--zoom",
                                "1",
                                "--dpi",
                                "300",
                                "--disable-smart-shrinking"};
// No script, local files only where --allow says, a refused load no failure, no network.
const QStringList kLocalAccess = {"--disable-javascript",
                                  "--disable-local-file-access",
                                  "--load-error-handling",
                                  "ignore",
                                  "--load-media-error-handling",
                                  "ignore",
                                  "--proxy",
                                  "http://127.0.0.1:0",
                                  "--proxy-hostname-lookup"};

// A web server of this machine that counts the connections made to it, each closed at once.
class CountingServer {
public:
    CountingServer() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            listen(fd_, 16) != 0 || getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~CountingServer() {
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }
    int connections() {
        for (int c; (c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++connections_) close(c);
        return connections_;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    int connections_ = 0;
};

}  // namespace

TEST(PdfConverter, ArgumentsOfOneEntryAndOfAWholeList) {
    testsupport::TempFolder dir;
    const QString footer = dir.file("verbaro3temp_footer.htm");
    const QString cover = dir.file("verbaro3temp_cover.htm");
    PdfJob job;
    job.inputPage = dir.file("page with space.htm");
    job.footerPage = footer;
    job.coverPage = cover;
    job.outputName = "Lexique.pdf";
    job.outputPath = "/docs/Lexique.pdf";
    job.tocTitle = "Index";
    job.allowedFolders = {dir.path(), "", "/res"};

    // Neither the footer nor the cover exists yet.
    const QStringList allow = {"--allow", dir.path(), "--allow", "/res"};
    EXPECT_EQ(converterArguments(job),
              (kPageSetup + kLocalAccess + allow + QStringList{job.inputPage, "/docs/Lexique.pdf"}));
    job.wholeList = true;
    EXPECT_EQ(converterArguments(job),
              (kPageSetup + kLocalAccess + allow +
               QStringList{job.inputPage, "toc", "--toc-header-text", "Index", "/docs/Lexique.pdf"}));

    for (const QString &f : {footer, cover}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(converterArguments(job),
              (kPageSetup + kLocalAccess + allow +
               QStringList{"cover", cover, job.inputPage, "--footer-spacing", "10", "--footer-font-size", "8",
                           "--footer-left", "Lexique.pdf", "--footer-right", "[page]", "toc",
                           "--toc-header-text", "Index", "--footer-html", footer, "/docs/Lexique.pdf"}));
    job.wholeList = false;
    EXPECT_EQ(converterArguments(job),
              (kPageSetup + kLocalAccess + allow +
               QStringList{job.inputPage, "--footer-html", footer, "/docs/Lexique.pdf"}));
}

// Whatever the folders, one entry or a whole list: local files only in the folders named, never
// the option that opens every local file, all of it before the first page so that it holds for
// the cover, the pages and the contents alike.
TEST(PdfConverter, PagesMayReadLocalFilesOnlyInTheFoldersNamed) {
    testsupport::TempFolder dir;
    const struct {
        QStringList folders;
        QStringList allow;
    } cases[] = {
        {{"/tmp/verbaro-0", "/d/Lexique_img"}, {"--allow", "/tmp/verbaro-0", "--allow", "/d/Lexique_img"}},
        {{"/tmp/verbaro-0", ""}, {"--allow", "/tmp/verbaro-0"}},  // no dictionary open
        {{}, {}},
    };
    for (const auto &c : cases) {
        for (const bool wholeList : {false, true}) {
            PdfJob job;
            job.wholeList = wholeList;
            job.inputPage = dir.file("page.htm");
            job.outputPath = "/docs/x.pdf";
            job.allowedFolders = c.folders;
            const QStringList a = converterArguments(job);
            EXPECT_EQ(a.mid(0, a.indexOf(job.inputPage)), kPageSetup + kLocalAccess + c.allow)
                << qPrintable(c.folders.join(','));
            EXPECT_FALSE(a.contains("--enable-local-file-access"));
        }
    }
}

// This machine's wkhtmltopdf (the reduced build converts one page) with the arguments of one
// entry: the picture of a folder named prints; the picture and the style sheet outside and the web
// addresses are not read, the web server never reached. The converter gives code 1 for those
// refused loads, and the run counts as ended well all the same.
TEST(PdfConverter, ThisMachinesConverterReadsOnlyTheFoldersNamedAndNothingFromTheNetwork) {
    const QString converter = locateConverter(QString());
    ASSERT_FALSE(converter.isEmpty());
    testsupport::TempFolder pages, pictures, outside, documents;
    testsupport::writeFile(pictures.file("dedans.png"), testsupport::pictureBytes(40, 30, Qt::blue));
    testsupport::writeFile(outside.file("secret.png"), testsupport::pictureBytes(45, 35, Qt::yellow));
    testsupport::writeFile(outside.file("style.css"), "p { color: red; }");
    CountingServer web;
    ASSERT_GT(web.port(), 0);
    const QByteArray site = "http://127.0.0.1:" + QByteArray::number(web.port());
    testsupport::writeFile(pages.file("page.htm"),
                           "<html><body><p>dedans</p><img src='" +
                               platform::fileUrl(pictures.file("dedans.png")).toUtf8() + "'><img src='" +
                               platform::fileUrl(outside.file("secret.png")).toUtf8() +
                               "'><link rel='stylesheet' href='" +
                               platform::fileUrl(outside.file("style.css")).toUtf8() + "'><img src='" + site +
                               "/x.png'><link rel='stylesheet' href='" + site + "/s.css'></body></html>");
    PdfJob job;
    job.inputPage = pages.file("page.htm");
    job.outputPath = documents.file("x.pdf");
    job.allowedFolders = {pages.path(), pictures.path()};

    const auto run = platform::runProcessResponsive(
        converter, converterArguments(job), {}, [&web] { return web.connections() < 0; }, 120000);
    EXPECT_TRUE(conversionEnded(run)) << run.exitCode << run.errors.constData();
    EXPECT_EQ(web.connections(), 0);
    const QList<QSize> sizes = testsupport::pdfImageSizes(job.outputPath);
    EXPECT_TRUE(sizes.contains(QSize(40, 30)));
    EXPECT_FALSE(sizes.contains(QSize(45, 35)));
    EXPECT_TRUE(isWholePdf(job.outputPath));
}

// How a converter's run ended, from its code and what it wrote on its error output: code 0, or
// wkhtmltopdf's code for loads that failed or were refused and nothing worse. Whatever else it
// said counts as a failure, so that no blank or missing PDF is taken for the one asked for.
TEST(PdfConverter, OnlyARunWhoseOnlyFaultWasALoadLeftOutEndedWell) {
    const QByteArray refused =
        "Loading page (1/2)\n"
        "Warning: Blocked access to file /home/u/secret.png\n"
        "Error: Failed to load file:///home/u/secret.png, with network status code 203 and http status "
        "code 0 - Error opening /home/u/secret.png: Access denied\n"
        "[============================================================] 100%Warning: Failed to load "
        "file:///home/u/secret.png (ignored)\n"
        "Printing pages (2/2)\nDone\n";
    const QByteArray networkEnd = "Exit with code 1 due to network error: ContentAccessDenied\n";
    const struct {
        const char *what;
        bool finished;
        int code;
        QByteArray errors;
        bool ended;
    } cases[] = {
        {"code 0", true, 0, "Loading page (1/2)\nDone\n", true},
        {"code 0, a load refused", true, 0, refused, true},
        {"loads refused", true, 1, refused + networkEnd, true},
        {"a web address refused", true, 1,
         "Exit with code 1 due to network error: ProxyConnectionRefusedError", true},
        {"an http error", true, 2, "Exit with code 2 due to http error: 404 Page not found\n", true},
        // Failed:
        {"stopped or crashed", false, 0, "Done\n", false},
        {"stopped after loads refused", false, 1, refused + networkEnd, false},
        {"a non-zero code and nothing said", true, 1, "", false},
        {"the network error not the last line", true, 1,
         refused + networkEnd + "Error: Unable to write to destination\n", false},
        {"another error before the network error", true, 1,
         refused + "Error: Unable to write to destination\n" + networkEnd, false},
        {"an unknown error", true, 1, "Loading page (1/2)\nExit with code 1, due to unknown error.\n", false},
        {"the page itself not read, converted blank", true, 1,
         "Loading page (1/2)\nError: Failed to load http:///tmp/p/page.htm, with network status code 1 and "
         "http "
         "status code 0 - Connection refused\n[====] 100%Warning: Failed loading page http:///tmp/p/page.htm "
         "(ignored)\nPrinting pages (2/2)\nDone\nExit with code 1 due to network error: "
         "ConnectionRefusedError\n",
         false},
        {"the PDF not drawn", true, 1,
         "Printing pages (2/2)\nQPainter::begin(): Returned false\nDone\n"
         "Exit with code 1 due to network error: ProtocolUnknownError\n",
         false},
        {"the front's own error", true, 1, "Loading pages (1/2)\nError: OSError: [Errno 28] No space left\n",
         false},
    };
    for (const auto &c : cases) {
        platform::ProcessResult run;
        run.started = true;
        run.finished = c.finished;
        run.exitCode = c.code;
        run.errors = c.errors;
        EXPECT_EQ(conversionEnded(run), c.ended) << c.what;
    }
}

// The same with this machine's converter: a page that cannot be read is converted blank with the
// code of a refused load, and a PDF that cannot be written is not written, with code 0. Neither
// run is taken for the PDF asked for.
TEST(PdfConverter, ThisMachinesConverterWithoutThePageOrAPlaceForThePdfMakesNone) {
    const QString converter = locateConverter(QString());
    ASSERT_FALSE(converter.isEmpty());
    testsupport::TempFolder pages, documents;
    testsupport::writeFile(pages.file("page.htm"), "<html><body><p>dedans</p></body></html>");
    const struct {
        const char *what;
        QString page, output;
    } cases[] = {
        {"no page", pages.file("missing.htm"), documents.file("x.pdf")},
        {"no folder for the PDF", pages.file("page.htm"), documents.file("missing/x.pdf")},
    };
    for (const auto &c : cases) {
        PdfJob job;
        job.inputPage = c.page;
        job.outputPath = c.output;
        job.allowedFolders = {pages.path()};
        const auto run = platform::runProcess(converter, converterArguments(job), 120000);
        EXPECT_TRUE(run.finished) << c.what;
        EXPECT_FALSE(conversionEnded(run) && isWholePdf(c.output))
            << c.what << ": " << run.exitCode << run.errors.constData();
    }
}

TEST(PdfConverter, OutputNamesAreOneSafeFileName) {
    const struct {
        const char *from, *name;
    } cases[] = {
        {"L'été (fig.)", "Lété_fig.pdf"},
        {"pain & vin/2", "pain___vin_2.pdf"},
        {"", "document.pdf"},
        {"..", "document.pdf"},
        {".bashrc", "bashrc.pdf"},
        {"../../etc/passwd", "__etc_passwd.pdf"},
        {"-rf", "rf.pdf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pdfFileName(QString::fromUtf8(c.from)), QString::fromUtf8(c.name)) << c.from;
    const QString longName = pdfFileName(QString(500, 'a'));
    EXPECT_EQ(longName.size(), 120 + 4);
}

TEST(PdfConverter, FailureTextIsCutAfterTwoHundredCharacters) {
    EXPECT_EQ(shortenedOutput(QString(200, 'x')), QString(200, 'x'));
    EXPECT_EQ(shortenedOutput(QString(201, 'x')), QString(200, 'x') + "...");
}

TEST(PdfConverter, TheReducedBuildOfThisMachineIsReplacedByTheFront) {
    const QString found = locateConverter(QString());
    ASSERT_FALSE(found.isEmpty()) << "wkhtmltopdf is installed by scripts/setup-deps";
    EXPECT_EQ(locateConverter("/no/such/file"), found);
    EXPECT_EQ(locateConverter(testsupport::sourceDir() + "/CMakeLists.txt"),
              testsupport::sourceDir() + "/CMakeLists.txt");  // a setting naming a file is trusted
    EXPECT_TRUE(isReducedBuild(found));                       // Debian's build makes no cover
    EXPECT_TRUE(isReducedBuild("/no/such/converter"));
    platform::setResourcesFolder(testsupport::binaryDir());
    EXPECT_EQ(programToRun(found), testsupport::binaryDir() + "/verbaro-pdf");
    platform::setResourcesFolder({});
}

// A check stopped by its caller gives nothing and is not kept: the next asking runs it again.
TEST(PdfConverter, AStoppedCheckGivesNothingAndIsAskedAgain) {
    const QString found = locateConverter(QString());
    ASSERT_FALSE(found.isEmpty());
    // Another path to the same converter, so that no earlier answer is kept for it.
    testsupport::TempFolder folder;
    const QString converter = folder.file("wkhtmltopdf");
    ASSERT_TRUE(QFile::link(found, converter));
    platform::setResourcesFolder(testsupport::binaryDir());
    int runs = 0;
    auto stopped = [&runs](const QString &, const QStringList &, int) {
        ++runs;
        platform::ProcessResult r;
        r.stopped = true;
        return r;
    };
    EXPECT_FALSE(programToRun(converter, stopped).has_value());
    EXPECT_FALSE(isReducedBuild(converter, stopped).has_value());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(programToRun(converter), testsupport::binaryDir() + "/verbaro-pdf");
    EXPECT_EQ(programToRun(converter, stopped), testsupport::binaryDir() + "/verbaro-pdf");  // now known
    EXPECT_EQ(runs, 2);
    platform::setResourcesFolder({});
}
