#include "dictionary/file/database_length.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dictionary/file/dico_file.h"
#include "platform/database.h"
#include "platform/file_operations.h"

namespace dico {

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

}  // namespace dico
