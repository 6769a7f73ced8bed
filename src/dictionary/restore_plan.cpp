/*
 * Carries a restore from its planned names to the swapped dictionary, and back again when a step
 * fails. A plan is made first and written to a marker file beside the dictionary; from that marker
 * a later run can rebuild it. The swap then sets the old pictures folder aside, places the new
 * one, renames the file over the old and deletes the old pictures, in that order. Which steps are
 * already done is read from the names present on disk, so the working names in the plan must stay
 * the same from start to end.
 */
#include "dictionary/restore_plan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <filesystem>

#include "dictionary/dico_file.h"
#include "dictionary/file_copy.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace dico {

namespace {

// A local static exists from the first call on, whatever the order in which other files' globals
// are set up.
std::function<void(RestoreStep)> &stepHook() {
    static std::function<void(RestoreStep)> hook;
    return hook;
}

const QString kRestoreTag = QStringLiteral("restore");
const QString kOldTag = QStringLiteral("old");

QString reason(std::errc code) { return QString::fromStdString(std::make_error_code(code).message()); }

// "from -> to", the move a failure names.
QString moveText(const QString &from, const QString &to) {
    return QDir::toNativeSeparators(from) + QStringLiteral(" -> ") + QDir::toNativeSeparators(to);
}

// Renames `from` to `to`, which must be free.
std::optional<StepFailure> move(const QString &from, const QString &to, RestoreStep step) {
    // A non-zero error code means failure, so an empty result from this function means that the
    // item was moved. Callers test it as "if it failed".
    if (const std::error_code ec = platform::moveToFree(from, to))
        return StepFailure{step, moveText(from, to), QString::fromStdString(ec.message())};
    return {};
}

// An empty path stays empty: a plan without pictures is written as "pictures=" and read back as
// having none.
QString nameOf(const QString &path) { return path.isEmpty() ? QString() : QFileInfo(path).fileName(); }

}  // namespace

void setRestoreStepHook(std::function<void(RestoreStep)> hook) { stepHook() = std::move(hook); }

void reachedRestoreStep(RestoreStep step) {
    // The test is needed because calling an empty std::function throws. A hook that throws ends
    // the caller at this step, leaving the disk as it is.
    if (stepHook()) stepHook()(step);
}

QString restoreMarkerPath(const QString &dicoPath) { return dicoPath + QStringLiteral(".restoring"); }

RestorePlan newRestorePlan(const QString &dicoPath, bool withPictures) {
    RestorePlan plan;
    plan.dicoPath = dicoPath;
    plan.file = workingName(dicoPath, kRestoreTag);
    const QString pictures = picturesFolderPath(dicoPath);
    if (withPictures) plan.pictures = workingName(pictures, kRestoreTag);
    // Named even when the copy has no pictures, since the dictionary's own folder is set aside in
    // that case too.
    plan.oldPictures = workingName(pictures, kOldTag);
    return plan;
}

bool writeRestoreMarker(const RestorePlan &plan, QString *error) {
    // Bare names are stored, without folders; reading joins them to the dictionary's folder. The
    // four values go in through one arg call, so a "%1" inside a file name is not taken for a
    // placeholder.
    const QString text = QStringLiteral("phase=%1\nfile=%2\npictures=%3\nold=%4\n")
                             .arg(plan.phase == RestorePlan::Phase::Copying ? QStringLiteral("copying")
                                                                            : QStringLiteral("replacing"),
                                  nameOf(plan.file), nameOf(plan.pictures), nameOf(plan.oldPictures));
    const platform::WholeWrite written = platform::writeWholeFile(restoreMarkerPath(plan.dicoPath), text.toUtf8());
    if (!written && error) *error = written.error;
    return written.ok;
}

std::optional<RestorePlan> readRestoreMarker(const QString &dicoPath) {
    QFile marker(restoreMarkerPath(dicoPath));
    if (!marker.open(QIODevice::ReadOnly)) return {};
    const QStringList lines =
        QString::fromUtf8(marker.read(4096)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QHash<QString, QString> values;
    for (const QString &line : lines) {
        // The first "=" splits the line, so a name may hold others: "file=a=b.x" gives the value
        // "a=b.x". A line without one, or a key met twice, makes the whole marker unreadable.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || values.contains(line.left(equals))) return {};
        values.insert(line.left(equals), line.mid(equals + 1));
    }
    const QString fileName = QFileInfo(dicoPath).fileName();
    const QString picturesName = picturesFolderName(fileName);
    const QString file = values.value(QStringLiteral("file"));
    const QString pictures = values.value(QStringLiteral("pictures"));
    const QString old = values.value(QStringLiteral("old"));
    const QString phase = values.value(QStringLiteral("phase"));
    // Only names this program gives to a restore of this very dictionary.
    if (values.size() != 4 || !isWorkingNameOf(file, fileName, kRestoreTag) ||
        !(pictures.isEmpty() || isWorkingNameOf(pictures, picturesName, kRestoreTag)) ||
        !isWorkingNameOf(old, picturesName, kOldTag))
        return {};
    RestorePlan plan;
    if (phase == QLatin1String("copying"))
        plan.phase = RestorePlan::Phase::Copying;
    else if (phase == QLatin1String("replacing"))
        plan.phase = RestorePlan::Phase::Replacing;
    else
        return {};
    // The rebuilt paths are absolute, while dicoPath is kept as the caller spelled it.
    const QDir folder = QFileInfo(dicoPath).absoluteDir();
    plan.dicoPath = dicoPath;
    plan.file = folder.filePath(file);
    if (!pictures.isEmpty()) plan.pictures = folder.filePath(pictures);
    plan.oldPictures = folder.filePath(old);
    return plan;
}

// Can be called again after a stop at any step: each move is made when its source still has its
// working name, and passed over otherwise. The hook is reached for passed-over steps as well.
std::optional<StepFailure> finishReplacing(const RestorePlan &plan) {
    const QString pictures = picturesFolderPath(plan.dicoPath);
    // While the copy's pictures folder (or, for a copy without one, the copy itself) still has
    // its working name, the folder under the dictionary's pictures name is the old one.
    const bool placed = plan.pictures.isEmpty() ? !itemPresent(plan.file) : !itemPresent(plan.pictures);
    // Without the placed test, a second run would set aside the new pictures folder as if it were
    // the old one. Example: stopped after PicturesPlaced, plan.pictures is gone, so placed is true
    // and the folder stays.
    if (!placed && itemPresent(pictures)) {
        if (auto failure = move(pictures, plan.oldPictures, RestoreStep::PicturesSetAside)) return failure;
    }
    reachedRestoreStep(RestoreStep::PicturesSetAside);

    // An absent working folder means that it was placed by an earlier run, or that the copy has no
    // pictures. Something else under that name, such as a file, stops the swap before the
    // dictionary's file is touched.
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
        QFile::remove(plan.dicoPath + QStringLiteral("-journal"));  // belongs to the file being replaced
        std::error_code ec;
        // This rename replaces the existing file in one step, and from here on undoReplacing
        // refuses to go back.
        fs::rename(fsPath(plan.file), fsPath(plan.dicoPath), ec);
        if (ec)
            return StepFailure{RestoreStep::FileReplaced, moveText(plan.file, plan.dicoPath),
                               QString::fromStdString(ec.message())};
    }
    reachedRestoreStep(RestoreStep::FileReplaced);

    // The old pictures go last, once the new file is in place; until then they are what an undo
    // puts back. The result of the deletion is not looked at, so the swap counts as finished
    // either way.
    if (isPlainFolder(plan.oldPictures)) platform::deleteTree(plan.oldPictures, true);
    reachedRestoreStep(RestoreStep::OldPicturesRemoved);
    return {};
}

// Reverses the moves of finishReplacing in the opposite order, given the step that failed. False
// means that the dictionary could not be brought back to its former state, and the caller keeps
// the marker.
bool undoReplacing(const RestorePlan &plan, RestoreStep failed) {
    if (failed == RestoreStep::PicturesSetAside) return true;  // nothing was moved yet
    if (!itemPresent(plan.file)) return false;                 // the file is replaced already
    const QString pictures = picturesFolderPath(plan.dicoPath);
    // The new folder must leave the pictures name before the old one can return, since move needs
    // a free target. A still present plan.pictures means that it was never placed, and whatever
    // has the name is then left there.
    if (!plan.pictures.isEmpty() && !itemPresent(plan.pictures) && itemPresent(pictures) &&
        move(pictures, plan.pictures, RestoreStep::PicturesPlaced))
        return false;
    // True when no old folder was set aside, or when it got its name back; move gives a value on
    // failure, hence the negation.
    return !itemPresent(plan.oldPictures) || !move(plan.oldPictures, pictures, RestoreStep::PicturesSetAside);
}

}  // namespace dico
