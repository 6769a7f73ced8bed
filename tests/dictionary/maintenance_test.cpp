// Upkeep of dictionary files on real encrypted dictionaries and real folders: folder deletion,
// rotation of backup copies, save-as, deletion by prefix, emptying, optimising, file deletion.
#include "dictionary/maintenance.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstring>

#include "dictionary/backup.h"
#include "dictionary/dico_file.h"
#include "platform/database.h"
#include "platform/file_errors.h"
#include "support/dictionary_fixture.h"

using namespace dico;
using testsupport::writeFile;

namespace {

bool exists(const QString &path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// Makes one file impossible to delete for the rest of the test: immutable when the process may
// set that flag (root), else its own folder made read-only. Undone by the destructor.
class UndeletableFile {
public:
    explicit UndeletableFile(const QString &path) : path_(path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
        if (!immutable_) {
            folder_ = QFileInfo(path).absolutePath();
            QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~UndeletableFile() {
        if (immutable_) {
            const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) ::close(fd);
        } else {
            QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // False when neither way works here (the test then says so and stops).
    bool works() const {
        QFile probe(path_);
        if (immutable_) return !QFile(path_).open(QIODevice::Append);
        return !QFileInfo(folder_).isWritable();
    }

private:
    QString path_, folder_;
    bool immutable_ = false;
};

class Maintenance : public testsupport::DictionaryTest {};

TEST_F(Maintenance, FolderDeletionRemovesTheWholeTreeAndNeverFollowsALink) {
    const QString outside = dir.file(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/keep.png"), "keep");
    struct Case {
        const char *name;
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
             QFile::link(outside, root + QStringLiteral("/sub/link-to-folder"));
             QFile::link(outside + QStringLiteral("/keep.png"), root + QStringLiteral("/link-to-file.png"));
             return root;
         }},
        {"the folder itself a link",
         [&] {
             QFile::link(outside, dir.file(QStringLiteral("alias")));
             return dir.file(QStringLiteral("alias"));
         }},
    };
    for (const Case &c : cases) {
        const QString target = c.make();
        EXPECT_EQ(deleteEntireFolder(target, false), 0) << c.name;
        EXPECT_FALSE(exists(target)) << c.name;
        EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.png"))) << c.name;
    }
    EXPECT_EQ(deleteEntireFolder(QString(), true), 0);
}

TEST_F(Maintenance, AFileThatCannotBeDeletedStopsOrSpoilsTheDeletionAsAsked) {
    for (const bool continueOnError : {false, true}) {
        const QString root = dir.file(continueOnError ? QStringLiteral("go-on") : QStringLiteral("stop"));
        writeFile(root + QStringLiteral("/top.png"), "t");
        writeFile(root + QStringLiteral("/other/o.png"), "o");
        writeFile(root + QStringLiteral("/sub/locked/l.png"), "l");
        writeFile(root + QStringLiteral("/sub/free.png"), "f");
        qint64 code = 0;
        {
            UndeletableFile lock(root + QStringLiteral("/sub/locked/l.png"));
            if (!lock.works()) GTEST_SKIP() << "no way to make a file undeletable here";
            code = deleteEntireFolder(root, continueOnError);
        }
        EXPECT_EQ(code, platform::kAccessDenied) << continueOnError;
        EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/sub/locked/l.png")));
        // A folder's own files go before its sub-folders; the folders on the way stay.
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/top.png")));
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/sub/free.png")));
        EXPECT_TRUE(QFileInfo(root).isDir());
        // Going on deletes every branch that does not lead to the locked file.
        if (continueOnError) {
            EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/other")));
        }
    }
}

// Backup copies in one folder: copies of two same-named dictionaries kept in different
// folders, copies of the earlier name form, and names that only look alike.
TEST_F(Maintenance, RotationKeepsTheNewestCopiesOfThisDictionaryOnly) {
    const QString backups = dir.file(QStringLiteral("backups"));
    const QString mine = dir.file(QStringLiteral("one/mots.dico"));
    const QString namesake = dir.file(QStringLiteral("two/mots.dico"));
    QDir().mkpath(dir.file(QStringLiteral("one")));
    QDir().mkpath(dir.file(QStringLiteral("two")));
    ASSERT_NE(backupFolderTag(mine), backupFolderTag(namesake));

    const QDateTime base(QDate(2026, 3, 1), QTime(10, 0, 0));
    auto copy = [&](const QString &name, int minutes, bool withPictures) {
        const QString path = QDir(backups).filePath(name);
        writeFile(path, "copy");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(base.addSecs(60 * minutes), QFileDevice::FileModificationTime);
        if (withPictures) writeFile(picturesFolderPath(path) + QStringLiteral("/sub/p.png"), "p");
        return name;
    };
    auto at = [&](int minutes) { return base.addSecs(60 * minutes); };
    // Mine: three tagged copies and two of the earlier form (which name no folder).
    const QString m1 = copy(backupCopyPrefix(at(1), mine) + QStringLiteral("mots.dico"), 1, true);
    const QString m2 = copy(backupPrefix(at(2)) + QStringLiteral("mots.dico"), 2, true);
    const QString m3 = copy(backupCopyPrefix(at(3), mine) + QStringLiteral("mots.dico"), 3, false);
    const QString m4 = copy(backupCopyPrefix(at(4), mine) + QStringLiteral("mots.dico"), 4, true);
    const QString m5 = copy(backupPrefix(at(5)) + QStringLiteral("mots.dico"), 5, false);
    // Not mine: the namesake's copies (older than all of mine), look-alikes, a folder.
    const QStringList others = {
        copy(backupCopyPrefix(at(0), namesake) + QStringLiteral("mots.dico"), 0, true),
        copy(backupCopyPrefix(at(-1), namesake) + QStringLiteral("mots.dico"), -1, false),
        copy(backupPrefix(at(-2)) + QStringLiteral("vieux_mots.dico"), -2, true),
        copy(QStringLiteral("notes_mots.dico"), -3, false),
        copy(QStringLiteral("mots.dico"), -4, false),
    };
    QDir().mkpath(QDir(backups).filePath(backupPrefix(at(-5)) + QStringLiteral("mots.dico")));

    const RotationOutcome out = rotateBackupCopies(backups, mine, 3);
    ASSERT_TRUE(out.listed);
    EXPECT_EQ(out.removed, (QStringList{m2, m1}));
    for (const QString &kept : QStringList{m3, m4, m5})
        EXPECT_TRUE(QFileInfo::exists(QDir(backups).filePath(kept)));
    EXPECT_TRUE(QFileInfo::exists(picturesFolderPath(QDir(backups).filePath(m4))));
    for (const QString &gone : QStringList{m1, m2}) {
        EXPECT_FALSE(QFileInfo::exists(QDir(backups).filePath(gone)));
        EXPECT_FALSE(QFileInfo::exists(picturesFolderPath(QDir(backups).filePath(gone))));
    }
    for (const QString &other : others)
        EXPECT_TRUE(QFileInfo::exists(QDir(backups).filePath(other))) << other.toStdString();
    EXPECT_TRUE(QFileInfo::exists(picturesFolderPath(QDir(backups).filePath(others[0]))));
    EXPECT_TRUE(
        QFileInfo(QDir(backups).filePath(backupPrefix(at(-5)) + QStringLiteral("mots.dico"))).isDir());

    // Exactly as many as kept: nothing goes; one kept: the newest only.
    EXPECT_TRUE(rotateBackupCopies(backups, mine, 3).removed.isEmpty());
    EXPECT_EQ(rotateBackupCopies(backups, mine, 1).removed, (QStringList{m4, m3}));
    // The earlier form names no folder: such a copy counts for both namesakes.
    EXPECT_EQ(rotateBackupCopies(backups, namesake, 2).removed, QStringList{others[1]});
    EXPECT_TRUE(QFileInfo::exists(QDir(backups).filePath(m5)));
}

TEST_F(Maintenance, AFolderThatCannotBeListedDeletesNothing) {
    const RotationOutcome out = rotateBackupCopies(dir.file(QStringLiteral("none")), dir.file("a.dico"), 1);
    EXPECT_FALSE(out.listed);
    EXPECT_EQ(out.errorCode, platform::kFileNotFound);
    EXPECT_FALSE(out.errorText.isEmpty());
}

TEST_F(Maintenance, BackupCopiesCarryTheirFolderTagAndTakePartInTheRotation) {
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("mots.dico"), {{"a", "", "", ""}});
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    app.BackupPath = dir.file(QStringLiteral("backups"));
    QDir().mkpath(app.BackupPath);
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 7, 3));
    const BackupOutcome made = makeBackupCopy(app, when);
    ASSERT_EQ(made.result, BackupOutcome::Result::Success);
    const QString name = QFileInfo(made.copyPath).fileName();
    EXPECT_EQ(name, QStringLiteral("copie_du_05-03-2026_a_09h07min03s_") + backupFolderTag(path) +
                        QStringLiteral("_mots.dico"));
    EXPECT_TRUE(isBackupCopyOf(name, path));
    EXPECT_FALSE(isBackupCopyOf(name, dir.file(QStringLiteral("elsewhere/mots.dico"))));
    EXPECT_EQ(connectDictionary(made.copyPath, keyText(app)).status, Connection::Status::Connected);
}

TEST_F(Maintenance, SaveAsCopiesTheFileAndThePicturesTreeBesideTheCopy) {
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {{"mot", "def", "", ""}});
    writeFile(dir.file(QStringLiteral("a_img/p.png")), "p");
    writeFile(dir.file(QStringLiteral("a_img/sub/p.png")), "nested");
    ASSERT_TRUE(testsupport::openDictionary(app, path));

    struct Case {
        QString target;
        QString pictures;
    } cases[] = {
        {dir.file(QStringLiteral("b.dico")), dir.file(QStringLiteral("b_img"))},
        {dir.file(QStringLiteral("other/a.dico")), dir.file(QStringLiteral("other/a_img"))},
    };
    QDir().mkpath(dir.file(QStringLiteral("other")));
    for (const Case &c : cases) {
        const SaveAsOutcome out = saveDictionaryAs(app, c.target);
        EXPECT_EQ(out.result, SaveAsOutcome::Result::Saved) << c.target.toStdString();
        EXPECT_EQ(connectDictionary(c.target, keyText(app)).status, Connection::Status::Connected);
        QFile nested(c.pictures + QStringLiteral("/sub/p.png"));
        ASSERT_TRUE(nested.open(QIODevice::ReadOnly)) << c.target.toStdString();
        EXPECT_EQ(nested.readAll(), "nested");
        EXPECT_FALSE(QFileInfo::exists(c.pictures + QStringLiteral("/sub.png")));
    }
    // The open dictionary is still open and usable.
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = 2")).toString(), "mot");

    const QString upper = dir.file(QStringLiteral("A.dico"));
    EXPECT_EQ(saveDictionaryAs(app, upper).result, SaveAsOutcome::Result::SameFile);
    EXPECT_EQ(saveDictionaryAs(app, dir.file(QStringLiteral("./other/../a.dico"))).result,
              SaveAsOutcome::Result::SameFile);
    EXPECT_FALSE(QFileInfo::exists(upper));

    const SaveAsOutcome failed = saveDictionaryAs(app, dir.file(QStringLiteral("missing/c.dico")));
    EXPECT_EQ(failed.result, SaveAsOutcome::Result::CopyFailed);
    EXPECT_EQ(failed.errorCode, platform::kDestinationFolderMissing);
}

TEST_F(Maintenance, SaveAsIntoThePicturesFolderIsRefusedBeforeCopying) {
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {{"mot", "def", "", ""}});
    writeFile(dir.file(QStringLiteral("a_img/p.png")), "p");
    QDir().mkpath(dir.file(QStringLiteral("a_img/sub")));
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    for (const char *target : {"a_img/b.dico", "a_img/sub/b.dico"}) {
        EXPECT_EQ(saveDictionaryAs(app, dir.file(QString::fromUtf8(target))).result,
                  SaveAsOutcome::Result::InsidePictures)
            << target;
        EXPECT_EQ(QDir(dir.file(QStringLiteral("a_img"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({"p.png", "sub"}));
        EXPECT_TRUE(QDir(dir.file(QStringLiteral("a_img/sub"))).isEmpty());
    }
}

// A copy cut short (the program ended during it) leaves "<target>.copy-<id>" beside the target:
// the next save into that folder removes such leftovers, and only those.
TEST_F(Maintenance, SaveAsRemovesTheUnfinishedCopiesOfEarlierSavesInItsFolder) {
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {});
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const QString other = dir.file(QStringLiteral("other"));
    const struct {
        const char *name;
        bool removed;
    } cases[] = {
        {"b.dico.copy-0123456789ab", true},
        {"Autre nom.DICO.copy-a1b2c3d4e5f6", true},
        {"b.dico.copy-0123456789a", false},  // not our suffix
        {"b.dico.copy-0123456789abc", false},
        {"b.dico.copy-0123456789AB", false},
        {"b.dico.restore-0123456789ab", false},  // another operation's
        {"photo.png.copy-0123456789ab", false},  // not a dictionary
        {"b.dico", false},
        {"notes.txt", false},
    };
    for (const auto &c : cases) writeFile(QDir(other).filePath(QString::fromUtf8(c.name)), "x");
    QDir().mkpath(QDir(other).filePath(QStringLiteral("d.dico.copy-0123456789ab")));  // a folder stays
    EXPECT_EQ(saveDictionaryAs(app, QDir(other).filePath(QStringLiteral("c.dico"))).result,
              SaveAsOutcome::Result::Saved);
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(QDir(other).filePath(QString::fromUtf8(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(QDir(other).filePath(QStringLiteral("d.dico.copy-0123456789ab"))).isDir());
    EXPECT_TRUE(QFileInfo(QDir(other).filePath(QStringLiteral("c.dico"))).isFile());
    EXPECT_EQ(QDir(other).entryList({"*.copy-*"}, QDir::Files).size(), 4);
}

TEST_F(Maintenance, ADictionaryWithoutPicturesIsSavedWithoutAPicturesFolder) {
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {});
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    EXPECT_EQ(saveDictionaryAs(app, dir.file(QStringLiteral("b.dico"))).result, SaveAsOutcome::Result::Saved);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("b_img"))));
}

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
    QStringList headwords() {
        QStringList out;
        auto q = app.DB->prepare(QStringLiteral("SELECT mot FROM Verbaro ORDER BY ID"));
        while (q.step()) out << q.text(0);
        return out;
    }
    QString path;
};

TEST_F(PrefixDeletion, WildcardsInThePrefixMatchThemselves) {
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

    EXPECT_EQ(deleteEntriesByPrefix(*app.DB, QStringLiteral("a_")), 1);
    EXPECT_EQ(deleteEntriesByPrefix(*app.DB, QStringLiteral("A")), 6);
    EXPECT_EQ(headwords(), (QStringList{propertiesHeadword, QStringLiteral("é"), QStringLiteral("Éte"),
                                        QStringLiteral("x'y"), QStringLiteral(" lead")}));
}

TEST_F(PrefixDeletion, AFailureDeletesNothing) {
    const QStringList before = headwords();
    testsupport::allowTriggers(*app.DB);
    app.DB->execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Verbaro WHEN OLD.mot = 'axb' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    try {
        deleteEntriesByPrefix(*app.DB, QStringLiteral("a"));
        ADD_FAILURE() << "the deletion should fail";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("refused by the test")));
    }
    EXPECT_EQ(headwords(), before);
    // The connection is usable afterwards: no transaction was left open.
    app.DB->execute(QStringLiteral("DROP TRIGGER refuse;"));
    EXPECT_EQ(deleteEntriesByPrefix(*app.DB, QStringLiteral("x")), 1);
}

TEST_F(PrefixDeletion, EmptyingKeepsOnlyThePropertiesRowAndTellsWhetherItDeleted) {
    writeFile(dir.file(QStringLiteral("p_img/pic.png")), "p");
    const QStringList before = headwords();
    testsupport::allowTriggers(*app.DB);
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

TEST_F(PrefixDeletion, OptimisingReportsAFileHeldByAnotherReader) {
    platform::Database reader;
    reader.open(path, keyText(app));
    reader.execute(QStringLiteral("BEGIN;"));
    reader.scalar(QStringLiteral("SELECT count(*) FROM Verbaro"));
    MaintenanceOutcome out = optimiseDictionary(*app.DB);
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(out.changed);
    reader.execute(QStringLiteral("ROLLBACK;"));
    reader.close();

    const QStringList before = headwords();
    out = optimiseDictionary(*app.DB);
    EXPECT_TRUE(out.ok()) << out.error.toStdString();
    EXPECT_EQ(headwords(), before);
}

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
    app.DicoPathName = dir.file(QStringLiteral("gone.dico"));
    EXPECT_EQ(deleteDictionaryFile(app).result, FileDeletion::Result::Missing);
    EXPECT_TRUE(app.DB->isOpen());

    app.DicoPathName = kept;
    EXPECT_EQ(deleteDictionaryFile(app).result, FileDeletion::Result::Deleted);
    EXPECT_FALSE(app.DB->isOpen());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("d_img"))));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.png")));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QDir(dir.path()).exists());
}

}  // namespace

// A surplus copy whose pictures cannot all be deleted (a rotation cut short in them leaves the
// same) keeps its file: no pictures folder is ever left without its copy, and the next rotation
// takes both.
TEST_F(Maintenance, RotationNeverLeavesPicturesWithoutTheirCopy) {
    const QString backups = dir.file(QStringLiteral("backups"));
    const QString mine = dir.file(QStringLiteral("one/mots.dico"));
    const QDateTime base(QDate(2026, 3, 1), QTime(10, 0, 0));
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        names << backupCopyPrefix(base.addSecs(60 * i), mine) + QStringLiteral("mots.dico");
        const QString path = QDir(backups).filePath(names.last());
        writeFile(path, "copy");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(base.addSecs(60 * i), QFileDevice::FileModificationTime);
        writeFile(picturesFolderPath(path) + QStringLiteral("/a.png"), "a");
        writeFile(picturesFolderPath(path) + QStringLiteral("/sub/b.png"), "b");
    }
    const QString oldest = QDir(backups).filePath(names[0]);
    {
        const UndeletableFile stuck(picturesFolderPath(oldest) + QStringLiteral("/sub/b.png"));
        if (!stuck.works()) GTEST_SKIP() << "no way to make a file undeletable here";
        const RotationOutcome out = rotateBackupCopies(backups, mine, 1);
        EXPECT_EQ(out.removed, QStringList{names[1]});
        EXPECT_TRUE(exists(oldest)) << "the copy stays while some of its pictures do";
        EXPECT_FALSE(exists(picturesFolderPath(QDir(backups).filePath(names[1]))));
    }
    EXPECT_EQ(rotateBackupCopies(backups, mine, 1).removed, QStringList{names[0]});
    EXPECT_EQ(QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{names[2], QFileInfo(picturesFolderPath(names[2])).fileName()}));
}

// A save whose pictures do not fit (here a file-size limit in place of a full disk) says so
// naming the copy's pictures folder, the picture and the system's reason; nothing of the copy
// is left.
TEST_F(Maintenance, ASaveWhosePicturesDoNotFitNamesTheTargetAndThePicture) {
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {});
    writeFile(dir.file(QStringLiteral("a_img/petite.png")), "p");
    writeFile(dir.file(QStringLiteral("a_img/grande.png")), QByteArray(512 * 1024, 'g'));
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const QString other = dir.file(QStringLiteral("autre"));
    QDir().mkpath(other);
    ASSERT_LT(QFileInfo(path).size(), 256 * 1024);
    SaveAsOutcome out;
    {
        rlimit limit{}, small{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        small = limit;
        small.rlim_cur = 256 * 1024;
        auto *previous = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        out = saveDictionaryAs(app, QDir(other).filePath(QStringLiteral("b.dico")));
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(out.result, SaveAsOutcome::Result::PicturesCopyFailed);
    EXPECT_EQ(out.folder, QDir::toNativeSeparators(QDir(other).filePath(QStringLiteral("b_img"))));
    EXPECT_EQ(out.item, QDir::toNativeSeparators(QDir(other).filePath(QStringLiteral("b_img/grande.png"))));
    EXPECT_EQ(out.error, QString::fromLocal8Bit(strerror(EFBIG)));
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}
