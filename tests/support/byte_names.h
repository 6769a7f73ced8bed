#pragma once
// Files and links named by raw bytes, names that need not be UTF-8 text (which no QString can
// hold, so that Qt can neither make nor remove them). Each is removed when its maker goes, the
// link itself and never what it leads to: declare the maker after the temporary folders it
// writes in, so that it goes first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace testsupport {

class ByteNamedFiles {
public:
    ByteNamedFiles() = default;
    ByteNamedFiles(const ByteNamedFiles &) = delete;
    ByteNamedFiles &operator=(const ByteNamedFiles &) = delete;
    ~ByteNamedFiles() {
        for (const QByteArray &path : made_) ::unlink(path.constData());
    }

    // A symbolic link in `folder` to `target`; its path's bytes. A failure fails the test.
    QByteArray link(const QString &folder, const QByteArray &name, const QString &target) {
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        if (::symlink(QFile::encodeName(target).constData(), path.constData()) == 0)
            made_ << path;
        else
            ADD_FAILURE() << "could not make the link " << path.toStdString() << ": " << std::strerror(errno);
        return path;
    }

    // A file in `folder` holding `bytes`; its path's bytes. A failure fails the test.
    QByteArray file(const QString &folder, const QByteArray &name, const QByteArray &bytes) {
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        std::FILE *f = std::fopen(path.constData(), "wbx");
        if (f) made_ << path;
        const bool written =
            f && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
        if (f) std::fclose(f);
        if (!written) ADD_FAILURE() << "could not write " << path.toStdString();
        return path;
    }

private:
    QList<QByteArray> made_;
};

}  // namespace testsupport
