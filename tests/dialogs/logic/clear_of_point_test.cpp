/*
 * Runs a table of box places through clearOfPoint and checks for each that the Yes button, widened
 * by the margin, misses the point and that the whole box stays on the screen.
 */
#include "dialogs/logic/clear_of_point.h"

#include <gtest/gtest.h>

namespace {

// A box 640 x 240 whose Yes button lies at 469, 190, 158 x 36, on a 1600 x 1000 screen.
const QRect kButton(469, 190, 158, 36);
const QRect kScreen(0, 0, 1600, 1000);
constexpr int kMargin = 24;

}  // namespace

TEST(ClearOfPoint, YesNeverLiesWhereThePointIs) {
    // In the second case the widened button covers y 546 to 629, so a point at 590 is cleared by
    // going 40 up or 45 down: the box goes from 380 to 340.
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
