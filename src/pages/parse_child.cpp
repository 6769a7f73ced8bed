#include "pages/parse_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace pages {

namespace {

bool writeAll(int fd, const char *data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

std::atomic<qint64> started{0};
std::mutex startingChild;
std::function<void(ChildStep)> stepHook;
// The stop of the children this thread starts, if any.
thread_local const ChildStop *threadStop = nullptr;

void step(ChildStep s) {
    if (stepHook) stepHook(s);
}
// Set in a child: work asked there runs in it, within the child's own bound.
bool inChild = false;
// In a guarded child: the processor time, in whole seconds, at which it is ended.
bool guardedChild = false;
rlim_t endsAt = 0;
// In a guarded child: when its limit is looked at again. Its processor time (it runs one thread)
// grows no faster than the monotonic clock, which costs next to nothing to read, and a limit
// looked at this much later still has well over a second to spare.
constexpr std::chrono::milliseconds kLimitLookSpacing{50};
std::chrono::steady_clock::time_point nextLimitLook;

qint64 processorSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec);
}

// The processor time the process `pid` has had, in clock ticks; -1 when it cannot be read.
long long processorTicksOf(pid_t pid) {
    char name[64];
    std::snprintf(name, sizeof name, "/proc/%d/stat", int(pid));
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[1024];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return -1;
    text[n] = 0;
    // The command's name may hold anything: the fields are counted from its closing parenthesis.
    const char *p = std::strrchr(text, ')');
    if (!p) return -1;
    unsigned long long user = 0, system = 0;
    if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
        return -1;
    return (long long)(user + system);
}

}  // namespace

qint64 childrenStarted() { return started.load(); }

void setChildStepHook(std::function<void(ChildStep)> hook) { stepHook = std::move(hook); }

ChildStop::ChildStop() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ChildStop::~ChildStop() {
    if (wake_ >= 0) ::close(wake_);
}

void ChildStop::stop() {
    const std::uint64_t one = 1;
    if (wake_ >= 0) writeAll(wake_, reinterpret_cast<const char *>(&one), sizeof one);
}

bool ChildStop::stopped() const {
    pollfd ready{wake_, POLLIN, 0};
    return wake_ < 0 || ::poll(&ready, 1, 0) > 0;
}

StoppedBy::StoppedBy(const ChildStop &stop) : before_(threadStop) { threadStop = &stop; }

StoppedBy::~StoppedBy() { threadStop = before_; }

void workGoesOn() {
    if (!guardedChild) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextLimitLook) return;
    nextLimitLook = now + kLimitLookSpacing;
    const rlim_t until = rlim_t(processorSeconds() + kChildIdleSeconds + 1);
    if (until <= endsAt) return;
    rlimit cpu{};
    if (::getrlimit(RLIMIT_CPU, &cpu) != 0) return;
    cpu.rlim_cur = cpu.rlim_max == RLIM_INFINITY ? until : std::min(until, cpu.rlim_max);
    if (::setrlimit(RLIMIT_CPU, &cpu) == 0) endsAt = until;
}

std::optional<QByteArray> inChildProcess(const std::function<QByteArray()> &work, bool guarded,
                                         int stalledSeconds, const std::function<void()> &meanwhile) {
    if (inChild) {
        QByteArray answer = work();
        if (meanwhile) meanwhile();
        return answer;
    }
    // Children are started one at a time, from whichever thread: a child started by another
    // thread between this pipe's making and the closing of its writing end here would hold that
    // end open, and this child's answer would not end before that other child does.
    const ChildStop *const stop = threadStop;
    if (stop && stop->stopped()) return std::nullopt;
    std::unique_lock starting(startingChild, std::try_to_lock);
    if (!starting.owns_lock()) {
        step(ChildStep::WaitingToStart);
        starting.lock();
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        // The child ends with the thread that started it, which waits for it, and so with the
        // program, however that ends; a program gone before this was asked leaves it alone.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
        // The child does its work and leaves at once, running nothing of the program's at exit.
        ::close(fds[0]);
        inChild = true;
        threadStop = nullptr;
        step(ChildStep::Running);
        if (guarded) {
            ::signal(SIGXCPU, SIG_DFL);
            guardedChild = true;
            workGoesOn();
        }
        const QByteArray answer = work();
        ::_exit(writeAll(fds[1], answer.constData(), answer.size()) ? 0 : 1);
    }
    ++started;
    step(ChildStep::Started);
    ::close(fds[1]);
    starting.unlock();
    if (meanwhile) {
        try {
            meanwhile();
        } catch (...) {
            ::close(fds[0]);
            ::kill(child, SIGKILL);
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
            throw;
        }
    }
    QByteArray answer;
    bool readFailed = false;
    char buffer[65536];
    // Waited for as long as it runs; only a child that has not run at all for stalledSeconds
    // is ended.
    using Clock = std::chrono::steady_clock;
    long long ticks = processorTicksOf(child);
    Clock::time_point ranLast = Clock::now();
    bool stopped = false;
    for (;;) {
        pollfd ready[2] = {{fds[0], POLLIN, 0}, {stop ? stop->readable() : -1, POLLIN, 0}};
        const int polled = ::poll(ready, 2, 1000);
        if (polled < 0 && errno == EINTR) continue;
        if (polled > 0 && ready[1].revents != 0) {
            // Its page is no longer wanted.
            stopped = true;
            break;
        }
        if (polled == 0) {
            const long long now = processorTicksOf(child);
            if (now != ticks) {
                ticks = now;
                ranLast = Clock::now();
            } else if (Clock::now() - ranLast >= std::chrono::seconds(stalledSeconds)) {
                readFailed = true;
                break;
            }
            continue;
        }
        const ssize_t n = polled < 0 ? -1 : ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        readFailed = n < 0;
        if (n <= 0) break;
        answer.append(buffer, qsizetype(n));
        ranLast = Clock::now();
    }
    ::close(fds[0]);
    if (readFailed || stopped) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (readFailed || stopped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return answer;
}

}  // namespace pages
