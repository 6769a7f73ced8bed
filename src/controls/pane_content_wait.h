#pragma once
// Taking a rich-text pane's whole content before a window leaves the pane or reads the text
// the pane mirrors: what was typed last may still be on its way from the page, and a pane that
// is hidden or reloaded no longer speaks. The window asks the shown pane for its content and
// goes on once the answer has come; it stays usable meanwhile, under the wait pointer, and a
// press made while it waits asks nothing more and is dropped.
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "platform/widgets/wait_cursor.h"

class Quillet;
class QObject;
class Verbaro;

// The message of a rich-text pane that could not give its content (`reason`, with its leading
// blank), the field going back to text mode.
QString paneFailureText(const Verbaro &app, const QString &reason);
// The message of a pane that gave no answer to a whole-content request.
QString paneContentMissingText(const Verbaro &app);

class PaneContentWait {
public:
    // Hands the pane's answers to a whole-content request to `handover` (null html: no answer
    // came), once the page's call has returned: what follows an answer (a save, a box) may run
    // the event loop, which is not to happen inside the HTML engine's call.
    static void listen(Quillet *pane, QObject *receiver, std::function<void(const QString *html)> handover);

    // Runs `then` once the content of `shown` has come: at once when no pane is shown or its
    // editor has not started yet (nothing can have been typed in it), else after the pane's
    // answer, which the window hands back through take(). False when dropped: a wait is on.
    bool after(Quillet *shown, std::function<void()> then);
    // What waits for this pane's answer, the wait ended; nothing when the answer is awaited by
    // no one (a wait ended meanwhile, or another pane's).
    std::function<void()> take(const Quillet *pane);
    // Nothing waits any more.
    void end();

private:
    QPointer<Quillet> awaits_;
    std::function<void()> then_;
    std::optional<platform::WaitCursor> cursor_;
};
