#pragma once
// Saving the open dictionary under another name: a copy of it with its pictures folder.
#include <QString>

class Verbaro;

namespace dico {

struct SaveAsOutcome {
    enum class Result {
        Saved,                 // the file and its pictures folder (if any) were copied
        SameFile,              // the target is the open dictionary itself
        CopyFailed,            // the file could not be copied (`errorCode`): no copy
        PicturesCopyFailed,    // its pictures folder could not be wholly copied: no copy
        InsidePictures,        // the target lies in the pictures folder: nothing copied
        PicturesRefused,       // the target's pictures name holds something that is not a plain
                               // folder, or a folder holding the open dictionary or its pictures:
                               // nothing copied (`folder`)
        PictureOfAnotherKind,  // an item in the target's pictures folder has the name of one of
                               // the pictures but another kind (a folder where the copy brings a
                               // file, ...): nothing copied (`item`)
        JournalWaiting,        // a journal nothing proves lies beside the dictionary (`item`), which
                               // is read alone until the user chooses: nothing copied
    };
    Result result = Result::CopyFailed;
    qint64 errorCode = 0;
    QString folder;  // PicturesRefused, PicturesCopyFailed: the target's pictures folder (native)
    QString error;   // CopyFailed, PicturesCopyFailed: the system's reason, when one is known
    QString item;    // PicturesCopyFailed: the item that could not be copied (native);
                     // PictureOfAnotherKind: the item of another kind (native);
                     // JournalWaiting: the journal beside the dictionary (native)
    // CopyFailed: another program held the dictionary longer than a statement waits.
    bool heldElsewhere = false;
};

// Copies the open dictionary (app.DicoPathName) to `target` under the same read lock as a
// backup copy, with its pictures folder, its whole tree, beside the copy under the copy's own
// pictures name (copyDictionaryWithPictures: the copy is whole under its name or absent), merged
// into a pictures folder there already. The open dictionary stays open and unchanged. A target
// inside that pictures folder, or whose pictures folder could not be merged into whole, is
// refused before anything is copied, and so is any copy while a journal nothing proves lies
// beside the dictionary (waitingJournal: JournalWaiting). First, what earlier copies into the
// target's folder left when they were cut short is removed or put in place.
SaveAsOutcome saveDictionaryAs(Verbaro &app, const QString &target);

}  // namespace dico
