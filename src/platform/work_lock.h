#pragma once
// The marks of work in progress: of a piece of work running in this program, and of a working
// file that live work is writing, so that the sweeps of leftovers leave both alone.
#include <QString>

namespace platform {

// Marks a piece of work (a restore) as running in this program while it lives, under a
// key of its own: the sweeps of working names leave what it is making alone.
class RunningWork {
public:
    explicit RunningWork(const QString &key);
    ~RunningWork();
    RunningWork(const RunningWork &) = delete;
    RunningWork &operator=(const RunningWork &) = delete;
    static bool isRunning(const QString &key);

private:
    QString key_;
};

// The mark of a working file that live work is writing: a lock on one byte of it, apart from
// the bytes the database engine locks, held by a descriptor of the file (an open-file-description
// lock: it follows the file through its renames, holds against every other descriptor, of this
// process as of others, and goes when the descriptor is closed or its process ends). The work
// takes it as it creates the file and holds it until it is done with the file (renamed into
// place, or removed); a sweep of leftovers removes a working file only when no one holds it.
class WorkLock {
public:
    WorkLock() = default;
    ~WorkLock() { release(); }
    WorkLock(WorkLock &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    WorkLock &operator=(WorkLock &&other) noexcept;
    WorkLock(const WorkLock &) = delete;
    WorkLock &operator=(const WorkLock &) = delete;

    // Marks the file open for writing `fd`, just created, as work in progress (a descriptor of
    // its own is kept: `fd` may be closed). False, with errno set, when a sweep holds the file
    // or has removed it meanwhile (EBUSY, ENOENT) or the lock could not be taken; a file system
    // that keeps no locks leaves the file unmarked, which is no failure.
    bool take(int fd);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

// True when live work (of any process, this one included) holds the regular file at `path`.
bool workInProgress(const QString &path);

// Removes the regular file at `path` unless live work holds it: the sweep holds the file's mark
// itself while it removes it, so that work cannot take up a file that is going. True when the
// file was removed.
bool removeUnlessInProgress(const QString &path);

}  // namespace platform
