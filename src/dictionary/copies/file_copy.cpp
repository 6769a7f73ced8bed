#include "dictionary/copies/file_copy.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "app/verbaro.h"
#include "dictionary/copies/database_copy.h"
#include "dictionary/file/database_length.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"
#include "platform/file_copy_loop.h"
#include "platform/file_errors.h"

namespace dico {

bool isDictionaryName(const QString &name) {
    return name.size() > 5 && name.endsWith(QStringLiteral(".dico"), Qt::CaseInsensitive);
}

bool isDictionaryWorkingName(const QString &name, const QString &tag) {
    const std::optional<platform::WorkingNameParts> parts = platform::parseWorkingName(name);
    return parts && parts->tag == tag && isDictionaryName(parts->base);
}

qint64 deleteEntireFolder(const QString &folder, bool continueOnError) {
    const platform::FileFailure failure = platform::deleteTree(folder, continueOnError);
    return failure ? platform::fileErrorCode(failure.error.value(), failure.path) : platform::kNoFileError;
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
        if (failure)
            *failure = {std::make_error_code(std::errc::device_or_resource_busy), dicoPath, e.isBusy()};
        return platform::kFileInUse;
    }
}

}  // namespace dico
