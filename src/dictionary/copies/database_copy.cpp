#include "dictionary/copies/database_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/database.h"
#include "platform/sha256.h"
#include "platform/work_tick.h"

namespace fs = std::filesystem;

namespace dico {

namespace {

std::error_code systemError(int code) { return {code, std::generic_category()}; }

// The last copy made, by its identity once written, and the proof of what was written.
struct LastCopy {
    platform::FileIdentity identity;
    FileProof proof;
};

std::mutex &lastCopyMutex() {
    static std::mutex m;
    return m;
}

std::optional<LastCopy> &lastCopy() {
    static std::optional<LastCopy> last;
    return last;
}

// Writes all of `size` bytes; the system's error code, 0 when written.
int writeAll(int fd, const char *data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= n;
    }
    return 0;
}

// Copies `length` bytes (all when negative) of `in` to `out`, hashing them. The system's error
// code, 0 when copied; `sourceFailed` tells that the source could not be read.
int copyBytes(int in, int out, qint64 length, platform::Sha256 &hash, qint64 &written, bool &sourceFailed,
              const fs::path &shown) {
    std::vector<char> buffer(std::size_t(1) << 20);
    written = 0;
    while (length < 0 || written < length) {
        platform::workTick(platform::WorkStep::Copying, shown);  // the long work seen as it goes
        const qint64 want =
            length < 0 ? qint64(buffer.size()) : std::min<qint64>(qint64(buffer.size()), length - written);
        const ssize_t n = ::read(in, buffer.data(), size_t(want));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            sourceFailed = true;
            return errno;
        }
        if (n == 0) {
            if (length < 0) return 0;
            sourceFailed = true;
            return EIO;  // the file became shorter while it was copied
        }
        hash.add(buffer.data(), n);
        if (const int code = writeAll(out, buffer.data(), n)) return code;
        written += n;
    }
    return 0;
}

}  // namespace

std::optional<qint64> databaseLength(platform::Database &db, bool encrypted) {
    try {
        const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count;")).toLongLong();
        const qint64 pageSize = db.scalar(encrypted ? QStringLiteral("PRAGMA cipher_page_size;")
                                                    : QStringLiteral("PRAGMA page_size;"))
                                    .toLongLong();
        if (pages <= 0 || pageSize <= 0) return {};
        return pages * pageSize;
    } catch (const platform::DatabaseError &) {
        return {};
    }
}

qint64 bytesPastDatabase(const QString &path, platform::Database &db, bool encrypted) {
    const std::optional<qint64> length = databaseLength(db, encrypted);
    const platform::FileIdentity file = platform::fileIdentity(path);
    return length && file.present && file.size > *length ? file.size - *length : 0;
}

bool cutToDatabase(const QString &path, platform::Database &db, bool encrypted, QString *error) {
    try {
        // No other connection writes while the file is cut, and the length is the committed one.
        db.execute(QStringLiteral("BEGIN IMMEDIATE;"));
        const std::optional<qint64> length = databaseLength(db, encrypted);
        int code = length ? 0 : EINVAL;
        if (length) {
            const int fd = ::open(platform::fsPath(path).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 || ::ftruncate(fd, off_t(*length)) != 0 || ::fsync(fd) != 0) code = errno;
            if (fd >= 0) ::close(fd);
        }
        db.execute(QStringLiteral("ROLLBACK;"));
        if (code != 0 && error) *error = QString::fromLocal8Bit(std::strerror(code));
        return code == 0;
    } catch (const platform::DatabaseError &e) {
        if (db.inTransaction()) {
            try {
                db.execute(QStringLiteral("ROLLBACK;"));
            } catch (const platform::DatabaseError &) {
            }
        }
        if (error) *error = e.message();
        return false;
    }
}

platform::FileFailure copyDatabaseBytes(const QString &source, const QString &dest, qint64 length,
                                        FileProof *proof, platform::WorkLock *kept) {
    const fs::path src = platform::fsPath(source), dst = platform::fsPath(dest);
    fs::path tmp = dst;
    tmp += ".copy-" + platform::workingSuffix().toStdString();
    const int in = ::open(src.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return {systemError(errno), source};
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {  // a pipe or a device is no file to copy
        const int code = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(in);
        return {systemError(code), source};
    }
    if (length > qint64(st.st_size)) length = qint64(st.st_size);
    const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return {systemError(code), dest};
    }
    // Work in progress from its making: a sweep of copies cut short leaves it alone.
    platform::WorkLock lock;
    int code = lock.take(out) ? 0 : errno;
    platform::Sha256 hash;
    qint64 written = 0;
    bool sourceFailed = false;
    if (code == 0) code = copyBytes(in, out, length, hash, written, sourceFailed, dst);
    if (code == 0 && ::fchmod(out, st.st_mode & 07777) != 0) code = errno;
    if (::close(out) != 0 && code == 0) code = errno;
    ::close(in);
    std::error_code ec;
    if (code == 0) fs::rename(tmp, dst, ec);
    if (code != 0 || ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return {code != 0 ? systemError(code) : ec, sourceFailed ? source : dest};
    }
    if (kept) *kept = std::move(lock);
    const FileProof made{written, hash.hex()};
    if (made.checksum.isEmpty()) return {};  // no digest: the copy is proven by reading it
    if (proof) *proof = made;
    const std::lock_guard<std::mutex> guard(lastCopyMutex());
    lastCopy() = LastCopy{platform::fileIdentity(dst), made};
    return {};
}

std::optional<FileProof> copiedFileProof(const QString &path) {
    {
        const std::lock_guard<std::mutex> guard(lastCopyMutex());
        const std::optional<LastCopy> &last = lastCopy();
        if (last && last->identity.present && platform::fileIdentity(path) == last->identity)
            return last->proof;
    }
    return proveFile(path);
}

}  // namespace dico
