/*
 * Streams a device into one BLOB cell of table Verbaro in small pieces: an UPDATE first sets the
 * cell to zeros at its final length, then SQLite's incremental blob calls overwrite them in place.
 * The order matters, since an open blob handle cannot change the cell's size. No transaction is
 * opened or rolled back here, so a failure after the UPDATE leaves the cell resized unless the
 * caller undoes it.
 */
#include "dictionary/attachments/blob_stream.h"

#include <sqlite3.h>

#include <QIODevice>
#include <limits>
#include <utility>

#include "platform/database.h"

namespace dico {

namespace {
struct BlobHandle {
    sqlite3_blob *blob = nullptr;
    ~BlobHandle() { sqlite3_blob_close(blob); }
};
}  // namespace

BlobWrite writeBlobFromStream(platform::Database &db, const QString &column, qint64 rowid, QIODevice &source,
                              const std::function<void(int)> &onPiece) {
    if (!db.isOpen() || !source.isReadable()) return BlobWrite::NoHandle;
    const qint64 length = source.size() - source.pos();
    if (length < 0 || length > std::numeric_limits<int>::max()) return BlobWrite::NoHandle;
    // The column name is one of ours, never outside input.
    try {
        db.execute(QStringLiteral("UPDATE Verbaro SET %1 = zeroblob(?) WHERE ID = ?").arg(column),
                   {length, rowid});
    } catch (const platform::DatabaseError &) {
        return BlobWrite::NoHandle;
    }
    // An ID that matches no row is no SQL error, so only the change count tells that the cell is
    // missing.
    if (db.changes() != 1) return BlobWrite::NoHandle;
    try {
        db.admitWrite();  // the UPDATE's run of writes may have ended: the BLOB's is asked too
    } catch (const platform::DatabaseError &) {
        return BlobWrite::NoHandle;
    }
    BlobHandle h;
    if (sqlite3_blob_open(db.handle(), "main", "Verbaro", column.toUtf8().constData(), rowid, 1, &h.blob) !=
        SQLITE_OK)
        return BlobWrite::NoHandle;
    char piece[kBlobPieceSize];
    qint64 offset = 0;
    while (offset < length) {
        const qint64 n = source.read(piece, qMin<qint64>(kBlobPieceSize, length - offset));
        if (n <= 0) return BlobWrite::WriteError;
        if (sqlite3_blob_write(h.blob, piece, int(n), int(offset)) != SQLITE_OK) return BlobWrite::WriteError;
        offset += n;
        if (onPiece) onPiece(int(n));
    }
    // Closing can still report a failed write, so its result decides the outcome; the null left in
    // h makes the destructor's second close a no-op.
    return sqlite3_blob_close(std::exchange(h.blob, nullptr)) == SQLITE_OK ? BlobWrite::Written
                                                                           : BlobWrite::WriteError;
}

}  // namespace dico
