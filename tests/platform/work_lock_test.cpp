// The mark of a working file that live work is writing: held by the writer from the file's
// creation, through its renames, against this process and others, and gone with the writer; a
// sweep removes a working file only when no one holds it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

#include "platform/file_copy_loop.h"
#include "platform/file_operations.h"
#include "support/test_support.h"

namespace {

// A new file made as work makes it, open for writing; -1 on failure.
int createForWriting(const QString &path) {
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

}  // namespace

// In this process: a file marked is in progress under each name it is renamed to, even seen
// through another descriptor; a sweep leaves it; once the mark is released the sweep removes it.
// A FIFO under a working name is neither opened nor removed.
TEST(WorkLocks, AMarkedFileIsSparedUnderEachNameUntilItsWorkEnds) {
    testsupport::TempFolder dir;
    const QString path = dir.file(QStringLiteral("a.dico.copying-0123456789ab"));
    const int fd = createForWriting(path);
    ASSERT_GE(fd, 0);
    platform::WorkLock lock;
    ASSERT_TRUE(lock.take(fd));
    ::close(fd);  // the mark keeps a descriptor of its own
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(platform::workInProgress(path));
    EXPECT_FALSE(platform::removeUnlessInProgress(path));
    const QString renamed = dir.file(QStringLiteral("a.dico.placing-0123456789ab"));
    ASSERT_TRUE(platform::renameOver(path, renamed));
    EXPECT_TRUE(platform::workInProgress(renamed));
    EXPECT_FALSE(platform::removeUnlessInProgress(renamed));
    EXPECT_TRUE(QFileInfo::exists(renamed));

    platform::WorkLock moved = std::move(lock);
    EXPECT_FALSE(lock.held());
    EXPECT_TRUE(platform::workInProgress(renamed));
    moved.release();
    EXPECT_FALSE(platform::workInProgress(renamed));
    EXPECT_TRUE(platform::removeUnlessInProgress(renamed));
    EXPECT_FALSE(QFileInfo::exists(renamed));
    EXPECT_FALSE(platform::removeUnlessInProgress(renamed)) << "nothing is there any more";

    const QString fifo = dir.file(QStringLiteral("b.dico.copying-0123456789ab"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(platform::workInProgress(fifo));
    EXPECT_FALSE(platform::removeUnlessInProgress(fifo));
    EXPECT_TRUE(QFileInfo(fifo).exists());
}

// In another process: the file it marked is in progress while it lives, stopped or not, and is
// a leftover once it has died, killed without closing anything.
TEST(WorkLocks, AFileMarkedByAnotherProcessIsALeftoverOnlyOnceThatProcessIsGone) {
    testsupport::TempFolder dir;
    const QString path = dir.file(QStringLiteral("a.dico.copying-0123456789ab"));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = createForWriting(path);
        platform::WorkLock lock;
        if (fd < 0 || !lock.take(fd) || ::write(fd, "half", 4) != 4) ::_exit(3);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << "child ended with " << status;
    EXPECT_TRUE(platform::workInProgress(path));
    EXPECT_FALSE(platform::removeUnlessInProgress(path));
    EXPECT_EQ(testsupport::fileBytes(path), "half");

    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_FALSE(platform::workInProgress(path));
    EXPECT_TRUE(platform::removeUnlessInProgress(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A whole-file copy hands its mark on to the caller who asks for it, held on the file under its
// name; one that nobody asks for goes with the copy.
TEST(WorkLocks, AWholeFileCopyHandsItsMarkOnWhenAsked) {
    testsupport::TempFolder dir;
    const QString source = dir.file(QStringLiteral("source"));
    testsupport::writeFile(source, testsupport::patternedBytes(100000));
    const QString kept = dir.file(QStringLiteral("kept")), alone = dir.file(QStringLiteral("alone"));
    platform::WorkLock lock;
    ASSERT_FALSE(platform::copyFileWhole(source, kept, &lock));
    ASSERT_FALSE(platform::copyFileWhole(source, alone));
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(platform::workInProgress(kept));
    EXPECT_FALSE(platform::workInProgress(alone));
    EXPECT_EQ(testsupport::fileBytes(kept), testsupport::patternedBytes(100000));
    lock.release();
    EXPECT_FALSE(platform::workInProgress(kept));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("alone"), QStringLiteral("kept"), QStringLiteral("source")}));
}
