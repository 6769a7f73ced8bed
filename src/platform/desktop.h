#pragma once
// Opens an address or a file with the desktop's default application (browser, viewer).
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Why the desktop did not take an address.
enum class OpenRefusal { InvalidAddress, FileNotFound, NoApplication };

// True when the desktop accepted the address. A local file that does not exist is refused,
// and `refusal` tells why it was not taken.
bool openWithDefaultApplication(const QUrl &url, OpenRefusal *refusal = nullptr);

// Shows a local file with the desktop's opener (xdg-open) and tells `done` whether it did:
// false when there is no opener, the file is missing or the opener ended with another code than
// 0 (nothing on the machine opens files of that kind), true when it ended with 0. `done` is
// called once: at once when the opener cannot be started, otherwise from the event loop when
// the opener ends (an opener that waits for the viewer it started ends with the viewer; the
// program never stops it).
void showFileWithDefaultApplication(const QString &path, std::function<void(bool shown)> done);

}  // namespace platform
