#include "dialogs/logic/clear_of_point.h"

#include <array>
#include <cstdlib>

namespace dialogs {

QPoint clearOfPoint(const QRect &box, const QRect &button, const QPoint &point, const QRect &screen,
                    int margin) {
    const QRect around = button.translated(box.topLeft()).adjusted(-margin, -margin, margin, margin);
    if (!around.contains(point)) return box.topLeft();
    // The moves that bring the grown button just past the point, each way.
    const std::array<QPoint, 4> moves = {
        QPoint(0, point.y() - around.bottom() - 1),  // up
        QPoint(0, point.y() - around.top() + 1),     // down
        QPoint(point.x() - around.right() - 1, 0),   // left
        QPoint(point.x() - around.left() + 1, 0),    // right
    };
    const QPoint *best = nullptr;
    for (const QPoint &move : moves) {
        if (!screen.contains(box.translated(move))) continue;
        if (!best || move.manhattanLength() < best->manhattanLength()) best = &move;
    }
    return box.topLeft() + (best ? *best : moves[0]);
}

}  // namespace dialogs
