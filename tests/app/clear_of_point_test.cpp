#include "app/clear_of_point.h"

#include <gtest/gtest.h>

namespace {

// A box 640 x 240 whose Yes button lies at 469, 190, 158 x 36, on a 1600 x 1000 screen.
const QRect kButton(469, 190, 158, 36);
const QRect kScreen(0, 0, 1600, 1000);
constexpr int kMargin = 24;

}  // namespace

TEST(ClearOfPoint, YesNeverLiesWhereThePointIs) {
    const struct {
        const char *name;
        QRect box;
        QPoint point;
        QPoint placed;
    } cases[] = {
        {"clear already", {480, 380, 640, 240}, {700, 500}, {480, 380}},
        {"on the button: moved up, the least way", {480, 380, 640, 240}, {1030, 590}, {480, 340}},
        {"near its top edge: moved down", {480, 380, 640, 240}, {1030, 550}, {480, 385}},
        {"no room above: moved down", {0, 0, 640, 240}, {500, 200}, {0, 35}},
        {"within the margin of its left end: moved right, the least way",
         {480, 380, 640, 240},
         {930, 590},
         {486, 380}},
        // The least move, up, would take the box past the screen's top edge.
        {"no room for the least move: moved right", {0, 0, 640, 240}, {500, 245}, {56, 0}},
        // The least move, right, would take it past the screen's right edge.
        {"no room on the right: moved up", {960, 380, 640, 240}, {1410, 590}, {960, 340}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint placed = dialogs::clearOfPoint(c.box, kButton, c.point, kScreen, kMargin);
        EXPECT_EQ(placed, c.placed);
        const QRect yes = kButton.translated(placed).adjusted(-kMargin, -kMargin, kMargin, kMargin);
        EXPECT_FALSE(yes.contains(c.point));
        EXPECT_TRUE(kScreen.contains(QRect(placed, c.box.size())));
    }
}

// Yes is kept away from the last press and from the resting pointer at once: a move that clears
// the one never puts Yes over the other.
TEST(ClearOfPoint, YesNeverLiesWhereAnyOfThePointsIs) {
    const QRect box(480, 380, 640, 240);
    const struct {
        const char *name;
        QList<QPoint> points;
        QPoint placed;
    } cases[] = {
        {"both clear", {{700, 500}, {100, 100}}, {480, 380}},
        {"the same point twice", {{1030, 590}, {1030, 590}}, {480, 340}},
        // The least move past the press, up, would put Yes over the pointer above it.
        {"the pointer above the press: moved down", {{1030, 590}, {1030, 520}}, {480, 425}},
        // Both under Yes, the one above the other: down past both, the least way.
        {"both under Yes", {{1030, 590}, {1030, 555}}, {480, 425}},
        {"the pointer on Yes, the press clear", {{300, 900}, {1030, 590}}, {480, 340}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint placed = dialogs::clearOfPoints(box, kButton, c.points, kScreen, kMargin);
        EXPECT_EQ(placed, c.placed);
        const QRect yes = kButton.translated(placed).adjusted(-kMargin, -kMargin, kMargin, kMargin);
        for (const QPoint &p : c.points) EXPECT_FALSE(yes.contains(p)) << p.x() << "," << p.y();
        EXPECT_TRUE(kScreen.contains(QRect(placed, box.size())));
    }
}
