#include "dictionary/copies/database_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "dictionary/file/dico_file.h"
#include "platform/database.h"
#include "platform/sha256.h"

namespace dico {

namespace {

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
    // The file itself, where a link under the name leads.
    const platform::FileIdentity file = platform::fileIdentity(engineFile(db, path));
    return length && file.present && file.size > *length ? file.size - *length : 0;
}

bool cutToDatabase(const QString &path, platform::Database &db, bool encrypted, QString *error) {
    try {
        // No other connection writes while the file is cut, and the length is the committed one.
        db.execute(QStringLiteral("BEGIN IMMEDIATE;"));
        const std::optional<qint64> length = databaseLength(db, encrypted);
        int code = length ? 0 : EINVAL;
        if (length) {
            // The engine's own file (where a link under the name led at the opening), no link.
            const int fd =
                ::open(platform::fsPath(engineFile(db, path)).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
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
    platform::Sha256 hash;
    qint64 written = 0;
    if (const platform::FileFailure failed =
            platform::copyRegularFile(source, dest, {length, &hash, &written}, kept))
        return failed;
    const FileProof made{written, hash.hex()};
    if (made.checksum.isEmpty()) return {};  // no digest: the copy is proven by reading it
    if (proof) *proof = made;
    const std::lock_guard<std::mutex> guard(lastCopyMutex());
    lastCopy() = LastCopy{platform::fileIdentity(dest), made};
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

bool changeCopiedFile(const QString &from, const QString &to, const std::function<bool()> &change) {
    const platform::FileIdentity before = platform::fileIdentity(from);
    const bool changed = change();
    const std::lock_guard<std::mutex> guard(lastCopyMutex());
    std::optional<LastCopy> &last = lastCopy();
    if (changed && last && last->identity.present && last->identity == before) {
        const platform::FileIdentity after = platform::fileIdentity(to);
        // The same file, its bytes and their time as they were.
        if (after.device == before.device && after.inode == before.inode && after.size == before.size &&
            after.modifiedNs == before.modifiedNs)
            last->identity = after;
    }
    return changed;
}

}  // namespace dico
