#include "platform/process.h"

#include <gtest/gtest.h>

#include <QTimer>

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
