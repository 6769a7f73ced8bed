#pragma once
// Backup copies of a dictionary file with its pictures folder, and the copy of files and
// folders they are made with.
#include <QDateTime>
#include <QString>
#include <system_error>

#include "platform/file_operations.h"

class Verbaro;

namespace dico {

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

// Copies a file to `dest` (inside it when `dest` is a folder, else to that path, replacing a
// file there only once the copy is whole), or every item of a folder into the folder `dest`,
// sub-folders as sub-folders. Symbolic links are copied as links. False at the first failure;
// what was copied before stays.
bool CopyFileOrFolder(const QString &source, const QString &dest);
// The same, giving the system's error of the first failure (none when all was copied), and the
// item it concerns.
std::error_code copyFileOrFolderError(const QString &source, const QString &dest);
platform::FileFailure copyFileOrFolderFailure(const QString &source, const QString &dest);

struct BackupOutcome {
    enum class Result {
        Success,         // the file and its pictures folder (if any) were copied
        CopyFailed,      // the file or its pictures folder could not be wholly copied: no copy
        NoAccess,        // no dictionary file or no place for the copy
        InsidePictures,  // the copies' folder lies in the pictures folder: nothing copied
        Damaged,         // the copy was made but does not read whole (`error`): the dictionary
                         // is damaged; the copy is kept, and is no backup
    };
    Result result = Result::NoAccess;
    QString copyPath;     // the copy's native path (InsidePictures: the copies' folder)
    QString error;        // CopyFailed: the system's reason, when one is known
    QString failedItem;   // CopyFailed: the item that could not be copied (native)
    QString newestWhole;  // Damaged: the newest backup copy that reads whole (its name; empty: none)
    bool ok() const { return result == Result::Success; }
};

// Copies the open dictionary (app.DicoPathName) as a backup named from `when`
// (backupCopyPrefix) with its pictures folder (copyDictionaryWithPictures: the copy is whole
// under its name or absent); nothing when the copies' folder lies in that pictures folder.
// The copy is then read whole (checkDictionaryWhole): one that is not is Damaged, and the
// newest whole copy is looked for. Copies cut short in the copies' folder are taken up first
// (recoverUnfinishedCopies). An open database is
// copied consistently: never while a transaction is open on it, and under a read lock so that nothing writes
// to it during the copy.
BackupOutcome makeBackupCopy(Verbaro &app, const QDateTime &when = QDateTime::currentDateTime());

// Copies the open dictionary's file to `dest` under the same read lock as a backup copy (an
// open transaction refuses it). 0, or the file-system error code of the failed copy, whose
// system error and item go to `failure` when given. With `kept`, the copy's working mark
// (platform::WorkLock) goes on to the caller, held on the file under `dest`.
qint64 copyDictionaryFile(Verbaro &app, const QString &dest, platform::FileFailure *failure = nullptr,
                          platform::WorkLock *kept = nullptr);

// Copies a pictures folder into `folder`/`name` (created when missing). False when the folder
// was not wholly copied, and at once, without copying, when `folder`/`name` lies inside it.
bool copyPicturesFolder(const QString &picturesFolder, const QString &folder, const QString &name);

}  // namespace dico
