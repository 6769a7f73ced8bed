#include "dictionary/copies/backup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "app/verbaro.h"
#include "dictionary/copies/copy_records.h"
#include "dictionary/copies/database_copy.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "dictionary/maintenance.h"
#include "platform/file_errors.h"
#include "platform/special_folders.h"

namespace dico {

namespace {

// A read transaction on an open database, ended when it goes out of scope.
class ReadLock {
public:
    explicit ReadLock(platform::Database &db) : db_(db) {
        db_.execute(QStringLiteral("BEGIN;"));
        try {
            db_.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (...) {
            db_.execute(QStringLiteral("ROLLBACK;"));
            throw;
        }
    }
    ~ReadLock() {
        try {
            db_.execute(QStringLiteral("ROLLBACK;"));
        } catch (const platform::DatabaseError &) {
        }
    }
    ReadLock(const ReadLock &) = delete;
    ReadLock &operator=(const ReadLock &) = delete;

private:
    platform::Database &db_;
};

bool isSameFile(const QString &a, const QString &b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

QString backupPrefix(const QDateTime &when) {
    return QStringLiteral("copie_du_") + when.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("_a_") +
           when.toString(QStringLiteral("HH'h'mm'min'ss's_'"));
}

QDateTime backupCopyDate(const QString &name) {
    static const QString form = QStringLiteral("'copie_du_'dd-MM-yyyy'_a_'HH'h'mm'min'ss's_'");
    static const int length = int(backupPrefix(QDateTime(QDate(2000, 1, 1), QTime(0, 0))).size());
    return QDateTime::fromString(name.left(length), form);
}

bool isBackupCopyName(const QString &name, const QString &dicoFileName) {
    static const QRegularExpression prefix(
        QStringLiteral("^copie_du_\\d\\d-\\d\\d-\\d{4}_a_\\d\\dh\\d\\dmin\\d\\ds_"));
    const auto m = prefix.match(name);
    return m.hasMatch() && name.mid(m.capturedLength()) == dicoFileName;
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
    return isBackupCopyName(name, fileName_) || isBackupCopyName(name, tagged_);
}

bool isBackupCopyOf(const QString &name, const QString &dicoPath) {
    return BackupCopyNames(dicoPath).matches(name);
}

QString backupFolder(const QString &backupPathSetting) {
    if (!backupPathSetting.trimmed().isEmpty() && QFileInfo(backupPathSetting).isDir())
        return backupPathSetting;
    return QDir::fromNativeSeparators(platform::documentsOrDesktop());
}

std::error_code copyFileOrFolderError(const QString &source, const QString &dest) {
    return copyFileOrFolderFailure(source, dest).error;
}

platform::FileFailure copyFileOrFolderFailure(const QString &source, const QString &dest) {
    return platform::copyItem(source, dest);
}

bool CopyFileOrFolder(const QString &source, const QString &dest) {
    return !copyFileOrFolderError(source, dest);
}

bool copyPicturesFolder(const QString &picturesFolder, const QString &folder, const QString &name) {
    if (folder.isEmpty()) return false;
    const QString target = QDir(folder).filePath(name);
    if (isSameOrInside(target, picturesFolder)) return false;  // it would copy itself into itself
    if (!QDir().mkpath(target)) return false;
    return CopyFileOrFolder(picturesFolder, target);
}

namespace {

// The length of the database in the file `path` that no connection of the program holds open,
// read through a connection of its own; nothing when it cannot be told.
std::optional<qint64> closedDatabaseLength(const QString &path, const QByteArray &key) {
    try {
        platform::Database db;
        db.open(path, key, platform::Database::Mode::FileAlone);
        return databaseLength(db, !key.isEmpty());
    } catch (const platform::DatabaseError &) {
        return {};
    }
}

}  // namespace

qint64 copyDictionaryFile(Verbaro &app, const QString &dest, platform::FileFailure *failure,
                          platform::WorkLock *kept) {
    const QString dicoPath = app.DicoPathName;
    const QByteArray key = keyText(app);
    platform::Database *db =
        app.DB && app.DB->isOpen() && isSameFile(app.DB->path(), dicoPath) ? app.DB.get() : nullptr;
    // The database's pages only: whatever lies past its last page is no part of it.
    const auto copy = [&](std::optional<qint64> length) -> qint64 {
        const platform::FileFailure copied = copyDatabaseBytes(dicoPath, dest, length.value_or(-1), nullptr, kept);
        if (failure) *failure = copied;
        if (!copied) return platform::kNoFileError;
        return platform::fileErrorCode(copied.error.value(), QFileInfo::exists(dicoPath) ? dest : dicoPath);
    };
    try {
        // A read lock held for the copy: nothing can be committed to the file meanwhile, and
        // taking it fails when a transaction is open, whose half-done state must not be copied.
        std::optional<ReadLock> lock;
        if (db) lock.emplace(*db);
        return copy(db ? databaseLength(*db, !key.isEmpty()) : closedDatabaseLength(dicoPath, key));
    } catch (const platform::DatabaseError &e) {
        // A connection that met a damaged page reads nothing more, the lock's own read included.
        // With no transaction open nothing half-done can be copied: the copy is made as the file
        // lies, and its check tells the damage.
        if (db && (e.isDamage() || db->damageMet()) && !db->inTransaction()) return copy(std::nullopt);
        if (failure) *failure = {std::make_error_code(std::errc::device_or_resource_busy), dicoPath};
        return platform::kFileInUse;
    }
}

BackupOutcome makeBackupCopy(Verbaro &app, const QDateTime &when) {
    BackupOutcome out;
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
    const PairCopyOutcome copied =
        copyDictionaryWithPictures(app, pictures, QDir::fromNativeSeparators(out.copyPath));
    out.result = copied.result == PairCopyOutcome::Result::Copied ? BackupOutcome::Result::Success
                                                                  : BackupOutcome::Result::CopyFailed;
    out.error = copied.error;
    out.failedItem = copied.path;
    if (!out.ok()) return out;
    // The copy's one whole check: a copy of a damaged dictionary is damaged too, it is no backup,
    // and the user is told which copy is the newest whole one. What the check found is recorded,
    // with the copy's checksum taken as it was written, so that no rotation reads it again.
    const QString copy = QDir::fromNativeSeparators(out.copyPath);
    const QString name = QFileInfo(copy).fileName();
    const Wholeness read = checkDictionaryWhole(copy, keyText(app));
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
