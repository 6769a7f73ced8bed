#pragma once
// The user's private temporary folder: one folder per user under the system temporary
// location, mode 0700 and owned by the user. Every temporary file of the program lives in
// it, and clean-up never deletes anything outside it.
#include <QString>
#include <QStringList>
#include <functional>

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

// Called with the position (from 1) of each item of the folder once it has been looked at, so
// that a long listing can keep the window alive.
using ListingStep = std::function<void(qsizetype position)>;

// Deletes the files of the private folder whose names begin with one of the prefixes, letter
// case ignored; returns how many were deleted. A link is deleted itself, never followed;
// folders are left. All the names are listed before the first deletion; a file that cannot be
// deleted stays and the others still go.
int removeTempFiles(const QStringList &prefixes, const ListingStep &examined = {});

// Deletes one file of the private folder; true when it is gone afterwards.
bool removeTempFile(const QString &name);

}  // namespace platform
