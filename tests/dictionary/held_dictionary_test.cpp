// Another program holding the dictionary's exclusive lock while a command runs: with a hold that
// outlasts the wait, each command leaves the dictionary as it was and its box says so in the
// program's words fitting the command (never the engine's or the system's words), and the other
// program's own following write succeeds; with a hold that ends during the wait, the command
// waits for it and does its work.
#include <QDir>
#include <QFileInfo>

#include "dictionary/copies/backup.h"
#include "dictionary/copies/save_as.h"
#include "dictionary/csv/csv_exchange.h"
#include "dictionary/csv/csv_import.h"
#include "dictionary/csv/csv_texts.h"
#include "dictionary/entries/entry_save.h"
#include "dictionary/favourites.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/properties_record.h"
#include "dictionary/file/properties_row.h"
#include "dictionary/maintenance.h"
#include "dictionary/messages.h"
#include "i18n/language_switch.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/lock_holder.h"

namespace {

using testsupport::LockHolder;
using testsupport::WaitWatch;

// What a command did: done, or refused with its box.
struct Ran {
    // A run counts as refused until a command sets this, so an outcome that is neither success nor
    // error still fails the checks on it.
    bool done = false;
    // Left empty by a command that succeeded; the tests check for an empty message as well as for
    // `done`.
    dico::BoxText box;
};

// Fixture for commands that meet a lock held by another program. The tests take the table from
// commands(), open a new dictionary for each entry, start a LockHolder on `path`, run the command
// and compare rows() and copies() with what they expect.
class HeldDictionary : public testsupport::DictionaryTest {
protected:
    void SetUp() override {
        WaitWatch::install();  // before the dictionary's connection opens
        // The language is chosen before any command runs, so that the boxes and the Msg_ members
        // they are compared with are in the same language.
        i18n::SwitchLanguage(app, 2);
        openOwnDictionary(dir);
        // Backups go to a folder under `dir`, which lasts for the whole test, while the
        // dictionaries themselves move to a new folder for each command.
        app.BackupPath = QDir(dir.path()).filePath(QStringLiteral("copies")) + QLatin1Char('/');
        QDir().mkpath(app.BackupPath);
    }
    // The wait hook set by a test captures its local LockHolder by reference, so it must not
    // outlive the test, even one that ends early.
    void TearDown() override { WaitWatch::onWait({}); }

    // Each command meets the hold on a dictionary of its own, which the other program's write
    // leaves as the last thing done to it.
    void openOwnDictionary(const testsupport::TempFolder &folder) {
        // With these two entries the table holds three rows: the properties row, which comes first
        // by ID, then alpha and beta. The row counts in commands() rely on this.
        path = testsupport::makeDictionary(folder.path(), QStringLiteral("own.dico"),
                                           {{QStringLiteral("alpha"), QStringLiteral("<p>a</p>"), {}, {}},
                                            {QStringLiteral("beta"), QStringLiteral("<p>b</p>"), {}, {}}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
    }
    // The backup folder and the save-as target are shared by all commands of a test, so what one
    // command leaves there would be counted against the next, for instance where exactly one
    // backup is expected.
    void removeCopies() {
        QFile::remove(saveAsTarget());
        for (const QString &copy : copies()) QFile::remove(QDir(app.BackupPath).filePath(copy));
    }

    // One line per row as `mot|def|ref`, in ID order, so that two states compare as text: alpha
    // reads `alpha|<p>a</p>|`. It reads through app.DB, so it has to wait for an exclusive lock
    // like any other reader.
    QStringList rows() {
        QStringList out;
        platform::Statement s =
            app.DB->prepare(QStringLiteral("SELECT mot, def, ref FROM Verbaro ORDER BY ID"));
        while (s.step()) out << s.text(0) + QLatin1Char('|') + s.text(1) + QLatin1Char('|') + s.text(2);
        return out;
    }
    QStringList copies() const {
        return QDir(app.BackupPath).entryList({QStringLiteral("*.dico")}, QDir::Files);
    }
    QString saveAsTarget() const { return QDir(dir.path()).filePath(QStringLiteral("other.dico")); }

    // One row of the command table. The closures capture the fixture and not a connection, so they
    // act on whichever dictionary is open in `app` when they are called, and one table serves a
    // series of new dictionaries.
    struct Command {
        const char *name;
        std::function<Ran()> run;
        // A pointer to member, read from `app` only when the box is checked.
        const QString Verbaro::*words;   // the busy words of its box
        // Looks at the dictionary or the disk itself, so that a command's own report of success is
        // not the only evidence.
        std::function<bool()> workDone;  // after a run that was not refused
    };
    std::vector<Command> commands() {
        return {
            {"empty",
             [&] {
                 // Success alone is not enough here: the outcome must also say that something
                 // changed. Of the three rows only the properties row is left.
                 const dico::MaintenanceOutcome out = dico::emptyDictionary(*app.DB);
                 return Ran{out.ok() && out.changed,
                            out.ok() ? dico::BoxText{} : dico::databaseErrorBox(app, out.failure())};
             },
             &Verbaro::Msg_DicoOccupeRienChange, [&] { return rows().size() == 1; }},
            {"optimise",
             [&] {
                 // Optimising keeps the content, so all three rows must still be there.
                 const dico::MaintenanceOutcome out = dico::optimiseDictionary(*app.DB);
                 return Ran{out.ok(),
                            out.ok() ? dico::BoxText{} : dico::databaseErrorBox(app, out.failure())};
             },
             &Verbaro::Msg_DicoOccupeRienChange, [&] { return rows().size() == 3; }},
            {"csv import",
             [&] {
                 // The record's headword, gamma, is not in the dictionary, so the NeverReplace
                 // policy has nothing to skip and exactly one entry must be added.
                 dico::ImportOptions options;
                 options.langue = 1;
                 options.policy = dico::DuplicatePolicy::NeverReplace;
                 const dico::ImportOutcome out = dico::runImport(
                     *app.DB, csvx::cutRecords(QStringLiteral("\"gamma\",\"<p>g</p>\",\"\",\"\",\"\"\r\n")),
                     options, {});
                 // Only a database error produces a box. An import that ended otherwise without
                 // adding its entry gives `done` false with an empty message, which fails both
                 // kinds of test.
                 const bool failed = out.end == dico::ImportOutcome::End::DatabaseError;
                 return Ran{!failed && out.added == 1,
                            failed ? dico::importFailureBox(app, out, dico::importStoppedLine(app, out, 1))
                                   : dico::BoxText{}};
             },
             &Verbaro::Msg_DicoOccupeImport,
             [&] { return rows().join(QLatin1Char(' ')).contains("gamma|"); }},
            {"properties modified",
             [&] {
                 // The new title is set in `app` and the new reference travels in `edit`; workDone
                 // looks at the reference, the last field of the first row.
                 app.Dico_Titre = QStringLiteral("Another title");
                 dico::AssigneProprietesDuDico(app);
                 dico::PropertiesRowEdit edit;
                 edit.referenceText = QStringLiteral("new reference");
                 const dico::RewriteOutcome out = dico::rewritePropertiesRow(app, edit);
                 // The outcome carries the error as text and code, not as an exception, so a
                 // DatabaseError is rebuilt from them to obtain the box. HeldWork::Save selects
                 // the words that suit a save.
                 return Ran{out.ok,
                            out.ok ? dico::BoxText{}
                                   : dico::databaseErrorBox(app, platform::DatabaseError(out.error, out.code),
                                                            210, {}, dico::HeldWork::Save)};
             },
             &Verbaro::Msg_DicoOccupe, [&] { return rows().first().endsWith("|new reference"); }},
            {"back up",
             [&] {
                 const dico::BackupOutcome out = dico::makeBackupCopy(app);
                 return Ran{out.ok(), out.ok() ? dico::BoxText{} : dico::backupBox(app, out)};
             },
             &Verbaro::Msg_DicoOccupeAucuneCopie, [&] { return copies().size() == 1; }},
            {"save as",
             [&] {
                 // Unlike the other outcomes, this one has a flag for a dictionary held elsewhere,
                 // and the box is built from that flag. Any other error keeps its own text, which
                 // would then fail the check on the busy words.
                 const dico::SaveAsOutcome out = dico::saveDictionaryAs(app, saveAsTarget());
                 const bool saved = out.result == dico::SaveAsOutcome::Result::Saved;
                 return Ran{saved, out.heldElsewhere
                                       ? dico::dictionaryBusyBox(app, app.DicoPathName, dico::HeldWork::Copy)
                                       : dico::BoxText{QString(), out.error}};
             },
             &Verbaro::Msg_DicoOccupeAucuneCopie, [&] { return QFileInfo(saveAsTarget()).isFile(); }},
        };
    }
    QString path;
};

TEST_F(HeldDictionary, AHoldLongerThanTheWaitChangesNothingAndIsToldInTheCommandsOwnWords) {
    for (const Command &c : commands()) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder fresh;
        openOwnDictionary(fresh);
        // Taken before the lock is held, since the exclusive lock would keep this read out too.
        const QStringList before = rows();
        const QStringList copiesBefore = copies();
        app.DB->setBusyWait(20);  // the hold below lasts until the command has ended, whatever the wait
        LockHolder holder(path, dico::keyText(app));
        ASSERT_TRUE(holder.holds());
        const Ran ran = c.run();
        // The usual wait is back before the reads below, which should not give up after 20 ms.
        app.DB->setBusyWait(platform::kBusyWaitMs);
        EXPECT_FALSE(ran.done);
        EXPECT_TRUE(ran.box.message.contains(app.*c.words)) << ran.box.message.toStdString();
        for (const char *foreign : {"locked", "busy", "Device or resource"})
            EXPECT_FALSE(ran.box.message.contains(QLatin1String(foreign))) << ran.box.message.toStdString();
        // The lock must go before rows() can read. The other program's row is expected only after
        // finish(), so the first comparison shows what the command alone did, and the second adds
        // that row.
        ASSERT_TRUE(holder.letGo());
        EXPECT_EQ(rows().join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString())
            << "the command did its work after its box";
        EXPECT_EQ(copies(), copiesBefore);
        EXPECT_FALSE(QFileInfo::exists(saveAsTarget()));
        EXPECT_EQ(holder.finish(), 0) << "the other program's own write";
        // The other program's row has a headword but neither definition nor reference, hence the
        // headword followed by `||`.
        EXPECT_EQ(rows().join(QLatin1Char('\n')).toStdString(),
                  (before + QStringList{LockHolder::childHeadword() + QStringLiteral("||")})
                      .join(QLatin1Char('\n'))
                      .toStdString());
    }
}

TEST_F(HeldDictionary, AHoldThatEndsDuringTheWaitIsWaitedForAndTheWorkIsDone) {
    for (const Command &c : commands()) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder fresh;
        openOwnDictionary(fresh);
        // 24 * 3600 * 1000 is 86,400,000 ms, one day, which still fits a 32-bit int.
        app.DB->setBusyWait(24 * 3600 * 1000);  // no machine's load outlasts it
        LockHolder holder(path, dico::keyText(app));
        ASSERT_TRUE(holder.holds());
        // The other program lets go once the command is seen waiting for it.
        WaitWatch::onWait([&] { holder.tellToLetGo(); });
        // The hook has to be in place before this call: the command blocks here, and only the
        // hook, called while it waits, tells the holder to let go.
        const Ran ran = c.run();
        const int waits = WaitWatch::waitsSeen();
        WaitWatch::onWait({});
        // Without a wait seen, the success below would prove nothing, as the command might never
        // have met the lock.
        EXPECT_GT(waits, 0) << "the command met the hold";
        EXPECT_TRUE(ran.done) << ran.box.message.toStdString();
        EXPECT_TRUE(ran.box.message.isEmpty()) << ran.box.message.toStdString();
        // Checked before finish(), because the expected counts, 1 row after emptying and 3 after
        // optimising, leave no room for the row of the other program.
        EXPECT_TRUE(c.workDone());
        EXPECT_EQ(holder.finish(), 0) << "the other program's own write";
        // Needed in this test because here the backup and the save-as succeed and leave their
        // files behind.
        removeCopies();
    }
}

// Another program in the middle of its own write transaction (the reserved lock: it lets others
// read, not write) against the commands that write, among them one whose transaction reads before
// it writes (setting a favourite): each waits as for any hold, and once the other program has
// committed it does its work; with a hold that outlasts the wait, it says so in its own words,
// nothing done.
TEST_F(HeldDictionary, AWriterInTheMiddleOfItsTransactionIsWaitedForByEveryWrite) {
    // Backing up and saving as are left out by name: they only read the dictionary, which a
    // reserved lock allows, so they would not be seen waiting. A new command in commands() that
    // only reads must be left out here as well.
    std::vector<Command> writes;
    for (const Command &c : commands())
        if (std::string(c.name) != "back up" && std::string(c.name) != "save as") writes.push_back(c);
    // The closures added here capture locals of this test by reference, so `writes` must not be
    // kept beyond it.
    writes.push_back(
        {"entry saved",
         [&] {
             dico::EntryDraft draft;
             draft.headword = QStringLiteral("delta");
             const dico::SaveOutcome out = dico::insertEntry(*app.DB, draft, 1);
             const bool stored = out.status == dico::SaveOutcome::Status::Stored;
             return Ran{stored,
                        stored ? dico::BoxText{}
                               : dico::databaseErrorBox(app, platform::DatabaseError(out.detail, out.code),
                                                        210, {}, dico::HeldWork::Save)};
         },
         &Verbaro::Msg_DicoOccupe, [&] { return rows().join(QLatin1Char(' ')).contains("delta|"); }});
    // Its transaction reads the favourites before it writes one.
    const auto alpha = [&] {
        // Looked up at each call, since every run has a dictionary of its own. The read passes
        // under a reserved lock.
        return app.DB->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = 'alpha'")).toLongLong();
    };
    writes.push_back({"favourite set",
                      [&] {
                          // placeFavourite reports a held dictionary by throwing, where the other
                          // commands return an outcome, so the exception is turned into a box
                          // here.
                          try {
                              // A full list of favourites is no exception, but the favourite was
                              // not set, so it counts as not done.
                              return Ran{dico::placeFavourite(*app.DB, alpha(), QStringLiteral("alpha")) !=
                                             dico::Placement::Full,
                                         {}};
                          } catch (const platform::DatabaseError &e) {
                              // No HeldWork is given, so the box takes the default words, those
                              // saying that nothing was changed.
                              return Ran{false, dico::databaseErrorBox(app, e)};
                          }
                      },
                      &Verbaro::Msg_DicoOccupeRienChange,
                      [&] { return dico::favouritePosition(*app.DB, alpha()) > 0; }});
    // Both cases run on every command: first the holder lets go as soon as a wait is seen, then it
    // holds until the command has given up after its 20 ms.
    for (const bool endsDuringTheWait : {true, false}) {
        for (const Command &c : writes) {
            SCOPED_TRACE(std::string(c.name) + (endsDuringTheWait ? ", the hold ending during the wait"
                                                                  : ", the hold outlasting the wait"));
            testsupport::TempFolder fresh;
            openOwnDictionary(fresh);
            const QStringList before = rows();
            app.DB->setBusyWait(endsDuringTheWait ? 24 * 3600 * 1000 : 20);  // no machine's load outlasts it
            LockHolder holder(path, dico::keyText(app), LockHolder::Hold::Reserved);
            ASSERT_TRUE(holder.holds());
            // Without the hook nothing tells the holder to let go, so in the other case the lock
            // stays until letGo() below.
            if (endsDuringTheWait) WaitWatch::onWait([&] { holder.tellToLetGo(); });
            const Ran ran = c.run();
            const int waits = WaitWatch::waitsSeen();
            WaitWatch::onWait({});
            // Restored in both cases before the dictionary is read again.
            app.DB->setBusyWait(platform::kBusyWaitMs);
            if (endsDuringTheWait) {
                EXPECT_GT(waits, 0) << "the command waited for the hold";
                EXPECT_TRUE(ran.done) << ran.box.message.toStdString();
                EXPECT_TRUE(c.workDone());
            } else {
                EXPECT_FALSE(ran.done);
                EXPECT_TRUE(ran.box.message.contains(app.*c.words)) << ran.box.message.toStdString();
                ASSERT_TRUE(holder.letGo());
                // Compared before finish(), while the other program's row is not yet expected.
                EXPECT_EQ(rows().join(QLatin1Char('\n')).toStdString(),
                          before.join(QLatin1Char('\n')).toStdString());
            }
            EXPECT_EQ(holder.finish(), 0) << "the other program's own write";
        }
    }
}

// Needs no dictionary and no lock: the box is built from an error made by hand, so the choice of
// words is tested apart from the waiting.
TEST(HeldWorkWords, EachWorkHasItsOwnWordsUnderTheSameTitle) {
    Verbaro app;
    i18n::SwitchLanguage(app, 2);
    const struct {
        dico::HeldWork work;
        QString words;
    } cases[] = {
        {dico::HeldWork::Save, app.Msg_DicoOccupe},
        {dico::HeldWork::Change, app.Msg_DicoOccupeRienChange},
        {dico::HeldWork::Copy, app.Msg_DicoOccupeAucuneCopie},
        {dico::HeldWork::Import, app.Msg_DicoOccupeImport},
    };
    // 5 is SQLITE_BUSY, and the text is SQLite's own for it. The text is used again below to check
    // that it does not reach the user.
    const platform::DatabaseError busy(QStringLiteral("database is locked"), 5);
    for (const auto &c : cases) {
        const dico::BoxText box = dico::databaseErrorBox(app, busy, 210, {}, c.work);
        EXPECT_EQ(box.title, app.Msg_ErreurDB);
        // The message has to open with the words of the work; more text may follow them.
        EXPECT_TRUE(box.message.startsWith(c.words)) << box.message.toStdString();
        EXPECT_FALSE(box.message.contains(busy.message()));
    }
    // Only a save keeps the user's changes: no other work says so.
    for (const QString &words :
         {app.Msg_DicoOccupeRienChange, app.Msg_DicoOccupeAucuneCopie, app.Msg_DicoOccupeImport})
        EXPECT_FALSE(words.contains(QStringLiteral("kept"))) << words.toStdString();
    // Called without a HeldWork, which fixes the default that callers such as the favourite
    // command above depend on.
    EXPECT_TRUE(dico::databaseErrorBox(app, busy).message.startsWith(app.Msg_DicoOccupeRienChange))
        << "a read or a change by default";
}

}  // namespace
