// The heap's large steps while a check holds a whole file in its page cache: taken with the
// first scope, given back with the last, whichever ends first (two checks at once, a walk and a
// copy's check, end in any order); what the allocator does under them, on any thread; and the
// heap's free memory given back once the event loop is idle.
#include "platform/heap_steps.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "support/idle_loop.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ASAN() GTEST_SKIP() << "the address sanitizer's allocator takes no steps and keeps no heap"
#else
#define SKIP_UNDER_ASAN() (void)0
#endif

long residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

// The first growth of the heap a new thread takes blocks from: the rise of the memory the
// allocator's heaps hold (mallinfo2's arena), and of the process's resident memory across the
// allocation that made it.
struct Growth {
    std::size_t step = 0;
    long residentRise = 0;
};

Growth firstGrowthOfAThreadsHeap() {
    Growth growth;
    std::thread([&growth] {
        constexpr std::size_t kBlock = 16 * 1024;  // below the allocator's threshold for a map of its own
        std::vector<void *> blocks;
        std::size_t before = ::mallinfo2().arena;
        while (blocks.size() < 16384) {  // 256 MB at most
            const long resident = residentBytes();
            blocks.push_back(std::malloc(kBlock));
            const std::size_t now = ::mallinfo2().arena;
            if (now > before) {
                growth = {now - before, residentBytes() - resident};
                break;
            }
            before = now;  // a heap another thread left may shrink meanwhile
        }
        for (void *block : blocks) std::free(block);
    }).join();
    return growth;
}

}  // namespace

TEST(HeapSteps, TheAllocatorsOwnStepComesBackWithTheLastScopeOnly) {
    SKIP_UNDER_ASAN();
    const long own = platform::heapStepBytes();
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "the first scope ends first" : "the second scope ends first");
        auto first = std::make_unique<platform::LargeHeapSteps>();
        const long large = platform::heapStepBytes();
        EXPECT_GE(large, 64L * 1024 * 1024);
        auto second = std::make_unique<platform::LargeHeapSteps>();
        (firstEndsFirst ? first : second).reset();
        EXPECT_EQ(platform::heapStepBytes(), large) << "a check still runs";
        (firstEndsFirst ? second : first).reset();
        EXPECT_EQ(platform::heapStepBytes(), own);
    }
}

// What the setting does, for the check's thread and every other one alike: while the steps
// live, a thread's heap grows in one step of tens of megabytes, which the process's resident
// memory does not follow (address space only); after them it grows by the allocator's own step.
TEST(HeapSteps, AnyThreadsHeapGrowsInLargeStepsOfAddressSpaceOnlyWhileTheyLive) {
    SKIP_UNDER_ASAN();
    Growth large;
    {
        const platform::LargeHeapSteps steps;
        large = firstGrowthOfAThreadsHeap();
    }
    const Growth own = firstGrowthOfAThreadsHeap();
    EXPECT_GE(large.step, 32u * 1024 * 1024);
    EXPECT_LT(large.residentRise, 4L * 1024 * 1024) << "the step became resident memory";
    EXPECT_GT(own.step, 0u);
    EXPECT_LT(own.step, 1024u * 1024);
}

// Freed blocks between blocks still held stay the process's memory until they are given back,
// which happens when the event loop next waits, once however often it was asked.
TEST(HeapSteps, FreedMemoryGoesBackWhenTheEventLoopIsIdle) {
    SKIP_UNDER_ASAN();
    constexpr std::size_t kBlock = 16 * 1024, kBlocks = 4096;  // 64 MB
    std::vector<void *> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::malloc(kBlock));
        std::memset(blocks.back(), 1, kBlock);
    }
    for (std::size_t i = 0; i < kBlocks; ++i)
        if (i % 8 != 7) {
            std::free(blocks[i]);
            blocks[i] = nullptr;
        }
    const long kept = residentBytes();
    const int returned = platform::freedHeapReturns();
    platform::returnFreedHeapWhenIdle();
    platform::returnFreedHeapWhenIdle();
    QCoreApplication::processEvents();  // events handled, the loop never waiting: not idle yet
    EXPECT_EQ(platform::freedHeapReturns(), returned);
    ASSERT_TRUE(runLoopUntil([&] { return platform::freedHeapReturns() > returned; }));
    EXPECT_EQ(platform::freedHeapReturns(), returned + 1) << "asked twice, given back once";
    EXPECT_LT(residentBytes(), kept - long(kBlock * kBlocks / 2)) << "the freed blocks stayed resident";
    for (void *block : blocks) std::free(block);
}
