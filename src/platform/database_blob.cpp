/*
 * Moves bytes between memory and a single table cell through SQLite's BLOB handles. The
 * whole-array write feeds the piecewise one, which pulls data from a callback and stores it at a
 * growing offset; the size query and the read open the cell read-only. Each path first requires an
 * open connection and lets reconnectIfStopped replace it, and only then opens a handle. Writing
 * cannot resize a cell, so the row must already hold a BLOB of the final length.
 */
#include <sqlite3.h>

#include "platform/database.h"

// Incremental BLOB reads and writes on one cell.
namespace platform {

namespace {
// Closes the handle on every way out, a throw included; closing null does nothing.
struct BlobHandle {
    sqlite3_blob *blob = nullptr;
    ~BlobHandle() { sqlite3_blob_close(blob); }
};
}  // namespace

void Database::writeBlob(const QString &table, const QString &column, qint64 rowid, const QByteArray &data,
                         int chunkSize) {
    qint64 offset = 0;
    // The result can be dropped: this callback returns at least one byte whenever the loop asks,
    // so the write is never cut off midway.
    writeBlobInPieces(
        table, column, rowid, data.size(),
        [&](char *piece, int size) {
            const qint64 n = qMin<qint64>(size, data.size() - offset);
            std::memcpy(piece, data.constData() + offset, size_t(n));
            offset += n;
            return n;
        },
        {}, chunkSize);
}

bool Database::writeBlobInPieces(const QString &table, const QString &column, qint64 rowid, qint64 length,
                                 const std::function<qint64(char *, int)> &next,
                                 const std::function<void(int)> &written, int chunkSize) {
    if (!db_) throw DatabaseError(QStringLiteral("no database is open"));
    // Must precede the open: it may replace db_, and a handle belongs to the connection it was
    // opened on.
    reconnectIfStopped();
    if (chunkSize <= 0) chunkSize = 1000;
    admitWrite();
    BlobHandle h;
    int rc = sqlite3_blob_open(db_, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, 1,
                               &h.blob);
    if (rc != SQLITE_OK) fail(rc);
    if (sqlite3_blob_bytes(h.blob) != length)
        throw DatabaseError(QStringLiteral("the BLOB cell does not have the size of the data"));
    // Never larger than the data, yet at least one byte for an empty cell. With 2500 bytes and a
    // chunkSize of 1000, the pieces are 1000, 1000 and 500.
    QByteArray piece(int(qMin<qint64>(chunkSize, qMax<qint64>(length, 1))), Qt::Uninitialized);
    bool whole = true;
    for (qint64 offset = 0; offset < length;) {
        const qint64 n = next(piece.data(), int(qMin<qint64>(piece.size(), length - offset)));
        // Pieces already written stay in the cell and the rest keeps its old bytes; the caller
        // learns of it by the false result.
        if (n <= 0) {
            whole = false;
            break;
        }
        rc = sqlite3_blob_write(h.blob, piece.constData(), int(n), int(offset));
        if (rc != SQLITE_OK) fail(rc);
        offset += n;
        if (written) written(int(n));
    }
    // Closed by hand because closing can report a failed commit, which the destructor would drop.
    // The null then keeps the destructor from closing twice.
    rc = sqlite3_blob_close(h.blob);
    h.blob = nullptr;
    if (writing_) endWritesIfDone();
    if (rc != SQLITE_OK) fail(rc);
    return whole;
}

int Database::blobSize(const QString &table, const QString &column, qint64 rowid) {
    if (!db_) throw DatabaseError(QStringLiteral("no database is open"));
    reconnectIfStopped();
    BlobHandle h;
    const int rc = sqlite3_blob_open(db_, "main", table.toUtf8().constData(), column.toUtf8().constData(),
                                     rowid, 0, &h.blob);
    if (rc != SQLITE_OK) fail(rc);
    return sqlite3_blob_bytes(h.blob);
}

QByteArray Database::readBlob(const QString &table, const QString &column, qint64 rowid) {
    if (!db_) throw DatabaseError(QStringLiteral("no database is open"));
    reconnectIfStopped();
    BlobHandle h;
    int rc = sqlite3_blob_open(db_, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, 0,
                               &h.blob);
    if (rc != SQLITE_OK) fail(rc);
    QByteArray out(sqlite3_blob_bytes(h.blob), Qt::Uninitialized);
    if (!out.isEmpty()) {
        rc = sqlite3_blob_read(h.blob, out.data(), int(out.size()), 0);
        if (rc != SQLITE_OK) fail(rc);
    }
    return out;
}

}  // namespace platform
