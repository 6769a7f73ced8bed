#include "mainwindow/window/logic/window_geometry.h"

#include <algorithm>

#include "app/verbaro.h"

namespace mainwindow {

namespace {

// A stored coordinate placed on a screen's span [origin, origin + room) for a window `extent`
// long (at most `room`): before the span it comes to its start (one pixel before it is kept, as
// windows closed at the edge are stored), past it the window ends at the span's end. No
// arithmetic on the stored value, which may be any number.
qint64 placedOn(qint64 stored, int origin, int room, int extent) {
    const qint64 first = qint64(origin), last = qint64(origin) + qMax(room - extent, 0);
    if (stored < first - 1) return first;
    if (stored > last) return last;
    return stored;
}

}  // namespace

WindowGeometryPlan planWindowGeometry(const Verbaro &app, const QList<QRect> &screens, QSize window) {
    WindowGeometryPlan plan;
    if (!app.Dico_SaveSize) return plan;
    plan.apply = true;
    if (app.Dico_FullScreen) {
        plan.maximise = true;
        return plan;
    }
    QRect screen = screens.value(0);
    for (const QRect &s : screens)
        if (app.Dico_Left >= s.left() && app.Dico_Left <= s.right() && app.Dico_Top >= s.top() &&
            app.Dico_Top <= s.bottom()) {
            screen = s;
            break;
        }
    // The size first, no larger than the screen, then the place, so that the window stands on it
    // whole with the size it will have: a stored size too small to apply leaves the window's own.
    if (window.isEmpty()) window = QSize(kSmallestKeptWidth, kSmallestKeptHeight);
    const bool widthApplied = app.Dico_Width >= kSmallestKeptWidth;
    const bool heightApplied = app.Dico_Height >= kSmallestKeptHeight;
    const int width =
        int(std::clamp<qint64>(widthApplied ? app.Dico_Width : window.width(), 0, screen.width()));
    const int height =
        int(std::clamp<qint64>(heightApplied ? app.Dico_Height : window.height(), 0, screen.height()));
    if (widthApplied) plan.width = width;
    if (heightApplied) plan.height = height;
    plan.left = placedOn(app.Dico_Left, screen.x(), screen.width(), width);
    plan.top = placedOn(app.Dico_Top, screen.y(), screen.height(), height);
    return plan;
}

}  // namespace mainwindow
