#pragma once
// Reading a BLOB cell in pieces, without loading it whole, through a read-only incremental
// handle (a dictionary file that cannot be written still shows its attachments).
#include <QString>
#include <functional>

namespace platform {

class Database;

// Hands the cell's bytes to `sink` in pieces of at most chunkSize bytes, in order; a sink that
// returns false stops the reading. Returns the number of bytes handed over. Throws
// DatabaseError when the cell cannot be opened or read.
qint64 readBlobInPieces(Database &db, const QString &table, const QString &column, qint64 rowid,
                        const std::function<bool(const char *data, int size)> &sink,
                        int chunkSize = 64 * 1024);

}  // namespace platform
