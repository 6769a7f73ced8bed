#include "platform/desktop.h"

#include <QDesktopServices>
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

void showFileWithDefaultApplication(const QString &path, std::function<void(bool shown)> done) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QFileInfo(path).isFile()) {
        done(false);
        return;
    }
    // The opener belongs to no window and is never stopped by the program, not even when it
    // ends: it goes once it has ended.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QFileInfo(path).absoluteFilePath()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto told = std::make_shared<bool>(false);
    auto tell = [process, told, done](bool shown) {
        if (*told) return;
        *told = true;
        process->deleteLater();
        done(shown);
    };
    QObject::connect(process, &QProcess::finished, process, [tell](int code, QProcess::ExitStatus status) {
        tell(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [tell](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) tell(false);
    });
    process->start();
}

}  // namespace platform
