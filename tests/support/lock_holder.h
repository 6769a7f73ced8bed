#pragma once
// Another program holding a dictionary: a forked child that takes the file's exclusive lock
// ("BEGIN EXCLUSIVE" and a read) and keeps it until the test tells it to let go, then makes a
// write of its own when told. And a watch of the engine's waits: the engine sleeps between its
// tries for a lock held elsewhere, and the watch runs a function at each of those sleeps, so a
// test can let the holder go once a statement is seen waiting, with no clock involved.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <tuple>

#include "platform/database.h"

namespace testsupport {

class LockHolder {
public:
    // The child says 'h' once it holds the lock; it is told 'e' to let go (it says 'r' once it
    // has), then 'w' to write one entry of its own (its exit status: 0 when the write was done).
    LockHolder(const QString &path, const QByteArray &key) {
        ::signal(SIGPIPE, SIG_IGN);
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild_[1]);
            ::close(fromChild_[0]);
            ::_exit(holdUntilTold(path, key));
        }
        ::close(toChild_[0]);
        ::close(fromChild_[1]);
    }
    ~LockHolder() {
        finish();
        ::close(toChild_[1]);
        ::close(fromChild_[0]);
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    // True once the child holds the lock.
    bool holds() { return heard() == 'h'; }
    // Tells the child to let go (safe from any thread, and from inside the engine's wait).
    void tellToLetGo() { tell('e'); }
    // Tells it to let go and waits until it has.
    bool letGo() {
        tellToLetGo();
        return heard() == 'r';
    }
    // Lets go if it has not, then has the child write its entry and end: its exit status (0:
    // the lock was let go as told and the child's own write was done).
    int finish() {
        if (pid_ <= 0) return -1;
        tell('e');
        tell('w');
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
    // The headword of the entry the child writes.
    static QString childHeadword() { return QStringLiteral("written by the other program"); }

private:
    char heard() {
        char c = 0;
        return ::read(fromChild_[0], &c, 1) == 1 ? c : '\0';
    }
    void tell(char c) { std::ignore = ::write(toChild_[1], &c, 1); }
    // Waits for the word `wanted`, past repeats of the word before it: false when the test
    // ended first.
    bool awaitWord(char wanted) {
        char c = 0;
        while (::read(toChild_[0], &c, 1) == 1)
            if (c == wanted) return true;
        return false;
    }
    int holdUntilTold(const QString &path, const QByteArray &key) {
        try {
            platform::Database db;
            db.open(path, key, platform::Database::Mode::ReadWrite);
            db.execute(QStringLiteral("BEGIN EXCLUSIVE;"));
            db.scalar(QStringLiteral("SELECT count(*) FROM Verbaro"));
            say('h');
            if (!awaitWord('e')) return 2;
            db.execute(QStringLiteral("COMMIT;"));
            say('r');
            if (!awaitWord('w')) return 2;
            db.execute(
                QStringLiteral("INSERT INTO Verbaro (mot, mot_ascii, def, visible) VALUES (?, ?, '', 1)"),
                {childHeadword(), childHeadword()});
        } catch (const platform::DatabaseError &) {
            return 3;
        }
        return 0;
    }
    void say(char c) {
        if (::write(fromChild_[1], &c, 1) != 1) ::_exit(4);
    }
    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
    pid_t pid_ = -1;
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
