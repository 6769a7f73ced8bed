// The boxes of a PDF that could not be made: this machine's converter (the program's front in
// place of the reduced build) failing on a full disk says why and offers no converter to get;
// a converter that cannot be started, or is not there, is named with the advice to get it.
#include "printing/logic/pdf_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "platform/resources_folder.h"
#include "printing/logic/pdf_converter.h"
#include "printing/logic/pdf_output.h"
#include "support/small_disk.h"
#include "support/test_support.h"

using namespace printing;

TEST(PdfFailure, AConverterThatRanOnAFullDiskSaysWhyAndOffersNoConverterToGet) {
    testsupport::SmallDisk disk(32);
    SKIP_WITHOUT_SMALL_DISK(disk);
    Verbaro app;
    i18n::SwitchLanguage(app, 1);
    ASSERT_FALSE(app.Msg_wkhtmltopdf_127.isEmpty());
    platform::setResourcesFolder(testsupport::binaryDir());  // the converter front
    const QString program = programToRun(locateConverter(QString()));
    platform::setResourcesFolder({});
    ASSERT_FALSE(program.isEmpty());
    testsupport::TempFolder pages;
    testsupport::writeFile(pages.file("page.htm"),
                           "<html><body>" +
                               QByteArray("<p>Une page assez longue pour ne pas tenir.</p>").repeated(400) +
                               "</body></html>");
    disk.fill();
    PdfJob job;
    job.inputPage = pages.file("page.htm");
    job.outputPath = workingPdfPath(disk.file("page.pdf"));
    job.allowedFolders = {pages.path()};
    const platform::ProcessResult run = platform::runProcess(program, converterArguments(job), 120000);
    ASSERT_TRUE(run.started && run.finished) << qPrintable(run.errorText);
    ASSERT_FALSE(conversionEnded(run) && isWholePdf(job.outputPath));
    const QString text = conversionFailureText(app, run);
    EXPECT_TRUE(text.startsWith(app.Msg_OperationImpossible + "\n\n" + app.Str_Erreur + " : " +
                                QString::number(run.exitCode) + '\n'))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << qPrintable(text);
    EXPECT_FALSE(text.contains(app.Msg_wkhtmltopdf_127)) << qPrintable(text);
}

TEST(PdfFailure, AConverterThatIsNotThereIsNamedWithTheAdviceToGetIt) {
    Verbaro app;
    i18n::SwitchLanguage(app, 1);
    testsupport::TempFolder dir;
    const platform::ProcessResult run = platform::runProcess(dir.file("wkhtmltopdf"), {"--version"}, 10000);
    ASSERT_FALSE(run.started);
    const QString text = conversionFailureText(app, run);
    EXPECT_TRUE(text.startsWith(app.Msg_OperationImpossible + "\n\n" + app.Msg_wkhtmltopdf_127 + "\n\n" +
                                app.Str_Erreur + " : 127\n"))
        << qPrintable(text);
    EXPECT_TRUE(converterMissingText(app).endsWith(app.Msg_wkhtmltopdf_127));
    // A converter that ran and said it could not find what it runs on: the same advice, after
    // its words.
    platform::ProcessResult missingPart;
    missingPart.started = missingPart.finished = true;
    missingPart.exitCode = 127;
    missingPart.errors = "verbaro-pdf: weasyprint: not found\n";
    const QString said = conversionFailureText(app, missingPart);
    EXPECT_EQ(said, app.Msg_OperationImpossible + "\n\n" + app.Str_Erreur +
                        " : 127\nverbaro-pdf: weasyprint: not found" + "\n\n" + app.Msg_wkhtmltopdf_127);
}

// A converter ended by its limits, stopped or crashed is told in plain words, never by a code:
// this machine's converter given too little memory, or too little time; one stopped; one that
// crashes.
TEST(PdfFailure, AConverterEndedByItsLimitsOrACrashIsToldInPlainWords) {
    Verbaro app;
    i18n::SwitchLanguage(app, 2);
    platform::setResourcesFolder(testsupport::binaryDir());  // the converter front
    const QString program = programToRun(locateConverter(QString()));
    platform::setResourcesFolder({});
    ASSERT_FALSE(program.isEmpty());
    testsupport::TempFolder pages;
    testsupport::writeFile(pages.file("page.htm"), "<html><body><p>Une page.</p></body></html>");
    PdfJob job;
    job.inputPage = pages.file("page.htm");
    job.outputPath = pages.file("page.pdf");
    job.allowedFolders = {pages.path()};
    const QStringList arguments = converterArguments(job);
    const struct {
        const char *name;
        platform::ProcessResult run;
        QString told;
    } cases[] = {
        {"too little memory",
         platform::runProcessResponsive(program, arguments, {}, {}, -1, {qint64(600) << 20}),
         app.Msg_ConversionMemoire},
        {"too little time", platform::runProcessResponsive(program, arguments, {}, {}, 1),
         app.Msg_ConversionTropLongue},
        {"stopped", platform::runProcessResponsive(program, arguments, {}, [] { return true; }),
         app.Msg_ConversionArretee},
        {"crashed", platform::runProcessResponsive("sh", {"-c", "kill -SEGV $$"}),
         app.Msg_ConvertisseurInterrompu},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(conversionEnded(c.run)) << c.run.errors.constData();
        EXPECT_EQ(conversionFailureText(app, c.run), c.told) << c.run.errors.constData();
    }
    EXPECT_FALSE(QFileInfo::exists(job.outputPath));
}
