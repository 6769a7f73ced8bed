#pragma once
// Limits on this test process for as long as an object lives, to meet the failures a machine
// short of resources gives: an address space barely above what the process uses (an allocation
// beyond it throws std::bad_alloc), no new thread (std::thread throws std::system_error), and
// files that cannot grow.
// active() says whether the limit holds: the address space is not limited under the address
// sanitizer, which lays out memory of its own.
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <csignal>
#include <cstddef>

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The address space the process uses now, in bytes; 0 when it cannot be read.
inline qint64 addressSpaceInUse() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.isEmpty() ? 0 : fields[0].toLongLong() * sysconf(_SC_PAGESIZE);
}

// The address space limited to what is in use plus `room` bytes.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(qint64 room) {
        const qint64 inUse = addressSpaceInUse();
        if (kAddressSanitizer || inUse == 0 || getrlimit(RLIMIT_AS, &before_) != 0) return;
        rlimit limited = before_;
        limited.rlim_cur = rlim_t(inUse + room);
        active_ = setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() {
        if (active_) setrlimit(RLIMIT_AS, &before_);
    }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;
    bool active() const { return active_; }

private:
    rlimit before_{};
    bool active_ = false;
};

// Every thread started asks for a stack larger than any address space, so none can start.
class NoNewThreads {
public:
    NoNewThreads() {
        if (pthread_getattr_default_np(&before_) != 0) return;
        saved_ = true;
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        active_ = pthread_attr_setstacksize(&huge, std::size_t(1) << 50) == 0 &&
                  pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
    }
    ~NoNewThreads() {
        if (active_) pthread_setattr_default_np(&before_);
        if (saved_) pthread_attr_destroy(&before_);
    }
    NoNewThreads(const NoNewThreads &) = delete;
    NoNewThreads &operator=(const NoNewThreads &) = delete;
    bool active() const { return active_; }

private:
    pthread_attr_t before_{};
    bool saved_ = false;
    bool active_ = false;
};

// No file this process writes grows past `bytes` (a write beyond fails with EFBIG, the signal
// that would end the process ignored meanwhile): the disk takes no more, whatever its room, for
// the superuser too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (getrlimit(RLIMIT_FSIZE, &before_) != 0) return;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (active_) setrlimit(RLIMIT_FSIZE, &before_);
        if (previous_ != SIG_ERR) std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const { return active_; }

private:
    rlimit before_{};
    void (*previous_)(int) = SIG_ERR;
    bool active_ = false;
};

}  // namespace testsupport
