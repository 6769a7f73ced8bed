#include "dictionary/copies/restore_plan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "dictionary/copies/file_copy.h"
#include "dictionary/file/dico_file.h"
#include "platform/own_journal.h"
#include "platform/small_records.h"

namespace fs = std::filesystem;

namespace dico {

namespace {

std::function<void(RestoreStep)> &stepHook() {
    static std::function<void(RestoreStep)> hook;
    return hook;
}

const QString kRestoreTag = QStringLiteral("restore");
const QString kOldTag = QStringLiteral("old");

const QString kPhaseKey = QStringLiteral("phase");
const QString kFileKey = QStringLiteral("file");
const QString kPicturesKey = QStringLiteral("pictures");
const QString kOldKey = QStringLiteral("old");
const QString kReplacesKey = QStringLiteral("replaces");
const QString kReplacesPicturesKey = QStringLiteral("replaces-pictures");
const QString kReplacedItemKey = QStringLiteral("replaced-item");
const QString kCopyingPhase = QStringLiteral("copying");
const QString kReplacingPhase = QStringLiteral("replacing");

QString reason(std::errc code) { return QString::fromStdString(std::make_error_code(code).message()); }

// "from -> to", the move a failure names.
QString moveText(const QString &from, const QString &to) {
    return QDir::toNativeSeparators(from) + QStringLiteral(" -> ") + QDir::toNativeSeparators(to);
}

// Renames `from` to `to`, which must be free.
std::optional<StepFailure> move(const QString &from, const QString &to, RestoreStep step) {
    if (const std::error_code ec = platform::moveToFree(from, to))
        return StepFailure{step, moveText(from, to), QString::fromStdString(ec.message())};
    return {};
}

QString nameOf(const QString &path) { return path.isEmpty() ? QString() : QFileInfo(path).fileName(); }

}  // namespace

void setRestoreStepHook(std::function<void(RestoreStep)> hook) { stepHook() = std::move(hook); }

void reachedRestoreStep(RestoreStep step) {
    if (stepHook()) stepHook()(step);
}

const QString kRestoreMarkerKind = QStringLiteral("verbaro restore marker 2");

QString restoreMarkerPath(const QString &dicoPath) { return dicoPath + QStringLiteral(".restoring"); }

RestorePlan newRestorePlan(const QString &dicoPath, bool withPictures) {
    RestorePlan plan;
    plan.dicoPath = dicoPath;
    plan.file = workingName(dicoPath, kRestoreTag);
    const QString pictures = picturesFolderPath(dicoPath);
    if (withPictures) plan.pictures = workingName(pictures, kRestoreTag);
    plan.oldPictures = workingName(pictures, kOldTag);
    plan.proof.replacesFile = platform::fileIdentity(dicoPath);
    plan.proof.replacesPictures = platform::fileIdentity(pictures);
    return plan;
}

bool writeRestoreMarker(const RestorePlan &plan, QString *error) {
    platform::WorkingRecord marker;
    marker.kind = kRestoreMarkerKind;
    const bool replacing = plan.phase == RestorePlan::Phase::Replacing;
    marker.add(kPhaseKey, replacing ? kReplacingPhase : kCopyingPhase);
    marker.add(kFileKey, nameOf(plan.file));
    marker.add(kPicturesKey, nameOf(plan.pictures));
    marker.add(kOldKey, nameOf(plan.oldPictures));
    if (replacing) {
        addProof(marker, plan.proof);
        for (const ListedItem &item : plan.replaced) marker.add(kReplacedItemKey, listedItemText(item));
    } else {
        marker.add(kReplacesKey, plan.proof.replacesFile.text());
        marker.add(kReplacesPicturesKey, plan.proof.replacesPictures.text());
    }
    const platform::WholeWrite written =
        platform::writeWorkingRecord(restoreMarkerPath(plan.dicoPath), marker);
    if (!written && error) *error = written.error;
    return written.ok;
}

std::optional<RestorePlan> readRestoreMarker(const QString &dicoPath) {
    const platform::RecordRead read =
        platform::readWorkingRecord(restoreMarkerPath(dicoPath), kRestoreMarkerKind);
    if (read.status != platform::RecordRead::Status::Read) return {};
    const platform::WorkingRecord &marker = read.record;
    const QString fileName = QFileInfo(dicoPath).fileName();
    const QString picturesName = picturesFolderName(fileName);
    const std::optional<QString> phase = marker.single(kPhaseKey), file = marker.single(kFileKey),
                                 pictures = marker.single(kPicturesKey), old = marker.single(kOldKey);
    // Only names this program gives to a restore of this very dictionary.
    if (!phase || !file || !pictures || !old || !isWorkingNameOf(*file, fileName, kRestoreTag) ||
        !(pictures->isEmpty() || isWorkingNameOf(*pictures, picturesName, kRestoreTag)) ||
        !isWorkingNameOf(*old, picturesName, kOldTag))
        return {};
    RestorePlan plan;
    const QStringList names{kPhaseKey, kFileKey, kPicturesKey, kOldKey};
    if (*phase == kCopyingPhase) {
        plan.phase = RestorePlan::Phase::Copying;
        const std::optional<QString> replaces = marker.single(kReplacesKey),
                                     replacesPictures = marker.single(kReplacesPicturesKey);
        if (!replaces || !replacesPictures ||
            !marker.keysWithin(names + QStringList{kReplacesKey, kReplacesPicturesKey}))
            return {};
        const std::optional<platform::FileIdentity> file = platform::FileIdentity::fromText(*replaces),
                                                    folder =
                                                        platform::FileIdentity::fromText(*replacesPictures);
        if (!file || !folder) return {};
        plan.proof.replacesFile = *file;
        plan.proof.replacesPictures = *folder;
    } else if (*phase == kReplacingPhase) {
        plan.phase = RestorePlan::Phase::Replacing;
        std::optional<CopyProof> proof = proofOf(marker);
        // The copy has a pictures folder exactly when the marker names one.
        if (!proof || !marker.keysWithin(names + proofKeys() + QStringList{kReplacedItemKey}) ||
            proof->pictures.has_value() == pictures->isEmpty())
            return {};
        plan.proof = std::move(*proof);
        for (const QString &text : marker.all(kReplacedItemKey)) {
            const std::optional<ListedItem> item = listedItemFrom(text);
            if (!item) return {};
            plan.replaced.push_back(*item);
        }
    } else {
        return {};
    }
    const QDir folder = QFileInfo(dicoPath).absoluteDir();
    plan.dicoPath = dicoPath;
    plan.file = folder.filePath(*file);
    if (!pictures->isEmpty()) plan.pictures = folder.filePath(*pictures);
    plan.oldPictures = folder.filePath(*old);
    return plan;
}

namespace {

// The folder the restore began on: the dictionary's pictures folder as it was then.
bool isOldPictures(const RestorePlan &plan, const QString &path) {
    return plan.proof.replacesPictures.present && isPlainFolder(path) &&
           platform::fileIdentity(path) == plan.proof.replacesPictures;
}

LeftItem left(const QString &path, LeftItem::Reason reason) { return {path, reason}; }

// Unproven for a plain file or folder of the kind expected, NotAFile for anything else.
LeftItem notProven(const QString &path, bool folder) {
    const bool plain = folder ? isPlainFolder(path) : isPlainFile(path);
    return {path, plain ? LeftItem::Reason::Unproven : LeftItem::Reason::NotAFile};
}

}  // namespace

std::optional<LeftItem> checkCopying(const RestorePlan &plan) {
    using Why = LeftItem::Reason;
    const QString pictures = picturesFolderPath(plan.dicoPath);
    if (platform::fileIdentity(plan.dicoPath) != plan.proof.replacesFile)
        return left(plan.dicoPath, Why::Changed);
    if (platform::fileIdentity(pictures) != plan.proof.replacesPictures) return left(pictures, Why::Changed);
    if (itemPresent(plan.oldPictures))
        return notProven(plan.oldPictures, true);  // no copying restore sets aside
    return {};
}

std::optional<LeftItem> checkReplacing(const RestorePlan &plan) {
    using Why = LeftItem::Reason;
    const CopyProof &proof = plan.proof;
    const QString pictures = picturesFolderPath(plan.dicoPath);
    // The file: the copy still under its working name, over a dictionary that has not changed;
    // or, once in place, the dictionary is the copy.
    const bool fileAtWork = itemPresent(plan.file);
    if (fileAtWork) {
        if (!fileProven(proof.file, plan.file)) return notProven(plan.file, false);
        if (platform::fileIdentity(plan.dicoPath) != proof.replacesFile)
            return left(plan.dicoPath, Why::Changed);
    } else if (!fileProven(proof.file, plan.dicoPath)) {
        return notProven(plan.dicoPath, false);
    }
    // What is set aside is the pictures folder the restore began on, or nothing; once the file
    // is in place, that folder may be partly deleted already (the last step cut short).
    const bool beingDeleted = !fileAtWork && isPlainFolder(plan.oldPictures) &&
                              platform::fileIdentity(plan.oldPictures).sameObject(proof.replacesPictures);
    if (itemPresent(plan.oldPictures) && !isOldPictures(plan, plan.oldPictures) && !beingDeleted)
        return notProven(plan.oldPictures, true);
    // The copy's pictures: under their working name, or in place under the pictures name.
    const bool picturesAtWork = !plan.pictures.isEmpty() && itemPresent(plan.pictures);
    if (picturesAtWork && !picturesProven(proof.pictures, plan.pictures))
        return notProven(plan.pictures, true);
    const bool oldInPlace = isOldPictures(plan, pictures), oldAside = isOldPictures(plan, plan.oldPictures);
    // Before the file is in place, the old pictures are somewhere; after it, set aside at most.
    if (fileAtWork && proof.replacesPictures.present && !oldInPlace && !oldAside)
        return left(pictures, Why::Changed);
    if (!fileAtWork && oldInPlace) return left(pictures, Why::Unproven);
    if (itemPresent(pictures) && !oldInPlace) {
        // Under the pictures name: the copy's pictures in place, or, while they wait with the
        // old ones set aside, something in their way that the move will not replace.
        const bool copyInPlace =
            proof.pictures && !picturesAtWork && picturesProven(proof.pictures, pictures);
        const bool inTheWay = fileAtWork && oldAside && (picturesAtWork || !proof.pictures);
        if (!copyInPlace && !inTheWay) return notProven(pictures, true);
    }
    if (proof.pictures && !picturesAtWork && (oldInPlace || !itemPresent(pictures)))
        return left(plan.pictures, Why::Unproven);  // the copy's pictures are nowhere
    return {};
}

namespace {

// Removes from the folder set aside the items the restore found there, unchanged; keeps what is
// left under a plain name (returned, empty when nothing is left).
QString removeReplacedPictures(const RestorePlan &plan) {
    const QString old = plan.oldPictures;
    if (!isPlainFolder(old) || !platform::fileIdentity(old).sameObject(plan.proof.replacesPictures))
        return {};
    // Each item reached without any link in its path and still what the restore listed: nothing
    // outside the folder, nothing changed or put under an item's name since, is ever deleted.
    if (removeListedItems(old, plan.proof.replacesPictures, plan.replaced).folderRemoved) return {};
    // What the restore did not find there stays, under a name of its own that no sweep takes.
    const QString base = picturesFolderPath(plan.dicoPath) + QStringLiteral("_replaced_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    for (int n = 1; n < 100; ++n) {
        const QString kept = n == 1 ? base : base + QStringLiteral("_%1").arg(n);
        if (!platform::moveToFree(old, kept)) return kept;
    }
    return old;
}

}  // namespace

std::optional<StepFailure> finishReplacing(const RestorePlan &plan, QString *kept) {
    const QString pictures = picturesFolderPath(plan.dicoPath);
    // While the copy's pictures folder (or, for a copy without one, the copy itself) still has
    // its working name, the folder under the dictionary's pictures name is the old one.
    const bool placed = plan.pictures.isEmpty() ? !itemPresent(plan.file) : !itemPresent(plan.pictures);
    if (!placed && itemPresent(pictures)) {
        if (auto failure = move(pictures, plan.oldPictures, RestoreStep::PicturesSetAside)) return failure;
    }
    reachedRestoreStep(RestoreStep::PicturesSetAside);

    if (!plan.pictures.isEmpty() && itemPresent(plan.pictures)) {
        if (!isPlainFolder(plan.pictures))
            return StepFailure{RestoreStep::PicturesPlaced, QDir::toNativeSeparators(plan.pictures),
                               reason(std::errc::not_a_directory)};
        if (auto failure = move(plan.pictures, pictures, RestoreStep::PicturesPlaced)) return failure;
    }
    reachedRestoreStep(RestoreStep::PicturesPlaced);

    if (itemPresent(plan.file)) {
        if (!isPlainFile(plan.file))
            return StepFailure{RestoreStep::FileReplaced, QDir::toNativeSeparators(plan.file),
                               reason(std::errc::invalid_argument)};
        // What lies beside the file under the journals' names belongs to the file being replaced
        // and must never be replayed into the copy: it goes by the opening's rule (a journal in
        // use keeps the file in place, one the program cannot prove its own is set aside).
        try {
            platform::clearJournalsForReplacing(plan.dicoPath);
        } catch (const platform::DatabaseError &e) {
            return StepFailure{RestoreStep::FileReplaced, QDir::toNativeSeparators(plan.dicoPath),
                               e.message()};
        }
        std::error_code ec;
        fs::rename(fsPath(plan.file), fsPath(plan.dicoPath), ec);
        if (ec)
            return StepFailure{RestoreStep::FileReplaced, moveText(plan.file, plan.dicoPath),
                               QString::fromStdString(ec.message())};
    }
    reachedRestoreStep(RestoreStep::FileReplaced);

    // Only what the pictures folder the restore began on held: nothing else is deleted.
    const QString left = removeReplacedPictures(plan);
    if (kept) *kept = left;
    reachedRestoreStep(RestoreStep::OldPicturesRemoved);
    return {};
}

bool undoReplacing(const RestorePlan &plan, RestoreStep failed) {
    if (failed == RestoreStep::PicturesSetAside) return true;  // nothing was moved yet
    if (!itemPresent(plan.file)) return false;                 // the file is replaced already
    const QString pictures = picturesFolderPath(plan.dicoPath);
    if (!plan.pictures.isEmpty() && !itemPresent(plan.pictures) && itemPresent(pictures) &&
        move(pictures, plan.pictures, RestoreStep::PicturesPlaced))
        return false;
    return !itemPresent(plan.oldPictures) || !move(plan.oldPictures, pictures, RestoreStep::PicturesSetAside);
}

}  // namespace dico
