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

// Copies the first `length` bytes of the regular file `source` (all of it when `length` is
// negative or beyond its end) to `dest`, through a working name beside it renamed over a file
// there only once whole and flushed to the disk; the copy keeps the source's permissions.
// `proof` receives the size and SHA-256 of the bytes written (left as it is when no digest could
// be made). The system's own error of a failure (a full disk is ENOSPC), naming the source when
// it could not be read. The working file holds the work lock from its making until it is renamed,
// and on in `kept` when given; the long copy ticks as it goes (work_tick.h).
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
