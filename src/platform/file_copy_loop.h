#pragma once
// The one loop that copies a file whole, and the copies of files and folders made with it: each
// file through a working name beside its destination, flushed to the disk and renamed into place
// only once whole.
#include <QString>

#include "platform/file_operations.h"
#include "platform/work_lock.h"

namespace platform {

class Sha256;

// Copies a regular file (a link as a link) to `dest` through a working name beside it, flushed to
// the disk and only then renamed over a file there, the folder flushed after: a crash leaves the
// file that was under `dest` or the whole copy. The copy keeps the source's permissions. The
// system's own error of a failure: a full disk is ENOSPC. The working file holds the work lock
// (WorkLock) from its creation; with `kept`, the lock goes on to the caller, held on the file now
// under `dest`.
FileFailure copyFileWhole(const QString &source, const QString &dest, WorkLock *kept = nullptr);

// What a copy of a regular file does besides copying it whole.
struct CopyOptions {
    qint64 length = -1;         // the first `length` bytes only (all when negative or beyond the end)
    Sha256 *hash = nullptr;     // given every byte written, in order, as it is copied
    qint64 *written = nullptr;  // receives the number of bytes written
};

// Copies the regular file `source` (a link to one is followed; anything else is refused, EINVAL)
// to `dest` as copyFileWhole does: through a working name beside it, holding the work lock from
// its creation, renamed over a file there only once whole. The long copy ticks as it goes
// (work_tick.h). The copy is whole only when the source kept, to the end of the copy, the length,
// times and place it had when the copy began: one written, cut short or grown meanwhile fails
// (changedWhileCopied). A failure names `source` when it could not be read or changed, else `dest`.
FileFailure copyRegularFile(const QString &source, const QString &dest, const CopyOptions &options = {},
                            WorkLock *kept = nullptr);

// The failure of a copy whose source another program changed while it was copied (its length,
// times or place), and whether `error` is one.
std::error_code sourceChangedWhileCopied();
bool changedWhileCopied(const std::error_code &error);

// Copies a file to `dest` (inside it when `dest` is a folder, else to that path), or every item
// of a folder into the folder `dest`, sub-folders as sub-folders, links as links, handing control
// back after each item. The items of a folder go straight to their own names where those are free
// (the folder being made carries the working mark, so that any name a file has fits), over an
// item there through a working name. Stops at the first failure; what was copied before stays.
FileFailure copyItem(const QString &source, const QString &dest);

}  // namespace platform
