#include <sqlite3.h>

#include <cstring>

#include "engine/engine_keys.h"
#include "platform/database.h"
#include "platform/database_engine.h"
#include "platform/engine_files.h"

// The connection's damage: a failure told as damage (or as the file replaced under the
// connection), the cipher's refusals asked, and a new engine connection in place of one whose
// cipher stopped.
namespace platform {

sqlite3 *engine::connectAlike(const QByteArray &file, int flags, sqlite3 *keyedFrom, bool cutShort) {
    sqlite3 *fresh = nullptr;
    int rc = openEngineConnection(file, &fresh, flags);
    if (rc == SQLITE_OK) rc = sqlite3_extended_result_codes(fresh, 1);
    if (rc == SQLITE_OK && keyedFrom) {
        rc = verbaro_key_as(fresh, keyedFrom);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(fresh, "PRAGMA cipher_compatibility = 3;", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = engine::applySafeguards(fresh);
    if (rc == SQLITE_OK && cutShort) rc = engine::readPastHeaderCount(fresh);
    if (rc == SQLITE_OK) return fresh;
    sqlite3_close(fresh);
    return nullptr;
}

void Database::openReaderOf(const Database &keyed) {
    close();
    if (!keyed.db_) throw DatabaseError(QStringLiteral("no connection to read alike"), SQLITE_MISUSE);
    const int flags = (keyed.openFlags_ & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    db_ = engine::connectAlike(keyed.openedFile_, flags, keyed.keyed_ ? keyed.db_ : nullptr, keyed.cutShort_);
    if (!db_) throw DatabaseError(QStringLiteral("the file could not be opened again for reading"), SQLITE_CANTOPEN);
    path_ = keyed.path_;
    openedFile_ = keyed.openedFile_;
    openFlags_ = flags;
    keyed_ = keyed.keyed_;
    connection_ = nextConnectionNumber();
}

DatabaseError Database::failure(const QString &message, int code, bool compiling) const {
    ++failed_;
    const int primary = code & 0xff;
    // The engine's own words for a failure are its plain text for the code only when nothing
    // more precise was said (a function's error, an overflow, a pattern too complex say more).
    const bool plainWords = db_ && std::strcmp(sqlite3_errmsg(db_), sqlite3_errstr(code)) == 0;
    // A page read that fails on a keyed file is the cipher refusing it, whether it says "out of
    // memory" or, once a page failed its check, the engine's plain error, met first or later.
    const bool pageRefused =
        keyed_ && (primary == SQLITE_NOMEM || (primary == SQLITE_ERROR && !compiling && plainWords));
    // A write refused because the file the connection opened is no longer under its name (the
    // engine's own look, as it makes it before it writes) is told as such, whatever code the
    // statement gave.
    int moved = 0;
    if (primary == SQLITE_READONLY && db_ &&
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        code = SQLITE_READONLY_DBMOVED;
    DatabaseError error(message, code, pageRefused);
    if (error.isDamage()) damageMet_ = cipherStopped_ = true;
    return error;
}

bool Database::cipherRefusedPage() const {
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, "PRAGMA cipher_status;", -1, &st, nullptr) & 0xff;
    bool refused = false;
    if (rc == SQLITE_OK && st)
        refused = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 1;
    else  // the schema's pages were refused, as the cipher refuses them; a busy file says nothing
        refused = rc != SQLITE_BUSY && rc != SQLITE_LOCKED;
    sqlite3_finalize(st);
    return refused;
}

void Database::checkPagesRead() {
    if (!db_ || !keyed_) return;
    if (!cipherStopped_ && !cipherRefusedPage()) return;
    damageMet_ = cipherStopped_ = true;
    throw DatabaseError(QStringLiteral("a page of the file failed its check"), SQLITE_CORRUPT, true);
}

void Database::reconnectIfStopped() {
    if (!cipherStopped_ || !db_ || inTransaction() || sqlite3_next_stmt(db_, nullptr)) return;
    // A tree that does not hold together leaves the connection reading: it is kept (a new one
    // costs the key's derivation). The engine keeps a page whose cells it refused as one read
    // whole: the pages no statement holds leave the cache, so that such a page is checked again
    // (and refused again) when next read, never read past its end.
    if (keyed_ && !cipherRefusedPage()) {
        sqlite3_db_release_memory(db_);
        cipherStopped_ = false;
        return;
    }
    sqlite3 *fresh = engine::connectAlike(openedFile_, openFlags_, keyed_ ? db_ : nullptr, cutShort_);
    if (!fresh) return;  // the stopped connection answers, and says its damage
    changesBefore_ += sqlite3_total_changes(db_);
    sqlite3_update_hook(db_, nullptr, nullptr);
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    sqlite3_close_v2(db_);  // gone once a BLOB handle still open on it is closed
    db_ = fresh;
    cipherStopped_ = false;
    if (observer_) sqlite3_update_hook(db_, engine::rowChangedHook, observer_.get());
    if (workBound_ > 0) sqlite3_progress_handler(db_, engine::kStepsPerCall, countWork, this);
    if (setup_) {
        try {
            setup_(*this);
        } catch (const DatabaseError &) {
            // Told by the statement that needs it.
        }
    }
}

}  // namespace platform
