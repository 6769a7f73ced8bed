#pragma once
// A copy of a dictionary file that holds its database's pages and nothing past them, with the
// SHA-256 of the bytes written computed as they are copied: the copy is proven by the source's
// bytes read once, never by reading it again.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "dictionary/copies/copy_proof.h"
#include "platform/file_operations.h"

namespace platform {
class Database;
}

namespace dico {

// Copies the first `length` bytes of the regular file `source` (all of it when `length` is
// negative or beyond its end) to `dest`, through a working name beside it renamed over a file
// there only once whole and flushed to the disk; the copy keeps the source's permissions.
// `proof` receives the size and SHA-256 of the bytes written (left as it is when no digest could
// be made). The system's own error of a failure (a full disk is ENOSPC), naming the source when
// it could not be read. A source that another program changed while it was copied is copied once
// more; changed again, the copy fails (platform::changedWhileCopied). The working file holds the work lock
// from its making until it is renamed, and on in `kept` when given; the long copy ticks as it goes
// (work_tick.h).
platform::FileFailure copyDatabaseBytes(const QString &source, const QString &dest, qint64 length,
                                        FileProof *proof = nullptr, platform::WorkLock *kept = nullptr);

// The proof of the file copied last by copyDatabaseBytes when `path` is still that file (its
// identity unchanged, the change time included); else the proof read from the file itself.
std::optional<FileProof> copiedFileProof(const QString &path);

// Runs `change`, the program's own move of the file copied last from `from` to `to` (or change
// of its mode, `to` then being `from`), which gives the file another change time and nothing
// else: when it was the file as written just before, its proof goes with it. What `change`
// returns.
bool changeCopiedFile(const QString &from, const QString &to, const std::function<bool()> &change);

}  // namespace dico
