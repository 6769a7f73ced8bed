/*
 * Measures the database inside a dictionary file as pages times page size, compares that with the
 * file's size on disk, and cuts the surplus in two steps. provenCut comes first: it ties its
 * answer to the file's identity and to the length a full walk confirmed. cutToDatabase takes that
 * proof and compares both again inside a transaction of its own before it truncates; a proof that
 * no longer matches cuts nothing.
 */
#include "dictionary/file/database_length.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "platform/database.h"
#include "platform/file_operations.h"

namespace dico {

std::optional<qint64> databaseLength(platform::Database &db, bool encrypted) {
    try {
        const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count;")).toLongLong();
        const qint64 pageSize = db.scalar(encrypted ? QStringLiteral("PRAGMA cipher_page_size;")
                                                    : QStringLiteral("PRAGMA page_size;"))
                                    .toLongLong();
        // Text that is no number converts to 0, so it ends here as an unknown length too.
        // Otherwise 100 pages of 8192 bytes give 819200.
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
    // A file of 827392 bytes around a database of 819200 gives 8192; a file shorter than its
    // database gives 0, not a negative count.
    return length && file.present && file.size > *length ? file.size - *length : 0;
}

ProvenCut provenCut(const QString &path, platform::Database &db, const QByteArray &key) {
    const bool encrypted = !key.isEmpty();
    if (!db.isOpen() || db.isReadOnly() || db.damageMet()) return {};
    ProvenCut cut;
    cut.bytes = bytesPastDatabase(path, db, encrypted);
    if (cut.bytes <= 0) return {};
    const QString file = engineFile(db, path);
    // Taken before the walk and compared after it, so that a file whose identity changed while the
    // walk ran is not offered for cutting.
    cut.file = platform::fileIdentity(file);
    const Wholeness walk = checkDictionaryWhole(file, key);
    const std::optional<qint64> length = databaseLength(db, encrypted);
    if (!walk.whole() || !length || walk.length != *length || platform::fileIdentity(file) != cut.file)
        return {};
    cut.length = *length;
    cut.encrypted = encrypted;
    return cut;
}

bool cutToDatabase(const QString &path, platform::Database &db, const ProvenCut &proof, QString *error) {
    if (!proof.offered()) return false;
    try {
        // No other connection writes while the file is cut, and the length is the committed one.
        db.execute(QStringLiteral("BEGIN IMMEDIATE;"));
        const QString file = engineFile(db, path);
        const std::optional<qint64> length = databaseLength(db, proof.encrypted);
        int code = 0;
        if (!length || *length != proof.length || platform::fileIdentity(file) != proof.file) {
            code = ESTALE;  // no longer the file the walk read whole
        } else {
            // The engine's own file (where a link under the name led at the opening), no link.
            const int fd = ::open(platform::fsPath(file).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
            // Each call runs only if the one before it succeeded, so errno is that of the first
            // failure; it is read before close, which may change it.
            if (fd < 0 || ::ftruncate(fd, off_t(*length)) != 0 || ::fsync(fd) != 0) code = errno;
            if (fd >= 0) ::close(fd);
        }
        // The engine wrote nothing in this transaction, so there is nothing to commit; the stale
        // and failed paths end it here too.
        db.execute(QStringLiteral("ROLLBACK;"));
        if (code != 0 && error) *error = QString::fromLocal8Bit(std::strerror(code));
        return code == 0;
    } catch (const platform::DatabaseError &e) {
        // No transaction is open when BEGIN itself failed. A second failure is swallowed so that
        // the first one's message is reported.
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

}  // namespace dico
