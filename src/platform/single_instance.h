#pragma once
// The single-instance guard: a lock file in the user's private temporary folder, held while
// the program runs. A lock left by a copy that has ended (crash, kill) is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace platform {

// Where the guard's lock file lives; empty when there is no private temporary folder.
QString singleInstanceLockPath();

enum class InstanceLock { Taken, HeldByAnother, Unavailable };

// Tries once, without waiting. Taken: lock holds the locked file. HeldByAnother: a running
// copy holds it. Unavailable: the lock file cannot be made (the program may run unguarded).
InstanceLock acquireSingleInstanceLock(const QString &path, std::unique_ptr<QLockFile> &lock);

}  // namespace platform
