#pragma once
// Upkeep of dictionary files and of the folders beside them: deleting a folder with everything
// in it, rotating the backup copies, saving the open dictionary under another name, deleting
// entries by headword prefix, emptying and optimising a dictionary, deleting its file.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class Verbaro;

namespace platform {
class Database;
}

namespace dico {

class CopyRecords;

// Deletes `folder` with everything in it (a plain file is deleted as it is). A symbolic link is
// deleted as an item of its own, never followed, so nothing outside `folder` is touched.
// Returns 0 when there was nothing to delete or everything went; otherwise the file-system
// error code (platform/file_errors.h) of the first failure: with `continueOnError` false the
// deletion stops there, with true it deletes everything else it can and leaves each folder
// that still holds something.
qint64 deleteEntireFolder(const QString &folder, bool continueOnError);

struct RotationRequest {
    QString backupFolder;       // the folder the copies are in
    QString dicoPath;           // the dictionary whose copies are rotated
    QByteArray key;             // its key: only files that open with it as a dictionary are its copies
    int keep = 1;               // how many whole copies stay (at least one)
    QString justMade;           // the file name of the copy made just before, never deleted (or empty)
    bool justMadeWhole = true;  // that copy was read whole when it was made
    QDateTime now;              // copies dated after it count as the oldest (invalid: the current time)
};

struct RotationOutcome {
    bool listed = true;            // false: the backup folder could not be listed, nothing was deleted
    qint64 errorCode = 0;          // when !listed
    QString errorText;             // when !listed
    QStringList removed;           // names of the copies deleted
    QStringList futureDated;       // of those, the copies dated after now
    QStringList picturesLeft;      // pictures folders (native paths) of deleted copies that could only
                                   // partly be deleted
    qint64 picturesError = 0;      // the file-system error code of the first of them
    QStringList damaged;           // copies met that do not read whole: not counted, kept
    bool justMadeDamaged = false;  // the copy just made is one of them: the dictionary is damaged
    QString newestWhole;           // the newest copy that reads whole (empty: none was found)
};

// Keeps the newest `keep` whole backup copies of the dictionary found directly in the backup
// folder and deletes the older ones, each with its pictures folder. A copy is a regular file
// named as one (isBackupCopyOf) that opens with the key as a dictionary; nothing else is counted
// or touched. The copy just made comes first and is never deleted; the others are ranked by
// modification time, newest first, then the later name, except that a copy dated after `now`
// (by its name or its modification time) counts as the oldest. Copies are judged whole
// (checkDictionaryWhole) until `keep` whole ones are found: one that is damaged counts for
// nothing, so that it never pushes a whole one out; the newest damaged one stays, any other goes.
// Each file is judged once: what it proved to be is kept in the folder's record of the copies
// (copy_records.h) and taken from there while the file is the one recorded. The copy goes
// first, then its pictures folder, so that no copy stays offered as a backup without all its
// pictures; a pictures folder that could only partly be deleted is told (`picturesLeft`).
RotationOutcome rotateBackupCopies(const RotationRequest &request);

// The newest backup copy of the dictionary in the folder, in the rotation's order, that reads
// whole, other than `besides`; empty when there is none. The copies are judged as the rotation
// judges them, through `records` when given.
QString newestWholeBackup(const QString &backupFolder, const QString &dicoPath, const QByteArray &key,
                          const QString &besides, const QDateTime &now = QDateTime());
QString newestWholeBackup(CopyRecords &records, const QString &backupFolder, const QString &dicoPath,
                          const QByteArray &key, const QString &besides, const QDateTime &now);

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
