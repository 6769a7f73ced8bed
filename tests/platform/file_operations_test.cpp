// The one copy loop of whole files: a file copied whole, and the first bytes of one (a
// dictionary's pages) hashed as they are copied, both through a working name renamed into place.
#include "platform/file_operations.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <functional>

#include "platform/file_copy_loop.h"
#include "platform/sha256.h"
#include "platform/work_tick.h"
#include "support/sync_count.h"
#include "support/test_support.h"

using namespace platform;

// The copy under its name holds exactly the bytes asked (all of them, the first ones, all when
// asked beyond the end), over the file that was there, with the source's permissions, and the
// hash given is of those bytes; no working name is left beside it.
TEST(WholeCopies, TheCopyHoldsTheBytesAskedUnderItsNameAndNoWorkingNameStays) {
    const QByteArray source = testsupport::patternedBytes(3 * 1024 * 1024 + 17);  // several pieces
    const struct {
        const char *what;
        qint64 length;  // -2: copyFileWhole
        qsizetype expected;
    } cases[] = {
        {"a file copied whole", -2, source.size()},
        {"all of it, hashed", -1, source.size()},
        {"its first bytes, hashed", 1024 * 1024 + 5, 1024 * 1024 + 5},
        {"beyond its end, hashed", qint64(source.size()) * 2, source.size()},
        {"none of it", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder dir;
        const QString from = dir.file(QStringLiteral("Lexique.dico"));
        const QString to = dir.file(QStringLiteral("Copie.dico"));
        testsupport::writeFile(from, source);
        ASSERT_TRUE(setPermissions(from, 0640));
        testsupport::writeFile(to, "the file it replaces");
        Sha256 hash;
        qint64 written = -1;
        const FileFailure failure =
            c.length == -2 ? copyFileWhole(from, to) : copyRegularFile(from, to, {c.length, &hash, &written});
        ASSERT_FALSE(failure) << failure.reason().toStdString();
        EXPECT_EQ(testsupport::fileBytes(to), source.left(c.expected));
        EXPECT_EQ(permissionsOf(to), 0640u);
        if (c.length != -2) {
            EXPECT_EQ(written, c.expected);
            EXPECT_EQ(hash.hex(),
                      QCryptographicHash::hash(source.left(c.expected), QCryptographicHash::Sha256).toHex());
        }
        QStringList names = listItemNames(dir.path());
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Copie.dico"), QStringLiteral("Lexique.dico")}));
    }
}

// What is no regular file is never copied by its bytes: a FIFO or a folder is refused naming it,
// the file under the copy's name stays as it was, and nothing is left beside it.
TEST(WholeCopies, WhatIsNoRegularFileIsRefusedAndLeavesNothing) {
    testsupport::TempFolder dir;
    const QString fifo = dir.file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.file(QStringLiteral("folder"));
    QDir().mkpath(folder);
    const QString to = dir.file(QStringLiteral("Copie.dico"));
    testsupport::writeFile(to, "kept");
    for (const QString &from : {fifo, folder}) {
        SCOPED_TRACE(from.toStdString());
        const FileFailure failure = copyRegularFile(from, to);
        EXPECT_EQ(failure.error, std::make_error_code(std::errc::invalid_argument));
        EXPECT_EQ(failure.path, from);
        EXPECT_EQ(testsupport::fileBytes(to), QByteArray("kept"));
        EXPECT_EQ(listItemNames(dir.path()).size(), 3);
    }
}

// The copy reaches the disk before it takes its name: the working file is synced before its
// rename (the file synced is the one now under the copy's name), and its folder after it. That
// the bytes are on the disk once the calls return shows only after a power cut; the calls that
// put them there are what is tested here.
TEST(WholeCopies, TheCopyIsSyncedBeforeItsRenameAndItsFolderAfter) {
    const struct {
        const char *what;
        std::function<FileFailure(const QString &from, const QString &to)> copy;
    } cases[] = {
        {"a file copied whole",
         [](const QString &from, const QString &to) { return copyFileWhole(from, to); }},
        {"a file's first bytes, hashed",
         [](const QString &from, const QString &to) {
             Sha256 hash;
             return copyRegularFile(from, to, {4096, &hash, nullptr});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder dir;
        const QString from = dir.file(QStringLiteral("Lexique.dico"));
        const QString to = dir.file(QStringLiteral("Copie.dico"));
        testsupport::writeFile(from, testsupport::patternedBytes(100000));
        testsupport::writeFile(to, "the file it replaces");
        std::vector<testsupport::SyncedFile> synced;
        {
            const testsupport::SyncCount syncs;
            ASSERT_FALSE(c.copy(from, to));
            synced = syncs.files();
        }
        const FileIdentity copy = fileIdentity(to), folder = fileIdentity(dir.path());
        EXPECT_EQ(synced, (std::vector<testsupport::SyncedFile>{{copy.device, copy.inode},
                                                                {folder.device, folder.inode}}));
    }
}

// A copy is whole only when the source is, to its end, what it was when the copy began: a source
// cut short, emptied, written in place or grown while it is copied (by another program, here at
// the copy loop's first tick, after the copy took the source's length) gives no copy, whether the
// whole file or only its first bytes are asked; the file under the copy's name stays as it was and
// no working name is left. The failure names the source.
TEST(WholeCopies, ASourceChangedWhileItIsCopiedGivesNoCopy) {
    const QByteArray source = testsupport::patternedBytes(3 * 1024 * 1024 + 17);  // several pieces
    const struct {
        const char *what;
        std::function<void(int fd)> change;
    } changes[] = {
        {"cut short", [&](int fd) { ASSERT_EQ(::ftruncate(fd, source.size() / 2), 0); }},
        {"emptied", [](int fd) { ASSERT_EQ(::ftruncate(fd, 0), 0); }},
        {"written in place", [&](int fd) { ASSERT_EQ(::pwrite(fd, "X", 1, source.size() - 1), 1); }},
        {"grown", [&](int fd) { ASSERT_EQ(::pwrite(fd, "more", 4, source.size()), 4); }},
    };
    const struct {
        const char *what;
        qint64 length;  // -2: copyFileWhole
    } copies[] = {
        {"copied whole", -2}, {"all of it, hashed", -1}, {"its first bytes, hashed", 2 * 1024 * 1024}};
    for (const auto &change : changes) {
        for (const auto &copy : copies) {
            SCOPED_TRACE(std::string(change.what) + ", " + copy.what);
            testsupport::TempFolder dir;
            const QString from = dir.file(QStringLiteral("Lexique.dico"));
            const QString to = dir.file(QStringLiteral("Copie.dico"));
            testsupport::writeFile(from, source);
            testsupport::writeFile(to, "the file it replaces");
            int ticks = 0;
            FileFailure failure;
            {
                const WorkTicks ticking([&](WorkStep, const QString &) {
                    if (ticks++ > 0) return;
                    const int fd = ::open(QFile::encodeName(from).constData(), O_WRONLY | O_CLOEXEC);
                    ASSERT_GE(fd, 0);
                    change.change(fd);
                    ::close(fd);
                });
                Sha256 hash;
                failure = copy.length == -2 ? copyFileWhole(from, to)
                                            : copyRegularFile(from, to, {copy.length, &hash, nullptr});
            }
            ASSERT_GT(ticks, 0);
            EXPECT_TRUE(changedWhileCopied(failure.error)) << failure.error.message();
            EXPECT_EQ(failure.path, from);
            EXPECT_EQ(testsupport::fileBytes(to), QByteArray("the file it replaces"));
            EXPECT_EQ(listItemNames(dir.path()).size(), 2);
        }
    }
}

// An identity is the file's own, a link followed, and any change made through the file system
// gives another one: a write of the same length with the times put back (as `cp -p` over it),
// a write through a link, a change of mode. A folder's does not change when it is moved.
TEST(FileIdentities, AnyChangeOfTheFileGivesAnotherIdentity) {
    testsupport::TempFolder dir;
    const QString file = dir.file(QStringLiteral("Lexique.dico"));
    const QString link = dir.file(QStringLiteral("lien.dico"));
    testsupport::writeFile(file, testsupport::patternedBytes(4096));
    ASSERT_TRUE(QFile::link(file, link));
    const struct {
        const char *what;
        std::function<void()> change;
    } changes[] = {
        {"the same length written, times put back",
         [&] { testsupport::rewriteKeepingTimes(file, testsupport::patternedBytes(4097).mid(1)); }},
        {"written through the link, times put back",
         [&] { testsupport::rewriteKeepingTimes(link, testsupport::patternedBytes(4096)); }},
        {"its mode changed", [&] { ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0604), 0); }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        const FileIdentity before = fileIdentity(file);
        ASSERT_TRUE(before.present);
        EXPECT_EQ(fileIdentity(link), before) << "the link's identity is its file's";
        EXPECT_GT(before.changedNs, 0);
        c.change();
        const FileIdentity after = fileIdentity(file);
        EXPECT_NE(after, before);
        EXPECT_TRUE(after.sameObject(before));
        EXPECT_FALSE(after.sameUntouched(before));
        EXPECT_TRUE(after.sameUntouched(after));
        EXPECT_EQ(fileIdentity(link), after);
        EXPECT_EQ(FileIdentity::fromText(after.text()), after);
    }
    // The four numbers of an identity without its change time are no identity.
    const FileIdentity id = fileIdentity(file);
    EXPECT_FALSE(FileIdentity::fromText(
        QStringLiteral("%1 %2 %3 %4").arg(id.size).arg(id.modifiedNs).arg(id.device).arg(id.inode)));
    EXPECT_EQ(FileIdentity::fromText(QStringLiteral("absent")), FileIdentity{});
    // A folder moved keeps its identity (a pictures folder set aside is known again by it).
    const QString folder = dir.file(QStringLiteral("Lexique_img"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const FileIdentity folderBefore = fileIdentity(folder);
    ASSERT_TRUE(QFile::rename(folder, dir.file(QStringLiteral("Lexique_img.old"))));
    EXPECT_EQ(fileIdentity(dir.file(QStringLiteral("Lexique_img.old"))), folderBefore);
}

// The two comparisons of identities: the same object (the very file or folder, whatever was done
// to it), and the same object untouched (nothing done to it at all); an absent identity is
// neither, even beside another absent one; another file under the same name is neither; a file
// moved is the same object and is no longer untouched (its change time moved); an open file's
// identity is its path's.
TEST(FileIdentities, TheSameObjectAndTheSameObjectUntouched) {
    testsupport::TempFolder dir;
    const QString file = dir.file(QStringLiteral("a.png"));
    testsupport::writeFile(file, "png");
    const FileIdentity first = fileIdentity(file);
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fileIdentity(fd), first);
    ::close(fd);
    ASSERT_TRUE(QFile::rename(file, dir.file(QStringLiteral("b.png"))));
    const FileIdentity moved = fileIdentity(dir.file(QStringLiteral("b.png")));
    testsupport::writeFile(file, "png");
    const FileIdentity other = fileIdentity(file);
    const struct {
        const char *what;
        FileIdentity a, b;
        bool sameObject, untouched;
    } cases[] = {
        {"itself", first, first, true, true},
        {"moved since", moved, first, true, moved == first},
        {"another file under its name", other, first, false, false},
        {"absent and absent", {}, {}, false, false},
        {"absent and present", {}, first, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.sameObject(c.b), c.sameObject);
        EXPECT_EQ(c.b.sameObject(c.a), c.sameObject);
        EXPECT_EQ(c.a.sameUntouched(c.b), c.untouched);
        EXPECT_EQ(c.b.sameUntouched(c.a), c.untouched);
    }
}

// Two files of different file systems can have the same inode number: the same object is the
// same device too. A file in the test folder against one in /dev/shm given its inode number (the
// numbers of this machine's two file systems cannot be made to meet by making files: the one is
// in the millions, the other counts up from a few hundred).
TEST(FileIdentities, TheSameObjectIsOnTheSameDevice) {
    testsupport::TempFolder dir;
    const QString here = dir.file(QStringLiteral("a.png"));
    testsupport::writeFile(here, "png");
    const QString shm = QStringLiteral("/dev/shm/verbaro-identity-%1").arg(::getpid());
    if (!QFileInfo(QStringLiteral("/dev/shm")).isDir()) GTEST_SKIP() << "no /dev/shm on this machine";
    testsupport::writeFile(shm, "png");
    const FileIdentity local = fileIdentity(here);
    FileIdentity there = fileIdentity(shm);
    QFile::remove(shm);
    ASSERT_TRUE(local.present && there.present);
    if (local.device == there.device) GTEST_SKIP() << "/dev/shm is on the test folder's device";
    there.inode = local.inode;
    FileIdentity sameDevice = there;
    sameDevice.device = local.device;
    EXPECT_FALSE(local.sameObject(there));
    EXPECT_FALSE(there.sameObject(local));
    EXPECT_TRUE(local.sameObject(sameDevice)) << "the same device and inode";
}
