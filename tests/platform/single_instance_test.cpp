/*
 * Exercises the lock file by which one copy of the program shuts out others.
 * acquireSingleInstanceLock returns the outcome and hands a held QLockFile back through its second
 * argument, so the lock lasts as long as that pointer owns it. The tests take it from free to held
 * to released, then to a file naming another process, and last to paths where no lock can be made.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "app/print_qstring.h"
#include "platform/temp_folder.h"
#include "support/test_support.h"

using platform::InstanceLock;

namespace {

// The process id of a program that has ended.
qint64 deadProcessId() {
    QProcess p;
    p.start("true", {});
    p.waitForFinished();
    // QProcess gives 0 when no process is running, so a fixed nonzero number is returned in that
    // case.
    return p.processId() ? p.processId() : 999999;
}

}  // namespace

TEST(SingleInstance, LockLivesInThePrivateFolder) {
    EXPECT_EQ(platform::singleInstanceLockPath(), platform::tempFilePath("MutexVerbaro.lock"));
    // Two empty paths would also pass the comparison above.
    EXPECT_FALSE(platform::singleInstanceLockPath().isEmpty());
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstLets) {
    testsupport::TempFolder dir;
    const QString path = dir.file("guard.lock");
    std::unique_ptr<QLockFile> first, second;
    ASSERT_EQ(platform::acquireSingleInstanceLock(path, first), InstanceLock::Taken);
    ASSERT_TRUE(first && first->isLocked());
    EXPECT_EQ(platform::acquireSingleInstanceLock(path, second), InstanceLock::HeldByAnother);
    // A refused caller is left with no lock object.
    EXPECT_FALSE(second);
    // Destroying the QLockFile releases it, so the next call finds the path free.
    first.reset();
    EXPECT_EQ(platform::acquireSingleInstanceLock(path, second), InstanceLock::Taken);
}

TEST(SingleInstance, LockOfAnEndedCopyIsTakenOver) {
    testsupport::TempFolder dir;
    const QString path = dir.file("guard.lock");
    QByteArray contents;
    {
        std::unique_ptr<QLockFile> mine;
        ASSERT_EQ(platform::acquireSingleInstanceLock(path, mine), InstanceLock::Taken);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        contents = f.readAll();
    }
    // The same lock, left behind by a process that no longer runs.
    const qsizetype lineEnd = contents.indexOf('\n');
    ASSERT_GT(lineEnd, 0);
    // The first line of a QLockFile's file is its owner's process id. With "1234" there, lineEnd
    // is 4, and the newline and the lines after it are kept unchanged.
    contents = QByteArray::number(deadProcessId()) + contents.mid(lineEnd);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    std::unique_ptr<QLockFile> next;
    EXPECT_EQ(platform::acquireSingleInstanceLock(path, next), InstanceLock::Taken);
}

TEST(SingleInstance, NoPathMeansUnguarded) {
    std::unique_ptr<QLockFile> lock;
    EXPECT_EQ(platform::acquireSingleInstanceLock(QString(), lock), InstanceLock::Unavailable);
    testsupport::TempFolder dir;
    // The folder "missing" does not exist, so no lock file can be created; that is told apart from
    // a lock held by another.
    EXPECT_EQ(platform::acquireSingleInstanceLock(dir.file("missing/guard.lock"), lock),
              InstanceLock::Unavailable);
}
