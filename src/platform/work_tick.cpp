/*
 * One static Ticking record is shared by everything here: WorkTicks puts a tick in and later
 * restores the one before, workTick() runs it when enough time has passed, and the share and the
 * stop flag lie there for the tick and the work to read. The functions ask workTicking() first, so
 * on a thread other than the installer's they do nothing, or answer false or -1.
 */
#include "platform/work_tick.h"

#include <QElapsedTimer>
#include <QFile>
#include <thread>
#include <utility>

namespace platform {

namespace {

struct Ticking {
    WorkTick tick;
    std::thread::id thread;
    QElapsedTimer since;   // invalid until the first tick
    double share = -1;     // of the tick running now
    int stoppable = 0;     // StoppableCheck alive
    bool stopped = false;  // the checks were stopped (stopChecks)
};

Ticking &ticking() {
    static Ticking t;
    return t;
}

}  // namespace

WorkTicks::WorkTicks(WorkTick tick) {
    Ticking &t = ticking();
    // The earlier tick lives in this object until its destructor, so nested WorkTicks must end in
    // the reverse order of their making.
    previous_ = std::exchange(t.tick, std::move(tick));
    t.thread = std::this_thread::get_id();
    t.since.invalidate();
}

WorkTicks::~WorkTicks() {
    Ticking &t = ticking();
    t.tick = std::move(previous_);
    t.since.invalidate();
    // A stop asked for under a nested tick outlasts it and still holds for the outer work's
    // checks.
    if (!t.tick) t.stopped = false;  // the outermost work has ended
}

bool workTicking() {
    const Ticking &t = ticking();
    return t.tick && t.thread == std::this_thread::get_id();
}

void workTick(WorkStep step, const QString &file) {
    if (!workTicking()) return;
    Ticking &t = ticking();
    if (t.since.isValid() && t.since.elapsed() < kTickMilliseconds) return;
    const WorkTick tick = t.tick;  // it may install or end another meanwhile
    tick(step, file);
    // Timed from the tick's end: after a tick that takes 30 ms, the next starts at least 80 ms
    // after this one started.
    t.since.start();
}

void workTick(WorkStep step, const std::filesystem::path &file) {
    if (workTicking()) workTick(step, QFile::decodeName(file.c_str()));
}

void workTick(WorkStep step, const QString &file, double share) {
    if (!workTicking()) return;
    Ticking &t = ticking();
    // Put back after the call, whether or not the tick ran, so that a later call without a share
    // reads -1 again and not an old value.
    const double before = std::exchange(t.share, share);
    workTick(step, file);
    t.share = before;
}

double workShare() { return workTicking() ? ticking().share : -1; }

void tickAtOnce() {
    if (workTicking()) ticking().since.invalidate();
}

// Whether it was counted is kept, so that the destructor takes back exactly what was added, even
// if the tick installed has changed by then.
StoppableCheck::StoppableCheck() : counted_(workTicking()) {
    if (!counted_) return;
    ++ticking().stoppable;
    ticking().since.invalidate();
}

StoppableCheck::~StoppableCheck() {
    if (counted_) --ticking().stoppable;
}

bool checkStoppable() { return workTicking() && ticking().stoppable > 0; }

void stopChecks() {
    if (workTicking()) ticking().stopped = true;
}

bool checksStopped() { return workTicking() && ticking().stopped; }

}  // namespace platform
