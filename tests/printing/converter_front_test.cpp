// The converter front on its own, with the real WeasyPrint: the arguments the program passes
// in, a PDF out whose text holds the cover, the contents with page numbers and the footers,
// and nothing from outside the allowed folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "app/print_qstring.h"
#include "pages/script_free_copy.h"
#include "platform/file_url.h"
#include "platform/process.h"
#include "platform/resources_folder.h"
#include "printing/logic/pdf_converter.h"
#include "printing/logic/pdf_failure.h"
#include "support/byte_names.h"
#include "support/pdf_reading.h"
#include "support/test_support.h"

namespace {

class ConverterFront : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setResourcesFolder(testsupport::binaryDir());
        front = printing::converterFront();
        ASSERT_FALSE(front.isEmpty()) << "the build copies verbaro-pdf beside the program";
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        ASSERT_TRUE(picture.save(pages.file("verbaro3temp_s_7.jpg")));
        testsupport::writeFile(outside.file("id_rsa"), "SECRETKEYMATERIAL");
        testsupport::writeFile(
            pages.file("verbaro3temp_footer.htm"),
            "<!DOCTYPE html><html lang='en'><head><meta charset='UTF-8'></head><body>"
            "<p style='text-align:center;color:grey;font-size:9px'>Lexique footer line</p></body></html>");
        testsupport::writeFile(
            pages.file("verbaro3temp_cover.htm"),
            "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body><table id='idtitre'><tr><td>"
            "Cover Title Lexique</td></tr></table></body></html>");
    }
    void TearDown() override { platform::setResourcesFolder({}); }

    // Runs the front with the program's arguments; the PDF's text, empty on failure.
    QString convert(const printing::PdfJob &job) {
        const auto r = platform::runProcess(front, printing::converterArguments(job), 300000);
        EXPECT_TRUE(r.finished && r.exitCode == 0) << r.errors.constData();
        return testsupport::pdfText(job.outputPath);
    }

    printing::PdfJob job(bool wholeList, const QString &input) {
        printing::PdfJob j;
        j.wholeList = wholeList;
        j.inputPage = pages.file(input);
        j.coverPage = pages.file("verbaro3temp_cover.htm");
        j.footerPage = pages.file("verbaro3temp_footer.htm");
        j.outputName = "Lexique.pdf";
        j.outputPath = documents.file("Lexique.pdf");
        j.tocTitle = "Index";
        j.allowedFolders = {pages.path()};
        return j;
    }

    QString front;
    testsupport::TempFolder pages, outside, documents;
    testsupport::ByteNamedFiles named;
};

}  // namespace

TEST_F(ConverterFront, AWholeListGetsCoverContentsWithPageNumbersAndFooters) {
    QByteArray body = "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body><table width='100%'>";
    for (int i = 1; i <= 40; ++i)
        body += "<tr><td id='idref'><h1>Headword" + QByteArray::number(i) + "</h1><p>" +
                QByteArray("lorem ipsum dolor ").repeated(20) + "</p></td></tr>";
    body += "<tr><td><img src='verbaro3temp_s_7.jpg' /><img src='file://" + outside.file("id_rsa").toUtf8() +
            "' /><iframe src='file://" + outside.file("id_rsa").toUtf8() +
            "'></iframe><img src='http://127.0.0.1:9/remote.png' /><link rel='stylesheet' href='file://" +
            outside.file("id_rsa").toUtf8() + "'></td></tr></table></body></html>";
    testsupport::writeFile(pages.file("verbaro3temp_s_Lexique.htm"), body);

    const printing::PdfJob j = job(true, "verbaro3temp_s_Lexique.htm");
    const QString text = convert(j);
    EXPECT_TRUE(text.contains("Cover Title Lexique"));
    EXPECT_TRUE(text.contains("Index"));
    for (int i = 1; i <= 40; ++i) {
        // Each headword is in the body and, with a page number, in the contents.
        const QRegularExpression listed("Headword" + QString::number(i) + "\\s+(\\d+)\\s*$",
                                        QRegularExpression::MultilineOption);
        const auto m = listed.match(text);
        ASSERT_TRUE(m.hasMatch()) << i;
        EXPECT_GE(m.captured(1).toInt(), 2) << i;  // after the cover
        // The number is the page the headword is on (pdftotext ends every page with a form feed).
        const qsizetype inBody = text.indexOf(QRegularExpression("Headword" + QString::number(i) + "\\b"));
        ASSERT_GE(inBody, 0) << i;
        EXPECT_EQ(text.left(inBody).count(QLatin1Char('\f')) + 1, m.captured(1).toInt()) << i;
    }
    EXPECT_TRUE(text.contains("Lexique.pdf"));          // the footer's file name
    EXPECT_TRUE(text.contains("Lexique footer line"));  // the contents' footer page
    EXPECT_FALSE(text.contains("SECRETKEYMATERIAL"));
    EXPECT_EQ(testsupport::pdfImageCount(j.outputPath), 1);
}

TEST_F(ConverterFront, OneEntryGetsItsFooterAndReadsNothingOutsideTheAllowedFolders) {
    testsupport::writeFile(
        pages.file("verbaro3temp_pdf_s_7.htm"),
        "<!DOCTYPE html><html><body><table><tr><td id='idmot'>chat<hr /></td></tr><tr><td><p><img "
        "src='verbaro3temp_s_7.jpg' /><img src='file://" +
            outside.file("id_rsa").toUtf8() + "' /><object data='file://" + outside.file("id_rsa").toUtf8() +
            "'></object>un animal</p></td></tr></table></body></html>");
    const printing::PdfJob j = job(false, "verbaro3temp_pdf_s_7.htm");
    const QString text = convert(j);
    EXPECT_TRUE(text.contains("chat"));
    EXPECT_TRUE(text.contains("un animal"));
    EXPECT_TRUE(text.contains("Lexique footer line"));
    EXPECT_FALSE(text.contains("Index"));
    EXPECT_FALSE(text.contains("SECRETKEYMATERIAL"));
    EXPECT_EQ(testsupport::pdfImageCount(j.outputPath), 1);
}

// The converted copy of a definition nested 100,000 levels deep (written nested as deep as the
// copies go) converts, its text printed.
TEST_F(ConverterFront, ACopyNestedAsDeepAsCopiesGoConverts) {
    const QString page = "<p>nested</p>" + QString("<div>").repeated(100'000) + "deep text";
    testsupport::writeFile(pages.file("verbaro3temp_pdf_s_8.htm"),
                           pages::scriptFreeCopy(page, {{pages.path()}, pages.path()}).toUtf8());
    const QString text = convert(job(false, "verbaro3temp_pdf_s_8.htm"));
    EXPECT_TRUE(text.contains("nested"));
    EXPECT_TRUE(text.contains("deep text"));
}

// A picture of the pictures folder prints whatever its name holds, and its address is read once:
// "%252e%252e" names the folder "%2e%2e" inside the pictures folder, while "%2e%2e" climbs out of
// it and is refused, so the picture beside the dictionary never prints. The address is read as
// bytes: a name that is no UTF-8 text names the file it names, and a link so named is followed
// like any other.
TEST_F(ConverterFront, PictureNamesPrintAsTheyAreAndAnAddressIsReadOnce) {
    const QString pictures = outside.file("Lexique_img");
    testsupport::writeFile(outside.file("secret.png"), testsupport::pictureBytes(45, 35, Qt::yellow));
    const QStringList names = {"50%.png",     "a%41.png",          "a#b.png",          "q?r.png",
                               "un deux.png", "\u00e9t\u00e9.png", "%2e%2e/secret.png"};
    QByteArray body = "<!DOCTYPE html><html><body><p>noms</p>";
    QList<QSize> expected;
    for (const QString &name : names) {
        const QSize size(30 + int(expected.size()), 20 + int(expected.size()));  // tells them apart
        testsupport::writeFile(pictures + "/" + name,
                               testsupport::pictureBytes(size.width(), size.height(), Qt::darkGreen));
        body += "<img src='" + platform::fileUrl(pictures + "/" + name).toUtf8() + "' />";
        expected << size;
    }
    // A picture named by a byte that is no UTF-8 text prints; a link so named leads nowhere.
    named.file(pictures, "\xfe.png", testsupport::pictureBytes(27, 19, Qt::darkGreen));
    expected << QSize(27, 19);
    named.link(pictures, "\xff", "/");
    body += "<img src='" + platform::fileUrl(pictures).toUtf8() + "/%FE.png' /><img src='" +
            platform::fileUrl(pictures).toUtf8() + "/%FF" + QFile::encodeName(outside.file("secret.png")) +
            "' />";
    body += "<img src='" + platform::fileUrl(pictures).toUtf8() + "/%2e%2e/secret.png' /><img src='" +
            platform::fileUrl(pictures).toUtf8() + "/%2E./secret.png' /></body></html>";
    testsupport::writeFile(pages.file("verbaro3temp_pdf_s_8.htm"), body);

    printing::PdfJob j = job(false, "verbaro3temp_pdf_s_8.htm");
    j.allowedFolders = {pages.path(), pictures};
    EXPECT_TRUE(convert(j).contains("noms"));
    EXPECT_EQ(testsupport::pdfImageSizes(j.outputPath), expected);
}

// A link or a picture whose address cannot be taken apart (a host in brackets that is no IP
// address) is left out as a refused load is: the PDF is made, the link's text kept.
TEST_F(ConverterFront, AnAddressTheConverterCannotTakeLeavesOnlyItselfOut) {
    const char *const odd[] = {
        "<a href=\"http://[x]/\">this page</a>",
        "<a href=\"http://[MemoryError]/\">this page</a>",
        "<a href=\"//[x]/\">this page</a>",
        "this page<img src=\"//[x]/a.png\" /><img src=\"http://[x]/a.png\" />",
        "<span style=\"background: url(//[x]/a.png)\">this page</span>",
    };
    for (const char *markup : odd) {
        SCOPED_TRACE(markup);
        testsupport::writeFile(pages.file("verbaro3temp_pdf_s_9.htm"),
                               QByteArray("<!DOCTYPE html><html><body><p>see ") + markup + "</p></body></html>");
        const printing::PdfJob j = job(false, "verbaro3temp_pdf_s_9.htm");
        QFile::remove(j.outputPath);
        const auto r = platform::runProcess(front, printing::converterArguments(j), 300000);
        EXPECT_TRUE(r.finished && r.exitCode == 0) << r.errors.constData();
        const QString text = testsupport::pdfText(j.outputPath);
        EXPECT_TRUE(text.contains("see")) << qPrintable(text);
        EXPECT_TRUE(text.contains("this page")) << qPrintable(text);
        EXPECT_FALSE(printing::ranOutOfMemory(r));
    }
}

TEST_F(ConverterFront, BadArgumentsAndMissingPagesFailWithTheirReason) {
    const struct {
        QStringList args;
        const char *reason;
    } cases[] = {
        {{"--no-such-option", "x.htm", "out.pdf"}, "unknown option"},
        {{pages.file("missing.htm"), documents.file("out.pdf")}, "page not found"},
        {{"out.pdf"}, "usage"},
    };
    for (const auto &c : cases) {
        const auto r = platform::runProcess(front, c.args, 60000);
        EXPECT_EQ(r.exitCode, 1) << c.reason;
        EXPECT_TRUE(QString::fromUtf8(r.errors).contains(c.reason)) << r.errors.constData();
    }
}

// The front's failure lines outside any memory limit: every want of memory, each in Python's own
// form, is said on the front's memory line; any other failure is not, whatever its words.
TEST_F(ConverterFront, EachWantOfMemoryIsSaidOnTheFrontsOwnLine) {
    const struct {
        const char *raised;
        bool memory;
    } cases[] = {
        {"MemoryError()", true},
        {"OSError(errno.ENOMEM, 'Cannot allocate memory')", true},
        {"ImportError('libm.so.6: failed to map segment from shared object')", true},
        {"RuntimeError(\"can't start new thread\")", true},
        {"ValueError('MemoryError: out of memory')", false},
        {"OSError(errno.ENOSPC, 'No space left on device')", false},
    };
    // The front's own functions, without its main.
    const QString said = QStringLiteral(
        "import errno, runpy, sys\n"
        "front = runpy.run_path(sys.argv[1], run_name='verbaro_pdf')\n"
        "front['said_error'](eval(sys.argv[2]))\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raised);
        const platform::ProcessResult r =
            platform::runProcess(QStringLiteral("python3"), {"-c", said, front, QString::fromLatin1(c.raised)}, 60000);
        ASSERT_TRUE(r.finished && r.exitCode == 0) << r.errors.constData();
        const QStringList lines = QString::fromUtf8(r.errors).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.contains(QString::fromLatin1(printing::kFrontOutOfMemory)), c.memory) << r.errors.constData();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Error: "))) << r.errors.constData();
    }
}
