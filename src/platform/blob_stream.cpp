/*
 * Copies a cell through one reused buffer, so memory use is bounded by the piece size and not by
 * the cell.
 */
#include "platform/blob_stream.h"

#include <sqlite3.h>

#include <QByteArray>

#include "platform/database.h"

namespace platform {

qint64 readBlobInPieces(Database &db, const QString &table, const QString &column, qint64 rowid,
                        const std::function<bool(const char *, int)> &sink, int chunkSize) {
    if (!db.isOpen()) throw DatabaseError(QStringLiteral("no database is open"));
    if (chunkSize <= 0) chunkSize = 64 * 1024;
    sqlite3_blob *blob = nullptr;
    int rc = sqlite3_blob_open(db.handle(), "main", table.toUtf8().constData(), column.toUtf8().constData(),
                               rowid, 0, &blob);
    if (rc != SQLITE_OK) {
        // Closing a null handle does nothing.
        sqlite3_blob_close(blob);
        db.fail(rc);
    }
    const int total = sqlite3_blob_bytes(blob);
    QByteArray piece(qMin(chunkSize, qMax(total, 1)), Qt::Uninitialized);
    int offset = 0;
    while (offset < total) {
        // A cell of 150000 bytes at the default size comes as 65536, 65536 and 18928.
        const int n = qMin(chunkSize, total - offset);
        rc = sqlite3_blob_read(blob, piece.data(), n, offset);
        if (rc != SQLITE_OK) {
            sqlite3_blob_close(blob);
            db.fail(rc);
        }
        // Counted before the sink answers, so a piece it refuses is still in the returned total.
        offset += n;
        if (!sink(piece.constData(), n)) break;
    }
    sqlite3_blob_close(blob);
    return offset;
}

}  // namespace platform
