/*
 * Checks the translation of file errors into the program's own codes, from a system error number
 * with its path and from a QFile after an attempt to open it. Known causes get 100 to 105, success
 * gets 0, and other system errors get 2000 plus their number.
 */
#include "platform/file_errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "app/print_qstring.h"
#include "support/test_support.h"

// ENOENT alone doesn't tell a missing file from a missing folder, so the path decides: x.jpg in
// the existing folder gives 101, while gone/x.jpg, whose folder was never made, gives 100.
TEST(FileErrors, SystemErrorNumbers) {
    testsupport::TempFolder dir;
    const QString inFolder = dir.file("x.jpg");
    const QString noFolder = dir.file("gone/x.jpg");
    const struct {
        int err;
        // A reference, so the two paths above must outlive the table.
        const QString &path;
        qint64 code;
    } cases[] = {{0, inFolder, 0},
                 {ENOENT, inFolder, 101},
                 {ENOENT, noFolder, 100},
                 {ENOTDIR, noFolder, 100},
                 {EACCES, inFolder, 102},
                 {EPERM, inFolder, 102},
                 {EROFS, inFolder, 102},
                 {ENOMEM, inFolder, 103},
                 {EBUSY, inFolder, 104},
                 {ETXTBSY, inFolder, 104},
                 {ENAMETOOLONG, inFolder, 105},
                 {EINVAL, inFolder, 105},
                 {ENOSPC, inFolder, 2000 + ENOSPC},
                 {EIO, inFolder, 2000 + EIO},
                 // System numbers that equal the program's own codes on Linux keep their meaning.
                 {ENETDOWN, inFolder, 2000 + ENETDOWN},
                 {ENETUNREACH, inFolder, 2000 + ENETUNREACH},
                 {ENETRESET, inFolder, 2000 + ENETRESET},
                 {ECONNABORTED, inFolder, 2000 + ECONNABORTED},
                 {ECONNRESET, inFolder, 2000 + ECONNRESET},
                 {ENOBUFS, inFolder, 2000 + ENOBUFS}};
    for (const auto &c : cases) EXPECT_EQ(platform::fileErrorCode(c.err, c.path), c.code) << c.err;
    // Sweeps the numbers 1 to 199 so that no error turns into 0, which would read as success, or
    // lands between the two ranges.
    for (int err = 1; err < 200; ++err) {
        const qint64 code = platform::fileErrorCode(err, inFolder);
        EXPECT_TRUE((code >= 100 && code <= 105) || code > 2000) << err << " -> " << code;
    }
}

TEST(FileErrors, FailedFileOperations) {
    testsupport::TempFolder dir;
    // A folder carrying a file's name: the path exists but can't be opened for writing, which must
    // give 102 and not the missing-file code 101.
    QDir().mkpath(dir.file("folder.pdf"));
    const struct {
        const char *name;
        QIODevice::OpenMode mode;
        bool opens;
        qint64 code;
    } cases[] = {{"absent.pdf", QIODevice::ReadOnly, false, 101},
                 {"gone/out.pdf", QIODevice::WriteOnly, false, 100},
                 {"folder.pdf", QIODevice::WriteOnly, false, 102},
                 {"ok.pdf", QIODevice::WriteOnly, true, 0}};
    for (const auto &c : cases) {
        QFile file(dir.file(c.name));
        EXPECT_EQ(file.open(c.mode), c.opens) << c.name;
        // Asked after open, since the code comes from the error that the QFile object keeps from
        // that attempt. A successful open must give 0.
        EXPECT_EQ(platform::fileErrorCode(file), c.code) << c.name;
    }
}
