#pragma once
// Geometry of the main window's controls, computed in code. Each control has a rectangle in
// its parent's coordinates and anchors; when the parent changes size, an edge anchored on both
// sides stretches, an edge anchored only right (or bottom) follows that side, and anything
// else keeps its place. The toolbar's buttons are chained from the strip's right edge instead.
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace mainwindow {

struct Anchors {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

// Anchors from the letters "L", "T", "R", "B" (in any order), e.g. "LTR".
Anchors anchorsFrom(const char *letters);

// Where a rectangle placed in a parent of size `from` goes when the parent becomes `to`.
QRect anchoredRect(const QRect &rect, Anchors anchors, QSize from, QSize to);

// Rectangles of named controls with their anchors, each remembered with the parent size at
// which it was placed.
class AnchorLayout {
public:
    void place(const QString &name, const QRect &rect, Anchors anchors, QSize parentSize);
    // Moves a control to a new rectangle at the current parent size, keeping its anchors.
    void move(const QString &name, const QRect &rect, QSize parentSize);
    bool contains(const QString &name) const { return items_.contains(name); }
    QRect rectAt(const QString &name, QSize parentSize) const;
    Anchors anchorsOf(const QString &name) const;
    QStringList names() const { return order_; }

private:
    struct Item {
        QRect rect;
        Anchors anchors;
        QSize base;
    };
    QHash<QString, Item> items_;
    QStringList order_;
};

struct NamedRect {
    QString name;
    QRect rect;
};

// The toolbar strip's search field and its eighteen buttons, in the strip's coordinates, for a
// strip of the given width: the search and refresh buttons right of the search field, the
// other sixteen chained leftwards from the right edge in groups. Where the window is too
// narrow for both, the search field gives up width so that no button covers it.
std::vector<NamedRect> toolbarLayout(int stripWidth);

// Design size of the window and height of the toolbar strip and of the bottom bar.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 430;
constexpr int kStripHeight = 35;
constexpr int kBottomBarHeight = 50;

}  // namespace mainwindow
