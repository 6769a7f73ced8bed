#include "dictionary/maintenance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/verbaro.h"
#include "dictionary/backup.h"
#include "dictionary/dico_file.h"
#include "dictionary/entry_list.h"
#include "dictionary/file_copy.h"
#include "dictionary/pair_copy.h"
#include "platform/database.h"
#include "platform/file_errors.h"

namespace fs = std::filesystem;

namespace dico {

namespace {

QString qPath(const fs::path &p) { return QFile::decodeName(p.c_str()); }

qint64 codeOf(const std::error_code &ec, const fs::path &p) {
    return ec ? platform::fileErrorCode(ec.value(), qPath(p)) : platform::kNoFileError;
}

qint64 deleteTree(const fs::path &folder, bool continueOnError) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (ec || !fs::exists(st)) return platform::kNoFileError;
    if (fs::is_directory(st)) {
        // Every child is listed before anything is deleted.
        std::vector<fs::path> files, folders;
        fs::directory_iterator it(folder, ec), end;
        if (ec) return codeOf(ec, folder);
        for (; it != end; it.increment(ec)) {
            if (ec) return codeOf(ec, folder);
            std::error_code kindError;
            // symlink_status: a link, even to a folder, is an item of its own.
            if (fs::is_directory(it->symlink_status(kindError)))
                folders.push_back(it->path());
            else
                files.push_back(it->path());
            QCoreApplication::processEvents();
        }
        qint64 first = platform::kNoFileError;
        auto failed = [&](qint64 code) {
            if (code == platform::kNoFileError) return false;
            if (first == platform::kNoFileError) first = code;
            return !continueOnError;
        };
        for (const fs::path &file : files) {
            std::error_code removeError;
            fs::remove(file, removeError);
            if (failed(codeOf(removeError, file))) return first;
            QCoreApplication::processEvents();
        }
        files.clear();
        for (const fs::path &sub : folders)
            if (failed(deleteTree(sub, continueOnError))) return first;
        if (first != platform::kNoFileError) return first;
    }
    fs::remove(folder, ec);
    return codeOf(ec, folder);
}

struct CopyFound {
    QString name;
    QDateTime modified;
};

}  // namespace

qint64 deleteEntireFolder(const QString &folder, bool continueOnError) {
    if (folder.isEmpty()) return platform::kNoFileError;
    return deleteTree(fsPath(folder), continueOnError);
}

RotationOutcome rotateBackupCopies(const QString &backupFolder, const QString &dicoPath, int keep) {
    RotationOutcome out;
    std::vector<CopyFound> copies;
    std::error_code ec;
    const fs::path folder = fsPath(backupFolder);
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (!fs::is_regular_file(it->symlink_status(kindError))) continue;
        const QString name = qPath(it->path().filename());
        if (!isBackupCopyOf(name, dicoPath)) continue;
        copies.push_back({name, QFileInfo(qPath(it->path())).lastModified()});
    }
    if (ec) {
        out.listed = false;
        out.errorCode = codeOf(ec, folder);
        out.errorText = QString::fromLocal8Bit(ec.message().c_str());
        return out;
    }
    std::sort(copies.begin(), copies.end(), [](const CopyFound &a, const CopyFound &b) {
        return a.modified != b.modified ? a.modified > b.modified : a.name > b.name;
    });
    const QDir dir(backupFolder);
    for (size_t i = size_t(std::max(keep, 1)); i < copies.size(); ++i) {
        const QString copy = dir.filePath(copies[i].name);
        const QFileInfo info(copy);
        if (!info.exists() || info.isDir()) continue;
        if (QFile::remove(copy)) out.removed << copies[i].name;
        const QString pictures = picturesFolderPath(copy);
        deleteEntireFolder(pictures, true);
        QCoreApplication::processEvents();
    }
    return out;
}

SaveAsOutcome saveDictionaryAs(Verbaro &app, const QString &target) {
    SaveAsOutcome out;
    const QFileInfo source(app.DicoPathName), dest(target);
    const QString sourceCanonical = source.canonicalFilePath();
    const QString destCanonical = QDir(dest.absolutePath()).canonicalPath();
    const bool samePath = QDir::cleanPath(source.absoluteFilePath())
                              .compare(QDir::cleanPath(dest.absoluteFilePath()), Qt::CaseInsensitive) == 0;
    const bool sameFile =
        !sourceCanonical.isEmpty() &&
        (dest.canonicalFilePath() == sourceCanonical ||
         (!destCanonical.isEmpty() && QDir(destCanonical).filePath(dest.fileName()) == sourceCanonical));
    if (samePath || sameFile) {
        out.result = SaveAsOutcome::Result::SameFile;
        return out;
    }
    const QString pictures = picturesFolderPath(app.DicoPathName);
    if (QFileInfo(pictures).isDir() && isSameOrInside(dest.absolutePath(), pictures)) {
        out.result = SaveAsOutcome::Result::InsidePictures;
        return out;
    }
    // The copy's pictures are merged into a folder of its pictures name: one that is a link or a
    // file, or that holds the open dictionary or its pictures, cannot take them whole.
    const QString targetPictures = picturesFolderPath(dest.absoluteFilePath());
    if (itemPresent(targetPictures) &&
        (!isPlainFolder(targetPictures) || isSameOrInside(app.DicoPathName, targetPictures) ||
         (QFileInfo(pictures).isDir() && isSameOrInside(pictures, targetPictures)))) {
        out.result = SaveAsOutcome::Result::PicturesRefused;
        out.folder = QDir::toNativeSeparators(targetPictures);
        return out;
    }
    removeUnfinishedCopies(dest.absolutePath());
    recoverUnfinishedCopies(dest.absolutePath());
    const PairCopyOutcome copied = copyDictionaryWithPictures(app, pictures, dest.absoluteFilePath());
    out.errorCode = copied.errorCode;
    switch (copied.result) {
        case PairCopyOutcome::Result::Copied:
            out.result = SaveAsOutcome::Result::Saved;
            break;
        case PairCopyOutcome::Result::FileFailed:
            out.result = SaveAsOutcome::Result::CopyFailed;
            break;
        case PairCopyOutcome::Result::PicturesFailed:
            out.result = SaveAsOutcome::Result::PicturesCopyFailed;
            break;
    }
    return out;
}

QStringList removeUnfinishedCopies(const QString &folder) {
    QStringList removed;
    const QDir dir(folder);
    for (const QFileInfo &item : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (item.isSymLink() || !isDictionaryWorkingName(item.fileName(), QStringLiteral("copy"))) continue;
        if (QFile::remove(item.absoluteFilePath())) removed << item.fileName();
    }
    return removed;
}

namespace {

const QString kPrefixWhere = QStringLiteral(" FROM Verbaro WHERE ID <> 1 AND mot LIKE ? ESCAPE '\\'");

QVariantList prefixPattern(const QString &prefix) { return {escapeLike(prefix) + QLatin1Char('%')}; }

}  // namespace

int countEntriesByPrefix(platform::Database &db, const QString &prefix) {
    return db.scalar(QStringLiteral("SELECT count(*)") + kPrefixWhere, prefixPattern(prefix)).toInt();
}

int deleteEntriesByPrefix(platform::Database &db, const QString &prefix) {
    platform::Transaction transaction(db);
    const int deleted = db.execute(QStringLiteral("DELETE") + kPrefixWhere, prefixPattern(prefix));
    transaction.commit();
    return deleted;
}

MaintenanceOutcome emptyDictionary(platform::Database &db) {
    MaintenanceOutcome out;
    try {
        db.execute(QStringLiteral("Delete from Verbaro WHERE ID <> 1"), QVariantList{});
        out.changed = true;
        db.execute(QStringLiteral("VACUUM;"));
        db.execute(QStringLiteral("ANALYZE;"));
    } catch (const platform::DatabaseError &e) {
        out.error = e.message();
    }
    return out;
}

MaintenanceOutcome optimiseDictionary(platform::Database &db) {
    MaintenanceOutcome out;
    try {
        db.execute(QStringLiteral("VACUUM;"));
        db.execute(QStringLiteral("ANALYZE;"));
    } catch (const platform::DatabaseError &e) {
        out.error = e.message();
    }
    return out;
}

FileDeletion deleteDictionaryFile(Verbaro &app) {
    FileDeletion out;
    const QString path = app.DicoPathName;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        out.result = FileDeletion::Result::Missing;
        return out;
    }
    if (app.DB) app.DB->close();
    std::error_code ec;
    fs::remove(fsPath(path), ec);
    if (ec) {
        out.errorCode = codeOf(ec, fsPath(path));
        return out;
    }
    deleteEntireFolder(picturesFolderPath(path), true);
    out.result = FileDeletion::Result::Deleted;
    return out;
}

}  // namespace dico
