/*
 * Hands addresses and files to the desktop in two ways: through Qt, which reports only whether the
 * request was taken, or by running xdg-open as a child process and judging by how it ends.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

bool openWithDefaultApplication(const QUrl &url, OpenRefusal *refusal) {
    auto fail = [refusal](OpenRefusal why) {
        if (refusal) *refusal = why;
        return false;
    };
    if (!url.isValid() || url.isEmpty()) return fail(OpenRefusal::InvalidAddress);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return fail(OpenRefusal::FileNotFound);
    if (!QDesktopServices::openUrl(url)) return fail(OpenRefusal::NoApplication);
    return true;
}

OpenerAnswer showFileWithDefaultApplication(const QString &path, int waitMs,
                                            const std::function<bool()> &keepWaiting) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QFileInfo(path).isFile()) return OpenerAnswer::NotShown;
    // The opener belongs to no window: one that outlives the wait goes once it has ended.
    auto *process = new QProcess;
    process->setProgram(opener);
    // An absolute path starts with "/", so a file named like "-x.pdf" cannot be read as an option.
    process->setArguments({QFileInfo(path).absoluteFilePath()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return OpenerAnswer::NotShown;
    }
    QElapsedTimer clock;
    clock.start();
    // A false return means either that 25 ms passed or that the process is no longer running, for
    // instance because it ended while `keepWaiting` handled events; the state check tells these
    // apart.
    while (!process->waitForFinished(25)) {
        if (process->state() == QProcess::NotRunning) break;
        if (clock.hasExpired(waitMs) || (keepWaiting && !keepWaiting())) {
            // From here the process object owns itself, and its deferred deletion needs this
            // thread's event loop.
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            return OpenerAnswer::StillOpening;
        }
    }
    // The exit code means something only after a normal exit, so a crash counts as not shown.
    const bool shown = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return shown ? OpenerAnswer::Shown : OpenerAnswer::NotShown;
}

}  // namespace platform
