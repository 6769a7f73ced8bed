#pragma once
// Backup copies of a dictionary file with its pictures folder: their names, their making and
// their rotation.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <system_error>

#include "platform/file_operations.h"

class Verbaro;

namespace dico {

class CopyRecords;

// "copie_du_" + dd-MM-yyyy + "_a_" + HH "h" mm "min" ss "s_": the 34-character prefix.
QString backupPrefix(const QDateTime &when);

// The date and time a backup copy's name gives (local time), or an invalid date when `name`
// does not start with a valid one.
QDateTime backupCopyDate(const QString &name);

// True when `name` is a backup copy of the dictionary file named `dicoFileName`: a prefix of
// the form above followed by exactly that name.
bool isBackupCopyName(const QString &name, const QString &dicoFileName);

// Eight hexadecimal digits naming the folder that holds the dictionary `dicoPath`, so that the
// copies of same-named dictionaries kept in different folders have names of their own.
QString backupFolderTag(const QString &dicoPath);

// What starts the name of a copy of the dictionary `dicoPath` taken at `when`:
// backupPrefix(when) + backupFolderTag(dicoPath) + "_". The copy is this followed by the
// dictionary's file name, its pictures folder this followed by the pictures folder's name.
QString backupCopyPrefix(const QDateTime &when, const QString &dicoPath);

// True when `name` is a backup copy of the dictionary `dicoPath`: a copy named with its folder's
// tag, or a copy of the earlier form (the prefix and exactly the file name), which does not say
// which folder it came from.
bool isBackupCopyOf(const QString &name, const QString &dicoPath);

// The same test for many names: the dictionary's folder tag taken once.
class BackupCopyNames {
public:
    explicit BackupCopyNames(const QString &dicoPath);
    bool matches(const QString &name) const;

private:
    QString fileName_, tagged_;
};

// The folder the copies go to: the backup folder setting when it names an existing folder,
// else the documents folder, else the desktop.
QString backupFolder(const QString &backupPathSetting);

struct RotationRequest {
    QString backupFolder;         // the folder the copies are in
    QString dicoPath;             // the dictionary whose copies are rotated
    QByteArray key;               // its key: only files that open with it as a dictionary are its copies
    int keep = 1;                 // how many whole copies stay (at least one)
    QString justMade;             // the file name of the copy made just before, never deleted (or empty)
    bool justMadeWhole = true;    // that copy was read whole when it was made
    QDateTime now;                // copies dated after it count as the oldest (invalid: the current time)
    bool justMadeChecked = true;  // false: the check of the copy just made was stopped by the user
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
    QStringList unchecked;         // copies whose check the user stopped: not counted, kept, not
                                   // recorded (the next rotation reads them)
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
// A copy whose check the user stopped (platform::stopChecks) is neither counted nor deleted nor
// recorded, and is told (`unchecked`).
// Each file is judged once: what it proved to be is kept in the folder's record of the copies
// (copy_records.h) and taken from there while the file is the one recorded; a file goes only
// once it opens with the key as a dictionary. The copy goes first, then its pictures folder, so
// that no copy stays offered as a backup without all its pictures; the record notes the folder
// and what it holds before, and the deletion removes only those items, still as they were, each
// reached without any link in its path, then the folder once empty (removeListedItems), so that a
// rotation cut short leaves the next one to finish it by the same list; what was not listed, or
// changed since, stays with the folder. A pictures folder whose items the system did not all let
// go is told (`picturesLeft`) and tried again by the next rotation.
// The record's writer temporaries left by a closing cut short are removed first.
RotationOutcome rotateBackupCopies(const RotationRequest &request);

// The newest backup copy of the dictionary in the folder, in the rotation's order, that reads
// whole, other than `besides`; empty when there is none. The copies are judged as the rotation
// judges them, through `records` when given.
QString newestWholeBackup(const QString &backupFolder, const QString &dicoPath, const QByteArray &key,
                          const QString &besides, const QDateTime &now = QDateTime());
QString newestWholeBackup(CopyRecords &records, const QString &backupFolder, const QString &dicoPath,
                          const QByteArray &key, const QString &besides, const QDateTime &now);

struct BackupOutcome {
    enum class Result {
        Success,         // the file and its pictures folder (if any) were copied
        CopyFailed,      // the file or its pictures folder could not be wholly copied: no copy
        NoAccess,        // no dictionary file or no place for the copy
        InsidePictures,  // the copies' folder lies in the pictures folder: nothing copied
        Damaged,         // the copy was made but does not read whole (`error`): the dictionary
                         // is damaged; the copy is kept, and is no backup
        NotChecked,      // the copy was made, but the user stopped its check: it is kept as it
                         // is, not recorded, and read at the next rotation
        JournalWaiting,  // a journal nothing proves lies beside the dictionary (`journal`), which
                         // is read alone until the user chooses: no copy made, nothing touched
    };
    Result result = Result::NoAccess;
    QString copyPath;     // the copy's native path (InsidePictures: the copies' folder)
    QString error;        // CopyFailed: the system's reason, when one is known
    QString failedItem;   // CopyFailed: the item that could not be copied (native)
    QString newestWhole;  // Damaged: the newest backup copy that reads whole (its name; empty: none)
    QString journal{};    // JournalWaiting: the journal beside the dictionary (native)
    // CopyFailed: another program changed the dictionary while it was copied, twice.
    bool sourceChanged = false;
    // CopyFailed: another program held the dictionary longer than a statement waits.
    bool heldElsewhere = false;
    bool ok() const { return result == Result::Success; }
};

// Copies the open dictionary (app.DicoPathName) as a backup named from `when`, unless a journal
// nothing proves lies beside it (waitingJournal: JournalWaiting, before anything is looked at),
// (backupCopyPrefix; a second earlier when another instance's copy took that name while this one
// was made) with its pictures folder (copyDictionaryWithPictures: the copy is whole
// under its name or absent); nothing when the copies' folder lies in that pictures folder.
// The copy is then read whole (checkDictionaryWhole): one that is not is Damaged, and the
// newest whole copy is looked for. Copies cut short in the copies' folder are taken up first
// (recoverUnfinishedCopies). An open database is
// copied consistently: never while a transaction is open on it, and under a read lock so that nothing writes
// to it during the copy.
BackupOutcome makeBackupCopy(Verbaro &app, const QDateTime &when = QDateTime::currentDateTime());

}  // namespace dico
