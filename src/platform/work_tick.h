#pragma once
// Long work on the interface thread hands control back as it goes: the whole-file copy loop,
// the file reads of a checksum, the engine's steps on a file opened alone for its check and the
// reading of a dictionary's headword list call workTick(), which runs the tick its caller
// installed (WorkTicks: the window repainted, the step and the file shown) at most every
// kTickMilliseconds. One thread: the tick runs only on the thread that installed it; work on
// another thread never calls it.
//
// A tick may stop the checks of the work (stopChecks: the user chose to stop them): the
// engine's check running then ends at its next step, those that follow end before they read
// anything, and each is told as not made, never as damage. The copies go on.
#include <QString>
#include <filesystem>
#include <functional>

namespace platform {

enum class WorkStep { Copying, Checking, Reading };

inline constexpr int kTickMilliseconds = 50;

// The tick: the step, and the file it works on.
using WorkTick = std::function<void(WorkStep step, const QString &file)>;

// Installs a tick while it lives (the one installed before is back after it).
class WorkTicks {
public:
    explicit WorkTicks(WorkTick tick);
    ~WorkTicks();
    WorkTicks(const WorkTicks &) = delete;
    WorkTicks &operator=(const WorkTicks &) = delete;

private:
    WorkTick previous_;
};

// Whether a tick is installed for this thread.
bool workTicking();
// Runs the installed tick when kTickMilliseconds have passed since the last one (the first at
// once).
void workTick(WorkStep step, const QString &file);
void workTick(WorkStep step, const std::filesystem::path &file);
// The same for work that knows how far it is: `share` of it done, from 0 to 1. The tick reads it
// with workShare().
void workTick(WorkStep step, const QString &file, double share);
// The share of the work done that the tick running now was given; -1 when it was given none.
double workShare();
// Lets the next tick run at once: work begun again is shown as it begins.
void tickAtOnce();

// Marks, while it lives, a check that the user may stop (the engine's check of a copy): its
// ticks may ask whether to stop it. Its first tick runs at once.
class StoppableCheck {
public:
    StoppableCheck();
    ~StoppableCheck();
    StoppableCheck(const StoppableCheck &) = delete;
    StoppableCheck &operator=(const StoppableCheck &) = delete;

private:
    bool counted_;  // a tick is installed on this thread
};
// True while a StoppableCheck lives on this thread.
bool checkStoppable();

// Stops the checks of the work under the installed tick, until the outermost WorkTicks ends.
// Nothing without a tick on this thread.
void stopChecks();
// True once stopChecks() was called under the ticks installed on this thread.
bool checksStopped();

}  // namespace platform
