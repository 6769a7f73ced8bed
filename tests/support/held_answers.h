#pragma once
// For widget tests: the question boxes that hold their answers for a while after they show
// (askbox::Window::HoldAnswers). A test steps the clock of the holds instead of waiting on it,
// and the answerers (PromptAnswers, Script) let a hold pass before they press a button.
#include <QApplication>

#include "app/widgets/prompts/askbox.h"
#include "support/wait_until.h"

namespace testsupport {

// While it lives, the holds of every question box are timed by this clock, which only step()
// moves (the test's own, or the answerers' when they meet a box that holds its answers).
class HoldClock {
public:
    HoldClock() {
        current() = this;
        askbox::Window::SetHoldClock([this] { return now_; });
    }
    ~HoldClock() {
        askbox::Window::SetHoldClock({});
        current() = nullptr;
    }
    HoldClock(const HoldClock &) = delete;
    HoldClock &operator=(const HoldClock &) = delete;

    void step(qint64 ms) { now_ += ms; }
    // The clock alive, if any.
    static HoldClock *&current() {
        static HoldClock *clock = nullptr;
        return clock;
    }

private:
    qint64 now_ = 0;
};

// Longer than any hold of the program's question boxes, in milliseconds.
constexpr qint64 kLongestHoldMs = 10000;

// Lets the hold of a box pass, as a user who waits does: the clock alive stepped past it (else
// the time waited for), then waited until the box takes answers. False when it never does.
inline bool letHoldPass(askbox::Window *box) {
    if (box->AcceptsAnswers()) return true;
    if (HoldClock *clock = HoldClock::current()) clock->step(kLongestHoldMs);
    return waitUntil([box] { return box->AcceptsAnswers(); }, int(kLongestHoldMs) * 2);
}

}  // namespace testsupport
