#include "platform/process.h"

#include <QCoreApplication>
#include <QProcess>

namespace platform {

ProcessResult runProcess(const QString &program, const QStringList &arguments, int timeoutMs,
                         const QString &workingFolder) {
    ProcessResult result;
    QProcess process;
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        result.errorText = process.errorString();
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.finished = true;
        result.exitCode = process.exitCode();
    } else {
        result.errorText = process.errorString();
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

ProcessResult runProcessResponsive(const QString &program, const QStringList &arguments,
                                   const QString &workingFolder) {
    ProcessResult result;
    QProcess process;
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    process.closeWriteChannel();
    while (process.state() != QProcess::NotRunning) {
        if (!process.waitForFinished(25)) QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
    }
    if (process.exitStatus() == QProcess::NormalExit) {
        result.finished = true;
        result.exitCode = process.exitCode();
    } else {
        result.errorText = process.errorString();
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

bool startProcess(const QString &program, const QStringList &arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace platform
