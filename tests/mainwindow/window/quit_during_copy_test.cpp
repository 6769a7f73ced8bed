// Asking to close the main window or to quit while a save under another name or a backup copies
// the pictures, in the real main window (deleted once closed, as the program's is) over a real
// dictionary with many pictures. The request comes at a known moment of the copy: once the file
// is copied, it waits in the event queue for the first turn the pictures' copy gives. And the
// copies seen as they go: the progress box shows the step and the copy's name at the copy's
// first turn, and a close or the quit key asked then during the closing's backup waits for it.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QPointer>
#include <QTest>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/live_main_window.h"
#include "platform/work_tick.h"
#include "support/dictionary_fixture.h"
#include "support/prompt_answers.h"
#include "support/test_support.h"
#include "support/wait_until.h"

using namespace testsupport;

namespace {

constexpr int kPictures = 300;

struct Request {
    const char *name;
    std::function<void(frmmain &)> send;
};

const Request kRequests[] = {
    {"the window closed", [](frmmain &w) { w.close(); }},
    {"the quit command", [](frmmain &w) { w.MIQuit()->trigger(); }},
    {"the quit key", [](frmmain &w) { QTest::keyClick(w.windowHandle(), Qt::Key_Q, Qt::ControlModifier); }},
};

struct Command {
    const char *name;
    std::function<void(frmmain &)> run;
    std::function<QString(const QString &folder)> copyPictures;  // where the copy's pictures go
    std::deque<QString> answers;                                 // "{c}": the save-as target
};

class QuitDuringCopy : public ::testing::Test {
protected:
    QuitDuringCopy() {
        i18n::SwitchLanguage(app, 1);
        path = makeDictionary(dir.path(), QStringLiteral("t.dico"),
                              {{"chat", "", "", ""}, {"chien", "", "", ""}});
        const QString pictures = dico::picturesFolderPath(path);
        QDir().mkpath(pictures);
        for (int i = 0; i < kPictures; ++i) {
            QFile f(QDir(pictures).filePath(QStringLiteral("image%1.png").arg(i)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(512, char(i)));
        }
        app.BackupPath = backups.path();
        app.BackupAuto = false;
    }
    ~QuitDuringCopy() override { dico::setCopyStepHook({}); }

    // The main window as the program makes it: deleted once closed.
    QPointer<frmmain> openWindow() { return openLiveMainWindow(app, path); }

    static int filesIn(const QString &folder) { return int(QDir(folder).entryList(QDir::Files).size()); }

    // The dictionary files in the backup folder.
    QStringList copies() const {
        QStringList out;
        QDirIterator it(backups.path(), {QStringLiteral("*.dico")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next();
        return out;
    }

    // What the window showed at the first turn a copy gave (its first tick), where `during` ran.
    struct Seen {
        bool looked = false, boxShown = false, going = false, openAfterRequests = false;
        QString title;
    };
    // Looks at every turn of the event loop until the first copy's tick.
    void watchFirstCopyTick(QPointer<frmmain> w, std::function<void()> during) {
        seen = {};
        auto look = std::make_shared<std::function<void()>>();
        *look = [this, w, during, look] {
            if (!w || seen.looked) return;
            if (!platform::workTicking()) {  // not in the copy yet: look again at the next turn
                QMetaObject::invokeMethod(qApp, *look, Qt::QueuedConnection);
                return;
            }
            seen.looked = true;
            seen.boxShown = w->GroupBoxProgression()->isVisible();
            seen.title = w->GroupBoxProgression()->title();
            seen.going = app::LongRun::going();
            if (during) during();
            seen.openAfterRequests = w && w->isVisible();
        };
        QMetaObject::invokeMethod(qApp, *look, Qt::QueuedConnection);
    }
    Seen seen;

    TempFolder dir, backups;
    Verbaro app;
    QString path;
};

TEST_F(QuitDuringCopy, TheCopyEndsWholeUnderTheLiveWindowThenTheWindowCloses) {
    const QString target = QDir(dir.path()).filePath(QStringLiteral("copie.dico"));
    const Command commands[] = {
        {"save as",
         [](frmmain &w) { w._MISauverSous_Action(); },
         [&](const QString &) { return dico::picturesFolderPath(target); },
         {"{c}"}},
        {"back up",
         [](frmmain &w) { w._MIBackup_Action(); },
         [](const QString &folder) {
             const QStringList copies = QDir(folder).entryList({QStringLiteral("*.dico")}, QDir::Files);
             return copies.size() == 1 ? dico::picturesFolderPath(QDir(folder).filePath(copies.first()))
                                       : QString();
         },
         {}},
    };
    for (const Command &command : commands) {
        for (const Request &request : kRequests) {
            SCOPED_TRACE(std::string(command.name) + ", " + request.name);
            QDir(backups.path()).removeRecursively();
            QDir().mkpath(backups.path());
            QFile::remove(target);
            QDir(dico::picturesFolderPath(target)).removeRecursively();

            QPointer<frmmain> w = openWindow();
            bool askedDuringCopy = false, aliveAfterCopy = false, goingAfterCopy = false;
            dico::setCopyStepHook([&](dico::CopyStep step) {
                if (step == dico::CopyStep::FileCopied) {
                    QMetaObject::invokeMethod(
                        qApp, [&] { askedDuringCopy = true, request.send(*w); }, Qt::QueuedConnection);
                } else if (step == dico::CopyStep::PicturesCopied) {
                    aliveAfterCopy = w && w->isVisible();
                    goingAfterCopy = app::LongRun::going();
                }
            });
            std::deque<QString> given = command.answers;
            for (QString &a : given) a.replace(QStringLiteral("{c}"), target);
            {
                PromptAnswers answers(given);  // no question to open the copy follows a quit
                command.run(*w);
                EXPECT_TRUE(answers.allUsed()) << qPrintable(answers.questions.join('\n'));
            }
            dico::setCopyStepHook({});

            EXPECT_TRUE(askedDuringCopy);
            EXPECT_TRUE(aliveAfterCopy);
            EXPECT_TRUE(goingAfterCopy);
            const QString copied = command.copyPictures(backups.path());
            EXPECT_EQ(filesIn(copied), kPictures) << qPrintable(copied);
            // The command has returned: the request is carried out in the event loop.
            ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
            EXPECT_FALSE(app::LongRun::going());
        }
    }
}

// The same request while no long run goes closes the window at once, as before.
TEST_F(QuitDuringCopy, WithoutARunTheWindowClosesAtOnce) {
    for (const Request &request : kRequests) {
        SCOPED_TRACE(request.name);
        QPointer<frmmain> w = openWindow();
        request.send(*w);
        EXPECT_FALSE(w && w->isVisible());
        ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    }
}

TEST_F(QuitDuringCopy, BackUpShowsTheCopysNameWhileItCopies) {
    QPointer<frmmain> w = openWindow();
    watchFirstCopyTick(w, {});
    {
        PromptAnswers answers;  // the box telling the copy made is closed with OK
        w->_MIBackup_Action();
    }
    ASSERT_EQ(copies().size(), 1);
    EXPECT_TRUE(seen.looked);
    EXPECT_TRUE(seen.boxShown);
    EXPECT_TRUE(seen.going);
    // The copy's own name, not its working name.
    EXPECT_EQ(seen.title.toStdString(),
              (app.Msg_EtapeCopie + QFileInfo(copies().first()).fileName()).toStdString());
    // The box goes with the run.
    EXPECT_FALSE(w->GroupBoxProgression()->isVisible());
    EXPECT_FALSE(platform::workTicking());
    w->close();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
}

TEST_F(QuitDuringCopy, CloseAndQuitKeyDuringTheClosingsBackupWaitForItsEnd) {
    app.BackupAuto = true;
    app.NombreCopies = 3;
    QPointer<frmmain> w = openWindow();
    app.DicoModified = true;
    watchFirstCopyTick(w, [&] {
        w->close();
        QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        w->MIQuit()->trigger();
    });
    {
        PromptAnswers answers;  // the closing's copy is silent
        w->close();
    }
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    EXPECT_TRUE(seen.looked);
    EXPECT_TRUE(seen.boxShown);
    EXPECT_TRUE(seen.openAfterRequests);  // the requests waited
    ASSERT_EQ(copies().size(), 1);        // one closing, one copy
    EXPECT_TRUE(seen.title.endsWith(QFileInfo(copies().first()).fileName())) << qPrintable(seen.title);
    EXPECT_FALSE(app::LongRun::going());
    const QByteArray key = dico::keyText(app);
    EXPECT_TRUE(dico::checkDictionaryWhole(path, key).whole());
    EXPECT_TRUE(dico::checkDictionaryWhole(copies().first(), key).whole());
}

}  // namespace
