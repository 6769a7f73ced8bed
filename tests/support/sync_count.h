#pragma once
// Counts the syncs to the disk made on the thread that counts: a program that includes this
// header (in one of its files) has fsync and fdatasync of its own, which note each call, and the
// file it was made on, before they call the system's.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtGlobal>
#include <utility>
#include <vector>

namespace testsupport {

// A file synced: its device and inode.
using SyncedFile = std::pair<quint64, quint64>;

inline int g_syncs = 0;
inline std::vector<SyncedFile> g_synced;
inline thread_local bool t_countingSyncs = false;

// Counts the syncs made on this thread while it lives.
class SyncCount {
public:
    SyncCount() {
        g_syncs = 0;
        g_synced.clear();
        t_countingSyncs = true;
    }
    ~SyncCount() { t_countingSyncs = false; }
    SyncCount(const SyncCount &) = delete;
    SyncCount &operator=(const SyncCount &) = delete;
    int count() const { return g_syncs; }
    // The files synced, in the order of the syncs.
    const std::vector<SyncedFile> &files() const { return g_synced; }
};

using SyncCall = int (*)(int);

inline SyncCall nextSyncCall(const char *name) {
    return reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, name));
}

inline void noteSync(int fd) {
    if (!t_countingSyncs) return;
    ++g_syncs;
    struct stat st {};
    if (::fstat(fd, &st) == 0) g_synced.emplace_back(quint64(st.st_dev), quint64(st.st_ino));
}

}  // namespace testsupport

// Weak, so that more than one file of a program may include this header.
extern "C" __attribute__((weak)) int fsync(int fd) {
    static const testsupport::SyncCall next = testsupport::nextSyncCall("fsync");
    testsupport::noteSync(fd);
    return next(fd);
}

extern "C" __attribute__((weak)) int fdatasync(int fd) {
    static const testsupport::SyncCall next = testsupport::nextSyncCall("fdatasync");
    testsupport::noteSync(fd);
    return next(fd);
}
