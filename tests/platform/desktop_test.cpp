// The desktop's opener of a local file, as the PDF export asks it: whether the file was shown is
// told by the opener's exit status, not by its start.
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "app/print_qstring.h"
#include "support/test_support.h"

namespace {

// Hands control to the event loop until the condition holds; false after 20 s.
bool eventsUntil(const std::function<bool()> &condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(20000)) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The search path holds only a folder of the test's own, with the opener given (none: no
// opener at all), for as long as it lives.
class OwnOpener {
public:
    explicit OwnOpener(const QByteArray &script) : before_(qgetenv("PATH")) {
        if (!script.isEmpty()) {
            const QString opener = folder_.file("xdg-open");
            testsupport::writeFile(opener, "#!/bin/sh\n" + script + "\n");
            QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", folder_.path().toLocal8Bit());
    }
    ~OwnOpener() { qputenv("PATH", before_); }
    QString argumentsFile() const { return folder_.file("arguments"); }

private:
    testsupport::TempFolder folder_;
    QByteArray before_;
};

}  // namespace

TEST(Desktop, AFileIsShownOnlyWhenTheOpenerEndsWell) {
    testsupport::TempFolder documents;
    const QString pdf = documents.file("Lexique.pdf");
    testsupport::writeFile(pdf, "%PDF-1.4\n");
    using platform::OpenerAnswer;
    const struct {
        const char *name;
        QByteArray opener;  // empty: none
        QString file;
        OpenerAnswer answer;
    } cases[] = {
        {"the opener showed it", "printf '%s' \"$1\" > \"${0%/*}/arguments\"; exit 0", pdf,
         OpenerAnswer::Shown},
        {"nothing opens PDF files here", "exit 3", pdf, OpenerAnswer::NotShown},
        {"the opener failed", "exit 1", pdf, OpenerAnswer::NotShown},
        {"the opener was killed", "kill -9 $$", pdf, OpenerAnswer::NotShown},
        {"no opener on this machine", {}, pdf, OpenerAnswer::NotShown},
        {"no such file", "exit 0", documents.file("absent.pdf"), OpenerAnswer::NotShown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OwnOpener opener(c.opener);
        int asked = 0;
        const OpenerAnswer answer = platform::showFileWithDefaultApplication(c.file, 20000, [&] {
            ++asked;
            return true;
        });
        EXPECT_EQ(answer, c.answer);
        if (c.answer == OpenerAnswer::Shown) {
            EXPECT_EQ(testsupport::fileText(opener.argumentsFile()), c.file);
        }
    }
}

// An opener that has not answered within the wait, or once the caller stops waiting, is left to
// go on: it is not stopped, and the answer is that it is still opening the file. A caller that
// stops lets the opener end at the same moment: a wait that went on past the stop would hear
// the opener's own end (nothing opens that kind) instead.
TEST(Desktop, AnOpenerStillGoingAfterTheWaitIsLeftToGoOn) {
    testsupport::TempFolder documents;
    const QString pdf = documents.file("Lexique.pdf");
    testsupport::writeFile(pdf, "%PDF-1.4\n");
    for (const bool callerStops : {false, true}) {
        SCOPED_TRACE(callerStops ? "the caller stops waiting" : "the wait passes");
        // The opener ends only once the test lets it, then says so.
        const OwnOpener opener(
            "d=${0%/*}; while [ ! -e \"$d/go\" ]; do /bin/sleep 0.05; done; : > \"$d/ended\"; exit 3");
        const QString folder = QFileInfo(opener.argumentsFile()).absolutePath();
        int askedAfterStop = 0;
        bool stopped = false;
        const platform::OpenerAnswer answer =
            platform::showFileWithDefaultApplication(pdf, callerStops ? 20000 : 200, [&] {
                if (!callerStops) return true;
                askedAfterStop += stopped;
                if (!stopped) testsupport::writeFile(folder + "/go", "");
                stopped = true;
                return false;
            });
        EXPECT_EQ(answer, platform::OpenerAnswer::StillOpening);
        EXPECT_EQ(askedAfterStop, 0);
        EXPECT_EQ(stopped, callerStops);
        if (!callerStops) testsupport::writeFile(folder + "/go", "");
        EXPECT_TRUE(eventsUntil([&] { return QFileInfo::exists(folder + "/ended"); }));
    }
}
