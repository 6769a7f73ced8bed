#pragma once
// What the user did in a view, for the actions that only a person may start, such as handing
// an address to the desktop's browser. A press of a mouse button allows the link that was under
// the pointer at the press; Enter allows the link that had the focus when it was pressed. Each
// input allows one such action, soon after it, and only on its own link. A page's scripts,
// timers and redirects make no input of their own, and a link they activate is not the one the
// user's input was on (a script that activates another link when the user presses spends
// nothing).
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <optional>

namespace platform {

class UserGestures {
public:
    // How long after the user's input an action still counts as the user's, in milliseconds.
    static constexpr qint64 kWindowMs = 2000;

    // A mouse button pressed at this time (a monotonic clock, in ms) with the pointer over the
    // link of this address (empty: over no link).
    void notePress(const QString &hoveredLink, qint64 atMs) { last_ = Input{atMs, QUrl(hoveredLink)}; }
    // Enter pressed at this time; which link had the focus is told by setFocusedLink.
    void noteEnter(qint64 atMs) { last_ = Input{atMs, std::nullopt}; }
    // True while the last input is Enter, not yet spent, whose focused link is still untold.
    bool focusedLinkWanted() const { return last_ && !last_->link; }
    // The address of the link that had the focus at the last Enter (empty: none had).
    void setFocusedLink(const QString &address);
    // A new page: nothing the user did in the page before counts for it.
    void forget() { last_.reset(); }
    // True when the last input, not yet spent, came at most kWindowMs before nowMs and was on
    // this very link; that input is then spent. A link of another address leaves it unspent.
    bool take(const QUrl &link, qint64 nowMs);

private:
    struct Input {
        qint64 atMs = 0;
        std::optional<QUrl> link;  // none: the focused link of an Enter, not told yet
    };
    std::optional<Input> last_;
};

}  // namespace platform
