#pragma once
// Another program holding a dictionary: a forked child that takes the file's exclusive lock
// ("BEGIN EXCLUSIVE" and a read) and keeps it until the test tells it to let go, then makes a
// write of its own when told. And a watch of the engine's waits: the engine sleeps between its
// tries for a lock held elsewhere, and the watch runs a function at each of those sleeps, so a
// test can let the holder go once a statement is seen waiting, with no clock involved.
#include <sqlite3.h>

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

#include "platform/database.h"
#include "support/forked_child.h"
#include "platform/engine_files.h"

namespace testsupport {

// In a forked child: opens `db` on the file in `mode`, begins a transaction with `begin` and
// reads in it, so that it holds the lock that transaction takes, then tells the test 'h'.
inline void holdInTransaction(ForkedChild &child, platform::Database &db, const QString &path,
                              const QByteArray &key, platform::Database::Mode mode, const QString &begin) {
    db.open(path, key, mode);
    db.execute(begin);
    db.scalar(QStringLiteral("SELECT count(*) FROM Verbaro"));
    child.say('h');
}

class LockHolder {
public:
    // What the child holds: the exclusive lock (BEGIN EXCLUSIVE and a read), or the reserved lock
    // of a writer in the middle of its transaction (BEGIN, a read and an UPDATE not committed),
    // which lets others read but not begin to write.
    enum class Hold { Exclusive, Reserved };
    // The child says 'h' once it holds the lock; it is told 'e' to let go (it says 'r' once it
    // has), then 'w' to write one entry of its own (its exit status: 0 when the write was done).
    LockHolder(const QString &path, const QByteArray &key, Hold hold = Hold::Exclusive)
        : child_([path, key, hold](ForkedChild &child) { return holdUntilTold(child, path, key, hold); }) {}
    ~LockHolder() { finish(); }

    // True once the child holds the lock.
    bool holds() { return child_.heard() == 'h'; }
    // Tells the child to let go (safe from any thread, and from inside the engine's wait).
    void tellToLetGo() { child_.tell('e'); }
    // Tells it to let go and waits until it has.
    bool letGo() {
        tellToLetGo();
        return child_.heard() == 'r';
    }
    // Lets go if it has not, then has the child write its entry and end: its exit status (0:
    // the lock was let go as told and the child's own write was done).
    int finish() {
        child_.tell('e');
        child_.tell('w');
        return child_.wait();
    }
    // The headword of the entry the child writes.
    static QString childHeadword() { return QStringLiteral("written by the other program"); }

private:
    static int holdUntilTold(ForkedChild &child, const QString &path, const QByteArray &key, Hold hold) {
        try {
            platform::Database db;
            if (hold == Hold::Exclusive) {
                holdInTransaction(child, db, path, key, platform::Database::Mode::ReadWrite,
                                  QStringLiteral("BEGIN EXCLUSIVE;"));
            } else {
                db.open(path, key, platform::Database::Mode::ReadWrite);
                db.execute(QStringLiteral("BEGIN;"));
                db.scalar(QStringLiteral("SELECT count(*) FROM Verbaro"));
                db.execute(QStringLiteral("UPDATE Verbaro SET visible = visible WHERE ID = 1"));
                child.say('h');
            }
            if (!child.awaitWord('e')) return 2;
            db.execute(QStringLiteral("COMMIT;"));
            child.say('r');
            if (!child.awaitWord('w')) return 2;
            db.execute(
                QStringLiteral("INSERT INTO Verbaro (mot, mot_ascii, def, visible) VALUES (?, ?, '', 1)"),
                {childHeadword(), childHeadword()});
        } catch (const platform::DatabaseError &) {
            return 3;
        }
        return 0;
    }
    ForkedChild child_;
};

// Makes the engine's default file layer one whose sleeps (the waits between tries for a lock)
// run the function set with onWait; connections opened afterwards use it. Installed once per
// process; it behaves as the engine's own layer otherwise.
class WaitWatch {
public:
    static void install() {
        static std::once_flag once;
        std::call_once(once, [] {
            sqlite3_initialize();
            platform::useOwnEngineFiles();  // over the program's own file layer
            static sqlite3_vfs watched = *sqlite3_vfs_find(nullptr);
            real() = watched.xSleep;
            watched.zName = "wait-watch";
            watched.xSleep = &sleep;
            sqlite3_vfs_register(&watched, 1);
        });
    }
    // Run at every wait of the engine for a lock held elsewhere (empty: nothing).
    static void onWait(std::function<void()> run) {
        const std::lock_guard<std::mutex> guard(mutex());
        hook() = std::move(run);
        waits() = 0;
    }
    static int waitsSeen() { return waits(); }

private:
    using Sleep = int (*)(sqlite3_vfs *, int);
    static Sleep &real() {
        static Sleep s = nullptr;
        return s;
    }
    static std::function<void()> &hook() {
        static std::function<void()> h;
        return h;
    }
    static std::mutex &mutex() {
        static std::mutex m;
        return m;
    }
    static std::atomic<int> &waits() {
        static std::atomic<int> w{0};
        return w;
    }
    static int sleep(sqlite3_vfs *vfs, int microseconds) {
        {
            const std::lock_guard<std::mutex> guard(mutex());
            ++waits();
            if (hook()) hook()();
        }
        return real()(vfs, microseconds);
    }
};

}  // namespace testsupport
