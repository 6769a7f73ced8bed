#pragma once
// A copy of the open dictionary with its pictures folder (a backup copy, a save under another
// name) that is whole under its name or absent. Both are copied beside the target under working
// names; once both are whole the file's working name says so, the pictures folder takes its
// name, and the file takes its own last. A copy cut short leaves working names only: the copies
// still being made are removed, and one whose two parts were whole is put in place, by
// recoverUnfinishedCopies, which the opening of a dictionary runs on its folder and on the
// backup folder, and each copy on its own folder.
#include <QString>
#include <QStringList>
#include <functional>

class Verbaro;

namespace dico {

// The steps of one copy, in their order.
enum class CopyStep {
    FileCopied,      // the file lies beside the target as "<target>.copying-<id>"
    PicturesCopied,  // the pictures folder as "<target's pictures>.copying-<id>" (none: nothing)
    ReadyToPlace,    // both are whole: the file is renamed "<target>.placing-<id>"
    PicturesPlaced,  // the pictures folder has its name; one there before is set aside
                     // ("<pictures>.replaced-<id>"), its files having been copied in first
    FilePlaced,      // the file has its name (over a file there before): the copy is whole
};

// Called after each step, by a copy and by the recovery that finishes one. Tests set it to stop
// there (by throwing), as if the program had been ended at that moment. Empty by default.
void setCopyStepHook(std::function<void(CopyStep)> hook);

struct PairCopyOutcome {
    enum class Result {
        Copied,          // the file and its pictures folder (when there is one) are in place
        FileFailed,      // the file could not be copied or put in place (`errorCode`)
        PicturesFailed,  // the pictures folder could not be wholly copied or put in place
    };
    Result result = Result::FileFailed;
    qint64 errorCode = 0;  // FileFailed: the file-system error code (platform/file_errors.h)
};

// Copies the open dictionary (copyDictionaryFile: under a read lock) to `target`, and the folder
// `pictures`, when it is one, to the pictures folder beside the target (picturesFolderPath).
// A pictures folder there already is kept in the copy: its files are copied in first, the
// dictionary's over them. On any failure nothing is left of the copy, and what was under the
// target's names stays as it was.
PairCopyOutcome copyDictionaryWithPictures(Verbaro &app, const QString &pictures, const QString &target);

// Takes up the copies cut short in `folder` (regular files and real folders of this naming only,
// directly in it): puts in place those whose file says that both parts were whole, and removes
// the rest of their working copies. A copy running in this program is left alone. The names of
// the items removed or put in place.
QStringList recoverUnfinishedCopies(const QString &folder);

}  // namespace dico
