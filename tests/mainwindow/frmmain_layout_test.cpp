// The main window's geometry on resize: the toolbar and the bottom bar never let one control
// cover another, from the minimum width to wide windows, and the other controls follow their
// anchors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

namespace {

// Resizes a real main window and checks the rectangles its controls end up with, against each
// other or against expected values. resizeContent sets the size and lets pending events run, so
// geometry is read after the layout has reacted. expectNoOverlap then compares the visible
// controls of one container pair by pair, while the anchor tests keep rectangles taken at 800 x
// 600 and shift them by the window's growth. Each test gets a new application object and window,
// so sizes and visibility set in one do not reach the next.
class MainWindowLayout : public ::testing::Test {
protected:
    // A child of a window that is not shown reports isVisible() as false, so without this
    // expectNoOverlap would collect nothing and stop at its assertion.
    void SetUp() override { w.show(); }

    void resizeContent(int width, int height) {
        // The menu bar takes its share of the window's height, so it is added to leave the
        // requested height to the central widget.
        w.resize(width, height + w.menuBar()->height());
        QApplication::processEvents();
    }

    // Visible controls of one container must lie inside it and must not cover each other.
    void expectNoOverlap(QWidget *container, const QString &where) {
        QList<QWidget *> shown;
        for (QObject *o : container->children()) {
            auto *c = qobject_cast<QWidget *>(o);
            // The lookup by name keeps only children the window knows as its own controls; other
            // child widgets are passed over.
            if (c && w.controlNamed(c->objectName()) == c && c->isVisible()) shown << c;
        }
        ASSERT_FALSE(shown.isEmpty()) << qPrintable(where);
        for (int i = 0; i < shown.size(); ++i) {
            const QRect a = shown[i]->geometry();
            // rect() and the children's geometry() are both in the container's coordinates, so
            // they compare without mapping.
            EXPECT_TRUE(container->rect().contains(a))
                << qPrintable(shown[i]->objectName()) << " leaves " << qPrintable(container->objectName())
                << " at " << qPrintable(where);
            // Starting at i + 1 tests each pair once. Touching is allowed: a control ending at
            // pixel 219 does not intersect one starting at 220.
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(a.intersects(shown[j]->geometry()))
                    << qPrintable(shown[i]->objectName()) << " covers " << qPrintable(shown[j]->objectName())
                    << " at " << qPrintable(where);
        }
    }

    void showSearchOptions(bool byTag) {
        for (const char *name :
             {"LabelTermes", "RadioCommencantPar", "RadioIdentiques", "RadioContenant", "RadioParTag"})
            w.controlNamed(QString::fromLatin1(name))->show();
        for (const char *name :
             {"LabelParmi", "CheckMots", "CheckDefinitions", "CheckReferences", "CheckNotes"})
            w.controlNamed(QString::fromLatin1(name))->setVisible(!byTag);
        w.ComboBoxTag()->setVisible(byTag);
        w.TextFieldTag()->setVisible(byTag);
    }

    // Members are built in this order and destroyed in reverse, so the window never outlives the
    // application object.
    Verbaro app;
    frmmain w;
};

}  // namespace

TEST_F(MainWindowLayout, ToolbarAndBottomBarStayClearFromTheMinimumWidthOn) {
    for (int height : {430, 600, 900}) {
        for (int width : {800, 850, 900, 1024, 1280, 1600}) {
            resizeContent(width, height);
            const QString where = QStringLiteral("%1 x %2").arg(width).arg(height);
            // If the window refused the width, the rectangles computed from it below would be
            // wrong, so the test stops here.
            ASSERT_EQ(w.centralWidget()->width(), width) << qPrintable(where);
            // Every toolbar control shown, as in reading mode.
            for (QObject *o : w.BarreIcones()->children())
                if (auto *c = qobject_cast<QWidget *>(o)) c->show();
            expectNoOverlap(w.BarreIcones(), where);
            for (bool byTag : {false, true}) {
                showSearchOptions(byTag);
                expectNoOverlap(w.BottomBar(), where + (byTag ? " by tag" : " by words"));
            }
            // The strip sits right above the bottom bar, which ends at the window's bottom edge.
            const int h = w.centralWidget()->height();
            // For h = 600 the bar covers rows 550 to 599 and the strip rows 515 to 549, with no
            // gap between them.
            EXPECT_EQ(w.BottomBar()->geometry(), QRect(0, h - 50, width, 50)) << qPrintable(where);
            EXPECT_EQ(w.BarreIcones()->geometry(), QRect(0, h - 85, width, 35)) << qPrintable(where);
        }
    }
}

TEST_F(MainWindowLayout, AtTheMinimumWidthTheSearchFieldGivesWayToTheButtons) {
    resizeContent(800, 600);
    const QRect field = w.ChampChercher()->geometry();
    EXPECT_EQ(field.left(), 1);
    EXPECT_LT(field.width(), 219);
    // right() is the last pixel covered. With BoutonRechargerDef at 800 - 593 = 207, BoutonRefresh
    // may reach 201, which leaves pixels 202 to 206 free.
    EXPECT_LE(w.control<QToolButton>(QStringLiteral("BoutonRefresh"))->geometry().right(),
              w.control<QToolButton>(QStringLiteral("BoutonRechargerDef"))->geometry().left() - 6);
    EXPECT_EQ(w.control<QToolButton>(QStringLiteral("BoutonConfigurer"))->x(), 800 - 33);
    EXPECT_EQ(w.control<QToolButton>(QStringLiteral("BoutonRechargerDef"))->x(), 800 - 593);
    resizeContent(1200, 600);
    // The narrowing is not permanent: the field is back to 219 wide, covering 1 to 219, with one
    // free pixel before BoutonChercher at 221.
    EXPECT_EQ(w.ChampChercher()->geometry(), QRect(1, 7, 219, 22));
    EXPECT_EQ(w.control<QToolButton>(QStringLiteral("BoutonChercher"))->x(), 221);
    EXPECT_EQ(w.control<QToolButton>(QStringLiteral("BoutonConfigurer"))->x(), 1200 - 33);
}

TEST_F(MainWindowLayout, ControlsFollowTheirAnchorsWhenTheWindowGrows) {
    resizeContent(800, 600);
    const QRect mot = w.ChampMot()->geometry(), visible = w.CheckVisible()->geometry(),
                def = w.MemoDef()->geometry(), ref = w.MemoRef()->geometry(),
                tag = w.control<QLineEdit>(QStringLiteral("ChampTag"))->geometry(),
                viewer = w.HTMLDef()->geometry(), version = w.LabelVersion()->geometry(),
                open = w.OpenImage()->geometry(),
                save = w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->geometry();
    EXPECT_EQ(mot, QRect(220, 35, 178, 50));
    EXPECT_EQ(viewer, QRect(220, 35, 580, 483));
    resizeContent(1000, 700);
    EXPECT_EQ(w.ChampMot()->geometry(), mot.adjusted(0, 0, 200, 0));      // left, top, right
    EXPECT_EQ(w.CheckVisible()->geometry(), visible.translated(200, 0));  // top, right
    EXPECT_EQ(w.MemoDef()->geometry(), def.adjusted(0, 0, 200, 100));     // all four
    // Top and bottom both move by 100, so the height stays and only the width grows.
    EXPECT_EQ(w.MemoRef()->geometry(), ref.adjusted(0, 100, 200, 100));   // left, right, bottom
    EXPECT_EQ(w.control<QLineEdit>(QStringLiteral("ChampTag"))->geometry(),
              tag.translated(0, 100));  // left, bottom
    EXPECT_EQ(w.HTMLDef()->geometry(), viewer.adjusted(0, 0, 200, 100));
    // geometry() is relative to the parent, so the 100 pixels the bar itself moves down do not
    // appear here.
    EXPECT_EQ(w.LabelVersion()->geometry(), version.translated(200, 0));  // inside the bottom bar
    EXPECT_EQ(w.OpenImage()->geometry(), open.translated(200, 0));
    EXPECT_EQ(w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->geometry(),
              save.translated(200, 100));
}

TEST_F(MainWindowLayout, APlacedControlAnchorsFromItsNewPlace) {
    resizeContent(800, 600);
    // The right edge is now 50 pixels from the window's (800 - 750). Keeping that distance at
    // width 900 gives x = 700.
    w.PlaceControl(QStringLiteral("CheckVisible"), QRect(600, 10, 150, 22));
    EXPECT_EQ(w.CheckVisible()->geometry(), QRect(600, 10, 150, 22));
    resizeContent(900, 600);
    EXPECT_EQ(w.CheckVisible()->geometry(), QRect(700, 10, 150, 22));
}

TEST_F(MainWindowLayout, TheWindowWithoutADictionaryShowsNothingCovered) {
    // What stays shown without an open dictionary: the two bars, the create, open and
    // preferences buttons, the version label and the logo.
    const QStringList shown = {"BarreIcones",      "BottomBar",    "BoutonNouveau", "BoutonOuvrir",
                               "BoutonConfigurer", "LabelVersion", "CanvasVerbaro"};
    for (const QString &name : w.controlNames()) w.controlNamed(name)->setVisible(shown.contains(name));
    for (int width : {800, 1000, 1600}) {
        resizeContent(width, 600);
        const QString where = QString::number(width);
        // expectNoOverlap looks at direct children only, so the two bars need their own calls.
        expectNoOverlap(w.centralWidget(), where);
        expectNoOverlap(w.BarreIcones(), where);
        expectNoOverlap(w.BottomBar(), where);
    }
}
