#pragma once
// The database a dictionary file holds, against the file's own length: the bytes past the
// database's last page are no part of it, and can be cut away.
#include <QString>
#include <optional>

namespace platform {
class Database;
}

namespace dico {

// The length of the database the open connection `db` holds: its page count times its page size
// (the cipher's page size for an encrypted file, which the plain page size statement does not
// change). Nothing when the connection cannot tell it (a page that failed its check).
std::optional<qint64> databaseLength(platform::Database &db, bool encrypted);

// The bytes of the file `path` past the end of the database the open connection `db` holds on
// it: 0 when there are none or the connection cannot tell.
qint64 bytesPastDatabase(const QString &path, platform::Database &db, bool encrypted);

// Cuts the file `path` to the length of the database the connection `db` holds on it, under a
// lock that keeps any other writer out, and flushes it to the disk. False, with the system's or
// the engine's reason in `error`, when it could not; the database is left as it was either way.
bool cutToDatabase(const QString &path, platform::Database &db, bool encrypted, QString *error = nullptr);

}  // namespace dico
