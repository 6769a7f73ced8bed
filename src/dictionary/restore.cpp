#include "dictionary/restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>

#include "app/verbaro.h"
#include "dictionary/backup.h"
#include "dictionary/dico_file.h"
#include "dictionary/file_copy.h"
#include "dictionary/restore_plan.h"

namespace dico {

namespace {

QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

bool sameExisting(const QString &a, const QString &b) {
    const QString ca = canonical(a);
    return !ca.isEmpty() && ca == canonical(b);
}

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// The dictionaries a restore is working on in this program now (the copies hand control back
// to the event loop, so an opening may come meanwhile): the recovery leaves them alone.
QSet<QString> &restoresRunning() {
    static QSet<QString> paths;
    return paths;
}

// The file itself, however its path is spelled (through a link, "..", another folder name).
QString runningKey(const QString &dicoPath) {
    const QString file = canonical(dicoPath);
    return file.isEmpty() ? QDir::cleanPath(QFileInfo(dicoPath).absoluteFilePath()) : file;
}

class RunningRestore {
public:
    explicit RunningRestore(const QString &dicoPath) : key_(runningKey(dicoPath)) {
        restoresRunning().insert(key_);
    }
    ~RunningRestore() { restoresRunning().remove(key_); }
    RunningRestore(const RunningRestore &) = delete;
    RunningRestore &operator=(const RunningRestore &) = delete;

private:
    QString key_;
};

// Removes what restores of the dictionary copied under their working names: copies of the
// chosen file, whole or cut short, and copies of its pictures folder (regular files and folders
// only). Each is only ever a copy of a backup copy. The pictures folders set aside ("_img.old-")
// stay: without the marker nothing says that they are not the only copy of the dictionary's
// pictures.
void removeRestoreLeftovers(const QString &dicoPath) {
    namespace fs = std::filesystem;
    const QFileInfo dico(dicoPath);
    const QString fileName = dico.fileName();
    const QString picturesName = picturesFolderName(fileName);
    const QString tag = QStringLiteral("restore");
    // The folder is read once, its names compared as the system gives them: a dictionaries
    // folder of thousands of items costs a few milliseconds.
    const std::string fileStart = QFile::encodeName(fileName + QLatin1Char('.') + tag).toStdString();
    const std::string picturesStart = QFile::encodeName(picturesName + QLatin1Char('.') + tag).toStdString();
    // A copy cut short is named after the working name of the whole copy.
    const qsizetype workingLength =
        (fileName + QLatin1Char('.') + tag + QLatin1Char('-')).size() + kWorkingSuffixLength;
    QStringList files, folders;
    std::error_code ec;
    for (fs::directory_iterator it(fsPath(dico.absolutePath()), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string raw = it->path().filename().native();
        const bool file = raw.starts_with(fileStart), pictures = raw.starts_with(picturesStart);
        if (!file && !pictures) continue;
        const QString name = QFile::decodeName(raw.c_str());
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        const QString copy = name.left(workingLength);
        if (file && fs::is_regular_file(status) &&
            (isWorkingNameOf(name, fileName, tag) ||
             (isWorkingNameOf(copy, fileName, tag) && isWorkingNameOf(name, copy, QStringLiteral("copy")))))
            files << QFile::decodeName(it->path().c_str());
        else if (pictures && fs::is_directory(status) && isWorkingNameOf(name, picturesName, tag))
            folders << QFile::decodeName(it->path().c_str());
    }
    for (const QString &path : files) QFile::remove(path);
    for (const QString &path : folders) QDir(path).removeRecursively();
}

// The working copies go, then the marker: as if the restore had never started.
void abandon(const RestorePlan &plan) {
    removeRestoreLeftovers(plan.dicoPath);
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
                             const std::function<void()> &closeDictionary) {
    using R = RestoreOutcome::Result;
    const QString dicoPath = QDir::fromNativeSeparators(app.DicoPathName);
    const QString pictures = picturesFolderPath(dicoPath);
    const QString chosenPictures = picturesFolderPath(chosen);
    if (dicoPath.isEmpty() || !QFileInfo(dicoPath).isFile())
        return {R::DictionaryMissing, app.DicoPathName, {}};
    if (sameExisting(chosen, dicoPath) || sameExisting(chosenPictures, pictures))
        return {R::SameFile, native(chosen), {}};
    if (connectDictionary(chosen, keyText(app)).status != Connection::Status::Connected)
        return {R::NotADictionary, native(chosen), {}};
    const QString marker = restoreMarkerPath(dicoPath);
    if (QFileInfo::exists(marker)) return {R::CopyFailed, native(marker), {}};  // an earlier one's

    const RunningRestore running(dicoPath);
    RestorePlan plan = newRestorePlan(dicoPath, QFileInfo(chosenPictures).isDir());
    // A failure names the dictionary and the system's reason (a full disk), not the marker.
    QString reason;
    if (!writeRestoreMarker(plan, &reason)) return {R::CopyFailed, native(dicoPath), reason};
    reachedRestoreStep(RestoreStep::MarkerWritten);
    if (const std::error_code ec = copyFileOrFolderError(chosen, plan.file)) {
        abandon(plan);
        return {R::CopyFailed, native(dicoPath), QString::fromStdString(ec.message())};
    }
    reachedRestoreStep(RestoreStep::FileCopied);
    if (!plan.pictures.isEmpty()) {
        std::error_code ec;
        std::filesystem::create_directories(fsPath(plan.pictures), ec);
        if (!ec) ec = copyFileOrFolderError(chosenPictures, plan.pictures);
        if (ec) {
            abandon(plan);
            return {R::PicturesCopyFailed, native(chosenPictures), QString::fromStdString(ec.message())};
        }
    }
    reachedRestoreStep(RestoreStep::PicturesCopied);
    plan.phase = RestorePlan::Phase::Replacing;
    if (!writeRestoreMarker(plan, &reason)) {
        abandon(plan);
        return {R::CopyFailed, native(dicoPath), reason};
    }
    reachedRestoreStep(RestoreStep::ReadyToReplace);

    app.DB.reset();
    if (closeDictionary) closeDictionary();
    reachedRestoreStep(RestoreStep::DictionaryClosed);
    if (const std::optional<StepFailure> failure = finishReplacing(plan)) {
        if (!undoReplacing(plan, failure->step) || !abandonReplacing(plan))
            return {R::Unfinished, failure->path, failure->error};
        if (failure->step == RestoreStep::FileReplaced) return {R::ReplaceFailed, native(dicoPath), {}};
        return {R::PicturesCopyFailed, native(plan.pictures.isEmpty() ? pictures : chosenPictures), {}};
    }
    QFile::remove(marker);
    return {R::Restored, native(dicoPath), {}};
}

RecoveryOutcome recoverInterruptedRestore(const QString &dicoPath) {
    using R = RecoveryOutcome::Result;
    const QString path = QDir::fromNativeSeparators(dicoPath);
    if (path.trimmed().isEmpty() || restoresRunning().contains(runningKey(path))) return {};
    RecoveryOutcome out;
    const QString marker = restoreMarkerPath(path);
    const bool marked = QFileInfo::exists(marker) || QFileInfo(marker).isSymLink();
    if (marked) {
        const std::optional<RestorePlan> plan = readRestoreMarker(path);
        if (!plan) return {R::Failed, native(marker), {}};
        out.result = R::Undone;  // while copying: its copies are removed below
        if (plan->phase == RestorePlan::Phase::Replacing) {
            if (const std::optional<StepFailure> failure = finishReplacing(*plan))
                return {R::Failed, failure->path, failure->error};
            out.result = R::Finished;
        }
    }
    removeRestoreLeftovers(path);
    if (marked) QFile::remove(marker);
    return out;
}

}  // namespace dico
