#include "platform/single_instance.h"

#include "platform/temp_folder.h"

namespace platform {

QString singleInstanceLockPath() { return tempFilePath(QStringLiteral("MutexVerbaro.lock")); }

InstanceLock acquireSingleInstanceLock(const QString &path, std::unique_ptr<QLockFile> &lock) {
    lock.reset();
    if (path.isEmpty()) return InstanceLock::Unavailable;
    auto file = std::make_unique<QLockFile>(path);
    // Only a lock whose process is gone is stale: never take over a running copy's lock
    // because of its age.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        lock = std::move(file);
        return InstanceLock::Taken;
    }
    return file->error() == QLockFile::LockFailedError ? InstanceLock::HeldByAnother
                                                       : InstanceLock::Unavailable;
}

}  // namespace platform
