#pragma once
// What the user did in a view, for the actions that only a person may start, such as handing
// an address to the desktop's browser. A press of a mouse button allows the link the user saw
// under the pointer at the press; Enter allows the link the user had focused; the page tells
// which (from the program's own script world). Each input allows one such action, soon after
// it, and only on its own link; any input, another key too, allows one action of the page's own
// that is not a link (a dialog, printing). A page's scripts, timers and redirects make no input
// of their own, and a link they activate is not the one the user's input was on (a script that
// activates another link when the user presses spends nothing).
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <optional>

namespace platform {

class UserGestures {
public:
    // How long after the user's input an action still counts as the user's, in milliseconds.
    static constexpr qint64 kWindowMs = 2000;

    // A mouse button pressed at this time (a monotonic clock, in ms); which link the user saw
    // under the pointer is told by tellLink. (The link the view reports under the pointer is
    // not asked: it may be one the user cannot see.)
    void notePress(qint64 atMs) { last_ = Input{atMs, std::nullopt}; }
    // Enter pressed at this time; which link the user had focused is told by tellLink.
    void noteEnter(qint64 atMs) { last_ = Input{atMs, std::nullopt}; }
    // Another key pressed at this time: it is on no link.
    void noteKey(qint64 atMs) { last_ = Input{atMs, QUrl()}; }
    // True while the last input, not yet spent, waits to be told its link.
    bool linkUntold() const { return last_ && !last_->link; }
    // The address of the link the last input was on, as the page saw it (empty: none).
    void tellLink(const QString &address);
    // A new page: nothing the user did in the page before counts for it.
    void forget() { last_.reset(); }
    // True when the last input, not yet spent, came at most kWindowMs before nowMs and was on
    // this very link; that input is then spent. A link of another address leaves it unspent.
    bool take(const QUrl &link, qint64 nowMs);
    // True when the last input, not yet spent, came at most kWindowMs before nowMs, whatever it
    // was on (for an action of the page's own that is not a link, such as printing); that input
    // is then spent.
    bool takeAny(qint64 nowMs);
    // True when the last input came at most kWindowMs before nowMs and has opened no window of
    // the page's yet; it then has. One input opens one window at most; it stays unspent for its
    // link (a link that opens a window hands its address over like any other) and for an action.
    bool takeWindow(qint64 nowMs);

private:
    struct Input {
        qint64 atMs = 0;
        std::optional<QUrl> link;  // none: not told yet
        bool openedWindow = false;
    };
    std::optional<Input> last_;
};

}  // namespace platform
