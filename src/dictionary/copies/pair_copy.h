#pragma once
// A copy of the open dictionary with its pictures folder (a backup copy, a save under another
// name) that is whole under its name or absent. Both are copied beside the target under working
// names; once both are whole and on the disk, a record beside them says what they are (the
// file's size and checksum, the pictures' count and bytes) and what they replace (the target as
// it was when the copy began), the file's working name says so, the pictures folder takes its
// name, and the file takes its own last. A copy cut short leaves working names only: the copies
// still being made are removed, and one whose record proves it whole, of a target that has not
// changed since, is put in place, by recoverUnfinishedCopies, which the opening of a dictionary
// runs on its folder and on the backup folder, and each copy on its own folder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class Verbaro;

namespace dico {

// The steps of one copy, in their order.
enum class CopyStep {
    FileCopied,      // the file lies beside the target as "<target>.copying-<id>"
    PicturesCopied,  // the pictures folder as "<target's pictures>.copying-<id>" (none: nothing)
    ReadyToPlace,    // both are whole and flushed, the record "<target>.record-<id>" written:
                     // the file is renamed "<target>.placing-<id>"
    PicturesPlaced,  // the pictures folder has its name, or is merged into one there before:
                     // what was there stays, an item of the same name is set aside
                     // ("<pictures>.replaced-<id>") and goes once the file is in place
    FilePlaced,      // the file has its name (over a file there before): the copy is whole
};

// Called after each step, by a copy and by the recovery that finishes one. Tests set it to stop
// there (by throwing), as if the program had been ended at that moment. Empty by default.
void setCopyStepHook(std::function<void(CopyStep)> hook);

struct PairCopyOutcome {
    enum class Result {
        Copied,                // the file and its pictures folder (when there is one) are in place
        FileFailed,            // the file could not be copied or put in place (`errorCode`)
        PicturesFailed,        // the pictures folder could not be wholly copied or put in place
        PictureOfAnotherKind,  // an item in the target's pictures folder has the name of one of
                               // the pictures but another kind (a folder where the copy brings a
                               // file, ...): refused before anything moved (`path`: that item)
    };
    Result result = Result::FileFailed;
    qint64 errorCode = 0;  // FileFailed: the file-system error code (platform/file_errors.h)
    QString error;         // the system's reason of the failure, when one is known
    QString path;          // the item the failure concerns (native), by the name it was to have
    // FileFailed: another program changed the dictionary while it was copied.
    bool sourceChanged = false;
    // FileFailed: another program held the dictionary longer than a statement waits.
    bool heldElsewhere = false;
};

// Copies the open dictionary (copyDictionaryFile: under a read lock) to `target`, and the folder
// `pictures`, when it is one, to the pictures folder beside the target (picturesFolderPath). The
// callers refuse a target inside `pictures` first (it would copy the folder into itself).
// A pictures folder there already is merged into in place, keeping what it holds: folders of the
// same name are merged, a file (or link) of the same name as one of the copy's is replaced, and
// an item of the same name but of another kind refuses the copy before anything is copied or
// moved; a place that is not a plain folder fails the copy before anything is copied. Nothing
// the copy did not make is deleted but the files and links it replaces. On any failure nothing is left of the
// copy, and what was under the target's names is put back as it was.
PairCopyOutcome copyDictionaryWithPictures(Verbaro &app, const QString &pictures, const QString &target);

struct CopyRecovery {
    QStringList handled;  // the names of the items removed or put in place
    QStringList left;     // working copies ready to place that are not provably whole copies of
                          // their target as it is now: left under their own names, replacing
                          // nothing (and pictures set aside that could not all be put back)
    QStringList undone;   // the targets of copies cut short while being put in place whose file
                          // is not under the target's name: what they had set aside is put back
};

// Takes up the copies cut short in `folder` (regular files and real folders of this naming only,
// directly in it): puts in place those whose record proves both parts whole (the file opening
// with `key` as a dictionary, each picture by its size and checksum) and their target unchanged
// since the copy began, and removes the working copies of those cut short before they were
// whole. A copy counts as placed only when the file under the target's name is the one its record
// describes; otherwise what its placing had moved goes back (`undone`). Anything else is never
// renamed over a file: it keeps its own name and is listed in `left`. A copy still running, in
// this program or another, is left alone: its file holds the work lock (platform::WorkLock) from
// its creation to the copy's end, whatever name it has reached.
CopyRecovery recoverUnfinishedCopies(const QString &folder, const QByteArray &key);

}  // namespace dico
