#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <csignal>

#include "app/print_qstring.h"
#include "support/test_support.h"

TEST(Process, ArgumentsReachTheProgramAsTheyAre) {
    const auto r = platform::runProcess("printf", {"%s|%s", "a b; echo x", "$(id) * 'q'"});
    ASSERT_TRUE(r.started && r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "a b; echo x|$(id) * 'q'");
}

TEST(Process, ExitCodeErrorsAndWorkingFolder) {
    EXPECT_EQ(platform::runProcess("false", {}).exitCode, 1);
    const auto missing = platform::runProcess("/no/such/program", {});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.errorText.isEmpty());
    testsupport::TempFolder dir;
    const auto pwd = platform::runProcess("pwd", {}, 5000, dir.path());
    EXPECT_EQ(QString::fromUtf8(pwd.output).trimmed(), QFileInfo(dir.path()).canonicalFilePath());
    const auto err = platform::runProcess("ls", {"/no/such/folder"});
    EXPECT_NE(err.exitCode, 0);
    EXPECT_FALSE(err.errors.isEmpty());
}

TEST(Process, TimeLimitStopsTheProgram) {
    const auto r = platform::runProcess("sleep", {"10"}, 200);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
}

TEST(Process, TheResponsiveRunKeepsTheEventLoopGoingAndReportsAsTheBlockingOne) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    const auto r = platform::runProcessResponsive(
        "sh", {"-c", "sleep 0.3; printf '%s' \"$1\"; exit 3", "sh", "a b; $(id)"});
    timer.stop();
    ASSERT_TRUE(r.started && r.finished);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.output, "a b; $(id)");
    EXPECT_GT(ticks, 0);  // timers fired while the program ran
    EXPECT_FALSE(platform::runProcessResponsive("/no/such/program", {}).started);
}

namespace {

// Run as a child copy of this program (VERBARO_TEST_PID_FIFO set): starts, through the platform
// layer, a program that writes its process id into that FIFO and then waits a long time.
void startAProgramAndWait() {
    const QStringList arguments{"-c", "echo $$ > \"$1\"; exec sleep 300", "sh",
                                qEnvironmentVariable("VERBARO_TEST_PID_FIFO")};
    if (qEnvironmentVariableIsSet("VERBARO_TEST_RESPONSIVE"))
        platform::runProcessResponsive("sh", arguments);
    else
        platform::runProcess("sh", arguments);
    _exit(0);
}

// True when `fd` has something to read within `ms` milliseconds.
bool readableWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

}  // namespace

TEST(ProcessChild, Run) {
    if (!qEnvironmentVariableIsSet("VERBARO_TEST_PID_FIFO")) GTEST_SKIP() << "runs only as a child copy";
    startAProgramAndWait();
}

// A program that the program waits for (the PDF converter) ends when the program ends, even
// killed: it does not run on alone.
TEST(Process, AProgramWaitedForEndsWithTheProgramThatStartedIt) {
    for (const bool responsive : {false, true}) {
        SCOPED_TRACE(responsive ? "responsive run" : "blocking run");
        testsupport::TempFolder dir;
        const QString fifo = dir.file("pid");
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        QProcess copy;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VERBARO_TEST_PID_FIFO", fifo);
        if (responsive) env.insert("VERBARO_TEST_RESPONSIVE", "1");
        copy.setProcessEnvironment(env);
        copy.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ProcessChild.Run"});
        ASSERT_TRUE(readableWithin(reader, 20000)) << "the program started by the copy never said its id";
        char text[32] = {};
        const ssize_t size = ::read(reader, text, sizeof text - 1);
        ::close(reader);
        const pid_t program = pid_t(QByteArray(text, int(std::max<ssize_t>(size, 0))).trimmed().toLongLong());
        ASSERT_GT(program, 0);

        copy.kill();  // the program ends without a word
        ASSERT_TRUE(copy.waitForFinished(20000));
        // The started program ends too: its process descriptor becomes readable when it does.
        const int handle = int(::syscall(SYS_pidfd_open, program, 0));
        if (handle < 0) {
            EXPECT_EQ(errno, ESRCH) << "already gone";
            continue;
        }
        const bool ended = readableWithin(handle, 10000);
        ::close(handle);
        EXPECT_TRUE(ended) << "the program started by the copy runs on";
        if (!ended) ::kill(program, SIGKILL);
    }
}

// A program run within an address space gets no memory past it; one past its time is ended and
// said to be so, and one stopped by the caller is said to be stopped.
TEST(Process, AProgramRunsWithinItsMemoryAndTime) {
    const QStringList allocate = {"-c", "b = bytearray(800 * 1024 * 1024); print(len(b))"};
    const auto free = platform::runProcessResponsive("python3", allocate);
    ASSERT_TRUE(free.finished);
    EXPECT_EQ(free.exitCode, 0) << free.errors.constData();
    const auto limited =
        platform::runProcessResponsive("python3", allocate, {}, {}, -1, {qint64(400) * 1024 * 1024});
    ASSERT_TRUE(limited.started);
    EXPECT_NE(limited.exitCode, 0);
    EXPECT_TRUE(limited.errors.contains("MemoryError")) << limited.errors.constData();
    EXPECT_FALSE(limited.timedOut);

    const auto late = platform::runProcessResponsive("sleep", {"30"}, {}, {}, 100);
    EXPECT_FALSE(late.finished);
    EXPECT_TRUE(late.timedOut);
    EXPECT_FALSE(late.stopped);
    const auto stopped = platform::runProcessResponsive("sleep", {"30"}, {}, [] { return true; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.timedOut);
}
