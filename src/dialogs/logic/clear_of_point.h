#pragma once
// Where a box goes so that one of its buttons is not under a given point of the screen: the
// question whose Yes must take a deliberate press is never placed with Yes where the user's last
// press was, so a second press of a double-click cannot land on it.
#include <QPoint>
#include <QRect>

namespace dialogs {

// The top-left corner for a box at `box` (screen coordinates) whose button lies at `button`
// (box coordinates), so that `point` lies neither on the button nor within `margin` pixels of it.
// The box stays where it is when the point is clear already; otherwise it moves the least way up,
// down, left or right that clears the point while it stays within `screen`, in that order of
// preference at equal distance. When no such move stays within the screen, the box moves up
// anyway: the point is then clear of the button, and the box partly off the screen.
QPoint clearOfPoint(const QRect &box, const QRect &button, const QPoint &point, const QRect &screen,
                    int margin);

}  // namespace dialogs
