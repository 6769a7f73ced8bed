// Window geometry arithmetic, key translation and list moves.
#include <gtest/gtest.h>

#include "mainwindow/logic/keys.h"
#include "mainwindow/logic/window_layout.h"

using namespace mainwindow;

// The window gains 200 by 100. A control held on both opposite sides stretches, so LTR widens from
// 100 to 300; one held only on the right moves, so TR goes from 10 to 210. With neither side named
// it stays put, as with LT. In the shrinking case the width would be 100 - 200 = -100 and is held
// at 0.
TEST(WindowLayout, AnchorsStretchOrMoveEachEdge) {
    const QSize from(800, 600), to(1000, 700);
    const QRect r(10, 20, 100, 50);
    struct Case {
        const char *anchors;
        QRect expected;
    } cases[] = {
        {"LT", QRect(10, 20, 100, 50)},   {"", QRect(10, 20, 100, 50)},    {"LTR", QRect(10, 20, 300, 50)},
        {"TR", QRect(210, 20, 100, 50)},  {"LB", QRect(10, 120, 100, 50)}, {"LTRB", QRect(10, 20, 300, 150)},
        {"RB", QRect(210, 120, 100, 50)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(anchoredRect(r, anchorsFrom(c.anchors), from, to), c.expected) << c.anchors;
    // Shrinking never gives a negative size.
    EXPECT_EQ(anchoredRect(r, anchorsFrom("LR"), from, QSize(600, 600)).width(), 0);
}

TEST(WindowLayout, AMovedControlAnchorsFromItsNewPlace) {
    AnchorLayout l;
    l.place(QStringLiteral("a"), QRect(0, 0, 50, 10), anchorsFrom("TR"), QSize(800, 600));
    EXPECT_EQ(l.rectAt(QStringLiteral("a"), QSize(900, 600)), QRect(100, 0, 50, 10));
    // The move replaces both the rectangle and the window size it was measured at, and keeps the
    // anchors. From 900 to 1000 the control shifts by 100, from 20 to 120; measured from the old
    // 800 it would land at 220.
    l.move(QStringLiteral("a"), QRect(20, 5, 50, 10), QSize(900, 600));
    EXPECT_EQ(l.rectAt(QStringLiteral("a"), QSize(1000, 600)), QRect(120, 5, 50, 10));
    // An unknown name gives a null rectangle, not an error.
    EXPECT_EQ(l.rectAt(QStringLiteral("missing"), QSize(800, 600)), QRect());
}

static QRect rectOf(const std::vector<NamedRect> &items, const char *name) {
    for (const auto &i : items)
        if (i.name == QLatin1String(name)) return i.rect;
    // A missing control comes back as a null rectangle with left 0 and width 0, so the position
    // and width checks that use it fail for a name that is not in the layout.
    return {};
}

TEST(WindowLayout, ToolbarChainKeepsTheRightGroupOffsetsFromTheRightEdge) {
    // Left edges as offsets from the strip's right edge W.
    const struct {
        const char *name;
        int fromRight;
    } chain[] = {{"BoutonConfigurer", 33},   {"BoutonOuvrir", 71},     {"BoutonNouveau", 103},
                 {"BoutonSauver", 141},      {"BoutonSupprimer", 187}, {"BoutonModifier", 227},
                 {"BoutonDupliquer", 267},   {"BoutonAjouter", 307},   {"BoutonLast", 348},
                 {"BoutonNext", 383},        {"BoutonPrevious", 418},  {"BoutonFirst", 453},
                 {"BoutonNaviguer", 491},    {"BoutonImprimer", 523},  {"BoutonFindInDef", 561},
                 {"BoutonRechargerDef", 593}};
    // The offsets hold at each width: BoutonConfigurer starts at 767 in a strip of 800 and at 991
    // in one of 1024.
    for (int w : {800, 884, 1024, 1600}) {
        const auto items = toolbarLayout(w);
        // The sixteen buttons of the chain plus the search field and its two buttons.
        EXPECT_EQ(items.size(), 19u);
        for (const auto &c : chain)
            EXPECT_EQ(rectOf(items, c.name).left(), w - c.fromRight) << c.name << " at " << w;
    }
    // Wide enough: the search field keeps its 219 pixels, the two buttons follow it directly.
    const auto wide = toolbarLayout(1024);
    // At 1024 the right group begins at 1024 - 593 = 431, which leaves room for the full field. At
    // 800 it begins at 207, so there the field has to give way.
    EXPECT_EQ(rectOf(wide, "ChampChercher"), QRect(1, 7, 219, 22));
    EXPECT_EQ(rectOf(wide, "BoutonChercher").left(), 221);
    EXPECT_EQ(rectOf(wide, "BoutonRefresh").left(), 253);
}

TEST(WindowLayout, NoToolbarControlCoversAnotherFromTheMinimumWidthOn) {
    // Steps of 7 sample the range from the minimum width up, which keeps the pairwise comparison
    // cheap.
    for (int w = kMinWidth; w <= 1600; w += 7) {
        const auto items = toolbarLayout(w);
        for (size_t i = 0; i < items.size(); ++i) {
            const QRect a = items[i].rect;
            EXPECT_GE(a.left(), 0);
            // Left plus width is used because QRect::right() is one pixel less, and would let a
            // control stick out by a pixel.
            EXPECT_LE(a.left() + a.width(), w) << qPrintable(items[i].name);
            EXPECT_GE(a.top(), 0);
            EXPECT_LE(a.top() + a.height(), kStripHeight);
            // Starting at i + 1 compares each pair once and keeps a control from being tested
            // against itself.
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(a.intersects(items[j].rect)) << qPrintable(items[i].name) << " covers "
                                                          << qPrintable(items[j].name) << " at width " << w;
        }
        // The search field takes up the loss of width, but only down to 80 pixels.
        EXPECT_GE(rectOf(items, "ChampChercher").width(), 80);
    }
}

// These keys are passed with no text, so the code comes from the key alone. Return and Enter stay
// apart, as 13 and 3.
TEST(Keys, NavigationAndEditingKeysBecomeTheirControlCharacters) {
    const struct {
        int qtKey;
        int code;
    } cases[] = {{Qt::Key_Home, 1},      {Qt::Key_End, 4},     {Qt::Key_Backspace, 8}, {Qt::Key_PageUp, 11},
                 {Qt::Key_PageDown, 12}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 3},     {Qt::Key_Escape, 27},
                 {Qt::Key_Left, 28},     {Qt::Key_Right, 29},  {Qt::Key_Up, 30},       {Qt::Key_Down, 31},
                 {Qt::Key_Delete, 127}};
    for (const auto &c : cases) EXPECT_EQ(keyStroke(c.qtKey, QString(), {}).code(), c.code) << c.qtKey;
    // Typed text wins over the key code: the A key that produces é is taken as é. A key with
    // neither text nor a mapping, such as F3, has code -1.
    EXPECT_EQ(keyStroke(Qt::Key_A, QStringLiteral("é"), {}).key, QStringLiteral("é"));
    EXPECT_EQ(keyStroke(Qt::Key_F3, QString(), {}).code(), -1);

    // With Ctrl held the text arrives as control character 26, not as a letter. The stroke turns
    // it back into z and reports Z as its Ctrl letter; the same key without the modifier reports
    // 0.
    const KeyStroke ctrlZ = keyStroke(Qt::Key_Z, QString(QChar(26)), Qt::ControlModifier);
    EXPECT_EQ(ctrlZ.ctrlLetter(), 'Z');
    EXPECT_EQ(ctrlZ.key, QStringLiteral("z"));
    EXPECT_EQ(keyStroke(Qt::Key_Z, QStringLiteral("z"), {}).ctrlLetter(), 0);
}

TEST(Keys, ListMovesAndPagesOfTwentyRowsStayInsideTheList) {
    EXPECT_EQ(listMoveForKey(keyStroke(Qt::Key_Home, {}, {})), ListMove::First);
    EXPECT_EQ(listMoveForKey(keyStroke(Qt::Key_End, {}, {})), ListMove::Last);
    EXPECT_EQ(listMoveForKey(keyStroke(Qt::Key_Up, {}, {})), ListMove::Previous);
    EXPECT_EQ(listMoveForKey(keyStroke(Qt::Key_Down, {}, {})), ListMove::Next);
    EXPECT_EQ(listMoveForKey(keyStroke(Qt::Key_PageUp, {}, {})), ListMove::PageUp);
    EXPECT_EQ(listMoveForKey(keyStroke(Qt::Key_PageDown, {}, {})), ListMove::PageDown);
    EXPECT_EQ(listMoveForKey(keyStroke(Qt::Key_A, QStringLiteral("a"), {})), ListMove::None);

    // The flag is true for paging up. A page is 20 rows, held to the list: 30 goes to 10 or 50, 5
    // goes to 0 instead of -15, and 95 of 100 goes to 99 instead of 115. An empty list has no row
    // to go to and gives -1.
    EXPECT_EQ(pageTarget(30, 100, true), 10);
    EXPECT_EQ(pageTarget(5, 100, true), 0);
    EXPECT_EQ(pageTarget(30, 100, false), 50);
    EXPECT_EQ(pageTarget(95, 100, false), 99);
    EXPECT_EQ(pageTarget(0, 0, false), -1);
}
