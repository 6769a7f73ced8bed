// The memory of processes as Linux tells it, on real processes: this one, a forked child, and
// the table of lines the status and meminfo files hold.
#include "platform/process_memory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

// Runs the parser on fixed text, then the readers on live processes, and last the ceiling worked
// out from a machine's memory. A size that cannot be told is -1 throughout, so that 0 stays a real
// value, and the ceiling has to accept that -1 as its input.
TEST(ProcessMemory, KilobyteLinesAreReadAsBytes) {
    const QByteArray status =
        "Name:\tweb engine (renderer)\nVmPeak:\t  900 kB\nVmHWM:\t    2048 kB\nVmRSS:\t    1024 kB\n"
        "Threads:\t12\nVmSwap:\t0 kB\nVmLib:\t12 MB\nVmBad:\t-3 kB\nVmHuge:\t9999999999999999999 kB";
    const struct {
        const char *name;
        qint64 bytes;
    } cases[] = {
        {"VmRSS", 1024 * 1024},
        {"VmHWM", 2048 * 1024},
        {"VmSwap", 0},
        {"VmPeak", 900 * 1024},
        {"Threads", -1},  // not a size
        {"VmLib", -1},    // not in kB
        {"VmBad", -1},    // negative
        {"VmHuge", -1},   // past what bytes can count
        {"VmStk", -1},    // missing
        {"Vm", -1},       // only the start of names
        {"RSS", -1},      // only the end of one
    };
    for (const auto &c : cases) EXPECT_EQ(platform::kilobyteField(status, c.name), c.bytes) << c.name;
    // The product, 25156620288 bytes, is past 32 bits, hence the cast before multiplying.
    EXPECT_EQ(platform::kilobyteField("MemTotal:       24567012 kB\nMemFree: 1 kB\n", "MemTotal"),
              qint64(24567012) * 1024);
    EXPECT_EQ(platform::kilobyteField("MemTotal: 5 kB", "MemTotal"), 5 * 1024);  // the last line, no end
    EXPECT_EQ(platform::kilobyteField(QByteArray(), "MemTotal"), -1);
}

TEST(ProcessMemory, AProcessesResidentMemoryAndItsPeakFollowWhatItTouches) {
    const qint64 before = platform::residentBytes(::getpid());
    ASSERT_GT(before, 0);
    constexpr size_t kTouched = 96u << 20;
    std::vector<char> block(kTouched);
    // Writing every byte makes the pages resident; reserved address space alone would not count.
    std::memset(block.data(), 1, block.size());
    const qint64 after = platform::residentBytes(::getpid());
    // A tenth is left for pages that go back meanwhile: of 96 MiB, at least 86.4 must show.
    EXPECT_GE(after - before, qint64(kTouched) * 9 / 10);
    EXPECT_GE(platform::peakResidentBytes(::getpid()), after);
    EXPECT_EQ(platform::residentBytes(0), -1);
    EXPECT_EQ(platform::residentBytes(-5), -1);
    // The largest int is above any process id Linux gives out, so no such process can exist.
    EXPECT_EQ(platform::peakResidentBytes(std::numeric_limits<int>::max()), -1);
}

// Builds a family of three generations. The pipe carries the grandchild's id, which this process
// cannot learn from fork, and the blocking read also ensures that both descendants exist before
// they are looked up.
TEST(ProcessMemory, OnlyDescendantsOfThisProcessAreItsOwn) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A grandchild too, which tells its number, then both wait to be ended.
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            const pid_t me = ::getpid();
            (void)!::write(ready[1], &me, sizeof me);
            ::pause();
        }
        ::pause();
        ::_exit(0);
    }
    pid_t grandchild = 0;
    ASSERT_EQ(::read(ready[0], &grandchild, sizeof grandchild), ssize_t(sizeof grandchild));
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(platform::isOwnDescendant(child));
    EXPECT_TRUE(platform::isOwnDescendant(grandchild));
    // The grandchild is two steps up from this process, so a search of one generation stops at the
    // child.
    EXPECT_FALSE(platform::isOwnDescendant(grandchild, 1));  // beyond the generations asked
    EXPECT_FALSE(platform::isOwnDescendant(::getpid()));
    EXPECT_FALSE(platform::isOwnDescendant(::getppid()));
    EXPECT_FALSE(platform::isOwnDescendant(1));
    EXPECT_FALSE(platform::isOwnDescendant(0));
    EXPECT_FALSE(platform::isOwnDescendant(std::numeric_limits<int>::max()));
    ::kill(grandchild, SIGKILL);
    ::kill(child, SIGKILL);
    // Only the child can be waited for here, the grandchild being no direct child of this process.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
}

TEST(ProcessMemory, TheViewersCeilingIsAQuarterOfTheMachineWithinBounds) {
    constexpr qint64 GiB = qint64(1) << 30;
    // A quarter of 2 GiB is 512 MiB, raised to the least ceiling; a quarter of 24 GiB is 6 GiB,
    // lowered to the most.
    const struct {
        qint64 machine, ceiling;
    } cases[] = {
        {-1, platform::kUnknownMachineViewerCeiling},
        {0, platform::kUnknownMachineViewerCeiling},
        {2 * GiB, platform::kLeastViewerCeiling},
        {4 * GiB, 1 * GiB},
        {12 * GiB, 3 * GiB},
        {24 * GiB, platform::kMostViewerCeiling},
    };
    for (const auto &c : cases) EXPECT_EQ(platform::viewerMemoryCeiling(c.machine), c.ceiling) << c.machine;
    EXPECT_GT(platform::machineMemoryBytes(), 256 * (qint64(1) << 20));
}
