#include "platform/process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#if defined(Q_OS_LINUX)
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// A program the program waits for ends with it: the system kills it when the thread that
// started it ends, however the program ended (even killed). That thread is the one waiting in
// runProcess or runProcessResponsive, which it leaves only once the program has ended, so the
// signal never comes early. A program already orphaned before the request took effect ends at once.
// It starts within its limits (or not at all).
void endWithTheProgram(QProcess &process, const ProcessLimits &limits) {
#if defined(Q_OS_LINUX)
    const pid_t parent = ::getpid();
    const rlim_t addressSpace = limits.addressSpace > 0 ? rlim_t(limits.addressSpace) : RLIM_INFINITY;
    process.setChildProcessModifier([parent, addressSpace] {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
        rlimit limit{};
        if (addressSpace != RLIM_INFINITY && ::getrlimit(RLIMIT_AS, &limit) == 0) {
            if (limit.rlim_max == RLIM_INFINITY || addressSpace < limit.rlim_max)
                limit.rlim_cur = addressSpace;
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
        }
    });
#else
    Q_UNUSED(process);
    Q_UNUSED(limits);
#endif
}

// Starts the program with its arguments and no input; false (with the reason) when it did not start.
bool startReadOnly(QProcess &process, const QString &program, const QStringList &arguments,
                   const QString &workingFolder, ProcessResult &result, const ProcessLimits &limits = {}) {
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    endWithTheProgram(process, limits);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        result.errorText = process.errorString();
        return false;
    }
    result.started = true;
    process.closeWriteChannel();
    return true;
}

// The exit code of a normal end, else the reason; then both outputs.
void collectResult(QProcess &process, ProcessResult &result) {
    if (process.exitStatus() == QProcess::NormalExit) {
        result.finished = true;
        result.exitCode = process.exitCode();
    } else {
        result.errorText = process.errorString();
        result.endSignal = process.exitCode();  // a program ended by a signal: that signal
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
}

}  // namespace

ProcessResult runProcess(const QString &program, const QStringList &arguments, int timeoutMs,
                         const QString &workingFolder) {
    ProcessResult result;
    QProcess process;
    if (!startReadOnly(process, program, arguments, workingFolder, result)) return result;
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        result.errorText = process.errorString();
        process.kill();
        process.waitForFinished();
        result.output = process.readAllStandardOutput();
        result.errors = process.readAllStandardError();
        return result;
    }
    collectResult(process, result);
    return result;
}

ProcessResult runProcessResponsive(const QString &program, const QStringList &arguments,
                                   const QString &workingFolder, const std::function<bool()> &shouldStop,
                                   int timeoutMs, const ProcessLimits &limits) {
    ProcessResult result;
    QProcess process;
    result.addressSpaceLimit = qMax<qint64>(limits.addressSpace, 0);
    if (!startReadOnly(process, program, arguments, workingFolder, result, limits)) return result;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        if (process.waitForFinished(25)) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
        result.stopped = shouldStop && shouldStop();
        result.timedOut = !result.stopped && timeoutMs >= 0 && clock.hasExpired(timeoutMs);
        if (result.stopped || result.timedOut) {
            result.errorText = result.stopped ? QStringLiteral("stopped") : QStringLiteral("timed out");
            process.kill();
            process.waitForFinished();
            result.output = process.readAllStandardOutput();
            result.errors = process.readAllStandardError();
            return result;
        }
    }
    collectResult(process, result);
    return result;
}

bool startProcess(const QString &program, const QStringList &arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace platform
