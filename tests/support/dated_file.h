#pragma once
// Files planted with a modification time of the test's choosing: copies of real dictionaries
// or text files, as a clock that was wrong or another machine leaves them.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/test_support.h"

namespace testsupport {

// Copies the file `from` to `to` (a text file holding `text` instead, when `from` is empty) and
// dates it `when` (its modification time); a failure fails the test.
inline void plantDatedFile(const QString &from, const QString &to, const QDateTime &when,
                           const QByteArray &text = {}) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (from.isEmpty())
        writeFile(to, text);
    else
        EXPECT_TRUE(QFile::copy(from, to)) << to.toStdString();
    QFile file(to);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite)) << to.toStdString();
    EXPECT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime)) << to.toStdString();
}

}  // namespace testsupport
