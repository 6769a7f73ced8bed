#include "pages/parse_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>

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
// Set in a child: work asked there runs in it, within the child's own bound.
bool inChild = false;

}  // namespace

qint64 childrenStarted() { return started.load(); }

std::optional<QByteArray> inChildProcess(const std::function<QByteArray()> &work, qint64 processorNs) {
    if (inChild) return work();
    const bool bounded = processorNs < std::numeric_limits<qint64>::max() / 4;
    const QDeadlineTimer deadline = bounded ? QDeadlineTimer(kChildBackstopMs) : QDeadlineTimer::Forever;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child > 0) ++started;
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        // The child does its work and leaves at once, running nothing of the program's at exit.
        ::close(fds[0]);
        inChild = true;
        // Past its processor time (the work that follows the parse, and loops of the parser
        // that ask for no memory, included), it is ended.
        if (bounded) {
            const qint64 seconds = std::max<qint64>(processorNs, 0) * 2 / (1000 * 1000 * 1000) + 1;
            const rlimit cpu{rlim_t(seconds), rlim_t(seconds + 1)};
            ::setrlimit(RLIMIT_CPU, &cpu);
        }
        const QByteArray answer = work();
        ::_exit(writeAll(fds[1], answer.constData(), answer.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray answer;
    bool ended = false;
    char buffer[65536];
    while (!ended) {
        pollfd p{fds[0], POLLIN, 0};
        const qint64 wait = deadline.remainingTime();
        const int ready = ::poll(&p, 1, wait < 0 ? -1 : int(wait));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;  // past the deadline
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        answer.append(buffer, qsizetype(n));
    }
    ::close(fds[0]);
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return answer;
}

}  // namespace pages
