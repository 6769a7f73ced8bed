#include "dictionary/copies/backup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/verbaro.h"
#include "dictionary/copies/copy_judgement.h"
#include "dictionary/copies/copy_records.h"
#include "dictionary/copies/database_copy.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/listed_items.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/file/open_state.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "platform/file_errors.h"
#include "platform/special_folders.h"

namespace fs = std::filesystem;

namespace dico {

QString backupPrefix(const QDateTime &when) {
    return QStringLiteral("copie_du_") + when.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("_a_") +
           when.toString(QStringLiteral("HH'h'mm'min'ss's_'"));
}

QDateTime backupCopyDate(const QString &name) {
    static const QString form = QStringLiteral("'copie_du_'dd-MM-yyyy'_a_'HH'h'mm'min'ss's_'");
    static const int length = int(backupPrefix(QDateTime(QDate(2000, 1, 1), QTime(0, 0))).size());
    return QDateTime::fromString(name.left(length), form);
}

namespace {

// The length of the prefix "copie_du_" dd-MM-yyyy "_a_" HH "h" mm "min" ss "s_".
constexpr qsizetype kDatedPrefixLength = 34;

// True when `name` starts with that prefix: its letters where they are, ASCII digits elsewhere.
bool hasDatedPrefix(QStringView name) {
    static constexpr char form[] = "copie_du_00-00-0000_a_00h00min00s_";
    static_assert(sizeof(form) - 1 == kDatedPrefixLength);
    if (name.size() < kDatedPrefixLength) return false;
    for (qsizetype i = 0; i < kDatedPrefixLength; ++i) {
        const char16_t c = name[i].unicode();
        if (form[i] == '0' ? c < u'0' || c > u'9' : c != char16_t(form[i])) return false;
    }
    return true;
}

// The number the ASCII digits of `name` at `from` give.
int digitsAt(QStringView name, qsizetype from, qsizetype count) {
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) n = n * 10 + (name[i].unicode() - u'0');
    return n;
}

}  // namespace

bool isBackupCopyName(const QString &name, const QString &dicoFileName) {
    return hasDatedPrefix(name) && QStringView(name).mid(kDatedPrefixLength) == dicoFileName;
}

QString backupFolderTag(const QString &dicoPath) {
    const QFileInfo info(QFileInfo(dicoPath).absolutePath());
    const QString folder =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    return QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

QString backupCopyPrefix(const QDateTime &when, const QString &dicoPath) {
    return backupPrefix(when) + backupFolderTag(dicoPath) + QLatin1Char('_');
}

BackupCopyNames::BackupCopyNames(const QString &dicoPath)
    : fileName_(QFileInfo(dicoPath).fileName()),
      tagged_(backupFolderTag(dicoPath) + QLatin1Char('_') + fileName_) {}

bool BackupCopyNames::matches(const QString &name) const {
    if (!hasDatedPrefix(name)) return false;
    const QStringView rest = QStringView(name).mid(kDatedPrefixLength);
    return rest == fileName_ || rest == tagged_;
}

bool isBackupCopyOf(const QString &name, const QString &dicoPath) {
    return BackupCopyNames(dicoPath).matches(name);
}

QString backupFolder(const QString &backupPathSetting) {
    if (!backupPathSetting.trimmed().isEmpty() && QFileInfo(backupPathSetting).isDir())
        return backupPathSetting;
    return QDir::fromNativeSeparators(platform::documentsOrDesktop());
}

namespace {

QString qPath(const fs::path &p) { return QFile::decodeName(p.c_str()); }

qint64 codeOf(const std::error_code &ec, const fs::path &p) {
    return ec ? platform::fileErrorCode(ec.value(), qPath(p)) : platform::kNoFileError;
}

struct CopyFound {
    QString name;
    qint64 modifiedMs = 0;            // its modification time, in milliseconds since the epoch
    platform::FileIdentity identity;  // the file as listed
    int rank = 0;                     // 0 the copy just made, 1 the others, 2 those dated after now
};

// Milliseconds since the epoch, rounded down, of a time in nanoseconds (the file times' unit).
qint64 floorMs(qint64 ns) { return ns / 1000000 - (ns % 1000000 < 0 ? 1 : 0); }

// True when the date and time that the copy's name `name` gives (local time) is after `now`,
// whose local date is `today`. A name dated more than two days before that date is earlier
// whatever the offsets of both dates, and is told so from its digits; any other is parsed.
bool namedAfter(const QString &name, const QDateTime &now, const QDate &today) {
    const QDate day(digitsAt(name, 15, 4), digitsAt(name, 12, 2), digitsAt(name, 9, 2));
    if (day.isValid() && day.daysTo(today) > 2) return false;
    const QDateTime dated = backupCopyDate(name);
    return dated.isValid() && dated > now;
}

// The files of the backup folder named as copies of the dictionary, in the rotation's order: the
// copy just made, then the others newest first (then the later name), those dated after `now` last.
// Each file is looked at once, for its identity, which tells its time too.
std::vector<CopyFound> listCopies(const QString &backupFolder, const QString &dicoPath,
                                  const QString &justMade, const QDateTime &now, std::error_code &ec) {
    std::vector<CopyFound> copies;
    const BackupCopyNames named(dicoPath);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const QDate today = now.toLocalTime().date();
    fs::directory_iterator it(fsPath(backupFolder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const QString name = qPath(it->path().filename());
        if (!named.matches(name) || platform::listedKind(*it) != fs::file_type::regular) continue;
        const platform::FileIdentity identity = platform::fileIdentity(it->path());
        if (!identity.present) continue;  // gone since it was listed
        const qint64 modifiedMs = floorMs(identity.modifiedNs);
        const int rank = name == justMade ? 0 : modifiedMs > nowMs || namedAfter(name, now, today) ? 2 : 1;
        copies.push_back({name, modifiedMs, identity, rank});
    }
    std::sort(copies.begin(), copies.end(), [](const CopyFound &a, const CopyFound &b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.modifiedMs != b.modifiedMs ? a.modifiedMs > b.modifiedMs : a.name > b.name;
    });
    return copies;
}

QDateTime nowOr(const QDateTime &now) { return now.isValid() ? now : QDateTime::currentDateTime(); }

// Deletes from the pictures folder of the copy `copyName`, deleted already, what the record says
// it held when its deletion began, still as it was (removeListedItems), then the folder once
// empty. What the system did not let go is told, and stays in the record for the next rotation to
// try again; what was not listed, or changed since, stays with the folder, and the note goes.
void deletePicturesOfDeletedCopy(CopyRecords &records, const QString &copyName, const QString &pictures,
                                 const PicturesDeletion &deletion, RotationOutcome &out) {
    const ListedRemoval removal = removeListedItems(pictures, deletion.folder, deletion.items);
    if (!removal.error) {
        records.doneDeletingPictures(copyName);
        return;
    }
    records.noteDeletingPictures(copyName, {deletion.folder, removal.left});
    if (out.picturesLeft.isEmpty())
        out.picturesError = platform::fileErrorCode(removal.error.value(), removal.errorPath);
    out.picturesLeft << QDir::toNativeSeparators(pictures);
}

// Finishes the deletions of pictures folders that a rotation cut short left: only once the copy's
// file is gone (while it is there its pictures are its own, and the note goes), and only from the
// very folder (device and inode) that was being deleted.
void finishPicturesDeletions(CopyRecords &records, const QDir &dir, RotationOutcome &out) {
    const QMap<QString, PicturesDeletion> pending = records.picturesBeingDeleted();
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const QString copy = dir.filePath(it.key());
        if (itemPresent(copy)) {
            records.doneDeletingPictures(it.key());
            continue;
        }
        deletePicturesOfDeletedCopy(records, it.key(), picturesFolderPath(copy), *it, out);
        platform::handControlBack();
    }
}

}  // namespace

RotationOutcome rotateBackupCopies(const RotationRequest &request) {
    RotationOutcome out;
    std::error_code ec;
    const std::vector<CopyFound> copies =
        listCopies(request.backupFolder, request.dicoPath, request.justMade, nowOr(request.now), ec);
    if (ec) {
        out.listed = false;
        out.errorCode = codeOf(ec, fsPath(request.backupFolder));
        out.errorText = QString::fromLocal8Bit(ec.message().c_str());
        return out;
    }
    CopyRecords records(request.backupFolder, request.dicoPath);
    records.removeWriterTemporaries();
    const QDir dir(request.backupFolder);
    finishPicturesDeletions(records, dir, out);
    QSet<QString> opened;  // the copies opened with the key by this rotation
    // A copy's verdict: the one recorded while the copy is the file recorded, else the copy is
    // read (whole, or only opened when `whole` is false) and what it proved to be is recorded.
    const auto verdictOf = [&](const CopyFound &found, bool whole) {
        if (found.rank == 0)
            return !request.justMadeChecked ? CopyVerdict::NotChecked
                   : request.justMadeWhole  ? CopyVerdict::Whole
                                            : CopyVerdict::Damaged;
        if (const std::optional<CopyVerdict> known = records.verdictOf(found.name, found.identity))
            return *known;
        // Recorded by its identity as listed: a file written while it was read is judged anew.
        const CopyVerdict judged = judgeCopy(dir.filePath(found.name), request.key, whole);
        opened.insert(found.name);
        if (whole || judged == CopyVerdict::NotACopy) records.note(found.name, judged, {}, found.identity);
        platform::handControlBack();
        return judged;
    };
    const int keep = std::max(request.keep, 1);
    int whole = 0;
    for (const CopyFound &found : copies) {
        // One copy judged: where progress is told.
        const QString copy = dir.filePath(found.name);
        if (whole < keep) {
            // Until `keep` whole copies are found, each copy is judged whole or not counted: a
            // damaged one never counts as a backup, so it never pushes a whole one out; the
            // newest of them is kept, any other goes. A file only named like a copy (a text, a
            // copy under another key) counts for nothing and is never touched.
            const CopyVerdict verdict = verdictOf(found, true);
            if (verdict == CopyVerdict::NotACopy) continue;
            if (verdict == CopyVerdict::NotChecked) {  // nothing known of it: it stays, uncounted
                out.unchecked << found.name;
                continue;
            }
            if (verdict == CopyVerdict::Whole) {
                if (out.newestWhole.isEmpty()) out.newestWhole = found.name;
                ++whole;
                continue;
            }
            if (out.damaged.isEmpty() || found.rank == 0) {
                out.damaged << found.name;
                if (found.rank == 0) out.justMadeDamaged = true;
                continue;
            }
        } else if (verdictOf(found, false) == CopyVerdict::NotACopy) {
            continue;  // older than the kept whole copies, but none of this dictionary's copies
        }
        // Only a file opened as a copy of the dictionary goes: what a record says proves what the
        // file was, the opening that it is one.
        if (!opened.contains(found.name) && judgeCopy(copy, request.key, false) == CopyVerdict::NotACopy) {
            records.note(found.name, CopyVerdict::NotACopy, {}, found.identity);
            continue;
        }
        // The copy goes first: once it is gone nothing offers it as a backup, even when some of
        // its pictures cannot be deleted (those are told) or the rotation is cut short. The
        // record says first that its pictures folder is going, so that a rotation cut short
        // leaves it to the next one to finish.
        const QString pictures = picturesFolderPath(copy);
        const bool withPictures = isPlainFolder(pictures);
        PicturesDeletion deletion;
        if (withPictures) {
            deletion = {platform::fileIdentity(pictures), listFolderItems(pictures)};
            records.noteDeletingPictures(found.name, deletion);
            records.save();
        }
        if (!QFile::remove(copy)) {
            records.doneDeletingPictures(found.name);
            continue;
        }
        records.forget(found.name);
        out.removed << found.name;
        if (found.rank == 2) out.futureDated << found.name;
        if (withPictures) deletePicturesOfDeletedCopy(records, found.name, pictures, deletion, out);
        platform::handControlBack();
    }
    records.save();
    return out;
}

QString newestWholeBackup(CopyRecords &records, const QString &backupFolder, const QString &dicoPath,
                          const QByteArray &key, const QString &besides, const QDateTime &now) {
    std::error_code ec;
    const QDir dir(backupFolder);
    for (const CopyFound &found : listCopies(backupFolder, dicoPath, QString(), nowOr(now), ec)) {
        if (found.name == besides) continue;
        std::optional<CopyVerdict> verdict = records.verdictOf(found.name, found.identity);
        if (!verdict) {
            verdict = judgeCopy(dir.filePath(found.name), key, true);
            records.note(found.name, *verdict, {}, found.identity);
            platform::handControlBack();
        }
        if (*verdict == CopyVerdict::Whole) return found.name;
    }
    return {};
}

QString newestWholeBackup(const QString &backupFolder, const QString &dicoPath, const QByteArray &key,
                          const QString &besides, const QDateTime &now) {
    CopyRecords records(backupFolder, dicoPath);
    const QString found = newestWholeBackup(records, backupFolder, dicoPath, key, besides, now);
    records.save();
    return found;
}

namespace {

// Copies the open dictionary with its pictures to the copy's name dated `when` in the folder (its
// native path to `copyPath`). Another instance closing the same dictionary in the same second
// gives its copy the same name: when that copy was put in place while this one was made, this one
// goes to a name dated a second earlier that is free of a file and of a pictures folder (an
// earlier date, never one taken for a copy dated in the future), and both copies stay.
PairCopyOutcome copyToFreeName(Verbaro &app, const QString &pictures, const QString &folder,
                               const QDateTime &when, QString &copyPath) {
    constexpr int kTries = 60;
    const QDir dir(folder);
    for (int earlier = 0;; ++earlier) {
        const QString target =
            dir.filePath(backupCopyPrefix(when.addSecs(-earlier), app.DicoPathName) + app.DicoFileName);
        const bool last = earlier + 1 == kTries;
        if (earlier > 0 && !last && (itemPresent(target) || itemPresent(picturesFolderPath(target))))
            continue;
        copyPath = QDir::toNativeSeparators(target);
        const platform::FileIdentity before = platform::fileIdentity(target);
        const PairCopyOutcome copied = copyDictionaryWithPictures(app, pictures, target);
        const bool takenMeanwhile = copied.result == PairCopyOutcome::Result::FileFailed &&
                                    copied.errorCode == platform::kFileInUse &&
                                    platform::fileIdentity(target) != before;
        if (!takenMeanwhile || last) return copied;
    }
}

}  // namespace

BackupOutcome makeBackupCopy(Verbaro &app, const QDateTime &when) {
    BackupOutcome out;
    // The file alone may hold half of another program's change: no copy of it is made or counted.
    if (const QString journal = waitingJournal(app); !journal.isEmpty()) {
        out.result = BackupOutcome::Result::JournalWaiting;
        out.journal = journal;
        return out;
    }
    const QString dicoPath = app.DicoPathName;
    const QString prefix = backupCopyPrefix(when, dicoPath);
    const QString folder = backupFolder(app.BackupPath);
    if (!folder.isEmpty())
        out.copyPath = QDir::toNativeSeparators(QDir(folder).filePath(prefix + app.DicoFileName));
    if (folder.isEmpty() || !QFileInfo(dicoPath).isFile()) return out;
    const QString pictures = picturesFolderPath(dicoPath);
    if (QFileInfo(pictures).isDir() && isSameOrInside(folder, pictures)) {
        out.result = BackupOutcome::Result::InsidePictures;
        out.copyPath = QDir::toNativeSeparators(folder);
        return out;
    }

    // What copies cut short left in the folder goes first (or is put in place), so that the
    // rotation that may follow counts whole copies only.
    recoverUnfinishedCopies(folder, keyText(app));
    CopyRecords records(folder, dicoPath);
    const platform::FileIdentity source = platform::fileIdentity(dicoPath);
    // A dictionary found damaged and unchanged since: the copy that showed it stands for a new
    // one, so that damaged copies do not pile up.
    if (const QString earlier = records.damagedCopyOf(source); !earlier.isEmpty()) {
        out.result = BackupOutcome::Result::Damaged;
        out.copyPath = QDir::toNativeSeparators(QDir(folder).filePath(earlier));
        out.newestWhole = newestWholeBackup(records, folder, dicoPath, keyText(app), earlier, when);
        records.save();
        return out;
    }
    const PairCopyOutcome copied = copyToFreeName(app, pictures, folder, when, out.copyPath);
    out.result = copied.result == PairCopyOutcome::Result::Copied ? BackupOutcome::Result::Success
                                                                  : BackupOutcome::Result::CopyFailed;
    out.error = copied.error;
    out.failedItem = copied.path;
    out.sourceChanged = copied.sourceChanged;
    out.heldElsewhere = copied.heldElsewhere;
    if (!out.ok()) return out;
    // The copy's one whole check: a copy of a damaged dictionary is damaged too, it is no backup,
    // and the user is told which copy is the newest whole one. What the check found is recorded,
    // with the copy's checksum taken as it was written, so that no rotation reads it again.
    const QString copy = QDir::fromNativeSeparators(out.copyPath);
    const QString name = QFileInfo(copy).fileName();
    const Wholeness read = checkDictionaryWhole(copy, keyText(app));
    if (read.result == Wholeness::Result::NotChecked) {  // stopped by the user: kept, unrecorded
        out.result = BackupOutcome::Result::NotChecked;
        records.save();
        return out;
    }
    const std::optional<FileProof> proof = copiedFileProof(copy);
    records.note(name, read.whole() ? CopyVerdict::Whole : CopyVerdict::Damaged,
                 proof ? proof->checksum : QByteArray());
    if (read.whole()) {
        records.save();
        return out;
    }
    records.noteDamagedDictionary(source, name);
    out.result = BackupOutcome::Result::Damaged;
    out.error = read.reason;
    out.newestWhole = newestWholeBackup(records, folder, dicoPath, keyText(app), name, when);
    records.save();
    return out;
}

}  // namespace dico
