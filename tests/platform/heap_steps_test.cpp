// The heap's large steps while a check holds a whole file in its page cache: taken with the
// first scope, given back with the last, whichever ends first (two checks at once, a walk and a
// copy's check, end in any order).
#include "platform/heap_steps.h"

#include <gtest/gtest.h>

#include <memory>

TEST(HeapSteps, TheAllocatorsOwnStepComesBackWithTheLastScopeOnly) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator takes no steps: nothing is changed there";
#endif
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
