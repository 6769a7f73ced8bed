#include "dictionary/maintenance.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/verbaro.h"
#include "dictionary/copies/backup.h"
#include "dictionary/copies/copy_records.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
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
    int rank = 0;  // 0 the copy just made, 1 the others, 2 those dated after now
};

// The copy's pictures are merged into a folder of its pictures name: one that is a link or a
// file, one that holds the open dictionary (and so the pictures beside it), or the open
// dictionary's own pictures folder (a target named "a.dicx" beside "a.dico" has the pictures
// name "a_img" too), cannot take them whole.
bool picturesPlaceRefused(const QString &targetPictures, const QString &dicoPath, const QString &pictures) {
    if (!itemPresent(targetPictures)) return false;
    if (!isPlainFolder(targetPictures) || isSameOrInside(dicoPath, targetPictures)) return true;
    const QString own = QFileInfo(pictures).canonicalFilePath();
    return !own.isEmpty() && own == QFileInfo(targetPictures).canonicalFilePath();
}

}  // namespace

qint64 deleteEntireFolder(const QString &folder, bool continueOnError) {
    const platform::FileFailure failure = platform::deleteTree(folder, continueOnError);
    return failure ? platform::fileErrorCode(failure.error.value(), failure.path) : platform::kNoFileError;
}

namespace {

// The files of the backup folder named as copies of the dictionary, in the rotation's order: the
// copy just made, then the others newest first (then the later name), those dated after `now` last.
std::vector<CopyFound> listCopies(const QString &backupFolder, const QString &dicoPath,
                                  const QString &justMade, const QDateTime &now, std::error_code &ec) {
    std::vector<CopyFound> copies;
    const BackupCopyNames named(dicoPath);
    fs::directory_iterator it(fsPath(backupFolder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (!fs::is_regular_file(it->symlink_status(kindError))) continue;
        const QString name = qPath(it->path().filename());
        if (!named.matches(name)) continue;
        const QDateTime modified = QFileInfo(qPath(it->path())).lastModified();
        const QDateTime dated = backupCopyDate(name);
        const int rank = name == justMade ? 0 : modified > now || (dated.isValid() && dated > now) ? 2 : 1;
        copies.push_back({name, modified, rank});
    }
    std::sort(copies.begin(), copies.end(), [](const CopyFound &a, const CopyFound &b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.modified != b.modified ? a.modified > b.modified : a.name > b.name;
    });
    return copies;
}

QDateTime nowOr(const QDateTime &now) { return now.isValid() ? now : QDateTime::currentDateTime(); }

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
    const QDir dir(request.backupFolder);
    // A copy's verdict: the one recorded while the copy is the file recorded, else the copy is
    // read (whole, or only opened when `whole` is false) and what it proved to be is recorded.
    const auto verdictOf = [&](const CopyFound &found, bool whole) {
        if (found.rank == 0) return request.justMadeWhole ? CopyVerdict::Whole : CopyVerdict::Damaged;
        if (const std::optional<CopyVerdict> known = records.verdictOf(found.name)) return *known;
        const CopyVerdict judged = judgeCopy(dir.filePath(found.name), request.key, whole);
        if (whole || judged == CopyVerdict::NotACopy) records.note(found.name, judged);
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
        // The copy goes first: once it is gone nothing offers it as a backup, even when some of
        // its pictures cannot be deleted (those are told) or the rotation is cut short.
        if (!QFile::remove(copy)) continue;
        records.forget(found.name);
        out.removed << found.name;
        const QString pictures = picturesFolderPath(copy);
        const qint64 picturesError = deleteEntireFolder(pictures, true);
        if (found.rank == 2) out.futureDated << found.name;
        if (picturesError != platform::kNoFileError) {
            if (out.picturesLeft.isEmpty()) out.picturesError = picturesError;
            out.picturesLeft << QDir::toNativeSeparators(pictures);
        }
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
        std::optional<CopyVerdict> verdict = records.verdictOf(found.name);
        if (!verdict) {
            verdict = judgeCopy(dir.filePath(found.name), key, true);
            records.note(found.name, *verdict);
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
    const QString targetPictures = picturesFolderPath(dest.absoluteFilePath());
    if (picturesPlaceRefused(targetPictures, app.DicoPathName, pictures)) {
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
