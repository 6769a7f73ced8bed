// Esc while a copy is being checked, and a close of the window during the closing's backup, in
// the real main window over a real dictionary and real copies: the question whether to stop the
// check comes at a tick of that check; Yes keeps the copy as it is, told as not yet checked and
// not recorded (a restore is then not made), No lets the check end. The dictionary and every
// copy stay whole byte for byte whatever is answered.
// The key or the close comes at the check's own tick: a look that runs at every turn of the
// event loop waits until the progress box shows the check of the copy; the question is answered
// by another look once it is up (no timer runs meanwhile).
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "app/widgets/prompts/askbox.h"
#include "dictionary/copies/backup.h"
#include "dictionary/copies/copy_judgement.h"
#include "dictionary/copies/copy_records.h"
#include "dictionary/file/dico_file.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/live_main_window.h"
#include "platform/work_tick.h"
#include "support/dated_file.h"
#include "support/dictionary_fixture.h"
#include "support/prompt_answers.h"
#include "support/test_support.h"
#include "support/wait_until.h"

using namespace testsupport;

namespace {

// Enough pages that the check's walk of them asks the engine's progress handler.
constexpr int kEntries = 3000;

QByteArray bytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StopCheck : public ::testing::Test {
protected:
    StopCheck() {
        i18n::SwitchLanguage(app, 1);
        path = makeDictionary(dir.path(), QStringLiteral("t.dico"), entries(QStringLiteral("mot")));
        original = bytes(path);
        app.BackupPath = backups.path();
        app.BackupAuto = false;
        app.NombreCopies = 3;
    }
    ~StopCheck() override {
        *alive = false;
        dico::setCopyReadHook({});
    }

    static std::vector<dico::EntryValues> entries(const QString &stem) {
        std::vector<dico::EntryValues> out;
        for (int i = 0; i < kEntries; ++i)
            out.push_back(
                {stem + QString::number(i), QStringLiteral("<p>%1</p>").arg(QString(60, 'd')), {}, {}});
        return out;
    }

    // One round of a test: the backup folder empty (unless told), nothing seen yet, the main
    // window open on the dictionary, changed.
    QPointer<frmmain> startRound(bool emptyBackups = true) {
        if (emptyBackups) {
            QDir(backups.path()).removeRecursively();
            QDir().mkpath(backups.path());
        }
        checked.clear();
        questions.clear();
        QPointer<frmmain> w = openLiveMainWindow(app, path);
        app.DicoModified = true;
        return w;
    }

    // Runs `step` at every turn of the event loop until it returns true.
    void everyTurnUntil(std::function<bool()> step) {
        auto look = std::make_shared<std::function<void()>>();
        *look = [step, look, alive = alive] {
            if (*alive && !step()) QMetaObject::invokeMethod(qApp, *look, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(qApp, *look, Qt::QueuedConnection);
    }

    // Runs `action` once, at the first tick of a check that can stop whose file is named as
    // `isFile` wants.
    void atCheckOf(QPointer<frmmain> w, std::function<bool(const QString &name)> isFile,
                   std::function<void()> action) {
        everyTurnUntil([this, w, isFile, action] {
            if (!w) return true;
            const QString title = w->GroupBoxProgression()->title();
            if (!platform::checkStoppable() || !title.startsWith(app.Msg_EtapeVerification) ||
                !isFile(title.mid(app.Msg_EtapeVerification.size())))
                return false;
            checked << title.mid(app.Msg_EtapeVerification.size());
            action();
            return true;
        });
    }

    // Answers the question whether to stop once it is up: Yes or No; `during` runs first. A
    // timer due at once when the box is up has not run when the box is answered, a few turns of
    // the event loop later.
    void answerStop(bool yes, std::function<void()> during = {}) {
        auto turns = std::make_shared<int>(0);
        auto timerRan = std::make_shared<bool>(false);
        everyTurnUntil([this, yes, during, turns, timerRan] {
            auto *box = qobject_cast<askbox::Window *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return false;
            if ((*turns)++ == 0) {  // a timer object (QTimer::singleShot(0) is a posted call)
                auto *timer = new QTimer(qApp);
                timer->setSingleShot(true);
                QObject::connect(timer, &QTimer::timeout, [timerRan, timer] {
                    *timerRan = true;
                    timer->deleteLater();
                });
                timer->start(0);
            }
            if (*turns < 10) return false;
            EXPECT_FALSE(*timerRan) << "a timer ran while the question was up";
            questions << box->infotitre->text() + QLatin1Char('|') + box->questionmsg->text();
            if (during) during();
            // Buttons 2 and 3 of the question: Yes and No.
            (yes ? box->NoButton : box->AltButton)->click();
            return true;
        });
    }

    // A key pressed on the window, delivered at once: nothing else of the event loop runs
    // meanwhile (QTest's key clicks run it, timers included).
    static void pressKey(frmmain *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers);
            QCoreApplication::sendEvent(w->windowHandle(), &event);
        }
    }

    void sendEscapeAndAnswer(QPointer<frmmain> w, bool yes) {
        pressKey(w, Qt::Key_Escape);
        answerStop(yes);
    }

    static bool isBackupCopy(const QString &name) { return name.startsWith(QStringLiteral("copie_du_")); }

    QStringList copies() const {
        return QDir(backups.path()).entryList({QStringLiteral("copie_du_*.dico")}, QDir::Files, QDir::Name);
    }
    QString inBackups(const QString &name) const { return QDir(backups.path()).filePath(name); }
    std::optional<dico::CopyVerdict> recorded(const QString &name) const {
        return dico::CopyRecords(backups.path(), path).verdictOf(name);
    }

    // The dictionary and every copy hold the dictionary's bytes.
    void expectEveryFileWhole() const {
        EXPECT_EQ(bytes(path), original);
        for (const QString &name : copies())
            EXPECT_EQ(bytes(inBackups(name)), original) << name.toStdString();
    }

    // How often each file the next two rotations open is opened, by rotation.
    std::pair<std::map<QString, int>, std::map<QString, int>> readsOfTwoRotations() {
        std::map<QString, int> reads;
        dico::setCopyReadHook([&](const QString &file) { ++reads[QFileInfo(file).fileName()]; });
        const dico::RotationRequest request{backups.path(), path, dico::keyText(app), 3,
                                            QString(),      true, QDateTime()};
        dico::rotateBackupCopies(request);
        std::map<QString, int> first = std::exchange(reads, {});
        dico::rotateBackupCopies(request);
        dico::setCopyReadHook({});
        return {first, reads};
    }

    // The window's close box, as the window system tells it: to the window's system window.
    static void closeBox(frmmain *w) {
        QCloseEvent close;
        QCoreApplication::sendEvent(w->windowHandle(), &close);
    }

    void closeWindow(QPointer<frmmain> w) {
        if (w) w->close();
        ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    }

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    TempFolder dir, backups;
    Verbaro app;
    QString path;
    QByteArray original;
    QStringList checked, questions;
};

// Back up this dict: Esc during the check of the copy just made.
TEST_F(StopCheck, EscDuringTheCheckOfABackupAsksAndLeavesEveryFileWhole) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QPointer<frmmain> w = startRound();
        atCheckOf(w, isBackupCopy, [&] { sendEscapeAndAnswer(w, yes); });
        QStringList told;
        {
            PromptAnswers answers;  // the box telling the outcome is closed with OK
            w->_MIBackup_Action();
            told = answers.messages;
        }
        ASSERT_EQ(copies().size(), 1);
        const QString copy = copies().first();
        EXPECT_EQ(checked, QStringList{copy});
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions[0], Verbaro::EnleveEsperluette(app.Str_Backup) + QLatin1Char('|') +
                                    app.Msg_ArreterVerification + QStringLiteral("\n\n") +
                                    app.LabelColon(app.Str_Fichier) + copy);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(yes ? app.Msg_CopieNonVerifiee : app.Msg_CopieReussie))
            << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(copy)) << told[0].toStdString();
        expectEveryFileWhole();
        // A copy not checked is no backup yet: the dictionary still counts as changed.
        EXPECT_EQ(app.DicoModified, yes);
        if (yes)
            EXPECT_FALSE(recorded(copy));
        else
            EXPECT_EQ(recorded(copy), dico::CopyVerdict::Whole);
        // The next rotation reads the copy not checked once, as one made before the records.
        const auto [first, second] = readsOfTwoRotations();
        const std::map<QString, int> once{{copy, 1}};
        EXPECT_EQ(first, (yes ? once : std::map<QString, int>()));
        EXPECT_TRUE(second.empty());
        EXPECT_EQ(recorded(copy), dico::CopyVerdict::Whole);
        expectEveryFileWhole();
        app.DicoModified = false;
        closeWindow(w);
    }
}

// The closing's backup: Esc during the rotation's check of an older copy not yet recorded.
TEST_F(StopCheck, EscDuringTheCheckOfAKeptCopyAtTheClosingKeepsItUnrecorded) {
    app.BackupAuto = true;
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QDir(backups.path()).removeRecursively();
        const QDateTime before = QDateTime::currentDateTime().addDays(-1);
        const QString kept = dico::backupCopyPrefix(before, path) + QStringLiteral("t.dico");
        plantDatedFile(path, inBackups(kept), before);
        QPointer<frmmain> w = startRound(false);
        atCheckOf(
            w, [&](const QString &name) { return name == kept; }, [&] { sendEscapeAndAnswer(w, yes); });
        QStringList told;
        {
            PromptAnswers answers;
            w->close();
            told = answers.messages;
        }
        ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
        EXPECT_EQ(checked, QStringList{kept});
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(
            questions[0].startsWith(app.Str_SauvegardeAuto + QLatin1Char('|') + app.Msg_ArreterVerification))
            << questions[0].toStdString();
        EXPECT_TRUE(questions[0].endsWith(kept));
        ASSERT_EQ(copies().size(), 2);
        const QString made = copies().last();
        expectEveryFileWhole();
        EXPECT_EQ(recorded(made), dico::CopyVerdict::Whole);
        if (yes) {
            EXPECT_FALSE(recorded(kept));
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(app.Msg_CopieNonVerifiee + QLatin1Char('\n') + kept))
                << told[0].toStdString();
        } else {
            EXPECT_EQ(recorded(kept), dico::CopyVerdict::Whole);
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
        }
        const auto [first, second] = readsOfTwoRotations();
        const std::map<QString, int> once{{kept, 1}};
        EXPECT_EQ(first, (yes ? once : std::map<QString, int>()));
        EXPECT_TRUE(second.empty());
    }
}

// The close box during the closing's backup, while the copy just made is checked: the same
// question; requests while it is up (the close box, the quit key and command) ask nothing more;
// the program closes once.
TEST_F(StopCheck, ACloseDuringTheClosingsCheckAsksOnceAndTheWindowClosesOnce) {
    app.BackupAuto = true;
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QPointer<frmmain> w = startRound();
        atCheckOf(w, isBackupCopy, [&] {
            closeBox(w);
            answerStop(yes, [&] {
                closeBox(w);
                pressKey(w, Qt::Key_Q, Qt::ControlModifier);
                w->MIQuit()->trigger();
            });
        });
        QStringList told;
        {
            PromptAnswers answers;
            w->close();
            told = answers.messages;
        }
        ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
        EXPECT_FALSE(::app::LongRun::going());
        ASSERT_EQ(copies().size(), 1);  // one closing, one copy
        const QString made = copies().first();
        EXPECT_EQ(checked, QStringList{made});
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(
            questions[0].startsWith(app.Str_SauvegardeAuto + QLatin1Char('|') + app.Msg_ArreterVerification));
        expectEveryFileWhole();
        if (yes) {
            EXPECT_FALSE(recorded(made));
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(app.Msg_CopieNonVerifiee + QLatin1Char('\n') + made))
                << told[0].toStdString();
        } else {
            EXPECT_EQ(recorded(made), dico::CopyVerdict::Whole);
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
        }
    }
}

// Restore: stopping the check of the chosen copy makes no restore; No restores it.
TEST_F(StopCheck, EscDuringTheCheckOfTheCopyToRestore) {
    const QString chosen =
        makeDictionary(backups.path(), QStringLiteral("autre.dico"), entries(QStringLiteral("autre")));
    const QByteArray chosenBytes = bytes(chosen);
    ASSERT_NE(chosenBytes, original);
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QPointer<frmmain> w = startRound(false);
        atCheckOf(
            w, [](const QString &name) { return name == QLatin1String("autre.dico"); },
            [&] { sendEscapeAndAnswer(w, yes); });
        QStringList told;
        {
            PromptAnswers answers({"1", chosen});  // the warning, then the copy chosen
            w->_MIRecuperer_Action();
            told = answers.messages;
        }
        EXPECT_EQ(checked, QStringList{QStringLiteral("autre.dico")});
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions[0].startsWith(Verbaro::EnleveEsperluette(app.Str_Recuperer) + QLatin1Char('|') +
                                            app.Msg_ArreterVerificationRestauration));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(yes ? app.Msg_RestaurationNonFaite : app.Msg_OperationReussie))
            << told[0].toStdString();
        EXPECT_EQ(bytes(chosen), chosenBytes);
        EXPECT_EQ(bytes(path), yes ? original : chosenBytes);
        EXPECT_TRUE(app.DB && app.DB->isOpen());
        // No working copy of the restore is left beside the dictionary.
        const QStringList beside =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_TRUE(beside.filter(QStringLiteral("restore")).isEmpty()) << beside.join(' ').toStdString();
        closeWindow(w);
    }
}

}  // namespace
