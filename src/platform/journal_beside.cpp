#include "platform/journal_beside.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>

#include "platform/file_operations.h"

namespace platform {

namespace {

// Every connection to a database in WAL mode holds a read lock on this byte of its "-shm" for
// as long as it is open (the engine's "DMS" lock, after the index's own lock bytes).
constexpr off_t kWalIndexOpenByte = (22 + 8) * 4 + 8;

// True when a live process has the WAL index `shm` open.
bool walIndexInUse(const QString &shm) {
    const int fd = openPlainFile(shm);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWalIndexOpenByte;
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace

QString journalOf(const QString &base) { return base + QStringLiteral("-journal"); }

QStringList namesOfFile(const QString &path) {
    QStringList names{QFileInfo(path).absoluteFilePath()};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && !names.contains(canonical)) names << canonical;
    return names;
}

JournalState journalState(const QString &journal, const QString &database) {
    if (!itemPresent(journal)) return JournalState::Absent;
    if (!isPlainFile(journal)) return JournalState::NotPlain;
    if (QFileInfo(database).size() == 0) return JournalState::Cold;
    const int fd = openPlainFile(journal);
    if (fd < 0) return JournalState::Hot;  // the engine, too, takes one it cannot read for hot
    char first = 0;
    const ssize_t n = ::pread(fd, &first, 1, 0);
    ::close(fd);
    return n == 1 && first != 0 ? JournalState::Hot : JournalState::Cold;
}

QStringList hotJournals(const QString &path) {
    QStringList journals;
    for (const QString &name : namesOfFile(path))
        if (journalState(journalOf(name), path) == JournalState::Hot) journals << journalOf(name);
    return journals;
}

QString walInUseBeside(const QStringList &names) {
    for (const QString &name : names)
        if (walIndexInUse(name + QStringLiteral("-shm"))) return name + QStringLiteral("-wal");
    return {};
}

}  // namespace platform
