#include "platform/heap_steps.h"

#include <malloc.h>

#include <mutex>

namespace platform {

namespace {

// The allocator's own step (its default top pad), and the step of a large heap: the largest
// size of a thread's heap, so that each new one is usable whole at once.
constexpr long kOwnStep = 128 * 1024;
constexpr long kLargeStep = 64L * 1024 * 1024;

std::mutex stepsLock;
int largeSteps = 0;  // the LargeHeapSteps alive
long currentStep = kOwnStep;

}  // namespace

LargeHeapSteps::LargeHeapSteps() {
    const std::lock_guard held(stepsLock);
    if (largeSteps++ == 0 && ::mallopt(M_TOP_PAD, int(kLargeStep)) == 1) currentStep = kLargeStep;
}

LargeHeapSteps::~LargeHeapSteps() {
    const std::lock_guard held(stepsLock);
    if (--largeSteps == 0 && ::mallopt(M_TOP_PAD, int(kOwnStep)) == 1) currentStep = kOwnStep;
}

long heapStepBytes() {
    const std::lock_guard held(stepsLock);
    return currentStep;
}

}  // namespace platform
