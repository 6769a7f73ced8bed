// Stops a process (a web page's renderer) for a while: a page whose renderer is stopped answers
// nothing until it goes on.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QtGlobal>
#include <csignal>

namespace testsupport {

// Holds a process stopped for its life. A renderer not running has no id (0): the test fails and
// nothing is stopped, for a signal to 0 would stop the test's whole process group.
class StoppedProcess {
public:
    explicit StoppedProcess(qint64 pid) : pid_(pid) {
        if (pid_ > 0)
            ::kill(pid_t(pid_), SIGSTOP);
        else
            ADD_FAILURE() << "no process to stop";
    }
    ~StoppedProcess() {
        if (pid_ > 0) ::kill(pid_t(pid_), SIGCONT);
    }
    StoppedProcess(const StoppedProcess &) = delete;
    StoppedProcess &operator=(const StoppedProcess &) = delete;

private:
    qint64 pid_;
};

}  // namespace testsupport
