#include "dictionary/maintenance.h"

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

struct CopyFound {
    QString name;
    QDateTime modified;
};

}  // namespace

qint64 deleteEntireFolder(const QString &folder, bool continueOnError) {
    const platform::FileFailure failure = platform::deleteTree(folder, continueOnError);
    return failure ? platform::fileErrorCode(failure.error.value(), failure.path) : platform::kNoFileError;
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
        if (!isPlainFile(copy)) continue;
        // The pictures go first, and the copy only once they are all gone: a rotation cut short
        // or refused a picture leaves a copy that the next rotation deletes, never pictures
        // without their copy, which none would.
        if (deleteEntireFolder(picturesFolderPath(copy), true) == platform::kNoFileError &&
            QFile::remove(copy))
            out.removed << copies[i].name;
        platform::handControlBack();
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
    recoverUnfinishedCopies(dest.absolutePath(), keyText(app));
    const PairCopyOutcome copied = copyDictionaryWithPictures(app, pictures, dest.absoluteFilePath());
    out.errorCode = copied.errorCode;
    out.error = copied.error;
    out.item = copied.path;
    out.folder = QDir::toNativeSeparators(targetPictures);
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
        case PairCopyOutcome::Result::PictureOfAnotherKind:
            out.result = SaveAsOutcome::Result::PictureOfAnotherKind;
            break;
    }
    return out;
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
