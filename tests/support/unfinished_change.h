#pragma once
// Another program killed in the middle of its change of a dictionary: a forked child opens the
// file with the engine alone (no record of this program's), turns over the visibility of every
// entry in one transaction with a cache too small to hold the change, so that part of it is
// written into the file, and is killed before its commit. The journal beside the file is hot,
// and nothing proves it this program's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// Leaves the unfinished change beside `path` (a dictionary of enough entries to fill more pages
// than the cache holds). Fails the test when the journal is not left hot.
inline void leaveUnfinishedChange(const QString &path, const QByteArray &key) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK ||
            sqlite3_exec(db,
                         "PRAGMA cipher_compatibility = 3; PRAGMA cache_size = 2; BEGIN; "
                         "UPDATE Verbaro SET visible = 1 - visible;",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(7);
        ::kill(::getpid(), SIGKILL);  // as a crash: nothing rolled back, nothing closed
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with " << status;
    QFile journal(path + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly)) << "no journal left";
    const QByteArray header = journal.read(1);
    ASSERT_EQ(header.size(), 1);
    ASSERT_NE(header[0], '\0') << "the journal is hot";
}

}  // namespace testsupport
