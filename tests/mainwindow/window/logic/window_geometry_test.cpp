// The main window's place and size for a dictionary that keeps its geometry: the options kept
// within the screen that holds the stored corner, whatever numbers the record holds.
#include "mainwindow/window/logic/window_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "app/verbaro.h"

using namespace mainwindow;

TEST(WindowGeometry, WindowGeometryFollowsTheKeptOptionsWithinTheFirstScreen) {
    struct Case {
        bool saveSize, fullScreen;
        qint64 width, height, left, top;
        bool apply, maximise;
        int planWidth, planHeight;
        qint64 left2, top2;
    };
    const Case cases[] = {
        {false, true, 900, 600, 5000, 5000, false, false, -1, -1, 5000, 5000},
        {true, true, 500, 300, -50, -50, true, true, -1, -1, -50, -50},
        {true, false, 799, 429, 0, 0, true, false, -1, -1, 0, 0},
        {true, false, 800, 430, 0, 0, true, false, 800, 430, 0, 0},
        {true, false, 900, 600, -1, -1, true, false, 900, 600, -1, -1},
        {true, false, 900, 600, -2, -2, true, false, 900, 600, 0, 0},
        {true, false, 900, 600, 1500, 700, true, false, 900, 600, 1020, 480},
        {true, false, 700, 600, 1300, 0, true, false, -1, 600, 1120, 0},
        {true, false, 2400, 600, 0, 0, true, false, 1920, 600, 0, 0},
    };
    for (const Case &c : cases) {
        Verbaro app;
        app.Dico_SaveSize = c.saveSize;
        app.Dico_FullScreen = c.fullScreen;
        app.Dico_Width = c.width;
        app.Dico_Height = c.height;
        app.Dico_Left = c.left;
        app.Dico_Top = c.top;
        const WindowGeometryPlan plan = planWindowGeometry(app, QList<QRect>{QRect(0, 0, 1920, 1080)});
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.left << "," << c.top);
        EXPECT_EQ(plan.apply, c.apply);
        EXPECT_EQ(plan.maximise, c.maximise);
        EXPECT_EQ(plan.width, c.planWidth);
        EXPECT_EQ(plan.height, c.planHeight);
        // The plan only reads the options.
        EXPECT_EQ(app.Dico_Left, c.left);
        EXPECT_EQ(app.Dico_Top, c.top);
        if (plan.apply && !plan.maximise) {
            EXPECT_EQ(plan.left, c.left2);
            EXPECT_EQ(plan.top, c.top2);
        }
    }
}

namespace {

// The plan for a record that keeps the window's size and place, with these values.
WindowGeometryPlan keptGeometry(Verbaro &app, qint64 width, qint64 height, qint64 left, qint64 top,
                                const QList<QRect> &screens) {
    app.Dico_SaveSize = true;
    app.Dico_Width = width;
    app.Dico_Height = height;
    app.Dico_Left = left;
    app.Dico_Top = top;
    return planWindowGeometry(app, screens);
}

}  // namespace

TEST(WindowGeometry, AStoredPlaceOnASecondScreenStaysOnThatScreen) {
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)};
    const struct {
        qint64 left, top, width, height;
        qint64 left2, top2;
    } cases[] = {
        {2000, 100, 900, 600, 2000, 100},    // where it was closed
        {3000, 100, 900, 600, 2300, 100},    // past the second screen's right edge
        {2000, 600, 900, 600, 2000, 224},    // past its bottom edge
        {2000, -150, 900, 600, 2000, -150},  // above the first screen, on the second
        {100, 100, 900, 600, 100, 100},      // on the first screen
        {-5000, 50, 900, 600, 0, 50},        // on no screen: the first one
    };
    for (const auto &c : cases) {
        Verbaro app;
        const WindowGeometryPlan plan = keptGeometry(app, c.width, c.height, c.left, c.top, screens);
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        EXPECT_EQ(plan.left, c.left2);
        EXPECT_EQ(plan.top, c.top2);
        EXPECT_EQ(app.Dico_Left, c.left);
        EXPECT_EQ(app.Dico_Top, c.top);
    }
}

// Whatever numbers the record holds, the window is no larger than the screen it is placed on
// and stands on it whole.
TEST(WindowGeometry, AnyStoredSizeAndPlaceKeepTheWindowWhollyOnAScreen) {
    constexpr qint64 k31 = qint64(1) << 31, kMax = std::numeric_limits<qint64>::max(),
                     kMin = std::numeric_limits<qint64>::min();
    const QList<QRect> screens = {QRect(0, 0, 1400, 900), QRect(1400, -100, 1280, 1024)};
    const struct {
        qint64 width, height, left, top;
        int planWidth, planHeight;
        qint64 left2, top2;
    } cases[] = {
        {100'000, 100'000, 32472, 0, 1400, 900, 0, 0},
        {100'000, 600, 50, 50, 1400, 600, 0, 50},
        {k31 - 1, k31 - 1, k31 - 1, k31 - 1, 1400, 900, 0, 0},
        {-5, -5, -5, -5, -1, -1, 0, 0},
        {900, 600, -k31, -k31, 900, 600, 0, 0},
        {900, 600, k31, k31, 900, 600, 500, 300},
        {900, 600, kMax, kMax, 900, 600, 500, 300},
        {kMax, kMax, kMin, kMin, 1400, 900, 0, 0},
        {kMax, kMax, 2000, 0, 1280, 1024, 1400, -100},  // on the second screen, as large as it
        {900, 600, 2000, 900, 900, 600, 1780, 324},
    };
    for (const auto &c : cases) {
        Verbaro app;
        const WindowGeometryPlan plan = keptGeometry(app, c.width, c.height, c.left, c.top, screens);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.left << "," << c.top);
        EXPECT_TRUE(plan.apply);
        EXPECT_EQ(plan.width, c.planWidth);
        EXPECT_EQ(plan.height, c.planHeight);
        EXPECT_EQ(plan.left, c.left2);
        EXPECT_EQ(plan.top, c.top2);
        EXPECT_EQ(app.Dico_Left, c.left);
        EXPECT_EQ(app.Dico_Top, c.top);
        if (plan.width >= 0 && plan.height >= 0) {
            const QRect placed(int(plan.left), int(plan.top), plan.width, plan.height);
            EXPECT_TRUE(std::any_of(screens.begin(), screens.end(),
                                    [&](const QRect &s) { return s.contains(placed); }));
        }
    }
}

// A stored size too small to apply leaves the window its own size, and the window is placed with
// that size: it stands wholly on the screen however far the stored place lies.
TEST(WindowGeometry, AStoredSizeTooSmallToApplyPlacesTheWindowWithItsOwnSize) {
    constexpr qint64 k31 = qint64(1) << 31;
    const QRect screen(0, 0, 1400, 900);
    const struct {
        qint64 width, height, left, top;
    } cases[] = {
        {0, 0, 99999, 99999}, {799, 429, k31 - 1, k31 - 1}, {700, 400, 1300, 800},
        {-5, -5, k31, k31},   {799, 600, 1300, 800},        {1000, 429, 1300, 800},
    };
    for (const QSize window : {QSize(), QSize(800, 430), QSize(1100, 700)}) {
        for (const auto &c : cases) {
            Verbaro app;
            app.Dico_SaveSize = true;
            app.Dico_Width = c.width;
            app.Dico_Height = c.height;
            app.Dico_Left = c.left;
            app.Dico_Top = c.top;
            const WindowGeometryPlan plan = planWindowGeometry(app, {screen}, window);
            SCOPED_TRACE(testing::Message()
                         << c.width << "x" << c.height << " at " << c.left << "," << c.top
                         << " for a window of " << window.width() << "x" << window.height());
            const QSize now = window.isEmpty() ? QSize(kSmallestKeptWidth, kSmallestKeptHeight) : window;
            const QRect placed(int(plan.left), int(plan.top), plan.width >= 0 ? plan.width : now.width(),
                               plan.height >= 0 ? plan.height : now.height());
            EXPECT_TRUE(screen.contains(placed))
                << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
            // Pushed back only as far as the screen's edge.
            EXPECT_EQ(placed.right(), screen.right());
            EXPECT_EQ(placed.bottom(), screen.bottom());
        }
    }
}
