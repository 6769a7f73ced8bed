#include "platform/work_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSet>
#include <cerrno>

#include "platform/file_operations.h"

namespace platform {

namespace {

// The byte that marks a working file as work in progress: far beyond any file's end, apart from
// the bytes from 1 GiB on that the database engine locks in a dictionary file.
constexpr off_t kWorkLockByte = off_t(1) << 40;

struct flock workLockRange(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kWorkLockByte;
    range.l_len = 1;
    return range;
}

// A lock that cannot be taken because someone holds it (not because locks are not kept there).
bool heldElsewhere(int error) { return error == EAGAIN || error == EACCES; }

QSet<QString> &workRunning() {
    static QSet<QString> keys;
    return keys;
}

}  // namespace

WorkLock &WorkLock::operator=(WorkLock &&other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool WorkLock::take(int fd) {
    release();
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return false;
    struct flock range = workLockRange(F_WRLCK);
    if (::fcntl(own, F_OFD_SETLK, &range) != 0) {
        const int code = errno;
        ::close(own);
        errno = heldElsewhere(code) ? EBUSY : code;
        return !heldElsewhere(code);  // a file system that keeps no locks: unmarked
    }
    // A sweep that found the file before it was marked may have removed it meanwhile.
    struct stat st {};
    if (::fstat(own, &st) != 0 || st.st_nlink == 0) {
        ::close(own);
        errno = ENOENT;
        return false;
    }
    fd_ = own;
    return true;
}

void WorkLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool workInProgress(const QString &path) {
    const int fd = openPlainFile(path);
    if (fd < 0) return false;
    struct flock range = workLockRange(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool removeUnlessInProgress(const QString &path) {
    const int fd = openPlainFile(path);
    if (fd < 0) return false;
    struct flock range = workLockRange(F_RDLCK);
    const bool free = ::fcntl(fd, F_OFD_SETLK, &range) == 0 || !heldElsewhere(errno);
    // Still the file that was tested, under its name.
    struct stat held {};
    struct stat named {};
    const bool same = free && ::fstat(fd, &held) == 0 && ::lstat(fsPath(path).c_str(), &named) == 0 &&
                      held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    const bool removed = same && ::unlink(fsPath(path).c_str()) == 0;
    ::close(fd);
    return removed;
}

RunningWork::RunningWork(const QString &key) : key_(key) { workRunning().insert(key_); }
RunningWork::~RunningWork() { workRunning().remove(key_); }
bool RunningWork::isRunning(const QString &key) { return workRunning().contains(key); }

}  // namespace platform
