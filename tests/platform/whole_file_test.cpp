// The whole-file writer on a real full file system: the old file stays byte for byte, nothing
// is left beside it, and the failure carries the system's reason.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "app/print_qstring.h"
#include "platform/file_errors.h"
#include "platform/record_secret.h"
#include "support/killed_writer.h"
#include "support/small_disk.h"
#include "support/sync_count.h"
#include "support/test_support.h"

namespace {

const QString kNoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The three ways of writing: a few bytes that stay in the file's buffer until the end, more
// bytes than the buffer holds, and pieces; each for a file of the user's (synced to the disk)
// and for a throwaway one (not synced).
struct Way {
    std::string what;
    std::function<platform::WholeWrite(const QString &path)> write;
};

std::vector<Way> ways() {
    std::vector<Way> all;
    for (const platform::Sync sync : {platform::Sync::ToDisk, platform::Sync::None}) {
        const std::string how = sync == platform::Sync::ToDisk ? ", synced" : ", not synced";
        all.push_back({"a few bytes" + how, [sync](const QString &path) {
                           return platform::writeWholeFile(path, QByteArray(300, 'n'), sync);
                       }});
        all.push_back({"many bytes" + how, [sync](const QString &path) {
                           return platform::writeWholeFile(path, testsupport::patternedBytes(40000), sync);
                       }});
        all.push_back({"pieces" + how, [sync](const QString &path) {
                           return platform::writeWholeFile(
                               path,
                               [](QFileDevice &out, platform::WholeWrite &) {
                                   const QByteArray piece(700, 'p');
                                   for (int i = 0; i < 30; ++i)
                                       if (out.write(piece) != piece.size()) return false;
                                   return true;
                               },
                               sync);
                       }});
    }
    return all;
}

}  // namespace

TEST(WholeFile, WritesTheNewContentWholeOverTheOldAndLeavesNothingBeside) {
    testsupport::TempFolder dir;
    const QString path = dir.file("exp.csv");
    for (const Way &way : ways()) {
        SCOPED_TRACE(way.what);
        testsupport::writeFile(path, "old");
        const platform::WholeWrite written = way.write(path);
        EXPECT_TRUE(written.ok) << qPrintable(written.error);
        EXPECT_TRUE(written.error.isEmpty());
        EXPECT_EQ(written.code, 0);
        EXPECT_NE(testsupport::fileBytes(path), QByteArray("old"));
        EXPECT_EQ(filesIn(dir.path()), QStringList{"exp.csv"});
    }
}

TEST(WholeFile, OnAFullDiskTheOldFileStaysAndTheReasonIsTold) {
    testsupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString path = disk.file("exp.csv");
    const QByteArray old = testsupport::patternedBytes(11 * 1024);
    testsupport::writeFile(path, old);
    disk.fill();
    for (const Way &way : ways()) {
        SCOPED_TRACE(way.what);
        const platform::WholeWrite written = way.write(path);
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.error, kNoSpace);
        EXPECT_NE(written.code, 0);
        EXPECT_TRUE(testsupport::fileBytes(path) == old);
        EXPECT_EQ(filesIn(disk.path()), (QStringList{".filler", "exp.csv"}));
    }
    // A new file on a full disk is not made at all.
    const platform::WholeWrite fresh = platform::writeWholeFile(disk.file("new.csv"), QByteArray(10, 'x'));
    EXPECT_FALSE(fresh.ok);
    EXPECT_EQ(fresh.error, kNoSpace);
    EXPECT_FALSE(QFile::exists(disk.file("new.csv")));
}

TEST(WholeFile, AWriterThatFailsKeepsTheOldFileWithItsOwnReason) {
    for (const platform::Sync sync : {platform::Sync::ToDisk, platform::Sync::None}) {
        SCOPED_TRACE(sync == platform::Sync::ToDisk ? "synced" : "not synced");
        testsupport::TempFolder dir;
        const QString path = dir.file("copie.pdf");
        testsupport::writeFile(path, "old");
        const platform::WholeWrite written = platform::writeWholeFile(
            path,
            [](QFileDevice &out, platform::WholeWrite &failure) {
                out.write("half");
                failure.error = QStringLiteral("the source could not be read");
                failure.code = platform::kFileNotFound;
                return false;
            },
            sync);
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.error, "the source could not be read");
        EXPECT_EQ(written.code, platform::kFileNotFound);
        EXPECT_EQ(testsupport::fileBytes(path), QByteArray("old"));
        EXPECT_EQ(filesIn(dir.path()), QStringList{"copie.pdf"});

        // A folder that is not there: the reason and its code.
        const platform::WholeWrite nowhere =
            platform::writeWholeFile(dir.file("gone/x.csv"), QByteArray("x"), sync);
        EXPECT_FALSE(nowhere.ok);
        EXPECT_FALSE(nowhere.error.isEmpty());
        EXPECT_EQ(nowhere.code, platform::kDestinationFolderMissing);
    }
}

// The name given is replaced, never what a link there leads to: the file a link under the name
// of an exported file or a record leads to stays byte for byte, and a FIFO there, held open by a
// reader, is replaced without a byte written into it; a folder under the name is refused with
// the reason and stays; the file replaced keeps its permissions.
TEST(WholeFile, TheNameGivenIsReplacedNeverWhatALinkThereLeadsTo) {
    for (const Way &way : ways()) {
        SCOPED_TRACE(way.what);
        testsupport::TempFolder dir;
        const QString theirs = dir.file("ailleurs/lettre.txt");
        testsupport::writeFile(theirs, "their text");
        const QString path = dir.file("exp.csv");
        ASSERT_TRUE(QFile::link(theirs, path));
        const platform::WholeWrite written = way.write(path);
        EXPECT_TRUE(written.ok) << qPrintable(written.error);
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_NE(testsupport::fileBytes(path), QByteArray("their text"));
        EXPECT_EQ(testsupport::fileBytes(theirs), QByteArray("their text"));

        const QString fifo = dir.file("fifo.csv");
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        EXPECT_TRUE(way.write(fifo).ok);
        EXPECT_TRUE(QFileInfo(fifo).isFile());
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "a byte went into the FIFO";
        ::close(reader);

        const QString folder = dir.file("folder.csv");
        ASSERT_TRUE(QDir().mkpath(folder));
        const platform::WholeWrite refused = way.write(folder);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, QString::fromLocal8Bit(std::strerror(EISDIR)));
        EXPECT_NE(refused.code, 0);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(filesIn(dir.path()), (QStringList{"exp.csv", "fifo.csv"}));

        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        ASSERT_TRUE(way.write(path).ok);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

namespace {

mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// Sets the user's mask while it lives.
class Mask {
public:
    explicit Mask(mode_t mask) : old_(::umask(mask)) {}
    ~Mask() { ::umask(old_); }

private:
    mode_t old_;
};

}  // namespace

// While it is written the new file is its owner's alone, whatever the file it replaces lets
// others do; just before it takes the name it gets that file's permissions (a private file stays
// private, a shared one shared), or a new file's where nothing was there. The file under the
// name keeps its own permissions meanwhile.
TEST(WholeFile, TheNewFileIsItsOwnersAloneWhileWrittenAndTakesTheReplacedFilesModeAtTheEnd) {
    const Mask mask(022);
    const struct {
        const char *what;
        int replaced;  // -1: nothing there
        mode_t after;
    } cases[] = {
        {"a private file", 0600, 0600},        {"a file its group reads", 0640, 0640},
        {"a file everyone reads", 0644, 0644}, {"a file everyone writes", 0666, 0666},
        {"nothing there", -1, 0644},
    };
    for (const platform::Sync sync : {platform::Sync::ToDisk, platform::Sync::None}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (sync == platform::Sync::ToDisk ? ", synced" : ", not synced"));
            testsupport::TempFolder dir;
            const QString path = dir.file("export.csv");
            if (c.replaced >= 0) {
                testsupport::writeFile(path, "old");
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.replaced)), 0);
            }
            std::vector<mode_t> whileWritten, underTheName;
            const platform::WholeWrite written = platform::writeWholeFile(
                path,
                [&](QFileDevice &out, platform::WholeWrite &) {
                    for (int i = 0; i < 3; ++i) {
                        if (out.write(QByteArray(5000, 'w')) != 5000 || !out.flush()) return false;
                        struct stat st {};
                        if (::fstat(out.handle(), &st) != 0) return false;
                        whileWritten.push_back(st.st_mode & 07777);
                        underTheName.push_back(modeOf(path));
                    }
                    return true;
                },
                sync);
            ASSERT_TRUE(written.ok) << qPrintable(written.error);
            EXPECT_EQ(whileWritten, std::vector<mode_t>(3, 0600));
            EXPECT_EQ(underTheName,
                      std::vector<mode_t>(3, c.replaced >= 0 ? mode_t(c.replaced) : mode_t(-1)));
            EXPECT_EQ(modeOf(path), c.after);
            EXPECT_EQ(testsupport::fileBytes(path).size(), 15000);
            EXPECT_EQ(filesIn(dir.path()), QStringList{"export.csv"});
        }
    }
}

// A device under the name is refused with the reason, whichever way the file is written: the
// device stays what it was and nothing is written into it or left beside it. Making a device
// needs the right to: without it the test has nothing to try.
TEST(WholeFile, ADeviceUnderTheNameIsRefusedAndStays) {
    const struct {
        const char *what;
        mode_t kind;
        dev_t device;
    } devices[] = {
        {"a character device", S_IFCHR, ::makedev(1, 3)},  // the null device's numbers
        {"a block device", S_IFBLK, ::makedev(7, 200)},
    };
    for (const auto &device : devices) {
        for (const Way &way : ways()) {
            SCOPED_TRACE(std::string(device.what) + ", " + way.what);
            testsupport::TempFolder dir;
            const QString path = dir.file("export.csv");
            const QByteArray name = QFile::encodeName(path);
            if (::mknod(name.constData(), device.kind | 0600, device.device) != 0) {
                if (errno == EPERM || errno == EACCES) GTEST_SKIP() << "devices cannot be made here";
                FAIL() << std::strerror(errno);
            }
            const platform::WholeWrite refused = way.write(path);
            EXPECT_FALSE(refused.ok);
            EXPECT_EQ(refused.error, QString::fromLocal8Bit(std::strerror(ENOTSUP)));
            EXPECT_NE(refused.code, 0);
            struct stat st {};
            ASSERT_EQ(::lstat(name.constData(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, device.kind);
            EXPECT_EQ(st.st_rdev, device.device);
            EXPECT_EQ(QDir(dir.path())
                          .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"export.csv"});
        }
    }
}

// A file of the user's is synced to the disk before it takes its name (the file synced is the one
// then under the name), and its folder after; a throwaway file is not synced at all.
TEST(WholeFile, AUsersFileIsSyncedBeforeItTakesItsNameAndItsFolderAfter) {
    for (const Way &way : ways()) {
        SCOPED_TRACE(way.what);
        testsupport::TempFolder dir;
        const QString path = dir.file("export.csv");
        testsupport::writeFile(path, "the file it replaces");
        std::vector<testsupport::SyncedFile> synced;
        {
            const testsupport::SyncCount syncs;
            ASSERT_TRUE(way.write(path).ok);
            synced = syncs.files();
        }
        struct stat file {
        }, folder{};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &file), 0);
        ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
        const bool toDisk = way.what.find(", synced") != std::string::npos;
        EXPECT_EQ(synced, toDisk ? (std::vector<testsupport::SyncedFile>{{file.st_dev, file.st_ino},
                                                                         {folder.st_dev, folder.st_ino}})
                                 : std::vector<testsupport::SyncedFile>{});
    }
}

namespace {

// The files beside `path` that are no name of the user's test: what a writer left.
QStringList leftBeside(const QString &folder, const QStringList &users) {
    QStringList left = filesIn(folder);
    for (const QString &user : users) left.removeAll(user);
    return left;
}

}  // namespace

// A writer killed while it wrote (a CSV export, an attachment export, the settings file: every
// one goes through this writer) leaves its new file beside the user's; the next write of that
// name takes it up. A writer still alive (here waiting part-way) keeps its file while another
// write of the same name goes on, and the user's own files that look like one ("<name>.backup",
// "<name>.abc123", the writer's pattern with other letters) are never touched.
TEST(WholeFile, WhatAWriterKilledWhileWritingLeftIsTakenUpByTheNextWriteOnly) {
    ASSERT_FALSE(platform::recordSecret().isEmpty());
    for (const QString &name : {QStringLiteral("export.csv"), QStringLiteral("verbaro.cfg"),
                                QString(200, QLatin1Char('n')) + QStringLiteral(".png")}) {
        SCOPED_TRACE(name.left(20).toStdString());
        testsupport::TempFolder dir;
        const QString path = dir.file(name);
        testsupport::writeFile(path, "the old content");
        const QStringList users = {name + ".backup", name + ".abc123", name + ".Zz09aB"};
        for (const QString &user : users) testsupport::writeFile(dir.file(user), "the user's");
        QStringList all = users;
        all << name;
        testsupport::ForkedChild writer([&](testsupport::ForkedChild &child) {
            return testsupport::writeAndWait(child, path, QByteArray(5000, 'h'));
        });
        ASSERT_EQ(writer.heard(), 'w');
        const QStringList half = leftBeside(dir.path(), all);
        ASSERT_EQ(half.size(), 1) << qPrintable(half.join(' '));

        // Alive: its file stays while another write of the name is made.
        ASSERT_TRUE(platform::writeWholeFile(path, QByteArray("while it lives")).ok);
        EXPECT_EQ(leftBeside(dir.path(), all), half);
        EXPECT_EQ(testsupport::fileBytes(dir.file(half.first())), QByteArray(5000, 'h'));

        writer.kill();
        ASSERT_TRUE(platform::writeWholeFile(path, QByteArray("after it died")).ok);
        EXPECT_EQ(leftBeside(dir.path(), all), QStringList());
        EXPECT_EQ(testsupport::fileBytes(path), "after it died");
        for (const QString &user : users) EXPECT_EQ(testsupport::fileBytes(dir.file(user)), "the user's");
    }
}

// A folder's take-up removes what a killed writer left beside a file, whether the file it was
// writing is there (an old one) or not (its first write), and leaves the user's files of the same
// form alone.
TEST(WholeFile, AFoldersTakeUpRemovesAKilledWritersFileWhetherOrNotItsTargetIsThere) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "the old file there" : "no file yet");
        testsupport::TempFolder dir;
        const QString path = dir.file("copies.rec");
        if (present) testsupport::writeFile(path, "the old content");
        const QString left = testsupport::leftByAKilledWriter(path, "half a record");
        ASSERT_FALSE(left.isEmpty());
        testsupport::writeFile(dir.file("copies.rec.abc123"), "the user's");
        const QStringList removed =
            platform::takeUpWriterFilesIn(dir.path(), [](const QString &name) { return name == "copies.rec"; });
        EXPECT_EQ(removed.size(), 1) << qPrintable(removed.join(' '));
        EXPECT_FALSE(QFileInfo::exists(left));
        EXPECT_EQ(testsupport::fileBytes(dir.file("copies.rec.abc123")), "the user's");
        EXPECT_EQ(QFileInfo::exists(path), present);
        if (present) {
            EXPECT_EQ(testsupport::fileBytes(path), "the old content");
        }
    }
}
