#pragma once
// For tests of crashes: a forked child killed as a crash kills a process (nothing closed or rolled
// back), and the engine's file system with one change for such a child, which ends it at the n-th
// write into a database file, as a crash in the middle of a commit does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include "platform/engine_files.h"

namespace testsupport {

// Ends the process at once, as a crash does: nothing is closed or rolled back.
[[noreturn]] inline void killed() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(4);
}

// The engine's file system with one change, for a child process: once armed, its n-th write into
// a database file (not a journal) ends the process, as a crash in the middle of a commit does.
namespace crash {

inline sqlite3_vfs *system = nullptr;
inline sqlite3_vfs vfs;
inline sqlite3_io_methods methods;
inline int writesLeft = 0;              // 0: not armed
inline int lockAnswer = SQLITE_OK;      // when not OK: what every lock asked for answers
inline bool databaseOpenFails = false;  // opening a database file fails

struct File {
    sqlite3_file base;
    sqlite3_file *real;  // the system's file, right after this one
    bool database;
};

inline sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

inline int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags) {
    auto *file = reinterpret_cast<File *>(f);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (file->database && databaseOpenFails) {
        file->base.pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    const int rc = system->xOpen(system, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
}

inline int write(sqlite3_file *f, const void *data, int n, sqlite3_int64 offset) {
    if (reinterpret_cast<File *>(f)->database && writesLeft > 0 && --writesLeft == 0) killed();
    return real(f)->pMethods->xWrite(real(f), data, n, offset);
}

// Writes into database files end the process at the n-th from now.
inline void killAtDatabaseWrite(int n) { writesLeft = n; }

// Makes this file system the engine's default, in this process.
inline void install() {
    platform::useOwnEngineFiles();  // over the program's own file layer
    system = sqlite3_vfs_find(nullptr);
    vfs = *system;
    vfs.zName = "crash";
    vfs.szOsFile = int(sizeof(File)) + system->szOsFile;
    vfs.xOpen = open;
    methods = {};
    methods.iVersion = 3;
    methods.xClose = [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); };
    methods.xRead = [](sqlite3_file *f, void *d, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xRead(real(f), d, n, o);
    };
    methods.xWrite = write;
    methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
        return real(f)->pMethods->xTruncate(real(f), size);
    };
    methods.xSync = [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    };
    methods.xLock = [](sqlite3_file *f, int lock) {
        return lockAnswer != SQLITE_OK ? lockAnswer : real(f)->pMethods->xLock(real(f), lock);
    };
    methods.xUnlock = [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); };
    methods.xCheckReservedLock = [](sqlite3_file *f, int *out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    methods.xFileControl = [](sqlite3_file *f, int op, void *arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    methods.xSectorSize = [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file *f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    methods.xShmMap = [](sqlite3_file *f, int page, int size, int extend, void volatile **out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    };
    methods.xShmLock = [](sqlite3_file *f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); };
    methods.xShmUnmap = [](sqlite3_file *f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
    methods.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **out) {
        return real(f)->pMethods->xFetch(real(f), o, n, out);
    };
    methods.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) {
        return real(f)->pMethods->xUnfetch(real(f), o, p);
    };
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace crash

// Runs `work` in a child process; the work ends it with killed() while its connection is open.
inline void inKilledChild(const std::function<void()> &work) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            work();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with " << status;
}

}  // namespace testsupport
