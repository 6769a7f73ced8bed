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

// Whether a process other than this one holds any lock on the file `path` (the engine's locks
// are the system's record locks on it), asked on a descriptor opened read-only, which needs no
// right to write. `failure`: why it could not be asked (the system's words), when it could not.
enum class OtherLocks { None, Held, Unknown };
OtherLocks otherProcessesLock(const QString &path, QString *failure = nullptr);

class EngineWriteLock {
public:
    // Asks for the lock on `path`, waiting for another connection's lock to go as a statement
    // waits (kBusyWaitMs), and no longer. When it cannot be had for another reason (the file
    // cannot be written through the engine's handle, the lock answers an error), the file's
    // other locks are looked at (otherProcessesLock): another process holding one is busy.
    explicit EngineWriteLock(const QString &path);
    ~EngineWriteLock();
    EngineWriteLock(const EngineWriteLock &) = delete;
    EngineWriteLock &operator=(const EngineWriteLock &) = delete;

    // True when the lock is held.
    bool held() const { return held_; }
    // True when it was not had because another connection held the file past the wait, or
    // another process holds a lock on the file that the lock could not be had on.
    bool busy() const { return busy_; }
    // Neither held nor busy: why the lock could not be had, when the file's other locks could
    // not be looked at either; empty when no other process holds any lock on the file.
    const QString &failure() const { return failure_; }

private:
    sqlite3 *db_ = nullptr;
    sqlite3_file *file_ = nullptr;
    bool held_ = false;
    bool busy_ = false;
    QString failure_;
    void tryLock();
};

}  // namespace platform
