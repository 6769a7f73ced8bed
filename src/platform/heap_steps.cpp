#include "platform/heap_steps.h"

#include <malloc.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <atomic>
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

std::atomic<bool> returnAsked{false};
std::atomic<int> returns{0};

// On the application's thread: at the loop's next wait, the free memory goes back.
void armIdleReturn() {
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        returnAsked = false;
        return;
    }
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
        [] {
            returnAsked = false;
            ::malloc_trim(0);
            ++returns;
        },
        Qt::SingleShotConnection);
}

}  // namespace

LargeHeapSteps::LargeHeapSteps() {
    const std::lock_guard held(stepsLock);
    if (largeSteps++ == 0 && ::mallopt(M_TOP_PAD, int(kLargeStep)) == 1) currentStep = kLargeStep;
}

LargeHeapSteps::~LargeHeapSteps() {
    bool last = false;
    {
        const std::lock_guard held(stepsLock);
        last = --largeSteps == 0;
        if (last && ::mallopt(M_TOP_PAD, int(kOwnStep)) == 1) currentStep = kOwnStep;
    }
    if (last) returnFreedHeapWhenIdle();
}

long heapStepBytes() {
    const std::lock_guard held(stepsLock);
    return currentStep;
}

void returnFreedHeapWhenIdle() {
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || returnAsked.exchange(true)) return;
    if (QThread::currentThread() == application->thread())
        armIdleReturn();
    else
        QMetaObject::invokeMethod(application, armIdleReturn, Qt::QueuedConnection);
}

int freedHeapReturns() { return returns.load(); }

}  // namespace platform
