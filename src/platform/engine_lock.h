#pragma once
// The engine's write lock on a database file, taken as a connection takes it before it writes,
// and held while it lives: no other connection, of this program or another, reads or writes the
// file meanwhile, and none was in the middle of a transaction when it was had. For the steps
// that replace the file under its name (a restore), so that another program's transaction is
// never cut in two by the file changing under it.
#include <QString>

struct sqlite3;
struct sqlite3_file;

namespace platform {

// The engine's own handle on the database file `path` (a regular file), nothing read from it,
// opened with `flags`: the file whose locks it takes, or nullptr when it cannot be had. `db`
// is the handle to close (sqlite3_close) in every case. Why it cannot be had goes to `failure`.
sqlite3_file *openEngineFile(const QString &path, int flags, sqlite3 **db, QString *failure = nullptr);

class EngineWriteLock {
public:
    // Asks for the lock on `path`, waiting for another connection's lock to go as a statement
    // waits (kBusyWaitMs, database.h), and no longer.
    explicit EngineWriteLock(const QString &path);
    ~EngineWriteLock();
    EngineWriteLock(const EngineWriteLock &) = delete;
    EngineWriteLock &operator=(const EngineWriteLock &) = delete;

    // True when the lock is held.
    bool held() const { return held_; }
    // True when it was not had because another connection held the file past the wait.
    bool busy() const { return busy_; }

private:
    sqlite3 *db_ = nullptr;
    sqlite3_file *file_ = nullptr;
    bool held_ = false;
    bool busy_ = false;
};

}  // namespace platform
