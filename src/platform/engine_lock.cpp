#include "platform/engine_lock.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/database.h"
#include "platform/engine_files.h"

namespace platform {

namespace {

// The engine's own waits between two tries of a lock (its busy timeout's), in ms; the last one
// is repeated until the wait is over.
constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

}  // namespace

sqlite3_file *openEngineFile(const QString &path, int flags, sqlite3 **db, QString *failure) {
    *db = nullptr;
    const auto fail = [&](const QString &reason) -> sqlite3_file * {
        if (failure) *failure = reason;
        return nullptr;
    };
    if (!QFileInfo(path).isFile()) return fail(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    const int opened = openEngineConnection(QFile::encodeName(path), db, flags);
    if (opened != SQLITE_OK)
        return fail(*db ? QString::fromUtf8(sqlite3_errmsg(*db)) : QString::fromUtf8(sqlite3_errstr(opened)));
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(*db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return fail(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    return file;
}

OtherLocks otherProcessesLock(const QString &path, QString *failure) {
    const auto unknown = [&](int error) {
        if (failure) *failure = QString::fromLocal8Bit(std::strerror(error));
        return OtherLocks::Unknown;
    };
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return unknown(errno);
    // A write lock over the whole file would meet any lock of another process, read or write,
    // on any byte. The system never reports the asking process's own locks; closing this
    // descriptor lets go of them, and this process holds none while a restore asks.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    const int asked = ::fcntl(fd, F_GETLK, &lock);
    const int error = errno;
    ::close(fd);
    if (asked != 0) return unknown(error);
    return lock.l_type == F_UNLCK ? OtherLocks::None : OtherLocks::Held;
}

EngineWriteLock::EngineWriteLock(const QString &path) {
    // Nothing is read from the file: the handle only holds its locks, which need it written to.
    file_ = openEngineFile(path, SQLITE_OPEN_READWRITE, &db_, &failure_);
    if (file_) tryLock();
    if (held_ || busy_) {
        failure_.clear();
        return;
    }
    // Not had, and not for another connection's hold: where no other process holds any lock
    // on the file, nothing of theirs can be cut in two.
    QString asked;
    switch (otherProcessesLock(path, &asked)) {
        case OtherLocks::None:
            failure_.clear();
            break;
        case OtherLocks::Held:
            busy_ = true;
            failure_.clear();
            break;
        case OtherLocks::Unknown:
            if (failure_.isEmpty()) failure_ = asked;
            break;
    }
}

void EngineWriteLock::tryLock() {
    int waited = 0;
    for (int tries = 0;; ++tries) {
        int level = SQLITE_LOCK_NONE;
        int rc = SQLITE_OK;
        for (const int wanted : {SQLITE_LOCK_SHARED, SQLITE_LOCK_RESERVED, SQLITE_LOCK_EXCLUSIVE}) {
            rc = file_->pMethods->xLock(file_, wanted);
            if (rc != SQLITE_OK) break;
            level = wanted;
        }
        if (rc == SQLITE_OK) {
            held_ = true;
            return;
        }
        // Let go of what was had (a reserved lock would keep the holder from committing).
        if (level != SQLITE_LOCK_NONE || (rc & 0xff) == SQLITE_BUSY)
            file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
        const int delay = kDelays[std::min<size_t>(size_t(tries), std::size(kDelays) - 1)];
        if ((rc & 0xff) != SQLITE_BUSY) {
            failure_ = QString::fromUtf8(sqlite3_errstr(rc));
            return;
        }
        if (waited >= kBusyWaitMs) {
            busy_ = true;
            return;
        }
        sqlite3_sleep(std::min(delay, kBusyWaitMs - waited));
        waited += delay;
    }
}

EngineWriteLock::~EngineWriteLock() {
    if (held_) file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
    sqlite3_close(db_);
}

}  // namespace platform
