#pragma once
// Restoring a backup copy over the open dictionary, its file and its pictures folder, and
// putting right a restore that was cut short.
#include <QList>
#include <QString>
#include <functional>
#include <utility>

#include "dictionary/copies/restore_plan.h"

class Verbaro;

namespace dico {

struct RestoreOutcome {
    enum class Result {
        Restored,            // the copy is in place under the dictionary's own path
        DictionaryMissing,   // the open dictionary's file does not exist (`path`)
        SameFile,            // the chosen copy is the open dictionary itself, or shares its pictures
        NotADictionary,      // the chosen file does not open as a dictionary (`path`; `error`: what it
                             // holds that no dictionary holds, one item a line, when that is why)
        Damaged,             // the chosen file is a dictionary, but a page fails its check (`path`,
                             // `error` the engine's words): nothing done
        Cancelled,           // the user chose not to go on once the copy was checked: nothing done
        NotChecked,          // the user stopped the check of the chosen copy (`path`): nothing done
        CopyFailed,          // the copy could not be made beside the dictionary (`path`)
        PicturesCopyFailed,  // the copy's pictures folder could not be copied or put in place (`path`)
        ReplaceFailed,       // the copy could not be put in place of the file (`path`)
        ThroughLink,         // the dictionary's file or pictures folder is a symbolic link (`path`):
                             // nothing done
        PicturesNotAFolder,  // something that is not a folder has the pictures folder's name
                             // (`path`): nothing done
        Unfinished,          // neither finished nor undone: `path` could not be moved (`error`);
                             // the marker stays and the next opening takes the restore up again
        Busy,                // another program held the dictionary's file (`path`) past the wait
                             // that a statement makes, or holds a lock on it where the write lock
                             // cannot be had: nothing done, the dictionary left open
        LockFailed,          // the write lock on the dictionary's file (`path`) could not be had,
                             // nor its other locks looked at (`error`): nothing done
        LeftOver,            // a restore of this dictionary cut short left its marker (`path`):
                             // nothing done; `left` says what stays and why
    };
    RestoreOutcome() = default;
    RestoreOutcome(Result r, QString p = {}, QString e = {})
        : result(r), path(std::move(p)), error(std::move(e)) {}
    Result result = Result::CopyFailed;
    QString path;          // the file or folder the failure concerns, or the restored dictionary
    QString error;         // the system's reason, when one is known (a full disk, a move refused)
    QList<LeftItem> left;  // LeftOver: the earlier restore's items, the first one with its reason
    QString kept;          // Restored: what the pictures folder replaced held that the restore did
                           // not find there when it began, kept under that name (native); empty: none
};

// Restores `chosen` over the open dictionary (app.DicoPathName). The chosen file is first checked
// whole (integrity.h): a damaged one is refused before anything is written. A marker beside the dictionary
// names the working copies before anything is copied; the copy and its pictures folder are
// copied beside the dictionary under those names, the marker then says that they are whole, and
// only then is the dictionary closed (app.DB, then `closeDictionary`, the window's no-dictionary
// state), the pictures folders swapped and the file renamed over the old one; the marker goes
// last. Every failure before the swap leaves the dictionary open and whole; a failure during
// the swap puts the pictures folder back and leaves the dictionary closed and whole (or, when
// even that fails, Unfinished).
// From the copies' proof on, the engine's write lock on the dictionary file is taken, waiting as
// a statement waits for another connection (kBusyWaitMs), and held until the file is replaced:
// another program's transaction is never cut in two (Busy when it cannot be had). Where it cannot
// be had for another reason than a hold (a file the engine's handle cannot write, a lock that
// answers an error), the restore goes on only when no other process holds any lock on the file:
// Busy when one does, LockFailed when that cannot be known.
// `goOn`, when given, is asked once the copy is known to be whole, before anything is written:
// false ends the restore (Cancelled).
RestoreOutcome restoreBackup(Verbaro &app, const QString &chosen,
                             const std::function<void()> &closeDictionary = {},
                             const std::function<bool()> &goOn = {});

struct RecoveryOutcome {
    enum class Result {
        NothingToDo,  // no restore of this dictionary was cut short
        Undone,       // one was cut short while copying: its copies are removed
        Finished,     // one was cut short while replacing: the copies are in place
        Failed,       // it could not be taken further (`path`, `error`): both copies kept
        Left,         // its marker, or what the marker names, does not prove itself: nothing was
                      // moved or deleted, and `left` says what stays and why
    };
    Result result = Result::NothingToDo;
    QString path;
    QString error;
    // Finished: what the pictures folder replaced held that the restore did not find there when
    // it began, kept under that name (native); empty: none.
    QString kept;
    // Working items of restores of this dictionary that stay under their own names, each with
    // its reason (besides Left, those that no marker names): to be told to the user once.
    QList<LeftItem> left;
};

// Run before a dictionary file is opened: undoes or finishes a restore of it that was cut short,
// once its marker proves itself and what it names (checkCopying, checkReplacing), and takes up
// the whole-file writer's temporary files of its marker. Nothing that does not prove itself is
// moved or deleted: it is listed in `left`. A working name that holds no regular file or folder
// is never opened. Without a marker this is one look at the dictionary's folder. A restore
// running in this program at the time is left alone.
RecoveryOutcome recoverInterruptedRestore(const QString &dicoPath);

}  // namespace dico
