// The rotation of backup copies on real encrypted copies in a real folder: which copies of which
// dictionary count, which are kept, the damaged ones, and the files read once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <functional>
#include <map>
#include <utility>

#include "dictionary/copies/backup.h"
#include "dictionary/copies/copy_judgement.h"
#include "dictionary/copies/copy_records.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/messages.h"
#include "platform/file_errors.h"
#include "platform/file_operations.h"
#include "platform/record_secret.h"
#include "platform/whole_file.h"
#include "platform/work_tick.h"
#include "support/config_folder_at.h"
#include "support/dated_file.h"
#include "support/dictionary_fixture.h"
#include "support/killed_writer.h"
#include "support/undeletable_file.h"

using namespace dico;
using testsupport::writeFile;

namespace {

bool exists(const QString &path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// Real copies for the rotation: each a copy of one small dictionary, with the modification time
// given and, when asked, a pictures folder with a picture in a sub-folder.
class RotationTest : public testsupport::DictionaryTest {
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

// Runs `rotation` in a forked child killed (SIGKILL) the first time it hands control back with
// `killWhen` true, as a closing ended at that moment.
::testing::AssertionResult killedWhen(const std::function<void()> &rotation,
                                      const std::function<bool()> &killWhen) {
    const pid_t pid = ::fork();
    if (pid < 0) return ::testing::AssertionFailure() << "no fork";
    if (pid == 0) {
        QTimer killer;
        killer.setInterval(0);
        QObject::connect(&killer, &QTimer::timeout, [&] {
            if (killWhen()) ::raise(SIGKILL);
        });
        killer.start();
        rotation();
        ::_exit(3);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return ::testing::AssertionFailure() << "no child";
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return ::testing::AssertionFailure() << "child ended with " << status;
    return ::testing::AssertionSuccess();
}

}  // namespace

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

TEST_F(RotationTest, BackupCopiesCarryTheirFolderTagAndTakePartInTheRotation) {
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
// goes, and the pictures folder left is told with the reason. (What holds the picture back is its
// folder, made so that nothing in it can be deleted: the picture itself stays as it was listed.)
TEST_F(RotationTest, ACopyWhosePicturesStayInPartIsNoLongerABackup) {
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        names << plant(copyName(at(i)), i, true);
        writeFile(picturesFolderPath(inBackups(names.last())) + QStringLiteral("/a.png"), "a");
    }
    const QString oldest = inBackups(names[0]);
    {
        const testsupport::UndeletableFile stuck(picturesFolderPath(oldest) + QStringLiteral("/sub"));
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
    // The next rotation finishes the deletion it could not make.
    const RotationOutcome next = rotate(mine, 1);
    EXPECT_TRUE(next.removed.isEmpty());
    EXPECT_TRUE(next.picturesLeft.isEmpty());
    QStringList left{names[2], QFileInfo(picturesFolderPath(names[2])).fileName()};
    left.sort();
    EXPECT_EQ(QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), left);
}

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
    EXPECT_EQ(count.take(), (std::map<QString, int>{{whole[0], 1}, {whole[1], 1}, {whole[2], 1}, {older, 1}}))
        << "a text shorter than two pages is not opened";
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

TEST_F(RotationTest, AFolderThatCannotBeListedDeletesNothing) {
    const RotationOutcome out = rotateBackupCopies(
        {dir.file(QStringLiteral("none")), dir.file("a.dico"), keyText(app), 1, QString(), true, {}});
    EXPECT_FALSE(out.listed);
    EXPECT_EQ(out.errorCode, platform::kFileNotFound);
    EXPECT_FALSE(out.errorText.isEmpty());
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
    EXPECT_EQ(count.take().size(), 4u) << "the copies, not the text";
    const QString record = inBackups(copyRecordsName(mine));
    const platform::FileIdentity first = platform::fileIdentity(record);
    ASSERT_TRUE(first.present);
    const QByteArray firstBytes = testsupport::fileBytes(record);

    RotationOutcome out = rotate(mine, 4);
    EXPECT_TRUE(count.take().empty());
    EXPECT_EQ(platform::fileIdentity(record), first) << "nothing learnt, nothing written";
    out = rotate(mine, 3);
    EXPECT_EQ(count.take(), (std::map<QString, int>{{whole[0], 1}})) << "opened before it goes";
    EXPECT_EQ(out.removed, QStringList{whole[0]});
    EXPECT_EQ(platform::fileIdentity(record), first) << "a deletion alone writes nothing";

    // A newer copy: read whole and recorded, and the copies gone are left out of the record.
    const QString newer = plant(copyName(at(5)), 5, false);
    out = rotate(mine, 3);
    EXPECT_EQ(count.take(), (std::map<QString, int>{{newer, 1}, {whole[1], 1}}));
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

namespace {

// A text of `size` bytes, sized like a dictionary's pages when `size` is a multiple of 1024.
QByteArray textOf(qsizetype size) {
    QByteArray text;
    while (text.size() < size) text += "a user's notes, not a dictionary\n";
    return text.left(size);
}

// The record's line claiming the file `path` a whole copy, as the program writes one.
QString claimedWhole(const QString &path) {
    return QStringLiteral("copy=whole - ") + platform::fileIdentity(path).text() + QLatin1Char(' ') +
           QString::fromLatin1(QFile::encodeName(QFileInfo(path).fileName()).toPercentEncoding());
}

}  // namespace

// A file that no dictionary's pages can fill (shorter than two pages, or not whole pages) is no
// copy, judged without the key: never opened. A text sized like pages is opened (and is none),
// a real copy is.
TEST_F(RotationTest, AFileNotSizedLikeADictionaryIsNoCopyWithoutTheKey) {
    ReadCount count;
    const struct {
        qsizetype size;
        bool opened;
    } cases[] = {{0, false},    {100, false},  {1024, false}, {2047, false},
                 {2049, false}, {3000, false}, {2048, true},  {5120, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const QString name = copyName(at(int(c.size)));
        testsupport::plantDatedFile(QString(), inBackups(name), at(1), textOf(c.size));
        EXPECT_EQ(judgeCopy(inBackups(name), keyText(app), true), CopyVerdict::NotACopy);
        EXPECT_EQ(judgeCopy(inBackups(name), keyText(app), false), CopyVerdict::NotACopy);
        const std::map<QString, int> opened{{name, 2}}, none;
        EXPECT_EQ(count.take(), c.opened ? opened : none);
    }
    const QString real = plant(copyName(at(2)), 2, false);
    EXPECT_EQ(judgeCopy(inBackups(real), keyText(app), true), CopyVerdict::Whole);
    EXPECT_EQ(count.take(), (std::map<QString, int>{{real, 1}}));
}

// A record proves only what this program wrote under the user's secret: lines added to it by
// hand (claiming two texts named like copies whole, by their identities), a MAC changed, taken
// away, or another home's record make it as none: every file is read again, the texts count for
// nothing and nothing is deleted. Even a record that holds (its MAC made with the secret, as
// only this program does) deletes no file that does not open as a copy of the dictionary.
TEST_F(RotationTest, ARecordOnlyProvesWhatThisProgramWrote) {
    const QString record = inBackups(copyRecordsName(mine));
    const struct {
        const char *what;
        std::function<QByteArray(const QByteArray &bytes, const QStringList &claims)> forge;
    } forgeries[] = {
        {"lines added at its end",
         [](const QByteArray &bytes, const QStringList &claims) {
             return bytes + (claims.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
         }},
        {"lines added before its MAC",
         [](const QByteArray &bytes, const QStringList &claims) {
             const qsizetype mac = bytes.lastIndexOf("\nmac=") + 1;
             return bytes.left(mac) + (claims.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8() +
                    bytes.mid(mac);
         }},
        {"lines added, its MAC taken away",
         [](const QByteArray &bytes, const QStringList &claims) {
             return bytes.left(bytes.lastIndexOf("\nmac=") + 1) +
                    (claims.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
         }},
        {"its MAC changed",
         [](const QByteArray &bytes, const QStringList &) {
             QByteArray changed = bytes;
             const qsizetype at = changed.lastIndexOf("\nmac=") + 5;
             changed[at] = changed[at] == 'a' ? 'b' : 'a';
             return changed;
         }},
    };
    for (const auto &f : forgeries) {
        SCOPED_TRACE(f.what);
        QDir(backups).removeRecursively();
        const QString w1 = plant(copyName(at(1)), 1, true), w2 = plant(copyName(at(2)), 2, false);
        rotate(mine, 2);
        ASSERT_TRUE(QFileInfo::exists(record));
        // Two texts named like copies, newer than the whole copies, one holding a pictures-named
        // folder of the user's.
        const QString t1 = copyName(at(3)), t2 = copyName(at(4));
        testsupport::plantDatedFile(QString(), inBackups(t1), at(3), textOf(4096));
        testsupport::plantDatedFile(QString(), inBackups(t2), at(4), textOf(2048));
        writeFile(picturesFolderPath(inBackups(t1)) + QStringLiteral("/mine.png"), "mine");
        ASSERT_TRUE(platform::writeWholeFile(
            record, f.forge(testsupport::fileBytes(record),
                            {claimedWhole(inBackups(t1)), claimedWhole(inBackups(t2))})));
        {
            const CopyRecords read(backups, mine);
            for (const QString &name : {w1, w2, t1, t2})
                EXPECT_FALSE(read.verdictOf(name)) << name.toStdString();
        }
        ReadCount count;
        const RotationOutcome out = rotate(mine, 1);
        EXPECT_EQ(count.take(), (std::map<QString, int>{{t1, 1}, {t2, 1}, {w2, 1}, {w1, 1}}));
        EXPECT_EQ(out.newestWhole, w2);
        EXPECT_EQ(out.removed, QStringList{w1});
        EXPECT_EQ(testsupport::fileBytes(inBackups(t1)), textOf(4096));
        EXPECT_EQ(testsupport::fileBytes(inBackups(t2)), textOf(2048));
        EXPECT_TRUE(QFileInfo::exists(picturesFolderPath(inBackups(t1)) + QStringLiteral("/mine.png")));
    }

    // The same claims under a MAC made with the secret: believed, but a file goes only once it
    // opens as a copy of the dictionary.
    QDir(backups).removeRecursively();
    const QString w1 = plant(copyName(at(1)), 1, false), w2 = plant(copyName(at(2)), 2, false);
    const QString t0 = copyName(at(0));
    testsupport::plantDatedFile(QString(), inBackups(t0), at(0), textOf(3072));
    rotate(mine, 2);
    QByteArray bytes = testsupport::fileBytes(record);
    bytes = bytes.left(bytes.lastIndexOf("\nmac=") + 1);
    bytes = bytes.replace(("copy=none - " + platform::fileIdentity(inBackups(t0)).text()).toUtf8(),
                          ("copy=whole - " + platform::fileIdentity(inBackups(t0)).text()).toUtf8());
    bytes += "mac=" + platform::recordMac(QFileInfo(record).fileName(), bytes) + '\n';
    ASSERT_TRUE(platform::writeWholeFile(record, bytes));
    ASSERT_EQ(CopyRecords(backups, mine).verdictOf(t0), CopyVerdict::Whole);
    const RotationOutcome out = rotate(mine, 1);
    EXPECT_EQ(out.removed, QStringList{w1});
    EXPECT_EQ(testsupport::fileBytes(inBackups(t0)), textOf(3072));
    EXPECT_TRUE(QFileInfo::exists(inBackups(w2)));
}

// Two homes sharing one backup folder: each home's record is as none under the other's secret,
// so each reads the other's copies again (time only), and neither deletes a copy on the other's
// word. The secret is made once per home, mode 0600, and stays.
TEST_F(RotationTest, AnotherHomesRecordIsReadAsNoneAndItsCopiesReadAgain) {
    QStringList whole;
    for (int i = 1; i <= 3; ++i) whole << plant(copyName(at(i)), i, false);
    ReadCount count;
    rotate(mine, 3);
    EXPECT_EQ(count.take().size(), 3u);
    const QString secretA = platform::recordSecretPath();
    ASSERT_FALSE(secretA.isEmpty());
    EXPECT_EQ(platform::permissionsOf(secretA), 0600u);
    const QByteArray keptA = testsupport::fileBytes(secretA);
    EXPECT_EQ(keptA.size(), 32);
    EXPECT_TRUE(CopyRecords(backups, mine).verdictOf(whole[0]));
    {
        const testsupport::ConfigFolderAt b(dir.file(QStringLiteral("home-b/config")));
        ASSERT_NE(platform::recordSecretPath(), secretA);
        EXPECT_FALSE(CopyRecords(backups, mine).verdictOf(whole[0]));
        rotate(mine, 3);
        EXPECT_EQ(count.take().size(), 3u) << "another home's record proves nothing";
        rotate(mine, 3);
        EXPECT_TRUE(count.take().empty()) << "its own record holds";
        EXPECT_EQ(platform::permissionsOf(platform::recordSecretPath()), 0600u);
    }
    rotate(mine, 3);
    EXPECT_EQ(count.take().size(), 3u);
    EXPECT_EQ(testsupport::fileBytes(secretA), keptA) << "the secret is made once";
    for (const QString &name : whole) EXPECT_TRUE(QFileInfo::exists(inBackups(name)));
}

// The whole-file writer's temporary file of the record, left by a closing killed while it wrote
// the record, is removed by the next rotation; a user's files of that form stay, the one that
// holds the record's bytes too (only the writer's own names are its).
TEST_F(RotationTest, ARecordsWriterTemporaryIsTakenUpByTheNextRotation) {
    plant(copyName(at(1)), 1, false);
    rotate(mine, 1);
    const QString record = inBackups(copyRecordsName(mine));
    const QByteArray bytes = testsupport::fileBytes(record);
    ASSERT_FALSE(bytes.isEmpty());
    const QString left = testsupport::leftByAKilledWriter(record, bytes.left(bytes.size() / 2));
    ASSERT_FALSE(left.isEmpty());
    const QString users = record + QStringLiteral(".Q1w2E3"), alike = record + QStringLiteral(".aB3xYz");
    writeFile(users, "a user's own file");
    writeFile(alike, bytes.left(bytes.size() / 2));
    rotate(mine, 1);
    EXPECT_FALSE(exists(left));
    EXPECT_EQ(testsupport::fileBytes(users), QByteArray("a user's own file"));
    EXPECT_EQ(testsupport::fileBytes(alike), bytes.left(bytes.size() / 2));
}

// A closing ended (killed) while its rotation deletes an old copy's pictures folder, the copy's
// file gone already: the next rotation finishes the deletion. Only that very folder goes: one
// put under its name since (another folder), and a pictures-named folder the program never began
// to delete, stay with what they hold.
TEST_F(RotationTest, APicturesDeletionCutShortIsFinishedByTheNextRotation) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "a folder put under its name since" : "the folder left");
        QDir(backups).removeRecursively();
        const QString old = plant(copyName(at(1)), 1, true);
        const QString pictures = picturesFolderPath(inBackups(old));
        for (int i = 0; i < 20; ++i) writeFile(pictures + QStringLiteral("/%1.png").arg(i), "p");
        const QString w2 = plant(copyName(at(2)), 2, false), w3 = plant(copyName(at(3)), 3, false);
        const QString users = picturesFolderPath(inBackups(copyName(at(0))));
        writeFile(users + QStringLiteral("/mine.png"), "mine");
        rotate(mine, 3);

        // Killed at the first item deleted of the pictures, once the copy's file is gone.
        ASSERT_TRUE(killedWhen(
            [&] { rotate(mine, 2); },
            [&] { return !exists(inBackups(old)) && QDir(pictures).entryList(QDir::Files).size() < 20; }));
        ASSERT_FALSE(exists(inBackups(old)));
        ASSERT_TRUE(QFileInfo(pictures).isDir());
        if (replaced) {  // another folder, made while the first one still lies aside
            ASSERT_TRUE(QDir().rename(pictures, dir.file(QStringLiteral("aside"))));
            writeFile(pictures + QStringLiteral("/new.png"), "new");
            QDir(dir.file(QStringLiteral("aside"))).removeRecursively();
        }

        const RotationOutcome out = rotate(mine, 2);
        EXPECT_TRUE(out.removed.isEmpty());
        EXPECT_TRUE(out.picturesLeft.isEmpty());
        EXPECT_EQ(exists(pictures), replaced);
        if (replaced) {
            EXPECT_EQ(testsupport::fileBytes(pictures + QStringLiteral("/new.png")), "new");
        }
        EXPECT_EQ(testsupport::fileBytes(users + QStringLiteral("/mine.png")), "mine");
        EXPECT_TRUE(exists(inBackups(w2)) && exists(inBackups(w3)));
        // Told once: a later rotation finds nothing more to do.
        rotate(mine, 2);
        EXPECT_EQ(exists(pictures), replaced);
    }
}

// A closing ended (killed) while its rotation deletes an old copy's pictures folder, after the
// record listed what the folder held: the next rotation removes only the items listed and still
// as they were, each reached without any link in its path. An item added since (in the folder or
// in a listed folder), one rewritten in place or replaced since, a listed folder moved outside
// with a link left in its place, and a link put under a listed file's name, all stay, with what
// they lead to outside; so does the folder, which is not empty, and the note goes.
TEST_F(RotationTest, APicturesDeletionCutShortRemovesOnlyWhatItListedStillAsItWas) {
    const QString old = plant(copyName(at(1)), 1, false);
    const QString pictures = picturesFolderPath(inBackups(old));
    const auto inPictures = [&](const char *name) {
        return pictures + QLatin1Char('/') + QLatin1String(name);
    };
    // "a_first.png" comes first: the killed rotation removes it, and nothing more.
    for (const char *name : {"a_first.png", "deep/kept.png", "deep/deeper/kept.png", "linked.png",
                             "moved/victim.txt", "replaced.png", "rewritten.png"})
        writeFile(inPictures(name), name);
    const QString w2 = plant(copyName(at(2)), 2, false), w3 = plant(copyName(at(3)), 3, false);
    rotate(mine, 3);
    ASSERT_TRUE(killedWhen([&] { rotate(mine, 2); },
                           [&] { return !exists(inBackups(old)) && !exists(inPictures("a_first.png")); }));
    ASSERT_TRUE(exists(inPictures("deep/kept.png")));

    writeFile(inPictures("added.png"), "added");
    writeFile(inPictures("deep/added.png"), "added");
    {
        QFile rewritten(inPictures("rewritten.png"));
        ASSERT_TRUE(rewritten.open(QIODevice::ReadWrite));
        ASSERT_EQ(rewritten.write("REWRITTEN.PNG"), 13);  // the same size
    }
    ASSERT_TRUE(QFile::remove(inPictures("replaced.png")));
    writeFile(inPictures("replaced.png"), "replaced.png");
    const QString letters = dir.file(QStringLiteral("letters"));
    writeFile(letters + QStringLiteral("/other.txt"), "other");
    ASSERT_TRUE(QDir().rename(inPictures("moved"), letters + QStringLiteral("/moved")));
    ASSERT_TRUE(QFile::link(letters + QStringLiteral("/moved"), inPictures("moved")));
    ASSERT_TRUE(QFile::remove(inPictures("linked.png")));
    ASSERT_TRUE(QFile::link(letters + QStringLiteral("/other.txt"), inPictures("linked.png")));

    const RotationOutcome out = rotate(mine, 2);
    EXPECT_TRUE(out.removed.isEmpty());
    EXPECT_TRUE(out.picturesLeft.isEmpty());
    for (const char *gone : {"deep/kept.png", "deep/deeper/kept.png", "deep/deeper"})
        EXPECT_FALSE(exists(inPictures(gone))) << gone;
    const struct {
        const char *name;
        QByteArray bytes;
    } stay[] = {{"added.png", "added"},
                {"deep/added.png", "added"},
                {"rewritten.png", "REWRITTEN.PNG"},
                {"replaced.png", "replaced.png"}};
    for (const auto &item : stay)
        EXPECT_EQ(testsupport::fileBytes(inPictures(item.name)), item.bytes) << item.name;
    EXPECT_TRUE(QFileInfo(inPictures("moved")).isSymLink());
    EXPECT_TRUE(QFileInfo(inPictures("linked.png")).isSymLink());
    EXPECT_EQ(testsupport::fileBytes(letters + QStringLiteral("/moved/victim.txt")), "moved/victim.txt");
    EXPECT_EQ(testsupport::fileBytes(letters + QStringLiteral("/other.txt")), "other");
    EXPECT_TRUE(CopyRecords(backups, mine).picturesBeingDeleted().isEmpty());
    EXPECT_TRUE(exists(inBackups(w2)) && exists(inBackups(w3)));
}

// A record of the earlier form names a pictures deletion without what the folder held: nothing
// proves what it may remove, so the folder stays as it is and the note goes. The copies' verdicts
// it holds are still taken from it.
TEST_F(RotationTest, AnEarlierRecordsPicturesDeletionRemovesNothing) {
    const QString w2 = plant(copyName(at(2)), 2, false);
    const QString gone = copyName(at(1));
    const QString pictures = picturesFolderPath(inBackups(gone));
    writeFile(pictures + QStringLiteral("/p.png"), "p");
    writeFile(pictures + QStringLiteral("/sub/q.png"), "q");
    const QString record = inBackups(copyRecordsName(mine));
    QByteArray bytes = "verbaro backup copies 2\ncopy=whole - " +
                       platform::fileIdentity(inBackups(w2)).text().toUtf8() + ' ' + w2.toUtf8() +
                       "\ndeleting-pictures=" + gone.toUtf8() + ' ' +
                       platform::fileIdentity(pictures).text().toUtf8() + '\n';
    bytes += "mac=" + platform::recordMac(QFileInfo(record).fileName(), bytes) + '\n';
    ASSERT_TRUE(platform::writeWholeFile(record, bytes));

    ReadCount count;
    const RotationOutcome out = rotate(mine, 1);
    EXPECT_TRUE(count.take().empty()) << "the verdict recorded is taken";
    EXPECT_EQ(out.newestWhole, w2);
    EXPECT_TRUE(out.removed.isEmpty());
    EXPECT_EQ(testsupport::fileBytes(pictures + QStringLiteral("/p.png")), "p");
    EXPECT_EQ(testsupport::fileBytes(pictures + QStringLiteral("/sub/q.png")), "q");
    EXPECT_TRUE(CopyRecords(backups, mine).picturesBeingDeleted().isEmpty());
    rotate(mine, 1);
    EXPECT_EQ(testsupport::fileBytes(pictures + QStringLiteral("/sub/q.png")), "q");
}
