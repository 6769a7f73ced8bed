/*
 * Computes control rectangles in two ways. AnchorLayout stores each control's rectangle with its
 * anchors and the parent size it was placed at, and rectAt derives the current rectangle from
 * these through anchoredRect, one axis at a time. toolbarLayout ignores anchors and recomputes the
 * strip from its width.
 */
#include "mainwindow/logic/window_layout.h"

#include <algorithm>
#include <cstring>

namespace mainwindow {

Anchors anchorsFrom(const char *letters) {
    Anchors a;
    a.left = std::strchr(letters, 'L') != nullptr;
    a.top = std::strchr(letters, 'T') != nullptr;
    a.right = std::strchr(letters, 'R') != nullptr;
    a.bottom = std::strchr(letters, 'B') != nullptr;
    return a;
}

namespace {
// One axis: start and length of a span anchored at its near and/or far side.
void anchorAxis(int &start, int &length, bool nearSide, bool farSide, int delta) {
    // With a parent 50 wider, a span at 10 of length 100 becomes 150 long when held on both sides,
    // and starts at 60 when held on the far side only. Shrinking stops at length 0.
    if (nearSide && farSide)
        length = std::max(0, length + delta);
    else if (farSide)
        start += delta;
}
}  // namespace

QRect anchoredRect(const QRect &rect, Anchors anchors, QSize from, QSize to) {
    int x = rect.x(), w = rect.width(), y = rect.y(), h = rect.height();
    anchorAxis(x, w, anchors.left, anchors.right, to.width() - from.width());
    anchorAxis(y, h, anchors.top, anchors.bottom, to.height() - from.height());
    return QRect(x, y, w, h);
}

void AnchorLayout::place(const QString &name, const QRect &rect, Anchors anchors, QSize parentSize) {
    // Placing a known name again replaces its rectangle but keeps its position in names().
    if (!items_.contains(name)) order_.append(name);
    items_.insert(name, Item{rect, anchors, parentSize});
}

void AnchorLayout::move(const QString &name, const QRect &rect, QSize parentSize) {
    // A name never placed before gets default anchors, all false, and so stays fixed.
    place(name, rect, anchorsOf(name), parentSize);
}

QRect AnchorLayout::rectAt(const QString &name, QSize parentSize) const {
    const auto it = items_.constFind(name);
    if (it == items_.constEnd()) return {};
    // Starting from the stored base rather than the last result keeps repeated resizing from
    // adding up errors, such as a length cut off at 0.
    return anchoredRect(it->rect, it->anchors, it->base, parentSize);
}

Anchors AnchorLayout::anchorsOf(const QString &name) const { return items_.value(name).anchors; }

std::vector<NamedRect> toolbarLayout(int stripWidth) {
    constexpr int top = 1;
    constexpr int height = kStripHeight - 2;
    // Right-hand chain, from the right edge leftwards: button, width, gap to its right-hand
    // neighbour (the first one keeps one free pixel at the strip's edge).
    struct Link {
        const char *name;
        int width;
        int gap;
    };
    static constexpr Link chain[] = {
        {"BoutonConfigurer", 32, 1},   {"BoutonOuvrir", 32, 6},    {"BoutonNouveau", 32, 0},
        {"BoutonSauver", 32, 6},       {"BoutonSupprimer", 40, 6}, {"BoutonModifier", 40, 0},
        {"BoutonDupliquer", 40, 0},    {"BoutonAjouter", 40, 0},   {"BoutonLast", 35, 6},
        {"BoutonNext", 35, 0},         {"BoutonPrevious", 35, 0},  {"BoutonFirst", 35, 0},
        {"BoutonNaviguer", 32, 6},     {"BoutonImprimer", 32, 0},  {"BoutonFindInDef", 32, 6},
        {"BoutonRechargerDef", 32, 0},
    };
    std::vector<NamedRect> out;
    int left = stripWidth;
    for (const Link &link : chain) {
        // In a strip of 800 the first button starts at 800 - 33 = 767 and the second at 767 - 38 =
        // 729, leaving 6 free pixels between them.
        left -= link.width + link.gap;
        out.push_back({QString::fromLatin1(link.name), QRect(left, top, link.width, height)});
    }
    const int chainLeft = left;

    // Left group: search field, then the search and refresh buttons; 6 pixels before the chain.
    constexpr int fieldLeft = 1, fieldWidth = 219, buttonWidth = 32, gap = 6, minFieldWidth = 80;
    // The chain takes 593 pixels, so a strip of 800 has chainLeft 207 and room 135. The field then
    // ends before 136, the two buttons fill 137 to 200, and 6 pixels stay free.
    const int room = chainLeft - gap - 2 * buttonWidth - 1 - fieldLeft;
    const int width = std::clamp(room, minFieldWidth, fieldWidth);
    std::vector<NamedRect> left_group = {
        {QStringLiteral("ChampChercher"), QRect(fieldLeft, 7, width, 22)},
        {QStringLiteral("BoutonChercher"), QRect(fieldLeft + width + 1, top, buttonWidth, height)},
        {QStringLiteral("BoutonRefresh"),
         QRect(fieldLeft + width + 1 + buttonWidth, top, buttonWidth, height)},
    };
    // The result lists the left group first, from left to right, then the chain from right to
    // left.
    out.insert(out.begin(), left_group.begin(), left_group.end());
    return out;
}

}  // namespace mainwindow
