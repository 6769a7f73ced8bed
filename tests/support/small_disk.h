#pragma once
// A small file system of its own for the tests of full disks: a tmpfs of a few kilobytes
// mounted on a new temporary folder, unmounted at the end. Mounting needs root; a test that
// gets no disk skips (SKIP_WITHOUT_SMALL_DISK).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 64) {
        if (::geteuid() != 0 || !folder_.isValid()) return;
        const QByteArray where = QFile::encodeName(folder_.path());
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        mounted_ =
            ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder_.path(); }
    QString file(const QString &name) const { return QDir(folder_.path()).filePath(name); }

    // Makes the file system read-only, for the superuser too. False when it cannot.
    bool makeReadOnly() {
        return mounted_ && ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

    // Takes the space that is left, so that the next write of any size fails for want of it.
    void fill() {
        QFile filler(file(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) {
        }
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

}  // namespace testsupport

// Skips the test when the small disk could not be mounted (not root, or no right to mount).
#define SKIP_WITHOUT_SMALL_DISK(disk) \
    if (!(disk).mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (needs root)"
