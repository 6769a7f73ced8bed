// Upkeep of dictionary files on real encrypted dictionaries and real folders: folder deletion,
// deletion by prefix, emptying, optimising, file deletion.
#include "dictionary/maintenance.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <optional>

#include "app/print_qstring.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/messages.h"
#include "i18n/language_switch.h"
#include "platform/database.h"
#include "platform/file_errors.h"
#include "support/dictionary_fixture.h"
#include "support/process_limits.h"
#include "support/undeletable_file.h"

using namespace dico;
using testsupport::writeFile;

namespace {

// QFileInfo::exists() follows links, so a link whose target is gone reads as missing; the
// isSymLink() half still counts the link itself as present.
bool exists(const QString &path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

class Maintenance : public testsupport::DictionaryTest {};

TEST_F(Maintenance, FolderDeletionRemovesTheWholeTreeAndNeverFollowsALink) {
    const QString outside = dir.file(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/keep.png"), "keep");
    struct Case {
        const char *name;
        // Called inside the loop, so a target comes into being just before its own deletion.
        std::function<QString()> make;  // returns the path handed to the deletion
    } cases[] = {
        {"missing", [&] { return dir.file(QStringLiteral("nothing")); }},
        {"empty folder",
         [&] {
             QDir().mkpath(dir.file(QStringLiteral("empty")));
             return dir.file(QStringLiteral("empty"));
         }},
        {"plain file",
         [&] {
             writeFile(dir.file(QStringLiteral("file.txt")), "x");
             return dir.file(QStringLiteral("file.txt"));
         }},
        {"nested tree with links out",
         [&] {
             const QString root = dir.file(QStringLiteral("tree"));
             writeFile(root + QStringLiteral("/a.png"), "a");
             writeFile(root + QStringLiteral("/sub/b.png"), "b");
             writeFile(root + QStringLiteral("/sub/deeper/c.png"), "c");
             // Both kinds of link are tried, one to a folder and one to a file, at different
             // depths of the tree.
             QFile::link(outside, root + QStringLiteral("/sub/link-to-folder"));
             QFile::link(outside + QStringLiteral("/keep.png"), root + QStringLiteral("/link-to-file.png"));
             return root;
         }},
        {"the folder itself a link",
         [&] {
             // Here the path handed over is itself a link: the link has to go while the folder it
             // points to keeps its contents.
             QFile::link(outside, dir.file(QStringLiteral("alias")));
             return dir.file(QStringLiteral("alias"));
         }},
    };
    for (const Case &c : cases) {
        const QString target = c.make();
        // Zero is the success code, and the missing folder must give it too: having nothing to
        // delete is not an error.
        EXPECT_EQ(deleteEntireFolder(target, false), 0) << c.name;
        EXPECT_FALSE(exists(target)) << c.name;
        EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.png"))) << c.name;
    }
    // QDir takes an empty path as the current folder, so an empty name has to end here as nothing
    // to do, even with continueOnError set.
    EXPECT_EQ(deleteEntireFolder(QString(), true), 0);
}

// Five sub-folders of `folder`, each with a picture and a nested folder holding another, in the
// order the disk lists them (the order the deletion visits them in).
QStringList branchesInListingOrder(const QString &folder) {
    // All five branches are made before the listing below is read, since adding an entry can
    // change the order in which a folder lists its contents.
    for (int i = 0; i < 5; ++i) {
        const QString branch = QDir(folder).filePath(QStringLiteral("branch%1").arg(i));
        writeFile(branch + QStringLiteral("/p.png"), "p");
        writeFile(branch + QStringLiteral("/deeper/q.png"), "q");
    }
    QStringList listed;
    // The iterator's order is unspecified and is kept unsorted on purpose. Plain files such as
    // top.png or q.png also turn up here and are left out.
    for (const auto &item : std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString()))
        if (item.is_directory()) listed << QFile::decodeName(QByteArray::fromStdString(item.path().string()));
    return listed;
}

// The locked file lies in the middle branch of the middle branch, in the order the disk lists
// them: free branches come before and after it at both levels, whatever that order is.
TEST_F(Maintenance, AFileThatCannotBeDeletedStopsOrSpoilsTheDeletionAsAsked) {
    // Both modes run the same checks on separate trees, "stop" and "go-on", so what one run leaves
    // behind cannot affect the other.
    for (const bool continueOnError : {false, true}) {
        const QString root = dir.file(continueOnError ? QStringLiteral("go-on") : QStringLiteral("stop"));
        writeFile(root + QStringLiteral("/top.png"), "t");
        const QStringList outer = branchesInListingOrder(root);
        ASSERT_EQ(outer.size(), 5);
        const QStringList inner = branchesInListingOrder(outer[2] + QStringLiteral("/deeper"));
        ASSERT_EQ(inner.size(), 5);
        // The full path is root/outer[2]/deeper/inner[2]/locked/l.png. Adding it changes neither
        // of the two folders listed above, so both recorded orders still hold.
        const QString locked = inner[2] + QStringLiteral("/locked/l.png");
        writeFile(locked, "l");
        qint64 code = 0;
        {
            // The lock lives in this inner block, around the deletion alone; the checks that
            // follow run once it has gone out of scope.
            testsupport::UndeletableFile lock(locked);
            if (!lock.works()) GTEST_SKIP() << "no way to make a file undeletable here";
            code = deleteEntireFolder(root, continueOnError);
        }
        // Going on past the failure must not hide it: the access-denied code comes back in both
        // modes.
        EXPECT_EQ(code, platform::kAccessDenied) << continueOnError;
        EXPECT_TRUE(QFileInfo::exists(locked));
        // A folder's own files go before its sub-folders; the folders on the way stay.
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/top.png")));
        EXPECT_FALSE(QFileInfo::exists(outer[2] + QStringLiteral("/p.png")));
        EXPECT_FALSE(QFileInfo::exists(inner[2] + QStringLiteral("/p.png")));
        EXPECT_TRUE(QFileInfo(root).isDir());
        // The branches visited before the locked one are gone; those after it go only when the
        // deletion goes on.
        for (const QStringList *level : {&outer, &inner}) {
            for (int i : {0, 1}) EXPECT_FALSE(exists((*level)[i])) << (*level)[i].toStdString();
            // When the deletion stops, branches 3 and 4 are expected to exist (!false is true);
            // when it goes on, they are expected to be gone (!true is false).
            for (int i : {3, 4})
                EXPECT_EQ(exists((*level)[i]), !continueOnError)
                    << (*level)[i].toStdString() << continueOnError;
        }
    }
}

// Opens a dictionary of eleven entries in app.DB, after the properties row the file already has.
// The headwords are picked to trip a pattern match: wildcards, a backslash, a quote, accents, a
// leading blank, mixed case and a duplicate "abc".
class PrefixDeletion : public Maintenance {
protected:
    void SetUp() override {
        path = testsupport::makeDictionary(dir.path(), QStringLiteral("p.dico"),
                                           {{"abc", "", "", ""},
                                            {"ABd", "", "", ""},
                                            {"a%b", "", "", ""},
                                            {"a_b", "", "", ""},
                                            {"axb", "", "", ""},
                                            {"a\\b", "", "", ""},
                                            {QStringLiteral("é"), "", "", ""},
                                            {QStringLiteral("Éte"), "", "", ""},
                                            {"x'y", "", "", ""},
                                            {" lead", "", "", ""},
                                            {"abc", "", "", "", 0, QVariant()}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
    }
    // Reads in ID order with the properties row first, so comparing two lists shows which rows
    // went and that the others kept their order.
    QStringList headwords() {
        QStringList out;
        auto q = app.DB->prepare(QStringLiteral("SELECT mot FROM Verbaro ORDER BY ID"));
        while (q.step()) out << q.text(0);
        return out;
    }
    QString path;
};

// An unescaped LIKE would take "a%" or "a_" as patterns and count all seven entries starting with
// "a"; the expected count of 1 shows that the prefix is matched as plain text.
TEST_F(PrefixDeletion, WildcardsInThePrefixMatchThemselves) {
    // Read from the file rather than written out here, so the last case uses a prefix the
    // properties row really has.
    const QString propertiesHeadword = headwords().first();
    const struct {
        QString prefix;
        int count;
    } cases[] = {
        {"a", 7},                         // ASCII letters in either case; the hidden "abc" too
        {"a%", 1},                        // only "a%b"
        {"a_", 1},                        // only "a_b"
        {"a\\", 1},                       // only "a\b"
        {"%", 0},                         // nothing starts with a percent sign
        {"_", 0},                         // nor with an underscore
        {"x'", 1},                        // a quote is matched literally
        {QStringLiteral("É"), 1},         // accented capitals are matched exactly
        {" ", 1},                         // leading blanks are part of the prefix
        {propertiesHeadword.left(3), 0},  // the properties row never counts
    };
    for (const auto &c : cases)
        EXPECT_EQ(countEntriesByPrefix(*app.DB, c.prefix), c.count) << c.prefix.toStdString();

    // The counts follow from the table: "a_" takes one of the seven "a" entries, and "A" then
    // takes the other six, "ABd" included. Of twelve rows, five remain.
    EXPECT_EQ(deleteEntriesByPrefix(*app.DB, QStringLiteral("a_")), 1);
    EXPECT_EQ(deleteEntriesByPrefix(*app.DB, QStringLiteral("A")), 6);
    EXPECT_EQ(headwords(), (QStringList{propertiesHeadword, QStringLiteral("é"), QStringLiteral("Éte"),
                                        QStringLiteral("x'y"), QStringLiteral(" lead")}));
}

// "axb" is one of seven entries matching "a", so the refusal hits a deletion that has other rows
// to take. RAISE(ABORT) undoes the current statement but leaves an open transaction open; the code
// under test has to end that itself.
TEST_F(PrefixDeletion, AFailureDeletesNothing) {
    const QStringList before = headwords();
    testsupport::allowTriggers(*app.DB);
    app.DB->execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Verbaro WHEN OLD.mot = 'axb' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    try {
        deleteEntriesByPrefix(*app.DB, QStringLiteral("a"));
        // Reached when no exception came; it records the failure and lets the checks below still
        // run.
        ADD_FAILURE() << "the deletion should fail";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("refused by the test")));
    }
    EXPECT_EQ(headwords(), before);
    // The connection is usable afterwards: no transaction was left open.
    app.DB->execute(QStringLiteral("DROP TRIGGER refuse;"));
    // Just "x'y" starts with "x"; "axb" has the letter further in and was covered by neither
    // prefix.
    EXPECT_EQ(deleteEntriesByPrefix(*app.DB, QStringLiteral("x")), 1);
}

// The same dictionary is emptied twice, first refused by a trigger and then allowed, to show that
// the outcome's changed flag follows what really happened to the rows. The picture beside the file
// stays, as emptying concerns entries alone.
TEST_F(PrefixDeletion, EmptyingKeepsOnlyThePropertiesRowAndTellsWhetherItDeleted) {
    writeFile(dir.file(QStringLiteral("p_img/pic.png")), "p");
    const QStringList before = headwords();
    testsupport::allowTriggers(*app.DB);
    // With no WHEN clause the trigger refuses whichever row is deleted first, so nothing can go.
    app.DB->execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Verbaro "
                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    MaintenanceOutcome out = emptyDictionary(*app.DB);
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(out.changed);
    EXPECT_TRUE(out.error.contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(headwords(), before);

    app.DB->execute(QStringLiteral("DROP TRIGGER refuse;"));
    out = emptyDictionary(*app.DB);
    EXPECT_TRUE(out.ok()) << out.error.toStdString();
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(headwords(), QStringList{before.first()});
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("p_img/pic.png"))));
}

// The compaction after the committed deletion fails for want of room (no file may grow, as on
// a full disk): every entry is gone all the same, the outcome says so with the failure, the box
// says the entries were deleted and the file not made smaller, and an optimisation with room
// again makes it smaller.
TEST_F(PrefixDeletion, ACompactionThatFailsAfterTheDeletionSaysTheEntriesAreGone) {
    // The box text is compared with a French sentence further down, so the language has to be set
    // first.
    ASSERT_TRUE(i18n::SwitchLanguage(app, 1).empty());
    // Eleven entries of 20,000 characters each, 220,000 in all, give the compaction enough freed
    // space for the change in file size to be plain.
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET def = ? WHERE ID <> 1"),
                    {QString(20000, QLatin1Char('d'))});
    const QString propertiesHeadword = headwords().first();
    const qint64 size = QFileInfo(path).size();
    std::optional<testsupport::FileSizeLimit> noRoom;
    bool limited = false;
    // The hook captures locals by reference, so it is cleared right after the call, before they go
    // out of scope.
    setEmptyingCompactionHook([&](CompactionStep step) {
        // The limit starts when the compaction does, so the deletion before it can still write and
        // commit. The other step lifts it again.
        if (step == CompactionStep::Begins) {
            noRoom.emplace(0);
            limited = noRoom->active();
        } else {
            noRoom.reset();
        }
    });
    const MaintenanceOutcome out = emptyDictionary(*app.DB);
    setEmptyingCompactionHook({});
    // Without this check, a limit that did not take hold would show up below as a puzzling
    // success.
    ASSERT_TRUE(limited);
    // An empty optional shows that the hook was called again after the failed compaction, so the
    // limit is no longer in force.
    EXPECT_FALSE(noRoom.has_value());
    EXPECT_TRUE(out.changed);
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(out.failure().isBusy());
    EXPECT_FALSE(out.failure().isDamage());
    EXPECT_EQ(headwords(), QStringList{propertiesHeadword});
    // Deleting rows frees pages inside the file without shortening it; the length drops once a
    // compaction succeeds.
    EXPECT_EQ(QFileInfo(path).size(), size);
    {
        // A second connection sees committed data alone, so a count of 1, the properties row,
        // proves that the deletion was committed and is not just visible to app.DB.
        platform::Database other;
        other.open(path, keyText(app));
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toInt(), 1);
    }

    const BoxText box = emptiedNotCompactedBox(app, out.failure());
    EXPECT_EQ(box.title, app.Str_Attention);
    EXPECT_EQ(box.message, app.Msg_ViderSansCompacter + QLatin1Char('\n') + out.error);
    EXPECT_TRUE(box.message.contains(QStringLiteral("Toutes les entrées ont été effacées")));
    // The general "operation impossible" text would be untrue here, as the entries are in fact
    // gone.
    EXPECT_FALSE(box.message.contains(app.Msg_OperationImpossible));
    // A full disk is said in the language's words.
    const BoxText full =
        emptiedNotCompactedBox(app, platform::DatabaseError(QStringLiteral("disk full"), SQLITE_FULL));
    // For SQLITE_FULL the error's own text, "disk full", gives way to the translated message; the
    // other failure above kept its text.
    EXPECT_EQ(full.message, app.Msg_ViderSansCompacter + QLatin1Char('\n') + app.Msg_DisquePlein);

    EXPECT_TRUE(optimiseDictionary(*app.DB).ok());
    EXPECT_LT(QFileInfo(path).size(), size);
}

TEST_F(PrefixDeletion, OptimisingReportsAFileHeldByAnotherReader) {
    platform::Database reader;
    reader.open(path, keyText(app));
    // A plain BEGIN takes no lock in SQLite. The SELECT after it takes a shared lock, and the open
    // transaction holds it until the ROLLBACK, which keeps the compaction from writing the file.
    reader.execute(QStringLiteral("BEGIN;"));
    reader.scalar(QStringLiteral("SELECT count(*) FROM Verbaro"));
    MaintenanceOutcome out = optimiseDictionary(*app.DB);
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(out.changed);
    reader.execute(QStringLiteral("ROLLBACK;"));
    reader.close();

    const QStringList before = headwords();
    // The same call on the same connection now works, so the refused attempt left nothing behind
    // that blocks a later one.
    out = optimiseDictionary(*app.DB);
    EXPECT_TRUE(out.ok()) << out.error.toStdString();
    EXPECT_EQ(headwords(), before);
}

// The folder holds what must go (d.dico and d_img) next to what must stay: another dictionary, and
// a folder reached through a link inside d_img.
TEST_F(Maintenance, DeletingADictionaryTakesItsFileAndPicturesOnly) {
    const QString outside = dir.file(QStringLiteral("elsewhere"));
    writeFile(outside + QStringLiteral("/keep.png"), "k");
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("d.dico"), {{"a", "", "", ""}});
    const QString other = testsupport::makeDictionary(dir.path(), QStringLiteral("e.dico"), {});
    writeFile(dir.file(QStringLiteral("d_img/sub/p.png")), "p");
    QFile::link(outside, dir.file(QStringLiteral("d_img/link")));
    ASSERT_TRUE(testsupport::openDictionary(app, path));

    const QString kept = app.DicoPathName;
    // The path is pointed at a file that does not exist while the connection stays on d.dico. The
    // Missing result must come before the connection is closed, so the user's dictionary remains
    // open.
    app.DicoPathName = dir.file(QStringLiteral("gone.dico"));
    EXPECT_EQ(deleteDictionaryFile(app).result, FileDeletion::Result::Missing);
    EXPECT_TRUE(app.DB->isOpen());

    app.DicoPathName = kept;
    EXPECT_EQ(deleteDictionaryFile(app).result, FileDeletion::Result::Deleted);
    // A successful deletion also closes the connection, so app.DB must be opened again before
    // further use.
    EXPECT_FALSE(app.DB->isOpen());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("d_img"))));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.png")));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QDir(dir.path()).exists());
}

}  // namespace
