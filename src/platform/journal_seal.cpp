#include "platform/journal_seal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_errors.h"
#include "platform/sha256.h"
#include "platform/work_tick.h"

namespace platform {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(strerror(error)); }

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

quint32 bigEndian32(const unsigned char *p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

bool powerOfTwoWithin(quint32 value, quint32 low, quint32 high) {
    return value >= low && value <= high && (value & (value - 1)) == 0;
}

bool readAt(int fd, std::vector<unsigned char> &into, qint64 size, qint64 offset) {
    into.resize(size_t(size));
    return ::pread(fd, into.data(), size_t(size), off_t(offset)) == ssize_t(size);
}

// The bytes of the journal read as the engine reads them, hashed, the work ticking with the
// journal's name; empty when a read failed or the checks were stopped.
QByteArray journalHash(const QString &journal) {
    const int fd = openPlainFile(journal);
    if (fd < 0) return {};
    struct stat st {};
    Sha256 hash;
    const bool read = ::fstat(fd, &st) == 0 &&
                      journalAsTheEngineReadsIt(fd, qint64(st.st_size), [&](const char *data, qint64 size) {
                          workTick(WorkStep::Checking, journal);
                          if (checksStopped()) return false;
                          hash.add(data, size);
                          return true;
                      });
    ::close(fd);
    return read ? hash.hex() : QByteArray();
}


}  // namespace

bool journalAsTheEngineReadsIt(int fd, qint64 size, const std::function<bool(const char *, qint64)> &take) {
    std::vector<unsigned char> bytes;
    const auto give = [&] { return take(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())); };
    qint64 offset = 0, sector = 0, pageSize = 0;
    bool more = true;
    while (more && offset + 28 <= size) {
        if (!readAt(fd, bytes, 28, offset)) return false;
        if (std::memcmp(bytes.data(), kJournalMagic, 8) != 0) break;
        const quint32 records = bigEndian32(&bytes[8]), checksumStart = bigEndian32(&bytes[12]);
        if (offset == 0) {
            sector = bigEndian32(&bytes[20]);
            pageSize = bigEndian32(&bytes[24]);
            // Sizes the engine does not take: it plays nothing back.
            if (!powerOfTwoWithin(quint32(sector), 32, 65536) || !powerOfTwoWithin(quint32(pageSize), 512, 65536))
                return give();
        }
        if (!readAt(fd, bytes, std::min(sector, size - offset), offset) || !give()) return false;
        const qint64 record = pageSize + 8;
        qint64 at = offset + sector;
        const qint64 count = records == 0xffffffffu ? std::max<qint64>(0, (size - at) / record) : qint64(records);
        for (qint64 n = 0; n < count; ++n, at += record) {
            if (at + record > size || !readAt(fd, bytes, record, at)) {
                more = false;
                break;
            }
            // The engine's own check of a record: a page number, and the sum of every 200th byte.
            quint32 sum = checksumStart;
            for (qint64 i = pageSize - 200; i > 0; i -= 200) sum += bytes[size_t(4 + i)];
            if (bigEndian32(&bytes[0]) == 0 || sum != bigEndian32(&bytes[size_t(4 + pageSize)])) {
                more = false;
                break;
            }
            if (!give()) return false;
        }
        if (count == 0 && records != 0xffffffffu) more = false;
        offset = ((at - 1) / sector + 1) * sector;
    }
    // The record of a super-journal, at the end: its name, its length, its sum and the magic.
    const qint64 tail = std::min<qint64>(size, 16 + 512 + 4);
    if (tail > 0 && (!readAt(fd, bytes, tail, size - tail) || !give())) return false;
    return true;
}

QString namedSuperJournal(const QString &journal) {
    const int fd = openPlainFile(journal);
    if (fd < 0) return {};
    struct stat st {};
    std::vector<unsigned char> tail;
    QString name;
    const qint64 size = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
    if (size >= 16 && readAt(fd, tail, 16, size - 16) && std::memcmp(&tail[8], kJournalMagic, 8) == 0) {
        const quint32 length = bigEndian32(&tail[0]);
        quint32 sum = bigEndian32(&tail[4]);
        std::vector<unsigned char> named;
        // The engine's bounds: shorter than its longest path, within the journal.
        if (length > 0 && length <= 512 && qint64(length) <= size - 16 &&
            readAt(fd, named, qint64(length), size - 16 - qint64(length))) {
            for (const unsigned char c : named) sum -= c;
            if (sum == 0)
                name = QString::fromLocal8Bit(reinterpret_cast<const char *>(named.data()),
                                              qsizetype(std::find(named.begin(), named.end(), 0) - named.begin()));
        }
    }
    ::close(fd);
    return name;
}

JournalSeal sealJournal(const QString &path, const QString &journal) {
    JournalSeal seal;
    seal.journal = journal;
    seal.path = path;
    seal.file = fileIdentity(path);
    seal.journalIdentity = fileIdentity(journal);
    if (!seal.journalIdentity.present) return seal;
    const int fd = openPlainFile(journal);
    if (fd < 0) {
        // Not read by this user, nor by the engine: it is known by its identity alone.
        seal.unreadable = errno == EACCES || errno == EPERM;
        seal.unreadReason = systemReason(errno);
        if (!seal.unreadable || !fileIdentity(journal).sameUntouched(seal.journalIdentity)) seal.unreadable = false;
        return seal;
    }
    ::close(fd);
    seal.superJournal = namedSuperJournal(journal);
    seal.sha256 = journalHash(journal);
    // Changed while it was read: what was read is no seal of it.
    if (!fileIdentity(journal).sameUntouched(seal.journalIdentity)) seal.sha256.clear();
    return seal;
}

bool sealHolds(const JournalSeal &seal) {
    if (!fileIdentity(seal.path).sameUntouched(seal.file)) return false;
    // Read between two looks at its identity: a change while it is read is seen.
    if (!fileIdentity(seal.journal).sameUntouched(seal.journalIdentity)) return false;
    if (seal.unreadable) return true;
    return !seal.sha256.isEmpty() && journalHash(seal.journal) == seal.sha256 &&
           fileIdentity(seal.journal).sameUntouched(seal.journalIdentity);
}

}  // namespace platform
