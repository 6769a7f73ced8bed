#include "dictionary/format/blob_stream.h"

#include <QIODevice>
#include <limits>

#include "platform/database.h"

namespace dico {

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
    if (db.changes() != 1) return BlobWrite::NoHandle;
    // The layer's own write admits it at its gate (the UPDATE's run of writes may have ended)
    // and writes it in pieces; a failure before the first piece is asked for is the cell's.
    bool opened = false;
    try {
        return db.writeBlobInPieces(
                   QStringLiteral("Verbaro"), column, rowid, length,
                   [&](char *piece, int size) {
                       opened = true;
                       return source.read(piece, size);
                   },
                   onPiece, kBlobPieceSize)
                   ? BlobWrite::Written
                   : BlobWrite::WriteError;
    } catch (const platform::DatabaseError &) {
        return opened ? BlobWrite::WriteError : BlobWrite::NoHandle;
    }
}

}  // namespace dico
