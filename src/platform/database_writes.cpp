#include <sqlite3.h>

#include "platform/database.h"
#include "platform/database_engine.h"

// The connection's observer of row changes and its gate of writes.
namespace platform {

RowObserver::~RowObserver() = default;

WriteGate::~WriteGate() = default;

static_assert(kRefusedWrite == SQLITE_AUTH);

// Whether any of the statements of `sql` writes; one that does not compile counts as a write.
bool engine::writesAny(sqlite3 *db, const QByteArray &sql) {
    const char *tail = sql.constData();
    while (tail && *tail) {
        sqlite3_stmt *stmt = nullptr;
        const char *next = nullptr;
        if (sqlite3_prepare_v2(db, tail, -1, &stmt, &next) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return true;
        }
        const bool writes = stmt && !sqlite3_stmt_readonly(stmt);
        sqlite3_finalize(stmt);
        if (writes) return true;
        if (!next || next == tail) break;
        tail = next;
    }
    return false;
}

void engine::rowChangedHook(void *observer, int, const char *, const char *table, sqlite3_int64 rowid) {
    static_cast<RowObserver *>(observer)->rowChanged(table, rowid);
}

void Database::setRowObserver(std::unique_ptr<RowObserver> observer) {
    if (!db_) return;
    sqlite3_update_hook(db_, observer ? engine::rowChangedHook : nullptr, observer.get());
    observer_ = std::move(observer);
}

void Database::setWriteGate(std::unique_ptr<WriteGate> gate) {
    if (!db_) return;
    gate_ = std::move(gate);
    writing_ = false;
}

void Database::admitWrite() {
    if (gate_ && !writing_) {
        QString reason;
        if (!gate_->admit(reason)) throw DatabaseError(reason, kRefusedWrite);
        writing_ = true;
    }
    // Out of WAL mode before the first write lands (the mode cannot change within a transaction).
    if (rollbackModeDue_ && sqlite3_get_autocommit(db_)) {
        char *err = nullptr;
        const int rc = sqlite3_exec(db_, "PRAGMA journal_mode = DELETE;", nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString msg = engineMessage(rc, err);
            sqlite3_free(err);
            throw failure(msg, rc);
        }
        rollbackModeDue_ = false;
    }
}

void Database::beforeWriteTransaction() {
    if (rollbackModeDue_) admitWrite();
}

bool Database::writesAdmitted(QString &reason) { return !gate_ || writing_ || gate_->admit(reason); }

void Database::endWritesIfDone() {
    if (!db_ || !sqlite3_get_autocommit(db_)) return;
    writing_ = false;
    if (gate_) gate_->writesEnded();
}

}  // namespace platform
