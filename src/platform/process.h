#pragma once
// Runs an outside program with a list of arguments (never through a shell), waits for it
// and reports how it ended.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

struct ProcessResult {
    bool started = false;   // false: the program could not be started (missing, not executable)
    bool finished = false;  // false: it crashed or was stopped after the time limit
    int exitCode = -1;
    QByteArray output;             // standard output
    QByteArray errors;             // standard error
    QString errorText;             // why it did not start or finish, empty otherwise
    bool stopped = false;          // ended by the caller's stop request
    bool timedOut = false;         // ended after the time limit
    int endSignal = 0;             // the signal that ended a program that did not finish (0: none known)
    qint64 addressSpaceLimit = 0;  // the address space it ran within, in bytes (0: no limit)
};

// What a started program may use: its address space in bytes (0: no limit). A program past it
// gets no more memory (its allocations fail: it ends with an error or crashes).
struct ProcessLimits {
    qint64 addressSpace = 0;
};

// timeoutMs < 0 waits without limit. workingFolder empty: the current folder.
ProcessResult runProcess(const QString &program, const QStringList &arguments, int timeoutMs = -1,
                         const QString &workingFolder = {});

// Starts the program and, while it runs, hands control to the event loop every few
// milliseconds, so that the interface stays drawn. Returns how it ended. The program is ended
// when `shouldStop`, asked on every pass, says so (the result is then `stopped`), or after
// timeoutMs (< 0: no limit) (the result is then `timedOut`). It runs within `limits`.
ProcessResult runProcessResponsive(const QString &program, const QStringList &arguments,
                                   const QString &workingFolder = {},
                                   const std::function<bool()> &shouldStop = {}, int timeoutMs = -1,
                                   const ProcessLimits &limits = {});

// Starts a program that outlives the call (a player, a viewer); true when it started.
bool startProcess(const QString &program, const QStringList &arguments);

}  // namespace platform
