// The converter's argument list, the output name, the failure text, and the converter found on
// this machine (Debian's reduced build).
#include "printing/logic/pdf_converter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "app/print_qstring.h"
#include "platform/resources_folder.h"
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
                                "--disable-smart-shrinking",
                                "--disable-javascript",
                                "--enable-local-file-access"};
}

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
              (kPageSetup + allow + QStringList{job.inputPage, "/docs/Lexique.pdf"}));
    job.wholeList = true;
    EXPECT_EQ(converterArguments(job),
              (kPageSetup + allow +
               QStringList{job.inputPage, "toc", "--toc-header-text", "Index", "/docs/Lexique.pdf"}));

    for (const QString &f : {footer, cover}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(converterArguments(job),
              (kPageSetup + allow +
               QStringList{"cover", cover, job.inputPage, "--footer-spacing", "10", "--footer-font-size", "8",
                           "--footer-left", "Lexique.pdf", "--footer-right", "[page]", "toc",
                           "--toc-header-text", "Index", "--footer-html", footer, "/docs/Lexique.pdf"}));
    job.wholeList = false;
    EXPECT_EQ(
        converterArguments(job),
        (kPageSetup + allow + QStringList{job.inputPage, "--footer-html", footer, "/docs/Lexique.pdf"}));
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
