// The look at other processes' locks on a database file goes through the engine's own handle:
// it follows a link as the engine does, and the locks this process's connections hold on the
// file stay held after it (closing any other descriptor of the file would let go of them).
#include "platform/engine_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/engine_files.h"
#include "support/forked_child.h"

namespace {

// True when another process (a forked child) sees a lock on `path`.
bool anotherProcessSeesALock(const QString &path) {
    testsupport::ForkedChild child([&](testsupport::ForkedChild &) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_GETLK, &lock) != 0) return 2;
        return lock.l_type == F_UNLCK ? 0 : 1;
    });
    return child.wait() == 1;
}

}  // namespace

TEST(EngineLocks, TheLookAtOtherProcessesLocksFollowsALinkAndKeepsThisProcesssOwnLocks) {
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath(QStringLiteral("a.db"));
    const QString link = QDir(dir.path()).filePath(QStringLiteral("lien.db"));
    ASSERT_TRUE(QFile::link(db, link));
    sqlite3 *c = nullptr;
    ASSERT_EQ(platform::openEngineConnection(QFile::encodeName(db), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(c, "CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const QString &name : {db, link}) {
        SCOPED_TRACE(name.toStdString());
        {
            const platform::EngineHandle handle(name, SQLITE_OPEN_READONLY);
            ASSERT_TRUE(handle.opened()) << handle.failure().toStdString();
            EXPECT_EQ(handle.otherProcessesLock(), platform::OtherLocks::None);
            // Another process holding a lock on a byte of the file is seen.
            testsupport::ForkedChild holder([&](testsupport::ForkedChild &self) {
                const int fd = ::open(QFile::encodeName(db).constData(), O_RDWR | O_CLOEXEC);
                struct flock lock {};
                lock.l_type = F_RDLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = 100;
                lock.l_len = 1;
                if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0) return 2;
                self.say('h');
                self.awaitWord('q');
                return 0;
            });
            ASSERT_EQ(holder.heard(), 'h');
            EXPECT_EQ(handle.otherProcessesLock(), platform::OtherLocks::Held);
            holder.tell('q');
            EXPECT_EQ(holder.wait(), 0);
        }
        // This process's connection in a read transaction holds the engine's shared lock: the
        // look leaves it held, while the handle lives and after.
        ASSERT_EQ(sqlite3_exec(c, "BEGIN; SELECT count(*) FROM t;", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_TRUE(anotherProcessSeesALock(db));
        {
            const platform::EngineHandle handle(name, SQLITE_OPEN_READONLY);
            EXPECT_EQ(handle.otherProcessesLock(), platform::OtherLocks::None);
            EXPECT_TRUE(anotherProcessSeesALock(db)) << "the shared lock held after the look";
        }
        EXPECT_TRUE(anotherProcessSeesALock(db)) << "the shared lock held once the handle is gone";
        ASSERT_EQ(sqlite3_exec(c, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_FALSE(anotherProcessSeesALock(db));
    }
    sqlite3_close(c);
}
