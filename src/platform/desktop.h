#pragma once
// Opens an address or a file with the desktop's default application (browser, viewer).
#include <QString>
#include <QUrl>

namespace platform {

// True when the desktop accepted the address. A local file that does not exist is refused
// with error set to the reason.
bool openWithDefaultApplication(const QUrl &url, QString *error = nullptr);

}  // namespace platform
