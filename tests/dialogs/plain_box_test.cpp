/*
 * Checks where a plain box opens relative to the active window, and that its open flag is cleared
 * when the box is destroyed.
 */
#include <QLabel>

#include "dialog_test_support.h"
#include "dialogs/infobox.h"

// A box is centred over the active window, no nearer than 10 pixels to the screen's top-left
// corner.
TEST(PlainBox, PlacedOverTheMainWindow) {
    Verbaro app;
    struct Case {
        QRect main;
        QPoint expected;
    };
    // The first centre is 500, 400, which puts a 380 x 240 box at 310, 280; the second gives -90,
    // -70, raised to 10, 10.
    const Case cases[] = {
        {{100, 100, 800, 600}, {310, 280}},
        {{0, 0, 200, 100}, {10, 10}},
    };
    for (const Case &c : cases) {
        QWidget main;
        main.setGeometry(c.main);
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_EQ(QApplication::activeWindow(), &main);
        QPoint placed;
        // Set up before ShowPrompt, since the place is read while the box is up.
        WhenShown<infobox::Window>([&](infobox::Window *b) {
            placed = b->pos();
            b->close();
        });
        infobox::ShowPrompt(QStringLiteral("T"), QStringLiteral("M"));
        EXPECT_EQ(placed, c.expected) << c.main.x() << "," << c.main.y();
    }
}

TEST(PlainBox, OpenFlagFollowsTheWindow) {
    Verbaro app;
    {
        infobox::Window box;
        box.show();
        EXPECT_TRUE(app.InfoboxOpened);
    }
    EXPECT_FALSE(app.InfoboxOpened) << "a box destroyed while shown clears its flag";
}
