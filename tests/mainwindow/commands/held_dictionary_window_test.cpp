// The window's commands on a dictionary that another program holds (a forked child keeping its
// exclusive lock): past the wait each command shows one box, in the words fitting it, and leaves
// the dictionary and the window as they were, even when the other program lets go while the box
// is up (never the box and then the work); a hold that ends during the wait is waited for and
// the work is done without a box.
#include <QDir>
#include <QFileInfo>

#include "dictionary/file/dico_file.h"
#include "mainwindow/list_window_fixture.h"
#include "platform/database.h"
#include "support/lock_holder.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

class HeldDictionaryWindow : public ListWindowTest {
protected:
    void SetUp() override {
        WaitWatch::install();  // before the dictionary's connection opens
        open({{"chat", "", "", ""}, {"chien", "", "", ""}, {"niche", "", "", ""}});
        app.Redacteur = true;
        app.BackupPath = backups.path();
        app.BackupAuto = false;
    }
    void TearDown() override { WaitWatch::onWait({}); }
    int entryCount() {
        return app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro WHERE ID <> 1")).toInt();
    }
    QString target() const { return elsewhere.file(QStringLiteral("Copie.dico")); }
    int copies() const {
        return int(QDir(backups.path()).entryList({QStringLiteral("*.dico")}, QDir::Files).size());
    }

    struct Command {
        const char *name;
        bool (frmmain::*run)();
        std::deque<QString> answers;      // up to the box of the hold
        std::deque<QString> doneAnswers;  // when the work is done
        const QString Verbaro::*words;
        std::function<bool()> done;
    };
    std::vector<Command> commands() {
        return {
            {"empty",
             &frmmain::_MIViderDico_Action,
             {"1"},
             {"1"},
             &Verbaro::Msg_DicoOccupeRienChange,
             [&] { return entryCount() == 0; }},
            {"optimise",
             &frmmain::_MIOptimisation_Action,
             {"1"},
             {"1"},
             &Verbaro::Msg_DicoOccupeRienChange,
             [&] { return entryCount() == 3; }},
            {"save as",
             &frmmain::_MISauverSous_Action,
             {target()},
             {target(), "2"},
             &Verbaro::Msg_DicoOccupeAucuneCopie,
             [&] { return QFileInfo(target()).isFile(); }},
            {"back up",
             &frmmain::_MIBackup_Action,
             {},
             {},
             &Verbaro::Msg_DicoOccupeAucuneCopie,
             [&] { return copies() == 1; }},
        };
    }
    TempFolder backups;
    TempFolder elsewhere;
};

TEST_F(HeldDictionaryWindow, PastTheWaitOneBoxInTheCommandsWordsAndNothingDoneEvenWhenTheHoldEndsMeanwhile) {
    for (const Command &c : commands()) {
        SCOPED_TRACE(c.name);
        w.ListeMots()->selectionModel()->select(
            w.listModel()->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QStringList shown = listed();
        app.DicoModified = false;
        app.DB->setBusyWait(20);  // the hold lasts until the box is up, whatever the wait
        LockHolder holder(app.DicoPathName, dico::keyText(app));
        ASSERT_TRUE(holder.holds());
        PromptAnswers answers(c.answers);
        // The other program lets go while the box is up: nothing may follow it.
        answers.onMessage = [&](const QString &) { EXPECT_TRUE(holder.letGo()); };
        EXPECT_TRUE((w.*c.run)());
        app.DB->setBusyWait(platform::kBusyWaitMs);
        ASSERT_EQ(answers.messages.size(), 1) << answers.messages.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(answers.messages[0].startsWith(app.Msg_ErreurDB + QLatin1Char('|') + app.*c.words))
            << answers.messages[0].toStdString();
        EXPECT_EQ(entryCount(), 3);
        EXPECT_EQ(listed(), shown);
        EXPECT_EQ(selectedRow(), 2);
        EXPECT_FALSE(app.DicoModified);
        EXPECT_FALSE(QFileInfo::exists(target()));
        EXPECT_EQ(copies(), 0);
        EXPECT_EQ(holder.finish(), 0) << "the other program's own write";
        app.DB->execute(QStringLiteral("DELETE FROM Verbaro WHERE mot = ?"), {LockHolder::childHeadword()});
    }
}

TEST_F(HeldDictionaryWindow, AHoldThatEndsDuringTheWaitIsWaitedForAndNoBusyBoxShows) {
    for (const Command &c : commands()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openDictionary(
            app, makeDictionary(dir.path(), QString::fromLatin1(c.name) + ".dico",
                                {{"chat", "", "", ""}, {"chien", "", "", ""}, {"niche", "", "", ""}})));
        w.RefreshDico(1);
        app.Redacteur = true;
        app.DB->setBusyWait(24 * 3600 * 1000);  // no machine's load outlasts it
        LockHolder holder(app.DicoPathName, dico::keyText(app));
        ASSERT_TRUE(holder.holds());
        WaitWatch::onWait([&] { holder.tellToLetGo(); });
        PromptAnswers answers(c.doneAnswers);
        EXPECT_TRUE((w.*c.run)());
        const int waits = WaitWatch::waitsSeen();
        WaitWatch::onWait({});
        EXPECT_GT(waits, 0) << "the command met the hold";
        for (const QString &m : answers.messages)
            EXPECT_FALSE(m.startsWith(app.Msg_ErreurDB)) << m.toStdString();
        EXPECT_TRUE(c.done());
        if (c.run == &frmmain::_MISauverSous_Action) {  // a whole dictionary's copy: its own title
            ASSERT_EQ(answers.questions.size(), 1);
            EXPECT_TRUE(answers.questions[0].startsWith(app.Msg_CopieReussie + QLatin1Char('|')));
        }
        EXPECT_EQ(holder.finish(), 0) << "the other program's own write";
        QFile::remove(target());
        for (const QString &copy : QDir(backups.path()).entryList(QDir::Files))
            QFile::remove(QDir(backups.path()).filePath(copy));
    }
}

}  // namespace
