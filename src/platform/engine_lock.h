#pragma once
// The engine's locks on a database file, asked through the engine's own handle on it. The
// engine's write lock, taken as a connection takes it before it writes, and held while it lives:
// no other connection, of this program or another, reads or writes the file meanwhile, and none
// was in the middle of a transaction when it was had. For the steps that replace the file under
// its name (a restore), so that another program's transaction is never cut in two by the file
// changing under it.
#include <QString>

struct sqlite3;
struct sqlite3_file;

namespace platform {

// Whether a process other than this one holds any lock on a file.
enum class OtherLocks { None, Held, Unknown };

// The engine's own handle on the database file `path` (a regular file, a link followed as the
// engine follows it), nothing read from it, opened with `flags`, while it lives; the locks it
// took are let go when it goes. Every look at the engine's locks on a file goes through one: it
// opens no descriptor of the file besides the engine's own, so the locks this process's other
// connections hold on the file stay held.
class EngineHandle {
public:
    EngineHandle(const QString &path, int flags);
    ~EngineHandle();
    EngineHandle(const EngineHandle &) = delete;
    EngineHandle &operator=(const EngineHandle &) = delete;

    bool opened() const { return file_ != nullptr; }
    // Why it could not be had, when it was not.
    const QString &failure() const { return failure_; }

    // The engine's lock of `level` asked for once (the engine's answer), and every lock let go.
    int lock(int level);
    void unlock();
    // True when a connection holds the file's reserved lock (or it cannot be read, which is
    // taken for held): a writer lives.
    bool reservedLockHeld() const;
    // Whether another process holds any lock on the file; `failure`: why it could not be asked
    // (the system's words), when it could not (the handle not had among them).
    OtherLocks otherProcessesLock(QString *failure = nullptr) const;

private:
    sqlite3 *db_ = nullptr;
    sqlite3_file *file_ = nullptr;
    bool locked_ = false;
    QString failure_;
};

class EngineWriteLock {
public:
    // Asks for the lock on `path`, waiting for another connection's lock to go as a statement
    // waits (kBusyWaitMs), and no longer. When it cannot be had for another reason (the file
    // cannot be written through the engine's handle, the lock answers an error), the file's
    // other locks are looked at (EngineHandle::otherProcessesLock): another process holding one
    // is busy.
    explicit EngineWriteLock(const QString &path);

    // True when the lock is held.
    bool held() const { return held_; }
    // True when it was not had because another connection held the file past the wait, or
    // another process holds a lock on the file that the lock could not be had on.
    bool busy() const { return busy_; }
    // Neither held nor busy: why the lock could not be had, when the file's other locks could
    // not be looked at either; empty when no other process holds any lock on the file.
    const QString &failure() const { return failure_; }

private:
    EngineHandle handle_;
    bool held_ = false;
    bool busy_ = false;
    QString failure_;
    void tryLock();
};

}  // namespace platform
