#include "app/clear_of_point.h"

#include <array>
#include <optional>

namespace dialogs {

namespace {

enum class Way { Up, Down, Left, Right };

}  // namespace

QPoint clearOfPoints(const QRect &box, const QRect &button, const QList<QPoint> &points, const QRect &screen,
                     int margin) {
    // The button grown by the margin, with the box moved by `move`.
    const auto around = [&](const QPoint &move) {
        return button.translated(box.topLeft() + move).adjusted(-margin, -margin, margin, margin);
    };
    const auto under = [&](const QPoint &move) -> std::optional<QPoint> {
        const QRect grown = around(move);
        for (const QPoint &p : points)
            if (grown.contains(p)) return p;
        return std::nullopt;
    };
    if (!under({})) return box.topLeft();
    // Each way, the move grows just past every point met on the way, until none is under the
    // grown button (each point is passed once, so this ends).
    const auto clearing = [&](Way way) {
        QPoint move;
        for (qsizetype i = 0; i <= points.size(); ++i) {
            const std::optional<QPoint> p = under(move);
            if (!p) break;
            const QRect grown = around(move);
            switch (way) {
                case Way::Up:
                    move.ry() += p->y() - grown.bottom() - 1;
                    break;
                case Way::Down:
                    move.ry() += p->y() - grown.top() + 1;
                    break;
                case Way::Left:
                    move.rx() += p->x() - grown.right() - 1;
                    break;
                case Way::Right:
                    move.rx() += p->x() - grown.left() + 1;
                    break;
            }
        }
        return move;
    };
    const std::array<QPoint, 4> moves = {clearing(Way::Up), clearing(Way::Down), clearing(Way::Left),
                                         clearing(Way::Right)};
    const QPoint *best = nullptr;
    for (const QPoint &move : moves) {
        if (!screen.contains(box.translated(move))) continue;
        if (!best || move.manhattanLength() < best->manhattanLength()) best = &move;
    }
    return box.topLeft() + (best ? *best : moves[0]);
}

QPoint clearOfPoint(const QRect &box, const QRect &button, const QPoint &point, const QRect &screen,
                    int margin) {
    return clearOfPoints(box, button, {point}, screen, margin);
}

}  // namespace dialogs
