#pragma once
// Work on a page run in a child process of the program's, so that no loop of the parser's can
// hold the program: the child's parses end by their own budget of work (page_parse.h), and the
// child itself is ended only when its work stops going on (a loop of the parser over its stack
// of open elements that neither asks for memory nor reads its meter of work).
#include <QByteArray>
#include <functional>
#include <optional>

namespace pages {

// Pages up to this many characters are parsed in the program's own process: their parse takes
// a moment whatever their shape.
inline constexpr qsizetype kParsedInProcess = 32 * 1024;

// The processor time, in seconds, that a guarded child may spend past the last sign that its
// work goes on (workGoesOn): a parse reads its meter every few milliseconds of its work, so only
// a loop that never comes back to it is ended; how long the work takes, its budget decides.
inline constexpr int kChildIdleSeconds = 2;

// The time, in seconds, that a child may spend without running at all (stopped, or waiting on
// something the fork left it that never comes) before it is ended: a child that runs, however
// slowly on a busy machine, is never ended by it.
inline constexpr int kChildStalledSeconds = 30;

// What `work` returns, run in a child of this process (which shares nothing with it after the
// fork but what `work` returns), waited for as long as it takes: the answer depends on the work
// alone, never on the time that passes or the machine's load. Nothing when the child ended
// without answering, could not be started, was stopped (ChildStop), or, when `guarded`, was
// ended by the guard above. The child ends with the program: it is killed when the thread that
// started it ends (which waits for it), the process included.
// Work asked within such a child runs in it. Any thread may ask (a long page is built on a
// worker while the window's thread may bound a copy's field); each waits for its own child.
// `meanwhile`, when given, runs in the asking thread while the child works (after the work, where
// it runs here), before the answer is waited for; it does not run when no child was started.
std::optional<QByteArray> inChildProcess(const std::function<QByteArray()> &work, bool guarded,
                                         int stalledSeconds = kChildStalledSeconds,
                                         const std::function<void()> &meanwhile = {});

// A stop for the children one thread waits for: once stopped (from any thread), the child that
// thread waits for is ended at once and answers nothing, and no other is started while the stop
// is the thread's (StoppedBy). A page's preparation stops its page's children when the page is no
// longer wanted.
class ChildStop {
public:
    ChildStop();
    ~ChildStop();
    ChildStop(const ChildStop &) = delete;
    ChildStop &operator=(const ChildStop &) = delete;
    void stop();
    bool stopped() const;
    int readable() const { return wake_; }  // readable once stopped

private:
    int wake_ = -1;
};

// While it lives, the children started by this thread are ended by `stop`.
class StoppedBy {
public:
    explicit StoppedBy(const ChildStop &stop);
    ~StoppedBy();
    StoppedBy(const StoppedBy &) = delete;
    StoppedBy &operator=(const StoppedBy &) = delete;

private:
    const ChildStop *before_;
};

// For tests: called at these steps of a child's start (an empty function removes it; set it
// while no child is being started).
enum class ChildStep {
    WaitingToStart,  // in the asking thread: another thread is starting a child, this one waits
    Started,         // in the asking thread: the child forked, the pipe's writing end still open
    Running,         // in the child, before its work
};
void setChildStepHook(std::function<void(ChildStep)> hook);

// Called by long work on a page as it goes (a parse at each reading of its meter, a walk of a
// tree every so many nodes): a guarded child lives on while its work goes on.
void workGoesOn();

// How many children this process has started for such work (a child counts those it starts).
qint64 childrenStarted();

}  // namespace pages
