// Upkeep of dictionary files on real encrypted dictionaries and real folders: folder deletion,
// rotation of backup copies, save-as, deletion by prefix, emptying, optimising, file deletion.
#include "dictionary/maintenance.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>

#include "dictionary/copies/backup.h"
#include "dictionary/copies/copy_records.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/save_as.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/messages.h"
#include "platform/database.h"
#include "platform/file_errors.h"
#include "platform/file_operations.h"
#include "platform/whole_file.h"
#include "platform/work_tick.h"
#include "support/dated_file.h"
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

// A target whose pictures name is the open dictionary's own pictures folder (any name of the
// same stem and length): the copy would merge its pictures into themselves, and is refused.
TEST_F(Maintenance, SaveAsRefusesTheOpenDictionarysOwnPicturesAsTheCopysPictures) {
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {{"mot", "", "", ""}});
    writeFile(dir.file(QStringLiteral("a_img/p.png")), "p");
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const SaveAsOutcome out = saveDictionaryAs(app, dir.file(QStringLiteral("a.dicx")));
    EXPECT_EQ(out.result, SaveAsOutcome::Result::PicturesRefused);
    EXPECT_EQ(out.folder, QDir::toNativeSeparators(dir.file(QStringLiteral("a_img"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("a.dicx"))));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("a_img"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("p.png")});
}

// Five sub-folders of `folder`, each with a picture and a nested folder holding another, in the
// order the disk lists them (the order the deletion visits them in).
QStringList branchesInListingOrder(const QString &folder) {
    for (int i = 0; i < 5; ++i) {
        const QString branch = QDir(folder).filePath(QStringLiteral("branch%1").arg(i));
        writeFile(branch + QStringLiteral("/p.png"), "p");
        writeFile(branch + QStringLiteral("/deeper/q.png"), "q");
    }
    QStringList listed;
    for (const auto &item : std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString()))
        if (item.is_directory()) listed << QFile::decodeName(QByteArray::fromStdString(item.path().string()));
    return listed;
}

// The locked file lies in the middle branch of the middle branch, in the order the disk lists
// them: free branches come before and after it at both levels, whatever that order is.
TEST_F(Maintenance, AFileThatCannotBeDeletedStopsOrSpoilsTheDeletionAsAsked) {
    for (const bool continueOnError : {false, true}) {
        const QString root = dir.file(continueOnError ? QStringLiteral("go-on") : QStringLiteral("stop"));
        writeFile(root + QStringLiteral("/top.png"), "t");
        const QStringList outer = branchesInListingOrder(root);
        ASSERT_EQ(outer.size(), 5);
        const QStringList inner = branchesInListingOrder(outer[2] + QStringLiteral("/deeper"));
        ASSERT_EQ(inner.size(), 5);
        const QString locked = inner[2] + QStringLiteral("/locked/l.png");
        writeFile(locked, "l");
        qint64 code = 0;
        {
            UndeletableFile lock(locked);
            if (!lock.works()) GTEST_SKIP() << "no way to make a file undeletable here";
            code = deleteEntireFolder(root, continueOnError);
        }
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
            for (int i : {3, 4})
                EXPECT_EQ(exists((*level)[i]), !continueOnError)
                    << (*level)[i].toStdString() << continueOnError;
        }
    }
}

// Real copies for the rotation: each a copy of one small dictionary, with the modification time
// given and, when asked, a pictures folder with a picture in a sub-folder.
class RotationTest : public Maintenance {
protected:
    QString backups = dir.file(QStringLiteral("backups"));
    QString mine = dir.file(QStringLiteral("one/mots.dico"));
    QDateTime base{QDate(2026, 3, 1), QTime(10, 0, 0)};

    QDateTime at(int minutes) const { return base.addSecs(60 * minutes); }
    QString inBackups(const QString &name) const { return QDir(backups).filePath(name); }

    RotationOutcome rotate(const QString &dicoPath, int keep, const QString &justMade = QString()) {
        return rotateBackupCopies({backups, dicoPath, keyText(app), keep, justMade, true, at(100)});
    }

    // A copy named `name` dated `when` (by its modification time); a text file when `text`.
    QString plant(const QString &name, const QDateTime &when, bool withPictures, bool text = false) {
        if (original.isEmpty()) {
            QDir().mkpath(dir.file(QStringLiteral("source")));
            original = testsupport::makeDictionary(dir.file(QStringLiteral("source")),
                                                   QStringLiteral("mots.dico"), {{"mot", "", "", ""}});
        }
        testsupport::plantDatedFile(text ? QString() : original, inBackups(name), when, "not a dictionary");
        if (withPictures) writeFile(picturesFolderPath(inBackups(name)) + QStringLiteral("/sub/p.png"), "p");
        return name;
    }
    QString plant(const QString &name, int minutes, bool withPictures) {
        return plant(name, at(minutes), withPictures);
    }
    // A copy that does not read whole: a dictionary with one byte flipped in a definition's page.
    QString plantDamaged(const QString &name, const QDateTime &when) {
        if (damaged.isEmpty()) {
            QDir().mkpath(dir.file(QStringLiteral("damaged")));
            damaged = testsupport::makeDamagedDictionary(dir.file(QStringLiteral("damaged")),
                                                         QStringLiteral("mots.dico"));
        }
        testsupport::plantDatedFile(damaged, inBackups(name), when);
        return name;
    }
    QString copyName(const QDateTime &when, const QString &dicoPath = QString()) const {
        return backupCopyPrefix(when, dicoPath.isEmpty() ? mine : dicoPath) + QStringLiteral("mots.dico");
    }

private:
    QString original, damaged;
};

// Backup copies in one folder: copies of two same-named dictionaries kept in different
// folders, copies of the earlier name form, and names that only look alike.
TEST_F(RotationTest, RotationKeepsTheNewestCopiesOfThisDictionaryOnly) {
    const QString namesake = dir.file(QStringLiteral("two/mots.dico"));
    QDir().mkpath(dir.file(QStringLiteral("one")));
    QDir().mkpath(dir.file(QStringLiteral("two")));
    ASSERT_NE(backupFolderTag(mine), backupFolderTag(namesake));

    // Mine: three tagged copies and two of the earlier form (which name no folder).
    const QString m1 = plant(copyName(at(1)), 1, true);
    const QString m2 = plant(backupPrefix(at(2)) + QStringLiteral("mots.dico"), 2, true);
    const QString m3 = plant(copyName(at(3)), 3, false);
    const QString m4 = plant(copyName(at(4)), 4, true);
    const QString m5 = plant(backupPrefix(at(5)) + QStringLiteral("mots.dico"), 5, false);
    // Not mine: the namesake's copies (older than all of mine), look-alikes, a folder.
    const QStringList others = {
        plant(copyName(at(0), namesake), 0, true),
        plant(copyName(at(-1), namesake), -1, false),
        plant(backupPrefix(at(-2)) + QStringLiteral("vieux_mots.dico"), -2, true),
        plant(QStringLiteral("notes_mots.dico"), -3, false),
        plant(QStringLiteral("mots.dico"), -4, false),
    };
    QDir().mkpath(inBackups(backupPrefix(at(-5)) + QStringLiteral("mots.dico")));

    const RotationOutcome out = rotate(mine, 3);
    ASSERT_TRUE(out.listed);
    EXPECT_EQ(out.removed, (QStringList{m2, m1}));
    EXPECT_TRUE(out.futureDated.isEmpty());
    EXPECT_TRUE(out.picturesLeft.isEmpty());
    for (const QString &kept : QStringList{m3, m4, m5}) EXPECT_TRUE(QFileInfo::exists(inBackups(kept)));
    EXPECT_TRUE(QFileInfo::exists(picturesFolderPath(inBackups(m4))));
    for (const QString &gone : QStringList{m1, m2}) {
        EXPECT_FALSE(QFileInfo::exists(inBackups(gone)));
        EXPECT_FALSE(QFileInfo::exists(picturesFolderPath(inBackups(gone))));
    }
    for (const QString &other : others)
        EXPECT_TRUE(QFileInfo::exists(inBackups(other))) << other.toStdString();
    EXPECT_TRUE(QFileInfo::exists(picturesFolderPath(inBackups(others[0]))));
    EXPECT_TRUE(QFileInfo(inBackups(backupPrefix(at(-5)) + QStringLiteral("mots.dico"))).isDir());

    // Exactly as many as kept: nothing goes; one kept: the newest only.
    EXPECT_TRUE(rotate(mine, 3).removed.isEmpty());
    EXPECT_EQ(rotate(mine, 1).removed, (QStringList{m4, m3}));
    // The earlier form names no folder: such a copy counts for both namesakes.
    EXPECT_EQ(rotate(namesake, 2).removed, QStringList{others[1]});
    EXPECT_TRUE(QFileInfo::exists(inBackups(m5)));
}

// A clock that was ahead, or copies brought from another machine: copies dated after now (by
// their names and times, or by their times only) count as the oldest; files only named like
// copies (texts, a copy under another key) count for nothing and stay; the copy just made is
// never deleted, even when it is older than every other.
TEST_F(RotationTest, CopiesDatedInTheFutureCountAsTheOldestAndTextsNeverCount) {
    const QDateTime future(QDate(2030, 1, 1), QTime(10, 0, 0));
    const QString older = plant(copyName(at(1)), 1, true);
    const QString justMade = plant(copyName(at(99)), at(-10), true);  // it keeps its source's time
    QStringList ahead, texts;
    for (int day = 1; day <= 3; ++day) {
        const QDateTime when = future.addDays(day);
        ahead << plant(copyName(when), when, true);
        texts << plant(copyName(when.addSecs(1)), when, false, true);
    }
    const QString aheadByTimeOnly = plant(copyName(at(50)), future.addSecs(-3600), false);

    RotationOutcome out = rotate(mine, 3, justMade);
    ASSERT_TRUE(out.listed);
    // Six copies of this dictionary: the one just made and the older real one stay, with the newest
    // of those dated ahead; the others dated ahead go, and are told.
    const QStringList gone = {ahead[1], ahead[0], aheadByTimeOnly};
    EXPECT_EQ(QSet<QString>(out.removed.begin(), out.removed.end()), QSet<QString>(gone.begin(), gone.end()));
    EXPECT_EQ(QSet<QString>(out.futureDated.begin(), out.futureDated.end()),
              QSet<QString>(gone.begin(), gone.end()));
    for (const QString &name : QStringList{justMade, older, ahead[2]}) {
        EXPECT_TRUE(QFileInfo::exists(inBackups(name))) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(picturesFolderPath(inBackups(justMade))));
    EXPECT_TRUE(QFileInfo::exists(picturesFolderPath(inBackups(older))));
    for (const QString &name : texts) EXPECT_TRUE(QFileInfo::exists(inBackups(name))) << name.toStdString();

    // Only texts beside the copy just made: nothing is counted or deleted but real copies, and
    // the copy just made stays when it is the only one.
    QFile::remove(inBackups(older));
    QFile::remove(inBackups(ahead[2]));
    out = rotate(mine, 1, justMade);
    EXPECT_TRUE(out.removed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(inBackups(justMade)));
    // A copy that does not open with this key counts for nothing either.
    app.DicoKey = QStringLiteral("another key");
    EXPECT_TRUE(
        rotateBackupCopies({backups, mine, keyText(app), 1, QString(), true, at(100)}).removed.isEmpty());
    for (const QString &name : texts) EXPECT_TRUE(QFileInfo::exists(inBackups(name))) << name.toStdString();
}

TEST_F(Maintenance, AFolderThatCannotBeListedDeletesNothing) {
    const RotationOutcome out = rotateBackupCopies(
        {dir.file(QStringLiteral("none")), dir.file("a.dico"), keyText(app), 1, QString(), true, {}});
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

// A damaged dictionary closed three times, three whole older copies kept, 3 copies: each closing's
// copy is damaged, counts for nothing and stays in place of the damaged copy before it; no whole
// copy is pushed out, and the newest whole one is named. Damaged copies older than the kept
// whole ones go like any other.
TEST_F(RotationTest, ADamagedCopyNeverCountsAndNeverPushesAWholeOneOut) {
    QStringList whole;
    for (int i = 1; i <= 3; ++i) whole << plant(copyName(at(i)), i, true);
    const QString oldDamaged = plantDamaged(copyName(at(0)), at(0));
    QStringList sessions;
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE(session);
        sessions << plantDamaged(copyName(at(10 + session)), at(10 + session));
        const RotationOutcome out =
            rotateBackupCopies({backups, mine, keyText(app), 3, sessions.last(), false, at(100)});
        EXPECT_TRUE(out.justMadeDamaged);
        EXPECT_EQ(out.newestWhole, whole[2]);
        EXPECT_EQ(out.damaged, QStringList{sessions.last()});
        EXPECT_EQ(out.removed, session == 0 ? QStringList{oldDamaged} : QStringList{sessions[session - 1]});
        for (const QString &name : whole + QStringList{sessions.last()})
            EXPECT_TRUE(QFileInfo::exists(inBackups(name))) << name.toStdString();
        for (const QString &name : sessions.mid(0, session))
            EXPECT_FALSE(QFileInfo::exists(inBackups(name))) << name.toStdString();
        const BoxText box = rotationBox(app, out);
        EXPECT_TRUE(box.message.startsWith(app.Msg_CopieEndommagee + '\n' + app.Msg_DerniereCopieEntiere +
                                           '\n' + whole[2]))
            << box.message.toStdString();
    }
    // No whole copy left at all: the box says so.
    for (const QString &name : whole) QFile::remove(inBackups(name));
    const RotationOutcome none =
        rotateBackupCopies({backups, mine, keyText(app), 3, sessions.last(), false, at(100)});
    EXPECT_TRUE(none.removed.isEmpty());
    EXPECT_TRUE(none.newestWhole.isEmpty());
    EXPECT_TRUE(rotationBox(app, none).message.contains(app.Msg_AucuneCopieEntiere));
}

// A surplus copy whose pictures cannot all be deleted is no longer offered as a backup: the copy
// goes, and the pictures folder left is told with the reason.
TEST_F(RotationTest, ACopyWhosePicturesStayInPartIsNoLongerABackup) {
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        names << plant(copyName(at(i)), i, true);
        writeFile(picturesFolderPath(inBackups(names.last())) + QStringLiteral("/a.png"), "a");
    }
    const QString oldest = inBackups(names[0]);
    {
        const UndeletableFile stuck(picturesFolderPath(oldest) + QStringLiteral("/sub/p.png"));
        if (!stuck.works()) GTEST_SKIP() << "no way to make a file undeletable here";
        const RotationOutcome out = rotate(mine, 1);
        EXPECT_EQ(out.removed, (QStringList{names[1], names[0]}));
        EXPECT_FALSE(exists(oldest)) << "a copy without all its pictures is no backup";
        EXPECT_EQ(out.picturesLeft, QStringList{QDir::toNativeSeparators(picturesFolderPath(oldest))});
        EXPECT_EQ(out.picturesError, platform::kAccessDenied);
        EXPECT_FALSE(exists(picturesFolderPath(inBackups(names[1]))));
        const BoxText box = rotationBox(app, out);
        EXPECT_TRUE(box.message.contains(app.Msg_ImagesCopieRestees));
        EXPECT_TRUE(box.message.contains(QDir::toNativeSeparators(picturesFolderPath(oldest))));
    }
    EXPECT_TRUE(rotate(mine, 1).removed.isEmpty());
    QStringList left{names[2], QFileInfo(picturesFolderPath(names[2])).fileName(),
                     QFileInfo(picturesFolderPath(oldest)).fileName()};
    left.sort();
    EXPECT_EQ(QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), left);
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

namespace {

// Counts the files the rotation opens, by name, while it lives.
class ReadCount {
public:
    ReadCount() {
        setCopyReadHook([this](const QString &path) { ++reads_[QFileInfo(path).fileName()]; });
    }
    ~ReadCount() { setCopyReadHook({}); }
    ReadCount(const ReadCount &) = delete;
    ReadCount &operator=(const ReadCount &) = delete;
    // The reads since the last call.
    std::map<QString, int> take() { return std::exchange(reads_, {}); }

private:
    std::map<QString, int> reads_;
};

}  // namespace

// Each file named like a copy is read once: a kept copy unchanged since its record is not read
// again, a copy changed since is read again and judged anew, and a text named like a copy is
// opened once only, whatever the number of rotations.
TEST_F(RotationTest, EachFileNamedLikeACopyIsReadOnceUntilItChanges) {
    ReadCount count;
    QStringList whole;
    for (int i = 1; i <= 3; ++i) whole << plant(copyName(at(i)), i, false);
    const QString text = plant(copyName(at(4).addSecs(1)), at(4), false, true);
    const QString older = plant(copyName(at(0)), 0, true);

    RotationOutcome out = rotate(mine, 3);
    EXPECT_EQ(out.removed, QStringList{older});
    EXPECT_EQ(count.take(),
              (std::map<QString, int>{{text, 1}, {whole[0], 1}, {whole[1], 1}, {whole[2], 1}, {older, 1}}));
    for (int again = 0; again < 3; ++again) {
        out = rotate(mine, 3);
        EXPECT_TRUE(out.removed.isEmpty());
        EXPECT_EQ(out.newestWhole, whole[2]);
        EXPECT_TRUE(count.take().empty()) << "nothing is read again";
    }
    EXPECT_EQ(newestWholeBackup(backups, mine, keyText(app), QString(), at(100)), whole[2]);
    EXPECT_TRUE(count.take().empty());

    // A kept copy replaced under its name (another file, the same time) is read again and judged.
    QFile::remove(inBackups(whole[1]));
    plantDamaged(whole[1], at(2));
    out = rotate(mine, 3);
    EXPECT_EQ(count.take(), (std::map<QString, int>{{whole[1], 1}}));
    EXPECT_EQ(out.damaged, QStringList{whole[1]});
    EXPECT_TRUE(out.removed.isEmpty());
    out = rotate(mine, 3);
    EXPECT_TRUE(count.take().empty());
    EXPECT_EQ(out.damaged, QStringList{whole[1]});
    for (const QString &name : whole + QStringList{text}) EXPECT_TRUE(QFileInfo::exists(inBackups(name)));
}

// A copy whose check the user stopped (the one just made, or an older one not yet recorded) is
// neither counted nor deleted nor recorded: no whole copy goes for it, the box names it, and the
// next rotation reads it once, as a copy made before the records.
TEST_F(RotationTest, ACopyWhoseCheckWasStoppedIsKeptUncountedAndReadAtTheNextRotation) {
    ReadCount count;
    const QString w1 = plant(copyName(at(1)), 1, false), w2 = plant(copyName(at(2)), 2, false);
    EXPECT_TRUE(rotate(mine, 2).removed.isEmpty());  // both read whole, and recorded
    const QString older = plant(copyName(at(3)), 3, false);
    const QString justMade = plant(copyName(at(4)), 4, false);
    count.take();
    RotationOutcome out;
    {
        const platform::WorkTicks ticking([](platform::WorkStep, const QString &) {});
        platform::stopChecks();
        out = rotateBackupCopies({backups, mine, keyText(app), 1, justMade, true, at(100), false});
    }
    // The copy just made and the older one unrecorded count for nothing; the recorded whole one
    // is the one kept, and only the copy older than it goes.
    EXPECT_EQ(out.unchecked, (QStringList{justMade, older}));
    EXPECT_EQ(out.removed, QStringList{w1});
    EXPECT_EQ(out.newestWhole, w2);
    EXPECT_TRUE(out.damaged.isEmpty());
    for (const QString &name : {justMade, older, w2})
        EXPECT_TRUE(exists(inBackups(name))) << name.toStdString();
    {
        const CopyRecords records(backups, mine);
        EXPECT_FALSE(records.verdictOf(justMade));
        EXPECT_FALSE(records.verdictOf(older));
        EXPECT_EQ(records.verdictOf(w2), CopyVerdict::Whole);
    }
    EXPECT_TRUE(
        rotationBox(app, out).message.contains(app.Msg_CopieNonVerifiee + '\n' + justMade + '\n' + older))
        << rotationBox(app, out).message.toStdString();

    count.take();
    out = rotate(mine, 3);
    EXPECT_TRUE(out.unchecked.isEmpty());
    EXPECT_TRUE(out.removed.isEmpty());
    EXPECT_EQ(out.newestWhole, justMade);
    EXPECT_EQ(count.take(), (std::map<QString, int>{{justMade, 1}, {older, 1}}));
    out = rotate(mine, 3);
    EXPECT_TRUE(count.take().empty()) << "recorded once read";
}

// A kept copy written in place, under its name and with its inode (its folder's entry unchanged),
// is read again at the next rotation, then no more: a size or a time other than the recorded ones
// is enough.
TEST_F(RotationTest, ACopyWrittenInPlaceIsReadAgain) {
    ReadCount count;
    QStringList whole;
    for (int i = 1; i <= 3; ++i) whole << plant(copyName(at(i)), i, false);
    rotate(mine, 3);
    ASSERT_EQ(count.take().size(), 3u);
    const struct {
        const char *what;
        qint64 grow;    // bytes added at the end
        bool timeKept;  // its modification time put back as it was
    } cases[] = {
        {"a page added, its time put back", 1024, true},
        {"its bytes and size the same, another time", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = inBackups(whole[0]);
        const platform::FileIdentity before = platform::fileIdentity(path);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QDateTime time = file.fileTime(QFileDevice::FileModificationTime);
            if (c.grow > 0) {
                ASSERT_TRUE(file.resize(file.size() + c.grow));
            }
            ASSERT_TRUE(
                file.setFileTime(c.timeKept ? time : time.addSecs(7), QFileDevice::FileModificationTime));
        }
        const platform::FileIdentity after = platform::fileIdentity(path);
        ASSERT_EQ(after.inode, before.inode);
        ASSERT_EQ(after.device, before.device);
        ASSERT_EQ(after.modifiedNs == before.modifiedNs, c.timeKept);
        ASSERT_EQ(after.size, before.size + c.grow);

        RotationOutcome out = rotate(mine, 3);
        EXPECT_EQ(count.take(), (std::map<QString, int>{{whole[0], 1}}));
        EXPECT_TRUE(out.removed.isEmpty());
        out = rotate(mine, 3);
        EXPECT_TRUE(count.take().empty()) << "read once, then taken from the record";
    }
}

// The record of the copies is written when a rotation learns something, not otherwise: one that
// reads nothing, or only deletes a copy by its record, leaves the record file as it is. A record
// written meanwhile by another program is what counts, not what this one read or wrote before.
TEST_F(RotationTest, TheRecordIsWrittenOnlyWhenARotationLearnsSomething) {
    ReadCount count;
    QStringList whole;
    for (int i = 1; i <= 4; ++i) whole << plant(copyName(at(i)), i, false);
    plant(copyName(at(4).addSecs(1)), at(4), false, true);
    rotate(mine, 4);
    EXPECT_EQ(count.take().size(), 5u);
    const QString record = inBackups(copyRecordsName(mine));
    const platform::FileIdentity first = platform::fileIdentity(record);
    ASSERT_TRUE(first.present);
    const QByteArray firstBytes = testsupport::fileBytes(record);

    RotationOutcome out = rotate(mine, 4);
    EXPECT_TRUE(count.take().empty());
    EXPECT_EQ(platform::fileIdentity(record), first) << "nothing learnt, nothing written";
    out = rotate(mine, 3);
    EXPECT_TRUE(count.take().empty());
    EXPECT_EQ(out.removed, QStringList{whole[0]});
    EXPECT_EQ(platform::fileIdentity(record), first) << "a deletion alone writes nothing";

    // A newer copy: read whole and recorded, and the copies gone are left out of the record.
    const QString newer = plant(copyName(at(5)), 5, false);
    out = rotate(mine, 3);
    EXPECT_EQ(count.take(), (std::map<QString, int>{{newer, 1}}));
    EXPECT_EQ(out.removed, QStringList{whole[1]});
    EXPECT_NE(platform::fileIdentity(record), first);
    for (const QString &gone : {whole[0], whole[1]})
        EXPECT_FALSE(testsupport::fileBytes(record).contains(QFile::encodeName(gone).toPercentEncoding()));
    out = rotate(mine, 3);
    EXPECT_TRUE(count.take().empty());

    // The record as it was first, put back by another program: the newer copy is not in it.
    ASSERT_TRUE(platform::writeWholeFile(record, firstBytes));
    out = rotate(mine, 3);
    EXPECT_EQ(count.take(), (std::map<QString, int>{{newer, 1}}));
    EXPECT_TRUE(out.removed.isEmpty());
    EXPECT_EQ(out.newestWhole, newer);
}

// Copies named in the days around now, each with a file time before now: those named after now
// count as the oldest and are told as dated ahead when they go, those named before it never are,
// however near or far from now.
TEST_F(RotationTest, ACopyNamedAfterNowCountsAsTheOldestHoweverNearNow) {
    const QDateTime now = at(100);
    const QString justMade = plant(copyName(now.addSecs(-30)), at(-1000), false);
    const qint64 day = 24 * 3600;
    const qint64 offsets[] = {-40 * day, -4 * day, -3 * day, -2 * day - 3600, -day,    -60,
                              60,        day,      2 * day,  3 * day,         40 * day};
    QStringList named, after;
    int minutes = -900;
    for (const qint64 offset : offsets) {
        named << plant(copyName(now.addSecs(offset)), at(minutes++), false);
        if (offset > 0) after << named.last();
    }
    const RotationOutcome out = rotate(mine, 1, justMade);
    EXPECT_EQ(QSet<QString>(out.removed.begin(), out.removed.end()),
              QSet<QString>(named.begin(), named.end()));
    EXPECT_EQ(QSet<QString>(out.futureDated.begin(), out.futureDated.end()),
              QSet<QString>(after.begin(), after.end()));
    // Copies named before now go oldest first, by their file times; those named after now last.
    EXPECT_EQ(out.removed.mid(0, 6),
              (QStringList{named[5], named[4], named[3], named[2], named[1], named[0]}));
}

// A link to a copy and a FIFO under copies' names are neither opened, counted nor deleted.
TEST_F(RotationTest, ALinkOrAFifoNamedLikeACopyIsLeftAlone) {
    ReadCount count;
    const QString real = plant(copyName(at(1)), 1, false);
    const QString kept = plant(copyName(at(2)), 2, false);
    const QString link = copyName(at(0)), fifo = copyName(at(-1));
    ASSERT_TRUE(QFile::link(inBackups(real), inBackups(link)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(inBackups(fifo)).constData(), 0600), 0);
    const RotationOutcome out = rotate(mine, 1);
    EXPECT_EQ(out.removed, QStringList{real});
    EXPECT_EQ(count.take(), (std::map<QString, int>{{kept, 1}, {real, 1}}));
    EXPECT_TRUE(QFileInfo(inBackups(link)).isSymLink());
    EXPECT_TRUE(exists(inBackups(fifo)));
}

// A copy whose name is dated after now counts as the oldest even when its file time is current:
// it is not ranked by its file time.
TEST_F(RotationTest, ACopyNamedInTheFutureCountsAsTheOldestWhateverItsFileTime) {
    const QString ahead = plant(copyName(QDateTime(QDate(2030, 1, 1), QTime(10, 0, 0))), 50, false);
    const QString a = plant(copyName(at(1)), 1, false), b = plant(copyName(at(2)), 2, false);
    const RotationOutcome out = rotate(mine, 2);
    EXPECT_EQ(out.removed, QStringList{ahead});
    EXPECT_EQ(out.futureDated, QStringList{ahead});
    EXPECT_TRUE(QFileInfo::exists(inBackups(a)));
    EXPECT_TRUE(QFileInfo::exists(inBackups(b)));
}
