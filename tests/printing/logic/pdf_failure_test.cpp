// The boxes of a PDF that could not be made: this machine's converter (the program's front in
// place of the reduced build) failing on a full disk says why and offers no converter to get;
// a converter that cannot be started, or is not there, is named with the advice to get it.
#include "printing/logic/pdf_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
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
    EXPECT_TRUE(text.startsWith(app.Msg_OperationImpossible + "\n\n" + app.LabelColon(app.Str_Erreur) +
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
                                app.LabelColon(app.Str_Erreur) + "127\n"))
        << qPrintable(text);
    EXPECT_TRUE(converterMissingText(app).endsWith(app.Msg_wkhtmltopdf_127));
    // A converter that ran and said it could not find what it runs on: the same advice, after
    // its words.
    platform::ProcessResult missingPart;
    missingPart.started = missingPart.finished = true;
    missingPart.exitCode = 127;
    missingPart.errors = "verbaro-pdf: weasyprint: not found\n";
    const QString said = conversionFailureText(app, missingPart);
    EXPECT_EQ(said, app.Msg_OperationImpossible + "\n\n" + app.LabelColon(app.Str_Erreur) +
                        "127\nverbaro-pdf: weasyprint: not found" + "\n\n" + app.Msg_wkhtmltopdf_127);
}

// A converter ended by its limits, stopped or crashed is told in plain words, never by a code:
// this machine's converter given too little memory (under limits far below what it needs, so
// that it fails wherever its memory runs out: the loader, Python, a library or a thread), or too
// little time; one stopped; one killed from outside within a memory limit; one that crashes.
TEST(PdfFailure, AConverterEndedByItsLimitsOrACrashIsToldInPlainWords) {
    Verbaro app;
    i18n::SwitchLanguage(app, 2);
    platform::setResourcesFolder(testsupport::binaryDir());  // the converter front
    const QString program = programToRun(locateConverter(QString()));
    const bool front = program == converterFront();
    platform::setResourcesFolder({});
    ASSERT_FALSE(program.isEmpty());
    testsupport::TempFolder pages;
    testsupport::writeFile(pages.file("page.htm"), "<html><body><p>Une page.</p></body></html>");
    PdfJob job;
    job.inputPage = pages.file("page.htm");
    job.outputPath = pages.file("page.pdf");
    job.allowedFolders = {pages.path()};
    const QStringList arguments = converterArguments(job);
    const auto withinMegabytes = [](int megabytes) {
        return platform::ProcessLimits{qint64(megabytes) << 20};
    };
    const struct {
        const char *name;
        platform::ProcessResult run;
        QString told;
    } cases[] = {
        {"24 MB", platform::runProcessResponsive(program, arguments, {}, {}, -1, withinMegabytes(24)),
         app.Msg_ConversionMemoire},
        {"96 MB", platform::runProcessResponsive(program, arguments, {}, {}, -1, withinMegabytes(96)),
         app.Msg_ConversionMemoire},
        {"320 MB", platform::runProcessResponsive(program, arguments, {}, {}, -1, withinMegabytes(320)),
         app.Msg_ConversionMemoire},
        {"too little time", platform::runProcessResponsive(program, arguments, {}, {}, 1),
         app.Msg_ConversionTropLongue},
        {"stopped", platform::runProcessResponsive(program, arguments, {}, [] { return true; }),
         app.Msg_ConversionArretee},
        {"killed within a memory limit",
         platform::runProcessResponsive("sh", {"-c", "kill -KILL $$"}, {}, {}, -1, withinMegabytes(600)),
         app.Msg_ConversionMemoire},
        {"killed", platform::runProcessResponsive("sh", {"-c", "kill -KILL $$"}),
         app.Msg_ConvertisseurInterrompu},
        {"crashed within a memory limit",
         platform::runProcessResponsive("sh", {"-c", "kill -SEGV $$"}, {}, {}, -1, withinMegabytes(600)),
         app.Msg_ConvertisseurInterrompu},
        {"crashed", platform::runProcessResponsive("sh", {"-c", "kill -SEGV $$"}),
         app.Msg_ConvertisseurInterrompu},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(conversionEnded(c.run)) << c.run.errors.constData();
        EXPECT_EQ(conversionFailureText(app, c.run), c.told) << c.run.errors.constData();
    }
    EXPECT_FALSE(QFileInfo::exists(job.outputPath));
    // Where its memory ran out in its own work (its layout thread's stack cannot be had within
    // 320 MB), the front says so on its own line.
    if (front) {
        EXPECT_TRUE(cases[2].run.errors.contains(kFrontOutOfMemory)) << cases[2].run.errors.constData();
    }
}

// The ends this machine's converter gave under memory limits of every size, each where its
// memory ran out, are all told as too little memory; ends of other failures keep their words.
TEST(PdfFailure, EveryEndShowingTheMemoryLimitReachedIsToldAsTooLittleMemory) {
    Verbaro app;
    i18n::SwitchLanguage(app, 1);
    const auto ended = [](int exitCode, int signal, const QByteArray &errors,
                          qint64 limit = qint64(600) << 20) {
        platform::ProcessResult run;
        run.started = true;
        run.finished = signal == 0;
        run.exitCode = signal == 0 ? exitCode : -1;
        run.endSignal = signal;
        run.errors = errors;
        run.addressSpaceLimit = limit;
        return run;
    };
    const struct {
        const char *where;
        platform::ProcessResult run;
        bool outOfMemory;
    } cases[] = {
        {"the loader",
         ended(127, 0,
               "/usr/bin/python3: error while loading shared libraries: libm.so.6: failed to map "
               "segment from shared object\n"),
         true},
        {"Python's start",
         ended(1, 0,
               "Python runtime state: initialized\nTraceback (most recent call last):\n"
               "MemoryError\n"),
         true},
        {"a thread",
         ended(1, 0, "    _start_new_thread(self._bootstrap, ())\nRuntimeError: can't start new thread\n"),
         true},
        {"a library's import",
         ended(1, 0,
               "verbaro-pdf: out of memory\nError: ImportError: /usr/lib/python3/dist-packages/_cffi_backend.cpython-"
               "311-x86_64-linux-gnu.so: failed to map segment from shared object\n"),
         true},
        {"the rendering",
         ended(1, 0,
               "Fontconfig error: \"/usr/share/fontconfig/conf.avail/70-force-bitmaps.conf\", "
               "line 14: cannot get parse buffer\nError: MemoryError: \n"),
         true},
        {"a library's thread, crashing",
         ended(0, SIGTRAP,
               "Loading pages (1/2)\n(process:15282): GLib-ERROR **: creating thread '[pango] FcInit': "
               "Error creating thread: Resource temporarily unavailable\n"),
         true},
        {"an allocation, aborting",
         ended(0, SIGABRT,
               "terminate called after throwing an instance of 'std::bad_alloc'\n  what():  "
               "std::bad_alloc\n"),
         true},
        {"a system call",
         ended(1, 0, "verbaro-pdf: out of memory\nError: OSError: [Errno 12] Cannot allocate memory\n"), true},
        {"a library failing without its words",
         ended(1, 0, "Loading pages (1/2)\nverbaro-pdf: out of memory\nError: SystemError: error return without "
                     "exception set\n"),
         true},
        {"killed by the system", ended(0, SIGKILL, "Loading pages (1/2)\n"), true},
        {"killed without a limit", ended(0, SIGKILL, "Loading pages (1/2)\n", 0), false},
        {"a crash saying nothing", ended(0, SIGSEGV, "Loading pages (1/2)\n"), false},
        {"a missing library",
         ended(1, 0,
               "Error: OSError: cannot load library 'pango-1.0-0': pango-1.0-0: cannot "
               "open shared object file: No such file or directory\n"),
         false},
        {"a full disk", ended(1, 0, "Error: OSError: [Errno 28] No space left on device\n"), false},
        {"a page it could not read", ended(1, 0, "Error: page.htm: Permission denied\n"), false},
        // The converter's reports quote the page: its words never count.
        {"a failure quoting a link",
         ended(1, 0,
               "Loading pages (1/2)\nError: ValueError: 'MemoryError' does not appear to be an IPv4 or IPv6 "
               "address\n"),
         false},
        {"a line of the front's name that is not its memory line",
         ended(1, 0, "verbaro-pdf: Cannot allocate memory.png\nError: page.htm: Permission denied\n"), false},
        {"a failure quoting the front's own line",
         ended(1, 0, "Error: ValueError: 'verbaro-pdf: out of memory' does not appear to be an IPv4 address\n"),
         false},
        {"a warning quoting a picture's address",
         ended(1, 0,
               "Warning: Failed to load image at 'http://[MemoryError]/Cannot allocate memory.png': "
               "URLFetchingError: refused\nError: page.htm: Permission denied\n"),
         false},
        {"a converter's warning naming a picture",
         ended(1, 0, "Warning: Failed to load file:///tmp/out of memory.png (ignore)\nError: Failed loading page\n"),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(ranOutOfMemory(c.run), c.outOfMemory);
        EXPECT_EQ(conversionFailureText(app, c.run) == app.Msg_ConversionMemoire, c.outOfMemory)
            << qPrintable(conversionFailureText(app, c.run));
    }
}
