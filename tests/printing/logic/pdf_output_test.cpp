// The converter's PDF under its working name: told whole or cut short, and given the PDF's name
// only when whole, the PDF made before staying otherwise.
#include "printing/logic/pdf_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <csignal>

#include "app/print_qstring.h"
#include "platform/record_secret.h"
#include "support/sync_count.h"
#include "support/test_support.h"

using namespace printing;

TEST(PdfOutput, AWholePdfIsToldFromOneCutShort) {
    const QByteArray pdf = testsupport::pdfDocument("Lexique du dictionnaire");
    ASSERT_GT(pdf.size(), 4096);
    const qsizetype pointer = pdf.lastIndexOf("startxref");
    ASSERT_GT(pointer, 0);
    const struct {
        const char *what;
        QByteArray bytes;
        bool whole;
        bool begins;  // begins as a PDF does
    } cases[] = {
        {"whole", pdf, true, true},
        {"whole, line ends after its end", pdf + "\r\n\n", true, true},
        {"cut after 4096 bytes", pdf.left(4096), false, true},
        {"cut inside its end mark", pdf.left(pdf.lastIndexOf("%%EOF") + 3), false, true},
        {"without its cross-reference pointer", pdf.left(pointer) + "%%EOF\n", false, true},
        {"pointing past its end", pdf.left(pointer) + "startxref\n99999999\n%%EOF\n", false, true},
        {"not a PDF", "<html>startxref\n2\n%%EOF", false, false},
        {"a web page named as a PDF", "<html><script>fetch('http://x')</script>%PDF-1.4", false, false},
        {"the mark without its dash", "%PDF1.4\n", false, false},
        {"empty", "", false, false},
    };
    testsupport::TempFolder dir;
    for (const auto &c : cases) {
        testsupport::writeFile(dir.file("x.pdf"), c.bytes);
        EXPECT_EQ(isWholePdf(dir.file("x.pdf")), c.whole) << c.what;
        EXPECT_EQ(beginsAsPdf(dir.file("x.pdf")), c.begins) << c.what;
    }
    EXPECT_FALSE(isWholePdf(dir.file("missing.pdf")));
    EXPECT_FALSE(beginsAsPdf(dir.file("missing.pdf")));
}

TEST(PdfOutput, ThePdfTakesItsNameOnlyWhenWholeAfterAConversionThatEndedWell) {
    const QByteArray earlierPdf = testsupport::pdfDocument("before");
    const QByteArray pdf = testsupport::pdfDocument("after");
    const struct {
        const char *what;
        bool ended;
        bool written;
        QByteArray bytes;
        bool made;
    } cases[] = {
        {"whole", true, true, pdf, true},
        {"cut short", true, true, pdf.left(4096), false},
        {"the conversion failed", false, true, pdf, false},
        {"nothing written", true, false, {}, false},
    };
    for (const auto &c : cases) {
        for (const bool earlier : {false, true}) {
            testsupport::TempFolder documents;
            const QString target = documents.file("Lexique.pdf");
            if (earlier) testsupport::writeFile(target, earlierPdf);
            const QString working = workingPdfPath(target);
            EXPECT_EQ(QFileInfo(working).absolutePath(), documents.path());  // beside the PDF
            EXPECT_NE(QFileInfo(working).fileName(), "Lexique.pdf");
            if (c.written) testsupport::writeFile(working, c.bytes);

            EXPECT_EQ(keepConvertedPdf(working, target, c.ended), c.made) << c.what;
            const QStringList left = QDir(documents.path()).entryList(QDir::Files);
            EXPECT_EQ(left, (c.made || earlier) ? QStringList{"Lexique.pdf"} : QStringList{}) << c.what;
            if (c.made || earlier) {
                EXPECT_EQ(testsupport::fileBytes(target), c.made ? c.bytes : earlierPdf) << c.what;
            }
        }
    }
}

// A PDF made takes its name as every file the program writes does: synced to the disk before
// the rename and its folder after, with the permissions of the PDF it replaces (a private PDF
// stays private at the next export), a new PDF with a new file's.
TEST(PdfOutput, ThePdfMadeIsSyncedAndKeepsTheModeOfThePdfItReplaces) {
    const mode_t mask = ::umask(022);
    const QByteArray pdf = testsupport::pdfDocument("after");
    for (const int replaced : {0600, 0640, 0644, -1}) {
        SCOPED_TRACE(replaced);
        testsupport::TempFolder documents;
        const QString target = documents.file("Lexique.pdf");
        const QByteArray name = QFile::encodeName(target);
        if (replaced >= 0) {
            testsupport::writeFile(target, testsupport::pdfDocument("before"));
            ASSERT_EQ(::chmod(name.constData(), mode_t(replaced)), 0);
        }
        const QString working = workingPdfPath(target);
        testsupport::writeFile(working, pdf);
        std::vector<testsupport::SyncedFile> synced;
        {
            const testsupport::SyncCount syncs;
            ASSERT_TRUE(keepConvertedPdf(working, target, true));
            synced = syncs.files();
        }
        struct stat file {
        }, folder{};
        ASSERT_EQ(::stat(name.constData(), &file), 0);
        ASSERT_EQ(::stat(QFile::encodeName(documents.path()).constData(), &folder), 0);
        EXPECT_EQ(file.st_mode & 07777, replaced >= 0 ? mode_t(replaced) : mode_t(0644));
        EXPECT_EQ(synced, (std::vector<testsupport::SyncedFile>{{file.st_dev, file.st_ino},
                                                                {folder.st_dev, folder.st_ino}}));
        EXPECT_EQ(testsupport::fileBytes(target), pdf);
        EXPECT_EQ(QDir(documents.path()).entryList(QDir::Files), QStringList{"Lexique.pdf"});
    }
    ::umask(mask);
}

// The converter's working file is its owner's alone while it is written, and marked as live
// work. An export killed while converting (its converter ends with it) leaves that file beside
// the PDF; the next export to the same PDF takes it up, but not one still running (here a child
// stopped part-way), nor a user's file that looks like a working name.
TEST(PdfOutput, AWorkingPdfLeftByAnExportThatDiedIsTakenUpByTheNextExportOnly) {
    ASSERT_FALSE(platform::recordSecret().isEmpty());  // the user's, as after any opening
    testsupport::TempFolder documents;
    const QString target = documents.file("Lexique.pdf");
    const QString theirs = target + ".converting-0123456789ab";
    testsupport::writeFile(theirs, "the user's");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const WorkingPdf working(target);
        QFile out(working.path());
        if (!out.open(QIODevice::WriteOnly) || out.write("%PDF-1.7 half") < 0 || !out.flush()) ::_exit(3);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the child ended with " << status;
    QStringList before = QDir(documents.path()).entryList(QDir::Files);
    before.removeAll(QFileInfo(theirs).fileName());
    ASSERT_EQ(before.size(), 1) << qPrintable(before.join(' '));
    const QString half = documents.file(before.first());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(half).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    {
        // Still running: another export writes beside it under a name of its own.
        const WorkingPdf other(target);
        EXPECT_NE(other.path(), half);
        EXPECT_TRUE(QFileInfo(other.path()).isFile());
        EXPECT_EQ(testsupport::fileBytes(half), "%PDF-1.7 half");
        QFile::remove(other.path());
    }
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const WorkingPdf next(target);
    // The half-written file is gone (its name may be given again, to a new empty file).
    EXPECT_EQ(testsupport::fileBytes(next.path()), QByteArray());
    QStringList now = QDir(documents.path()).entryList(QDir::Files),
                expected{QFileInfo(theirs).fileName(), QFileInfo(next.path()).fileName()};
    expected.sort();
    EXPECT_EQ(now, expected);
    EXPECT_TRUE(half == next.path() || !QFileInfo::exists(half));
    EXPECT_EQ(testsupport::fileBytes(theirs), "the user's");
    testsupport::writeFile(next.path(), testsupport::pdfDocument("after"));
    EXPECT_TRUE(keepConvertedPdf(next.path(), target, true));
    EXPECT_EQ(QDir(documents.path()).entryList(QDir::Files),
              (QStringList{"Lexique.pdf", QFileInfo(theirs).fileName()}));
}
