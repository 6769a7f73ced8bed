#pragma once
// The main window's place and size on the screens for the dictionary that keeps its geometry
// (the options of its properties record).
#include <QList>
#include <QRect>
#include <QSize>

class Verbaro;

namespace mainwindow {

// Where and how the main window is to be placed for the dictionary that keeps its geometry.
struct WindowGeometryPlan {
    bool apply = false;     // false: the window keeps its state, size and position
    bool maximise = false;  // true: maximise, nothing else
    int width = -1;         // -1: keep the window's width
    int height = -1;        // -1: keep the window's height
    qint64 left = 0;
    qint64 top = 0;
};

// The smallest kept width and height that are applied to the window, which is never smaller.
inline constexpr int kSmallestKeptWidth = 800, kSmallestKeptHeight = 430;

// The window geometry the options ask for, on `screens` (the parts of the screens windows may
// take), for a window of the size `window` now (empty: the smallest window). The screen is the
// one that holds the stored top left corner (the first of `screens`, the primary one, when none
// does); the size is kept no larger than that screen, and the place corrected so that the window
// stands wholly on it with the size it will have: the stored size where it is applied, its present
// size where it is not, whatever numbers the dictionary stored. The options are only read: the
// caller keeps the corrected place it applies.
WindowGeometryPlan planWindowGeometry(const Verbaro &app, const QList<QRect> &screens, QSize window = {});

}  // namespace mainwindow
