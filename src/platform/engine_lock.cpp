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

EngineHandle::EngineHandle(const QString &path, int flags) {
    if (!QFileInfo(path).isFile()) {
        failure_ = QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN));
        return;
    }
    const int opened = openEngineConnection(QFile::encodeName(path), &db_, flags);
    if (opened != SQLITE_OK) {
        failure_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(opened));
        return;
    }
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        failure_ = QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN));
        return;
    }
    file_ = file;
}

EngineHandle::~EngineHandle() {
    unlock();
    sqlite3_close(db_);
}

int EngineHandle::lock(int level) {
    if (!file_) return SQLITE_CANTOPEN;
    locked_ = true;  // a refused lock may still leave a lower one had on the way
    return file_->pMethods->xLock(file_, level);
}

void EngineHandle::unlock() {
    if (!locked_) return;
    file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
    locked_ = false;
}

bool EngineHandle::reservedLockHeld() const {
    if (!file_) return false;
    int reserved = 0;
    return file_->pMethods->xCheckReservedLock(file_, &reserved) != SQLITE_OK || reserved;
}

OtherLocks EngineHandle::otherProcessesLock(QString *failure) const {
    const auto unknown = [&](const QString &reason) {
        if (failure) *failure = reason;
        return OtherLocks::Unknown;
    };
    if (!file_) return unknown(failure_);
    bool held = false;
    if (const int error = otherProcessesHoldLock(db_, &held))
        return unknown(QString::fromLocal8Bit(std::strerror(error)));
    return held ? OtherLocks::Held : OtherLocks::None;
}

EngineWriteLock::EngineWriteLock(const QString &path) : handle_(path, SQLITE_OPEN_READWRITE) {
    // Nothing is read from the file: the handle only holds its locks, which need it written to.
    if (handle_.opened()) tryLock();
    if (held_ || busy_) return;
    // Not had, and not for another connection's hold: where no other process holds any lock
    // on the file, nothing of theirs can be cut in two.
    QString asked;
    switch (handle_.otherProcessesLock(&asked)) {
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
        int rc = SQLITE_OK;
        for (const int wanted : {SQLITE_LOCK_SHARED, SQLITE_LOCK_RESERVED, SQLITE_LOCK_EXCLUSIVE})
            if ((rc = handle_.lock(wanted)) != SQLITE_OK) break;
        if (rc == SQLITE_OK) {
            held_ = true;
            return;
        }
        // Let go of what was had (a reserved lock would keep the holder from committing).
        handle_.unlock();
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

}  // namespace platform
