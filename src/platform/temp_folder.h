#pragma once
// The user's private temporary folder: one folder per user under the system temporary
// location, mode 0700 and owned by the user. Every temporary file of the program lives in
// it, and clean-up never deletes anything outside it.
#include <QString>
#include <QStringList>

namespace platform {

// The folder's path, created when missing. When the name in the system temporary location is
// taken by something that is not this user's own real folder, the folder "verbaro" of the
// session's runtime folder (XDG_RUNTIME_DIR) serves instead. Empty when neither is safe.
QString privateTempFolder();

// True for a plain file name: not empty, not "." or "..", no path separator.
bool isPlainFileName(const QString &name);

// Path of a file of the private folder; empty when there is no folder or the name is not a
// plain file name.
QString tempFilePath(const QString &name);

// Deletes the files (never folders) of the private folder whose names begin with one of the
// prefixes; returns how many were deleted. A file that cannot be deleted stays.
int removeTempFiles(const QStringList &prefixes);

// Deletes one file of the private folder; true when it is gone afterwards.
bool removeTempFile(const QString &name);

}  // namespace platform
