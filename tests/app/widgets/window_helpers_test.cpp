/*
 * Checks the helpers that place windows, frame a box, bring an open window forward and dress
 * buttons, by comparing exact positions, widths and pixels. Helpers that need the main window or
 * an open box get no pointer to it, so the tests tie windows to them through object names and set
 * the program state on a Verbaro created beforehand. Placement is checked on windows that are not
 * shown, while the frame and focus tests show theirs. Screen-based expectations use the primary
 * screen's size read at run time, and several depend on how halves are rounded.
 */
#include "app/widgets/window_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "app/widgets/line_control.h"

namespace {

// The object name is what links a window built here to a helper that receives no pointer, so a
// changed name breaks the placement and focus tests. The window has no parent and belongs to the
// caller.
std::unique_ptr<QWidget> makeWindow(const char *name, QRect geometry) {
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

}  // namespace

TEST(WindowPlacement, OverTheMainWindow) {
    Verbaro app;
    auto main = makeWindow("frmmain", {100, 80, 801, 600});
    auto box = makeWindow("box", {0, 0, 300, 200});
    // Centred over the main window: x = 100 + (801 - 300) / 2 = 350 with the half pixel dropped, y
    // = 80 + (600 - 200) / 2 = 280.
    PositionneFenetre(box.get(), false);
    EXPECT_EQ(box->pos(), QPoint(350, 280));
    main->setGeometry(0, 0, 800, 600);
    // The box is now larger than the main window, so centring would give (-50, -50); both
    // coordinates are held at 10 instead.
    box->resize(900, 700);
    PositionneFenetre(box.get(), false);
    EXPECT_EQ(box->pos(), QPoint(10, 10));
}

TEST(WindowPlacement, OnTheScreenWithoutBounds) {
    Verbaro app;
    const QSize screen = screenSize();
    // With true the screen is the reference and the lower limit of 10 does not apply, so an
    // oversized box ends at a negative x.
    auto box = makeWindow("box", {0, 0, screen.width() + 401, 300});
    PositionneFenetre(box.get(), true);
    // Half of -401 is -200.5, truncated toward zero.
    EXPECT_EQ(box->pos(), QPoint(-200, (screen.height() - 300) / 2));
}

TEST(WindowPlacement, MainWindowFromTheSettings) {
    Verbaro app;
    const QSize screen = screenSize();
    auto main = makeWindow("frmmain", {70, 90, 400, 300});
    const QRect before = main->geometry();
    app.PleinEcran = true;
    // This left position must have no effect while PleinEcran is on: the window state turns
    // maximized and the geometry stays as it was.
    app.PositionLeft = 5;
    PositionneFrmMain(true);
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main->geometry(), before);
    const int top = main->y();

    app.PleinEcran = false;
    // A negative PositionLeft means centre horizontally, here half the screen less half of 400.
    // The argument false leaves the height alone, so y stays at top although PositionTop is 100.
    app.PositionLeft = -1;
    app.PositionTop = 100;
    PositionneFrmMain(false);
    EXPECT_FALSE(main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main->pos(), QPoint(screen.width() / 2 - 200, top));

    app.PositionLeft = 40;
    app.PositionTop = 30;
    PositionneFrmMain(true);
    EXPECT_EQ(main->pos(), QPoint(40, 30));
    // With true, a negative PositionTop centres vertically. On a screen 600 high that gives 300 -
    // 151 = 149.
    app.PositionTop = -5;
    main->resize(400, 301);  // half of 301 rounds to 151
    PositionneFrmMain(true);
    EXPECT_EQ(main->pos(), QPoint(40, static_cast<int>(screen.height() / 2.0 - 151)));
}

TEST(WindowFrame, LinesOnTheEdges) {
    QWidget window;
    window.resize(400, 200);
    // The lines are children of window but declared after it, so they are destroyed first and the
    // parent does not try to delete stack objects.
    LineControl top(&window), right(&window), bottom(&window), left(&window);
    EncadrePlainBox(&window, &top, &right, &bottom, &left);
    const struct {
        LineControl *line;
        QPoint from, to;
    } expected[] = {{&top, {0, 0}, {400, 0}},
                    {&right, {400, 0}, {400, 200}},
                    {&bottom, {0, 200}, {400, 200}},
                    {&left, {0, 0}, {0, 200}}};
    for (const auto &e : expected) {
        EXPECT_EQ(e.line->start(), e.from);
        EXPECT_EQ(e.line->end(), e.to);
        EXPECT_EQ(e.line->LineColor(), QColor("#2E6985"));
        EXPECT_EQ(e.line->BorderWidth(), 5);
    }
    // The lines are placed once and do not follow a resize: the right one still starts at x = 400
    // in a window now 500 wide.
    window.resize(500, 300);
    EXPECT_EQ(right.start(), QPoint(400, 0));
    // The line is drawn where it stands.
    window.show();
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(200, 1)), QColor("#2E6985"));
    EXPECT_EQ(QColor(picture.pixel(1, 100)), QColor("#2E6985"));
}

TEST(OpenWindows, FlagsDecideAndTheOpenWindowComesForward) {
    Verbaro app;
    EXPECT_FALSE(TesteFenetreOuverte());
    auto info = makeWindow("infobox", {0, 0, 100, 100});
    auto props = makeWindow("creerdico", {0, 0, 100, 100});
    auto prefs = makeWindow("configure", {0, 0, 100, 100});
    auto pdf = makeWindow("exportpdf", {0, 0, 100, 100});
    auto replace = makeWindow("replacebox", {0, 0, 100, 100});
    auto neutral = makeWindow("other", {0, 0, 100, 100});
    for (QWidget *w : {info.get(), props.get(), prefs.get(), pdf.get(), replace.get(), neutral.get()})
        w->show();
    // Another window is activated first, so a helper that raises nothing is noticed. Events are
    // processed before and after the call because activation takes effect through the event loop.
    auto frontAfter = [&neutral](bool (*test)(), bool expected) -> QWidget * {
        neutral->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(test(), expected);
        QApplication::processEvents();
        return QApplication::activeWindow();
    };

    // With two flags set the infobox wins over creerdico. All the windows stay shown, so the flags
    // alone decide, and they are cleared before the next pair.
    app.InfoboxOpened = app.CreerDicoOpened = true;
    EXPECT_EQ(frontAfter(&TesteFenetreOuverte, true), info.get());
    app.InfoboxOpened = app.CreerDicoOpened = false;

    app.ConfigureOpened = app.ExportPDFOpened = true;
    EXPECT_EQ(frontAfter(&TesteFenetreOuverte, true), prefs.get());
    app.ConfigureOpened = app.ExportPDFOpened = false;

    // The replace box comes forward, yet both helpers answer false for it. Once ConfigureOpened is
    // set as well, the answer is true and that window takes the front.
    app.ReplaceboxOpened = true;
    EXPECT_EQ(frontAfter(&TesteFenetreBoxOuverte, false), replace.get());
    EXPECT_EQ(frontAfter(&TesteFenetreOuverte, false), replace.get());
    app.ConfigureOpened = true;
    EXPECT_EQ(frontAfter(&TesteFenetreOuverte, true), prefs.get());
}

TEST(BevelButtons, WidthFromTheCaption) {
    // The width follows the caption's length with its added leading space: "Annuler" counts 8
    // characters and gives 80. Short captions stay at 60 and long ones stop at 180.
    const struct {
        QString caption;
        int width;
    } cases[] = {{"", 60},
                 {"OK", 60},
                 {"Quatr", 65},
                 {"Annuler", 80},
                 {"Supprimer", 98},
                 {"Abandonner", 110},
                 {"Enregistrer", 115},
                 {QString(24, 'x'), 180},
                 {QString(30, 'x'), 180},
                 {QString(23, 'x'), 175}};
    for (const auto &c : cases) {
        QPushButton button(c.caption);
        button.resize(10, 22);
        LargeurBevelBouton(&button);
        EXPECT_EQ(button.text(), ' ' + c.caption);
        EXPECT_EQ(button.width(), c.width) << c.caption.toStdString();
        EXPECT_EQ(button.height(), 22);
    }
    // Calling the helper again is not neutral: a second space is added, and 9 characters give 90.
    QPushButton twice("Annuler");
    LargeurBevelBouton(&twice);
    LargeurBevelBouton(&twice);
    EXPECT_EQ(twice.text(), "  Annuler");
    EXPECT_EQ(twice.width(), 90);
}

TEST(BevelButtons, ColourSwatch) {
    QPushButton button("Tag");
    button.setGeometry(5, 6, 24, 24);
    BCBevelBouton(&button, "#FF0000");
    EXPECT_EQ(button.text(), "Tag");
    EXPECT_EQ(button.geometry(), QRect(5, 6, 24, 24));
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(255, 0, 0));
    // The icon is requested at the button's own size, so no scaling blurs the pixels: grey at the
    // corners, the given colour inside.
    const QImage icon = button.icon().pixmap(24, 24).toImage();
    ASSERT_EQ(icon.size(), QSize(24, 24));
    EXPECT_EQ(QColor(icon.pixel(12, 12)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(icon.pixel(0, 0)), QColor(0x99, 0x99, 0x99));
    EXPECT_EQ(QColor(icon.pixel(23, 23)), QColor(0x99, 0x99, 0x99));
}

// A tool button showing only its icon keeps its caption visible: drawn over the swatch.
TEST(BevelButtons, AToolButtonShowsItsCaptionOverTheSwatch) {
    for (const char *caption : {"5", ""}) {
        QToolButton button;
        button.setText(QString::fromLatin1(caption));
        button.setGeometry(0, 0, 30, 22);
        // A black caption colour keeps the darkness check below independent of the desktop theme.
        QPalette p = button.palette();
        p.setColor(QPalette::ButtonText, Qt::black);
        button.setPalette(p);
        BCBevelBouton(&button, "#B7F4B7");
        const QImage icon = button.icon().pixmap(30, 22).toImage();
        ASSERT_EQ(icon.size(), QSize(30, 22));
        EXPECT_EQ(QColor(icon.pixel(0, 0)), QColor(0x99, 0x99, 0x99));
        EXPECT_EQ(QColor(icon.pixel(2, 2)), QColor(0xB7, 0xF4, 0xB7));
        // Looks for caption pixels around the middle of the 30 by 22 icon. The swatch colour has a
        // lightness of about 213, far above the limit of 100, so dark pixels can come from the
        // caption alone.
        bool darkInTheMiddle = false;
        for (int x = 8; x < 22; ++x)
            for (int y = 4; y < 18; ++y) darkInTheMiddle |= QColor(icon.pixel(x, y)).lightness() < 100;
        EXPECT_EQ(darkInTheMiddle, *caption != 0) << '"' << caption << '"';
    }
}
