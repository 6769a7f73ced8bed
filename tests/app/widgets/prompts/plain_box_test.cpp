/*
 * Checks what the prompt boxes share: where they are placed, the flag that tells one is open, and
 * their return to the front when another window is activated. The first test goes through
 * ShowPrompt, while the others build and show the windows directly, without waiting for an answer.
 */
#include <QLabel>
#include <functional>
#include <memory>

#include "app/widgets/window_helpers.h"
#include "support/dialog_test_support.h"
#include "dialogs/apropos.h"
#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/infobox.h"
#include "app/widgets/prompts/inputbox.h"
#include "app/widgets/prompts/inputlangue.h"

// A box is centred over the main window, no nearer than 10 pixels to the screen's top-left
// corner.
TEST(PlainBox, PlacedOverTheMainWindow) {
    Verbaro app;
    struct Case {
        QRect main;
        QPoint expected;
    };
    // The default box is 380 by 240. Over the first window it lands at 100 + (800 - 380) / 2 = 310
    // and 100 + (600 - 240) / 2 = 280; over the second the same sum gives -90 and -70, which are
    // raised to 10.
    const Case cases[] = {
        {{100, 100, 800, 600}, {310, 280}},
        {{0, 0, 200, 100}, {10, 10}},
    };
    for (const Case &c : cases) {
        QWidget main;
        main.setObjectName(QStringLiteral("frmmain"));
        main.setGeometry(c.main);
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_EQ(QApplication::activeWindow(), &main);
        QPoint placed;
        WhenShown<infobox::Window> shown([&](infobox::Window *b) {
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
        // Not closed explicitly: the end of the block destroys it while it is still shown.
        infobox::Window box;
        box.show();
        EXPECT_TRUE(app.InfoboxOpened);
    }
    EXPECT_FALSE(app.InfoboxOpened) << "a box destroyed while shown clears its flag";
}

// The open prompt box of each kind is found among the open windows and comes back to the
// front, also when the About window is activated over it.
TEST(PlainBox, OpenBoxComesBackToTheFront) {
    Verbaro app;
    apropos::Window about;
    about.show();
    // Brings the About window forward, runs act and tells which window is active then. Events are
    // processed before and after act, so that each activation has taken effect.
    auto frontAfter = [&about](const std::function<void()> &act) -> QWidget * {
        about.activateWindow();
        QApplication::processEvents();
        act();
        QApplication::processEvents();
        return QApplication::activeWindow();
    };
    // Functions rather than finished windows, so a box exists only during its own turn.
    const std::function<std::unique_ptr<dialogs::PlainBox>()> boxes[] = {
        [] { return std::make_unique<infobox::Window>(); }, [] { return std::make_unique<askbox::Window>(); },
        [] { return std::make_unique<inputbox::Window>(); },
        [] { return std::make_unique<inputlangue::Window>(); }};
    for (const auto &make : boxes) {
        const auto box = make();
        box->show();
        const char *kind = box->metaObject()->className();
        EXPECT_EQ(frontAfter([] { EXPECT_TRUE(TesteFenetreBoxOuverte()); }), box.get()) << kind;
        // Does nothing itself, so the box must return to the front just because About was
        // activated.
        EXPECT_EQ(frontAfter([] {}), box.get()) << kind << ": activating the About window";
        box->close();
        EXPECT_FALSE(TesteFenetreBoxOuverte()) << kind;
    }
}
