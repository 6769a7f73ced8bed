#pragma once
// The file operations of the dictionary code are those of platform/file_operations.h; this
// adds the naming of a dictionary file's working copies, the deletion of a folder, and the copy
// of a file or folder whole: the open dictionary's file under a read lock, a pictures folder.
#include <QString>
#include <system_error>

#include "platform/file_operations.h"

class Verbaro;

namespace dico {

using platform::fsPath;
using platform::isPlainFile;
using platform::isPlainFolder;
using platform::isSameOrInside;
using platform::isWorkingNameOf;
using platform::itemPresent;
using platform::kWorkingSuffixLength;
using platform::renameOver;
using platform::workingName;
using platform::workingSuffix;

// True when `name` is a dictionary file's name: "x.dico", the extension in any letter case.
bool isDictionaryName(const QString &name);

// True when `name` is the working name that workingName gives a dictionary file ("x.dico") and
// the tag, such as a copy left behind by a program that was ended during the copy.
bool isDictionaryWorkingName(const QString &name, const QString &tag);

// Deletes `folder` with everything in it (a plain file is deleted as it is). A symbolic link is
// deleted as an item of its own, never followed, so nothing outside `folder` is touched.
// Returns 0 when there was nothing to delete or everything went; otherwise the file-system
// error code (platform/file_errors.h) of the first failure: with `continueOnError` false the
// deletion stops there, with true it deletes everything else it can and leaves each folder
// that still holds something.
qint64 deleteEntireFolder(const QString &folder, bool continueOnError);

// Copies a file to `dest` (inside it when `dest` is a folder, else to that path, replacing a
// file there only once the copy is whole), or every item of a folder into the folder `dest`,
// sub-folders as sub-folders. Symbolic links are copied as links. False at the first failure;
// what was copied before stays.
bool CopyFileOrFolder(const QString &source, const QString &dest);
// The same, giving the system's error of the first failure (none when all was copied), and the
// item it concerns.
std::error_code copyFileOrFolderError(const QString &source, const QString &dest);
platform::FileFailure copyFileOrFolderFailure(const QString &source, const QString &dest);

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
