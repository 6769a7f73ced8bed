#pragma once
// Upkeep of dictionary files and of the folders beside them: deleting a folder with everything
// in it, rotating the backup copies, saving the open dictionary under another name, deleting
// entries by headword prefix, emptying and optimising a dictionary, deleting its file.
#include <QString>
#include <QStringList>

class Verbaro;

namespace platform {
class Database;
}

namespace dico {

// Deletes `folder` with everything in it (a plain file is deleted as it is). A symbolic link is
// deleted as an item of its own, never followed, so nothing outside `folder` is touched.
// Returns 0 when there was nothing to delete or everything went; otherwise the file-system
// error code (platform/file_errors.h) of the first failure: with `continueOnError` false the
// deletion stops there, with true it deletes everything else it can and leaves each folder
// that still holds something.
qint64 deleteEntireFolder(const QString &folder, bool continueOnError);

struct RotationOutcome {
    bool listed = true;    // false: the backup folder could not be listed, nothing was deleted
    qint64 errorCode = 0;  // when !listed
    QString errorText;     // when !listed
    QStringList removed;   // names of the copies deleted
};

// Keeps the newest `keep` (at least one) backup copies of the dictionary `dicoPath` found
// directly in `backupFolder` (isBackupCopyOf; newest modification first, then the later name)
// and deletes the others, each with its pictures folder: the pictures first, the copy only once
// they are all gone. Other files are never touched.
RotationOutcome rotateBackupCopies(const QString &backupFolder, const QString &dicoPath, int keep);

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
    };
    Result result = Result::CopyFailed;
    qint64 errorCode = 0;
    QString folder;  // PicturesRefused, PicturesCopyFailed: the target's pictures folder (native)
    QString error;   // CopyFailed, PicturesCopyFailed: the system's reason, when one is known
    QString item;    // PicturesCopyFailed: the item that could not be copied (native);
                     // PictureOfAnotherKind: the item of another kind (native)
};

// Copies the open dictionary (app.DicoPathName) to `target` under the same read lock as a
// backup copy, with its pictures folder, its whole tree, beside the copy under the copy's own
// pictures name (copyDictionaryWithPictures: the copy is whole under its name or absent), merged
// into a pictures folder there already. The open dictionary stays open and unchanged. A target
// inside that pictures folder, or whose pictures folder could not be merged into whole, is
// refused before anything is copied. First, what earlier copies into the target's folder left when they
// were cut short is removed or put in place.
SaveAsOutcome saveDictionaryAs(Verbaro &app, const QString &target);

// The number of entries other than the properties row whose headword starts with `prefix`
// (LIKE: the letters A to Z in either case; "%", "_" and "\" in `prefix` match themselves).
// Throws platform::DatabaseError.
int countEntriesByPrefix(platform::Database &db, const QString &prefix);

// Deletes those entries in one transaction and returns how many went. On any failure nothing
// is deleted and platform::DatabaseError is thrown.
int deleteEntriesByPrefix(platform::Database &db, const QString &prefix);

struct MaintenanceOutcome {
    bool changed = false;  // entries were deleted
    QString error;         // the engine's message of the first failure
    bool ok() const { return error.isEmpty(); }
};

// Deletes every entry but the properties row, then compacts the file and refreshes the
// statistics. `changed` tells whether the deletion ran, even when a later step failed.
MaintenanceOutcome emptyDictionary(platform::Database &db);

// Compacts the file ("VACUUM") and refreshes the query planner's statistics ("ANALYZE").
MaintenanceOutcome optimiseDictionary(platform::Database &db);

struct FileDeletion {
    enum class Result { Deleted, Missing, Failed };
    Result result = Result::Failed;
    qint64 errorCode = 0;  // when Failed
};

// Closes the open dictionary's connection (app.DB) and deletes its file (app.DicoPathName) and
// its pictures folder; nothing else. A missing file leaves the connection open.
FileDeletion deleteDictionaryFile(Verbaro &app);

}  // namespace dico
