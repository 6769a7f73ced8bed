// Stops a process (a web page's renderer) for a while: a page whose renderer is stopped answers
// nothing until it goes on.
#pragma once

#include <QtGlobal>
#include <csignal>

namespace testsupport {

// Holds a process stopped for its life.
class StoppedProcess {
public:
    explicit StoppedProcess(qint64 pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
    ~StoppedProcess() { ::kill(pid_, SIGCONT); }
    StoppedProcess(const StoppedProcess &) = delete;
    StoppedProcess &operator=(const StoppedProcess &) = delete;

private:
    qint64 pid_;
};

}  // namespace testsupport
