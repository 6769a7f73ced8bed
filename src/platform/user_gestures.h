#pragma once
// What the user did in a view, for the actions that only a person may start, such as handing
// an address to the desktop's browser: each press of a mouse button or of Enter in the view
// allows one such action, if it comes soon after. A page's scripts, timers and redirects make
// no input of their own, so they can only wait for the user's.
#include <QtGlobal>
#include <optional>

namespace platform {

class UserGestures {
public:
    // How long after the user's input an action still counts as the user's, in milliseconds.
    static constexpr qint64 kWindowMs = 2000;

    // The user pressed a mouse button or Enter at this time (a monotonic clock, in ms).
    void noteInput(qint64 atMs) { last_ = atMs; }
    // A new page: nothing the user did in the page before counts for it.
    void forget() { last_.reset(); }
    // True when an input not yet spent came at most kWindowMs before nowMs; the input is then
    // spent, so one input allows one action.
    bool take(qint64 nowMs);

private:
    std::optional<qint64> last_;
};

}  // namespace platform
