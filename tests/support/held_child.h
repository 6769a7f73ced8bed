#pragma once
// A parse child held running: the first parse child started while a HeldFirstChild lives
// writes its process id to a file and runs on (a parse that is slow, not stalled) until
// released; the children after it work as usual.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "pages/parse_child.h"

namespace testsupport {

// Only a bound for what would otherwise hang: a loaded machine never reaches it.
constexpr int kHeldChildBoundMs = 90000;

// Whether the process `pid` has ended (gone, or a zombie nobody has waited for yet).
inline bool processEnded(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

class HeldFirstChild {
public:
    HeldFirstChild() {
        EXPECT_TRUE(marks_.isValid());
        const QByteArray pidFile = mark("child"), released = mark("released");
        pages::setChildStepHook([pidFile, released](pages::ChildStep s) {
            if (s != pages::ChildStep::Running) return;
            const int fd = ::open(pidFile.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0) return;  // not the first
            const QByteArray pid = QByteArray::number(::getpid());
            if (::write(fd, pid.constData(), size_t(pid.size())) != pid.size()) ::_exit(1);
            ::close(fd);
            QElapsedTimer lived;  // a bound for a child nothing ends, should the test fail
            lived.start();
            while (::access(released.constData(), F_OK) != 0 && lived.elapsed() < 2 * kHeldChildBoundMs)
                pages::workGoesOn();
        });
    }
    ~HeldFirstChild() {
        release();
        pages::setChildStepHook({});
    }
    HeldFirstChild(const HeldFirstChild &) = delete;
    HeldFirstChild &operator=(const HeldFirstChild &) = delete;

    // The held child's process id, once it runs; 0 past the bound.
    pid_t pid() const {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            QFile f(QString::fromLocal8Bit(mark("child")));
            const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            if (!text.isEmpty()) return pid_t(text.toInt());
            if (waited.elapsed() > kHeldChildBoundMs) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Whether the held child has ended, waited for without the event loop; false past the bound.
    bool ends(pid_t pid) const {
        QElapsedTimer waited;
        waited.start();
        while (!processEnded(pid)) {
            if (waited.elapsed() > kHeldChildBoundMs) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void release() const { ::close(::open(mark("released").constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600)); }

private:
    QByteArray mark(const char *name) const { return QFile::encodeName(marks_.filePath(QLatin1String(name))); }
    QTemporaryDir marks_;
};

}  // namespace testsupport
