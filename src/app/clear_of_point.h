#pragma once
// Where a box goes so that one of its buttons is not under given points of the screen: the
// question whose Yes must take a deliberate press is never placed with Yes where the user's last
// press was, nor where the pointer rests, so a second press of a double-click, or a press that
// does not move the pointer, cannot land on it.
#include <QList>
#include <QPoint>
#include <QRect>

namespace dialogs {

// The top-left corner for a box at `box` (screen coordinates) whose button lies at `button`
// (box coordinates), so that no point of `points` lies on the button or within `margin` pixels
// of it. The box stays where it is when the points are clear already; otherwise it moves the
// least way up, down, left or right that clears them all while it stays within `screen`, in that
// order of preference at equal distance. When no such move stays within the screen, the box moves
// up anyway: the points are then clear of the button, and the box partly off the screen.
QPoint clearOfPoints(const QRect &box, const QRect &button, const QList<QPoint> &points, const QRect &screen,
                     int margin);
QPoint clearOfPoint(const QRect &box, const QRect &button, const QPoint &point, const QRect &screen,
                    int margin);

}  // namespace dialogs
