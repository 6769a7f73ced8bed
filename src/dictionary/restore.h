#pragma once
// Restoring a backup copy over the open dictionary, its file and its pictures folder.
#include <QString>
#include <functional>

class Verbaro;

namespace dico {

struct RestoreOutcome {
    enum class Result {
        Restored,            // the copy is in place under the dictionary's own path
        DictionaryMissing,   // the open dictionary's file does not exist (`path`)
        SameFile,            // the chosen copy is the open dictionary itself, or shares its pictures
        NotADictionary,      // the chosen file does not open as a dictionary (`path`)
        CopyFailed,          // the copy could not be made beside the dictionary (`path`)
        PicturesCopyFailed,  // the copy's pictures folder could not be copied (`path`)
        ReplaceFailed,       // the copy could not be put in place of the file (`path`)
    };
    Result result = Result::CopyFailed;
    QString path;  // the file or folder the failure concerns, or the restored dictionary
};

// Restores `chosen` over the open dictionary (app.DicoPathName). The copy and its pictures
// folder are first copied beside the dictionary under new names; only then is the dictionary
// closed (app.DB, then `closeDictionary`, the window's no-dictionary state), the file renamed
// over the old one and the pictures folder swapped (a copy without pictures leaves the
// dictionary none). Every failure before the swap leaves the dictionary open and whole.
RestoreOutcome restoreBackup(Verbaro &app, const QString &chosen,
                             const std::function<void()> &closeDictionary = {});

}  // namespace dico
