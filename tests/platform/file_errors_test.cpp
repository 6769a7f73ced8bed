#include "platform/file_errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "app/print_qstring.h"
#include "support/test_support.h"

TEST(FileErrors, SystemErrorNumbers) {
    testsupport::TempFolder dir;
    const QString inFolder = dir.file("x.jpg");
    const QString noFolder = dir.file("gone/x.jpg");
    const struct {
        int err;
        const QString &path;
        qint64 code;
    } cases[] = {{0, inFolder, 0},           {ENOENT, inFolder, 101},       {ENOENT, noFolder, 100},
                 {ENOTDIR, noFolder, 100},   {EACCES, inFolder, 102},       {EPERM, inFolder, 102},
                 {EROFS, inFolder, 102},     {ENOMEM, inFolder, 103},       {EBUSY, inFolder, 104},
                 {ETXTBSY, inFolder, 104},   {ENAMETOOLONG, inFolder, 105}, {EINVAL, inFolder, 105},
                 {ENOSPC, inFolder, ENOSPC}, {EIO, inFolder, EIO}};
    for (const auto &c : cases) EXPECT_EQ(platform::fileErrorCode(c.err, c.path), c.code) << c.err;
}

TEST(FileErrors, FailedFileOperations) {
    testsupport::TempFolder dir;
    QFile missing(dir.file("absent.pdf"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(platform::fileErrorCode(missing), 101);

    QFile noFolder(dir.file("gone/out.pdf"));
    EXPECT_FALSE(noFolder.open(QIODevice::WriteOnly));
    EXPECT_EQ(platform::fileErrorCode(noFolder), 100);

    QDir().mkpath(dir.file("folder.pdf"));
    QFile folder(dir.file("folder.pdf"));
    EXPECT_FALSE(folder.open(QIODevice::WriteOnly));
    EXPECT_EQ(platform::fileErrorCode(folder), 102);

    QFile fine(dir.file("ok.pdf"));
    ASSERT_TRUE(fine.open(QIODevice::WriteOnly));
    EXPECT_EQ(platform::fileErrorCode(fine), 0);
}
