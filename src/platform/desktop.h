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

// What the desktop's opener answered about a local file.
enum class OpenerAnswer {
    Shown,        // the opener ended with 0
    NotShown,     // no opener, no such file, or the opener ended otherwise (nothing opens that kind)
    StillOpening  // the opener had not ended within the wait: it waits for the viewer it started
};

// How long a caller waits for the opener's answer: openers that find no application answer
// within a moment; one still going is showing the file.
inline constexpr int kOpenerAnswerMs = 5000;

// Shows a local file with the desktop's opener (xdg-open) and waits at most `waitMs` for its
// answer, asking `keepWaiting` every few milliseconds (it keeps the interface drawn; false ends
// the wait early). The answer belongs to this call: an opener still going after the wait is left
// to go on, never stopped by the program, and its end is told to no one, so that no later work
// hears of it.
OpenerAnswer showFileWithDefaultApplication(const QString &path, int waitMs,
                                            const std::function<bool()> &keepWaiting);

}  // namespace platform
