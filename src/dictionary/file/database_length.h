#pragma once
// The database a dictionary file holds, against the file's own length: the bytes past the
// database's last page are no part of it, and can be cut away.
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/file_operations.h"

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

// The length of a database is its header's word, which whoever knows the key can write: bytes
// past the database are offered to be cut only once a walk of the file (checkDictionaryWhole:
// every b-tree and the freelist, each page proven by the cipher) has read it whole at that
// length, no page of it past the cut.
struct ProvenCut {
    qint64 bytes = 0;             // past the database: 0 when nothing may be cut
    qint64 length = -1;           // the database's length, which the walk read whole
    platform::FileIdentity file;  // the file (where a link under the name leads) as the walk read it
    bool encrypted = true;
    bool offered() const { return bytes > 0; }
};
// What may be cut of the file `path`, open for writing on `db` (nothing on a connection that
// cannot write, or that met damage). Walks the file when bytes lie past its database (the
// long work's progress shown; stopped by the user, nothing is offered).
ProvenCut provenCut(const QString &path, platform::Database &db, const QByteArray &key);

// Cuts the file `path` to the length `proof` proved, under a lock that keeps any other writer
// out, and flushes it to the disk; only while it is still the file the walk read, at that
// length. False, with the system's or the engine's reason in `error`, when it could not; the
// database is left as it was either way.
bool cutToDatabase(const QString &path, platform::Database &db, const ProvenCut &proof,
                   QString *error = nullptr);

}  // namespace dico
