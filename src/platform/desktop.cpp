#include "platform/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace platform {

bool openWithDefaultApplication(const QUrl &url, QString *error) {
    auto fail = [error](const QString &why) {
        if (error) *error = why;
        return false;
    };
    if (!url.isValid() || url.isEmpty()) return fail(QStringLiteral("invalid address"));
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return fail(QStringLiteral("file not found: %1").arg(url.toLocalFile()));
    if (!QDesktopServices::openUrl(url))
        return fail(QStringLiteral("no application opens %1").arg(url.toString()));
    return true;
}

}  // namespace platform
