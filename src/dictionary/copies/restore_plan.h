#pragma once
// The working names of one restore and the marker that records them beside the dictionary, so
// that a restore cut short (the program ended, the machine stopped) is undone or finished the
// next time the dictionary is opened. The steps that put the copies in place are here too:
// the restore runs them, and so does the recovery that finishes one.
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "dictionary/copies/copy_proof.h"
#include "dictionary/copies/listed_items.h"

namespace dico {

// The steps of a restore, in their order. Up to ReadyToReplace the dictionary's file and
// pictures folder are untouched and a restore cut short is undone; from ReadyToReplace on the
// copies are whole and it is finished.
enum class RestoreStep {
    MarkerWritten,       // the marker names the working copies; nothing copied yet
    FileCopied,          // the backup copy lies beside the dictionary under its working name
    PicturesCopied,      // its pictures folder too (nothing when it has none)
    ReadyToReplace,      // the marker says that the copies are whole
    DictionaryClosed,    // the connection is closed and the window shows no dictionary
    PicturesSetAside,    // the dictionary's pictures folder has its working name
    PicturesPlaced,      // the copy's pictures folder has the dictionary's pictures folder name
    FileReplaced,        // the copy has the dictionary's name
    OldPicturesRemoved,  // the pictures folder set aside is removed
};

// Called after each step, by the restore and by the recovery that finishes one. Tests set it to
// stop there (by throwing), as if the program had been ended at that moment. Empty by default.
void setRestoreStepHook(std::function<void(RestoreStep)> hook);
void reachedRestoreStep(RestoreStep step);

// One restore's working items, all beside the dictionary file.
struct RestorePlan {
    enum class Phase { Copying, Replacing };
    Phase phase = Phase::Copying;
    QString dicoPath;     // the dictionary file
    QString file;         // the backup copy's working copy: "<file name>.restore-<suffix>"
    QString pictures;     // its pictures folder's working copy "<pictures>.restore-<suffix>",
                          // empty when the backup copy has no pictures folder
    QString oldPictures;  // where the dictionary's pictures folder is set aside: "<pictures>.old-<suffix>"
    // The dictionary file and pictures folder the restore replaces, as they were when it began
    // (replacesFile, replacesPictures); from the Replacing phase on, also what the copies are.
    CopyProof proof;
    // From the Replacing phase on: what the dictionary's pictures folder held (listFolderItems)
    // before it was set aside; its deletion removes only these, as they were.
    std::vector<ListedItem> replaced;
};

// "<dictionary file>.restoring": the marker of a restore of that dictionary.
QString restoreMarkerPath(const QString &dicoPath);

// The first line of a marker.
extern const QString kRestoreMarkerKind;

// New working names for a restore of `dicoPath`, in the Copying phase, with the identity of the
// dictionary file and its pictures folder as they are now.
RestorePlan newRestorePlan(const QString &dicoPath, bool withPictures);

// Writes the plan as the dictionary's marker, whole and flushed to the disk: in the Replacing
// phase with the copies' proof. False on failure, with the system's reason in `error` when given.
bool writeRestoreMarker(const RestorePlan &plan, QString *error = nullptr);

// The plan the dictionary's marker records, or nothing when the marker is not a regular file
// (it is then never opened), cannot be read, is not whole, or names anything but working names
// of this dictionary that a restore makes.
std::optional<RestorePlan> readRestoreMarker(const QString &dicoPath);

// An item a recovery leaves where it is, under its own name, and why.
struct LeftItem {
    enum class Reason {
        NotAFile,  // the working name holds no regular file or folder (a FIFO, a link...): never opened
        Unproven,  // nothing proves it this program's own, whole: the marker, a copy, what is in place
        Changed,   // the dictionary or its pictures folder changed since the restore began
        Kept,      // kept with the restore it belongs to, which was not taken up for the reason
                   // given for another item
    };
    QString path;
    Reason reason = Reason::Unproven;
    bool operator==(const LeftItem &) const = default;
};

// Before anything of a restore cut short in its Replacing phase is moved: the first item that
// keeps it from being finished, when one does. The copies must be those the marker proves (the
// file under its working name or, once in place, under the dictionary's name; the pictures
// under their working name or the pictures name), the dictionary file the one the restore
// began on, and the pictures folder under the pictures name or set aside the one it began on.
std::optional<LeftItem> checkReplacing(const RestorePlan &plan);

// Before the working copies of a restore cut short in its Copying phase are removed: the first
// item that keeps them: the dictionary or its pictures changed since (the marker is then not
// this restore's), or a pictures folder set aside that the marker does not prove.
std::optional<LeftItem> checkCopying(const RestorePlan &plan);

// A step that could not be made: the move ("from -> to", native paths) or the item it concerns,
// and the system's reason.
struct StepFailure {
    RestoreStep step = RestoreStep::FileReplaced;
    QString path;
    QString error;
};

// Replacing phase: moves the dictionary's pictures folder aside, the copy's pictures folder
// and the copy into place, then removes the pictures set aside (only from the folder the restore
// began on, by its device and inode, and only the items it held then, unchanged). Each step is
// made only when it is not made yet, so that it finishes a restore cut short at any point of this
// phase, its last step included (the pictures set aside partly deleted). What the folder set
// aside holds besides is kept under a plain name beside the dictionary, "<pictures>_replaced_"
// followed by the date and time, given in `kept` (empty when nothing is kept). Stops at the
// first failure, having removed nothing.
std::optional<StepFailure> finishReplacing(const RestorePlan &plan, QString *kept = nullptr);

// After finishReplacing, started on a restore that had not replaced anything yet, failed at
// `failed` (before the file was replaced): puts the pictures folders back under their earlier
// names. False when something could not be moved back.
bool undoReplacing(const RestorePlan &plan, RestoreStep failed);

}  // namespace dico
