#pragma once
// A file that cannot be deleted, for the tests of what a deletion does when one file refuses.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testsupport {

// Makes one file impossible to delete for the rest of the test: immutable when the process may
// set that flag (root), else its own folder made read-only. Undone by the destructor.
class UndeletableFile {
public:
    explicit UndeletableFile(const QString &path) : path_(path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
        if (!immutable_) {
            folder_ = QFileInfo(path).absolutePath();
            QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~UndeletableFile() {
        if (immutable_) {
            const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) ::close(fd);
        } else {
            QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // False when neither way works here (the test then says so and stops).
    bool works() const {
        QFile probe(path_);
        if (immutable_) return !QFile(path_).open(QIODevice::Append);
        return !QFileInfo(folder_).isWritable();
    }

private:
    QString path_, folder_;
    bool immutable_ = false;
};

}  // namespace testsupport
