#include "dictionary/copies/restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/verbaro.h"
#include "dictionary/copies/backup.h"
#include "dictionary/copies/database_copy.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/copies/restore_plan.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "dictionary/file/structure_proof.h"
#include "platform/engine_lock.h"

namespace dico {

namespace {

QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

bool sameExisting(const QString &a, const QString &b) {
    const QString ca = canonical(a);
    return !ca.isEmpty() && ca == canonical(b);
}

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// The file itself, however its path is spelled (through a link, "..", another folder name): the
// key under which a restore of it runs (platform::RunningWork). The copies hand control back to
// the event loop, so an opening may come meanwhile: the recovery leaves the restore alone.
QString runningKey(const QString &dicoPath) {
    const QString file = canonical(dicoPath);
    return QStringLiteral("restore ") +
           (file.isEmpty() ? QDir::cleanPath(QFileInfo(dicoPath).absoluteFilePath()) : file);
}

// The working items of restores of the dictionary directly beside it, whatever they are: its
// file's working copies "<file>.restore-<id>" (and pieces of them cut short, "….copy-<id>"), its
// pictures folder's "<pictures>.restore-<id>" and "<pictures>.old-<id>". Nothing is opened.
QStringList restoreWorkingItems(const QString &dicoPath) {
    const QFileInfo dico(dicoPath);
    const QString fileName = dico.fileName();
    const QString picturesName = picturesFolderName(fileName);
    const QString tag = QStringLiteral("restore");
    QStringList items;
    for (const QString &name : platform::listItemNames(dico.absolutePath())) {
        const std::optional<platform::WorkingNameParts> parts = platform::parseWorkingName(name);
        if (!parts) continue;
        const bool ours = parts->tag == QLatin1String("copy")
                              ? platform::isWorkingNameOf(parts->base, fileName, tag)
                              : (parts->base == fileName && parts->tag == tag) ||
                                    (parts->base == picturesName &&
                                     (parts->tag == tag || parts->tag == QLatin1String("old")));
        if (ours) items << dico.absoluteDir().filePath(name);
    }
    return items;
}

// The marker of a restore of `dicoPath` cut short, read, and what keeps it from being taken up
// (nothing when the marker and what it names prove themselves).
struct JudgedMarker {
    std::optional<RestorePlan> plan;
    std::optional<LeftItem> why;
};

JudgedMarker judgeMarker(const QString &dicoPath) {
    using Why = LeftItem::Reason;
    const QString marker = restoreMarkerPath(dicoPath);
    if (!isPlainFile(marker)) return {{}, LeftItem{marker, Why::NotAFile}};
    JudgedMarker out{readRestoreMarker(dicoPath), {}};
    if (!out.plan) return {{}, LeftItem{marker, Why::Unproven}};
    out.why = out.plan->phase == RestorePlan::Phase::Replacing ? checkReplacing(*out.plan)
                                                               : checkCopying(*out.plan);
    return out;
}

// `why` first, then every other item of restores of the dictionary that is there (its marker,
// its working items), kept with it.
QList<LeftItem> leftWith(const QString &dicoPath, const LeftItem &why) {
    QList<LeftItem> left{why};
    for (const QString &item : QStringList{restoreMarkerPath(dicoPath)} + restoreWorkingItems(dicoPath))
        if (item != why.path && itemPresent(item)) left.append({item, LeftItem::Reason::Kept});
    return left;
}

// Removes the working copies that the marker of a restore cut short while copying names: its
// file's copy (whole or pieces of it cut short) and its pictures' copy, regular files and
// folders only. Each is only ever a copy of a backup copy.
void removeCopies(const RestorePlan &plan) {
    for (const QString &item : restoreWorkingItems(plan.dicoPath)) {
        const bool ours =
            item == plan.pictures
                ? isPlainFolder(item)
                : (item == plan.file ||
                   platform::isWorkingNameOf(QFileInfo(item).fileName(), QFileInfo(plan.file).fileName(),
                                             QStringLiteral("copy"))) &&
                      isPlainFile(item);
        if (ours) platform::deleteTree(item, true);
    }
}

// The working copies go, then the marker: as if the restore had never started.
void abandon(const RestorePlan &plan) {
    removeCopies(plan);
    QFile::remove(restoreMarkerPath(plan.dicoPath));
}

// Once the pictures folder is back, the marker first goes back to the copying phase, so that a
// stop while the copies are being removed is undone too. False when the marker cannot be written.
bool abandonReplacing(RestorePlan plan) {
    plan.phase = RestorePlan::Phase::Copying;
    if (!writeRestoreMarker(plan)) return false;
    abandon(plan);
    return true;
}

}  // namespace

RestoreOutcome restoreBackup(Verbaro &app, const QString &chosen,
                             const std::function<void()> &closeDictionary,
                             const std::function<bool()> &goOn) {
    using R = RestoreOutcome::Result;
    const QString dicoPath = QDir::fromNativeSeparators(app.DicoPathName);
    const QString pictures = picturesFolderPath(dicoPath);
    const QString chosenPictures = picturesFolderPath(chosen);
    if (dicoPath.isEmpty() || !QFileInfo(dicoPath).isFile())
        return {R::DictionaryMissing, app.DicoPathName, {}};
    // A link under the dictionary's name would be replaced, not the dictionary it leads to.
    if (QFileInfo(dicoPath).isSymLink() || QFileInfo(pictures).isSymLink())
        return {R::ThroughLink, native(QFileInfo(dicoPath).isSymLink() ? dicoPath : pictures), {}};
    // Anything but a folder under the pictures name would be set aside and left unsaid.
    if (itemPresent(pictures) && !isPlainFolder(pictures))
        return {R::PicturesNotAFolder, native(pictures), {}};
    if (sameExisting(chosen, dicoPath) || sameExisting(chosenPictures, pictures))
        return {R::SameFile, native(chosen), {}};
    // Every page of the copy reads before anything of the current version is touched.
    const Wholeness checked = checkDictionaryWhole(chosen, keyText(app));
    if (checked.result == Wholeness::Result::NotChecked) return {R::NotChecked, native(chosen), {}};
    if (checked.result == Wholeness::Result::Damaged) return {R::Damaged, native(chosen), checked.reason};
    if (checked.result == Wholeness::Result::UnexpectedSchema)  // with what it holds beyond the format
        return {R::NotADictionary, native(chosen), checked.reason};
    if (!checked.whole()) return {R::NotADictionary, native(chosen), {}};
    if (goOn && !goOn()) return {R::Cancelled, native(chosen), {}};
    const QString marker = restoreMarkerPath(dicoPath);
    // An earlier restore's, which its opening could not take up: told with what keeps it.
    if (itemPresent(marker)) {
        RestoreOutcome out{R::LeftOver, native(marker), {}};
        out.left =
            leftWith(dicoPath, judgeMarker(dicoPath).why.value_or(LeftItem{marker, LeftItem::Reason::Kept}));
        return out;
    }
    // A backup cut short beside the chosen copy is taken up first, so that a copy whose pictures
    // were not in place yet is restored whole.
    recoverUnfinishedCopies(QFileInfo(chosen).absolutePath(), keyText(app));

    const platform::RunningWork running(runningKey(dicoPath));
    RestorePlan plan = newRestorePlan(dicoPath, QFileInfo(chosenPictures).isDir());
    // A failure names the dictionary and the system's reason (a full disk), not the marker.
    QString reason;
    if (!writeRestoreMarker(plan, &reason)) return {R::CopyFailed, native(dicoPath), reason};
    reachedRestoreStep(RestoreStep::MarkerWritten);
    // The copy's database only, hashed as it is copied: what lies past its last page is no part of it.
    if (const platform::FileFailure copied = copyDatabaseBytes(chosen, plan.file, checked.length)) {
        abandon(plan);
        return {R::CopyFailed, native(dicoPath), QString::fromStdString(copied.error.message())};
    }
    // The restored file takes the permissions of the file it replaces, not those of the copy
    // (read-only media), and can be written to by its owner.
    changeCopiedFile(plan.file, plan.file, [&] {
        return platform::setPermissions(plan.file, platform::permissionsOf(dicoPath) | 0600);
    });
    reachedRestoreStep(RestoreStep::FileCopied);
    if (!plan.pictures.isEmpty()) {
        std::error_code ec;
        std::filesystem::create_directories(fsPath(plan.pictures), ec);
        platform::FileFailure failure{ec, plan.pictures};
        if (!ec) failure = copyFileOrFolderFailure(chosenPictures, plan.pictures);
        if (failure) {
            abandon(plan);
            return {R::PicturesCopyFailed,
                    native(failure.path.startsWith(plan.pictures) ? pictures : failure.path),
                    failure.reason()};
        }
        platform::makeOwnerWritable(plan.pictures);
        if (isPlainFolder(pictures))
            platform::setPermissions(plan.pictures, platform::permissionsOf(pictures) | 0700);
    }
    // Both copies go to the disk before the marker says that they are whole, with their proof.
    platform::flushFileSystem(plan.file);
    reachedRestoreStep(RestoreStep::PicturesCopied);
    const std::optional<FileProof> fileProof = copiedFileProof(plan.file);
    const platform::FileIdentity restored = platform::fileIdentity(plan.file);  // read whole above
    if (fileProof) plan.proof.file = *fileProof;
    plan.replaced = listFolderItems(pictures);
    if (!plan.pictures.isEmpty()) plan.proof.pictures = provePictures(plan.pictures);
    if (!fileProof || (!plan.pictures.isEmpty() && !plan.proof.pictures)) {
        abandon(plan);
        return {R::CopyFailed, native(dicoPath), {}};
    }
    // No other connection reads or writes the file from here until it is replaced.
    const platform::EngineWriteLock lock(dicoPath);
    if (lock.busy()) {
        abandon(plan);
        return {R::Busy, native(dicoPath), {}};
    }
    if (!lock.held() && !lock.failure().isEmpty()) {
        abandon(plan);
        return {R::LockFailed, native(dicoPath), lock.failure()};
    }
    plan.phase = RestorePlan::Phase::Replacing;
    if (!writeRestoreMarker(plan, &reason)) {
        abandon(plan);
        return {R::CopyFailed, native(dicoPath), reason};
    }
    reachedRestoreStep(RestoreStep::ReadyToReplace);

    app.DB.reset();
    if (closeDictionary) closeDictionary();
    reachedRestoreStep(RestoreStep::DictionaryClosed);
    QString kept;
    if (const std::optional<StepFailure> failure = finishReplacing(plan, &kept)) {
        if (!undoReplacing(plan, failure->step) || !abandonReplacing(plan))
            return {R::Unfinished, failure->path, failure->error};
        if (failure->step == RestoreStep::FileReplaced) return {R::ReplaceFailed, native(dicoPath), {}};
        return {R::PicturesCopyFailed, native(plan.pictures.isEmpty() ? pictures : chosenPictures), {}};
    }
    rememberPlacedWhole(dicoPath, restored);  // not walked again before its first write
    QFile::remove(marker);
    RestoreOutcome out{R::Restored, native(dicoPath), {}};
    if (!kept.isEmpty()) out.kept = native(kept);
    return out;
}

RecoveryOutcome recoverInterruptedRestore(const QString &dicoPath) {
    using R = RecoveryOutcome::Result;
    using Why = LeftItem::Reason;
    const QString path = QDir::fromNativeSeparators(dicoPath);
    if (path.trimmed().isEmpty() || platform::RunningWork::isRunning(runningKey(path))) return {};
    const QString marker = restoreMarkerPath(path);
    platform::takeUpWriterFiles(marker);
    RecoveryOutcome out;
    // Everything of a restore that is not taken up stays, and is told.
    auto leaveAll = [&](const LeftItem &why) {
        out.result = R::Left;
        out.left = leftWith(path, why);
        return out;
    };
    // What is left of restores once no marker names it: nothing proves what it is.
    auto unnamed = [&] {
        for (const QString &item : restoreWorkingItems(path))
            out.left.append({item, isPlainFile(item) || isPlainFolder(item) ? Why::Unproven : Why::NotAFile});
        return out;
    };
    if (!itemPresent(marker)) return unnamed();
    const JudgedMarker judged = judgeMarker(path);
    if (judged.why) return leaveAll(*judged.why);
    const std::optional<RestorePlan> &plan = judged.plan;
    if (plan->phase == RestorePlan::Phase::Replacing) {
        QString kept;
        if (const std::optional<StepFailure> failure = finishReplacing(*plan, &kept))
            return {R::Failed, failure->path, failure->error, {}, {}};
        out.result = R::Finished;
        if (!kept.isEmpty()) out.kept = native(kept);
    } else {
        removeCopies(*plan);
        out.result = R::Undone;
    }
    QFile::remove(marker);
    return unnamed();
}

}  // namespace dico
