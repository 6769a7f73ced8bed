#pragma once
// Incremental BLOB write from a byte stream: the cell is sized once to the stream's length
// and filled in pieces of at most 1000 bytes, so a document is never held whole in memory.
#include <QString>
#include <functional>

class QIODevice;

namespace platform {
class Database;
}

namespace dico {

inline constexpr int kBlobPieceSize = 1000;

enum class BlobWrite {
    Written,     // every byte of the stream is in the cell
    NoHandle,    // the cell could not be sized or opened: nothing was written
    WriteError,  // a piece could not be read from the stream or written into the cell
};

// Sizes `column` of row `rowid` of table Verbaro to the stream's remaining length and copies
// the stream into it. `onPiece` (optional) is told the size of every piece written. The copy
// never hands control to the event loop itself: it runs inside the caller's transaction, if
// any, and a caller that lets the window repaint from `onPiece` keeps the user's input away
// meanwhile (platform::InputGuard).
BlobWrite writeBlobFromStream(platform::Database &db, const QString &column, qint64 rowid, QIODevice &source,
                              const std::function<void(int)> &onPiece = {});

}  // namespace dico
