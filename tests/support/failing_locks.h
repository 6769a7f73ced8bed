#pragma once
// The engine's default file layer with one change while armed: every lock above the shared one
// that a connection asks for on a database file answers an I/O error, as a file system that
// cannot lock for writing does. Installed once per process, over the layer that was the default;
// connections opened afterwards use it, and behave as before while it is not armed.
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include "platform/engine_files.h"

namespace testsupport {

class FailingWriteLocks {
public:
    // Installs the layer (once) and arms it while the object lives.
    FailingWriteLocks() {
        install();
        armed() = true;
    }
    ~FailingWriteLocks() { armed() = false; }
    FailingWriteLocks(const FailingWriteLocks &) = delete;
    FailingWriteLocks &operator=(const FailingWriteLocks &) = delete;

    static void install() {
        static std::once_flag once;
        std::call_once(once, [] {
            sqlite3_initialize();
            platform::useOwnEngineFiles();  // over the program's own file layer
            base() = sqlite3_vfs_find(nullptr);
            static sqlite3_vfs layer = *base();
            layer.zName = "failing-write-locks";
            layer.xOpen = &open;
            sqlite3_vfs_register(&layer, 1);
        });
    }

private:
    static std::atomic<bool> &armed() {
        static std::atomic<bool> a{false};
        return a;
    }
    static sqlite3_vfs *&base() {
        static sqlite3_vfs *b = nullptr;
        return b;
    }
    // The methods of the base layer's database files, and the same with the lock changed.
    static const sqlite3_io_methods *&original() {
        static const sqlite3_io_methods *m = nullptr;
        return m;
    }
    static sqlite3_io_methods &changed() {
        static sqlite3_io_methods m{};
        return m;
    }
    static int lock(sqlite3_file *file, int level) {
        if (armed() && level > SQLITE_LOCK_SHARED) return SQLITE_IOERR_LOCK;
        return original()->xLock(file, level);
    }
    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags) {
        const int rc = base()->xOpen(base(), name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods || !(flags & SQLITE_OPEN_MAIN_DB)) return rc;
        static std::mutex mutex;
        const std::lock_guard<std::mutex> guard(mutex);
        if (!original()) {
            original() = file->pMethods;
            changed() = *file->pMethods;
            changed().xLock = &lock;
        }
        if (file->pMethods == original()) file->pMethods = &changed();
        return rc;
    }
};

}  // namespace testsupport
