// The main window's progress box in its four modes, with the real dial, and a long operation
// driven through it: refreshes, Esc, and the user's input kept away meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "app/verbaro.h"
#include "app/widgets/long_run.h"
#include "controls/dialix_dkt.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/progress_run.h"
#include "platform/resources_folder.h"
#include "platform/work_tick.h"
#include "support/script_value.h"
#include "support/test_support.h"
#include "support/wait_until.h"

namespace {

// Opens, updates and closes the progress box of a real main window and checks the controls after
// each step. Modes 1 to 3 show a dial, a percentage bar or a bar without percentage in the frame,
// and mode 4 writes into the search field instead. A test sets PourcentageEnCours and then calls
// AfficheProgressionBox, which takes the value over into EnPourcentage and draws it. The later
// tests leave this to ShownWork and ProgressRun, objects that close the box when their scope ends.
class ProgressBox : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setResourcesFolder(testsupport::binaryDir());
        app.Msg_PressESCshort = QStringLiteral("[Esc] to stop");
        // The odd width makes the centring checks meet a half pixel: with a frame of 260, 741 / 2
        // gives 370.
        w.resize(1001, 700);
        w.show();
        // Lets the pending show and resize events run before a test measures anything.
        QApplication::processEvents();
    }

    QVariant evalInDial(const QString &script) { return testsupport::scriptValue(w.Gauge()->gg(), script); }

    // Declared before the window, so it is built first and destroyed last.
    Verbaro app;
    frmmain w;
};

}  // namespace

TEST_F(ProgressBox, EachModeShowsItsIndicatorCentredAndClosesAgain) {
    // The places are relative to the frame: each indicator keeps 10 pixels on either side, so 260
    // leaves 240 and 400 leaves 380. Only mode 2 adds the percentage to its caption, and mode 1
    // leaves the frame's caption empty because the dial carries it.
    const struct {
        qint64 mode;
        QSize frame;
        const char *indicator;
        QRect place;
        const char *title;
    } cases[] = {
        {1, {260, 240}, "Gauge", {10, 10, 240, 220}, ""},
        {2, {260, 50}, "ProgressionBar", {10, 20, 240, 10}, " Export... 0% "},
        {3, {400, 50}, "ProgressSansPourcentage", {10, 20, 380, 10}, "Export"},
    };
    for (const auto &c : cases) {
        // Pushed before the box opens, so that the null check at the end of the round proves
        // closing took it off; one left over would also stay for the next round.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        EXPECT_TRUE(w.InitialiseProgressionBox(c.mode, "Export", false));
        QGroupBox *box = w.GroupBoxProgression();
        QWidget *indicator = w.controlNamed(c.indicator);
        EXPECT_TRUE(box->isVisible()) << c.mode;
        EXPECT_TRUE(indicator->isVisible()) << c.mode;
        EXPECT_EQ(box->size(), c.frame) << c.mode;
        EXPECT_EQ(box->x(), (1001 - c.frame.width()) / 2) << c.mode;  // an odd difference is truncated
        EXPECT_EQ(box->y(), (w.height() - c.frame.height()) / 2) << c.mode;
        EXPECT_EQ(indicator->geometry(), c.place) << c.mode;
        EXPECT_EQ(box->title(), c.title) << c.mode;
        EXPECT_TRUE(w.FermeProgressionBox(c.mode, true));
        EXPECT_FALSE(box->isVisible()) << c.mode;
        EXPECT_FALSE(indicator->isVisible()) << c.mode;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.mode;
    }
}

// The frame is shown over the page: it fills its background, so that nothing of what lies under
// it (the page's text, here a control of another colour in its place) shows through its caption,
// round its indicator or at its corners, in each of its modes.
TEST_F(ProgressBox, TheFrameHidesThePageUnderIt) {
    QGroupBox *box = w.GroupBoxProgression();
    const QColor pageColour(0xC0, 0x10, 0x20);
    // It needs the same parent as the box, since stackUnder orders siblings only.
    auto *page = new QWidget(box->parentWidget());
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, pageColour);
    page->setPalette(colours);
    for (qint64 mode : {2, 3}) {
        SCOPED_TRACE(mode);
        w.InitialiseProgressionBox(mode, "Export", false);
        // Ten pixels larger than the frame on each side, so the page also lies behind the corners
        // and the edge.
        page->setGeometry(box->geometry().adjusted(-10, -10, 10, 10));
        page->show();
        // A widget created later lies above its siblings and would cover the box without this.
        page->stackUnder(box);
        EXPECT_TRUE(box->autoFillBackground());
        // Grabbed from the window and not from the box alone, so that the page beneath takes part
        // in the drawing.
        const QImage shot = w.grab(QRect(box->mapTo(&w, QPoint(0, 0)), box->size())).toImage();
        ASSERT_EQ(shot.size(), box->size() * shot.devicePixelRatio());
        const QColor frame = box->palette().color(QPalette::Window);
        // If both colours were equal, the pixel checks below would prove nothing.
        ASSERT_NE(frame, pageColour);
        // In the caption's row, above the frame's line, the frame's own colour.
        const int titleRow = std::max(1, box->fontMetrics().height() / 4);
        // One point near the right end of the caption's row, beyond a short caption, and one at
        // the top left corner. They are in widget units, hence the scaling to the picture's
        // pixels.
        for (const QPoint at : {QPoint(box->width() - 3, titleRow), QPoint(2, 1)})
            EXPECT_EQ(shot.pixelColor(at * shot.devicePixelRatio()), frame) << at.x() << "," << at.y();
        // Nowhere in the frame, inside its line or out, the page's.
        int pagePixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) pagePixels += shot.pixelColor(x, y) == pageColour;
        EXPECT_EQ(pagePixels, 0);
        w.FermeProgressionBox(mode, false);
    }
    delete page;
}

TEST_F(ProgressBox, TheWorksBoxGrowsWithTheFileNameAndALongerNameLosesItsMiddle) {
    app.Msg_EtapeVerification = QStringLiteral("Check: ");
    const QString copy = QStringLiteral("copie_du_19-12-2026_a_19h52min32s_ce5a7b76_verbaro_million.dico");
    // 44 + 120 + 9 = 173 characters, meant to be wider than the window can show.
    const QString tooLong = copy.left(44) + QString(120, 'm') + QStringLiteral("_end.dico");
    QGroupBox *box = w.GroupBoxProgression();
    for (const QString &file : {QStringLiteral("court.dico"), copy, tooLong}) {
        SCOPED_TRACE(file.toStdString());
        {
            const app::ShownWork work(&w);
            // The tick gets a full path, but the caption must hold only the file name after the
            // step's text.
            platform::workTick(platform::WorkStep::Checking, QStringLiteral("/tmp/") + file);
            ASSERT_TRUE(box->isVisible());
            const QString title = box->title();
            // 400 is the plain width of mode 3 and serves as the minimum; a longer name widens the
            // frame until 10 pixels from the window's edge.
            EXPECT_GE(box->width(), 400);
            EXPECT_LE(box->geometry().right(), w.width() - 10);
            EXPECT_EQ(box->x(), (w.width() - box->width()) / 2);
            EXPECT_EQ(w.ProgressSansPourcentage()->width(), box->width() - 20);
            EXPECT_LE(box->fontMetrics().horizontalAdvance(title), box->width() - 40);
            if (file == tooLong) {
                // The start and the end of the name both survive, with an ellipsis (U+2026) for
                // what is cut between them.
                EXPECT_TRUE(title.startsWith(QStringLiteral("Check: ") + file.left(8))) << qPrintable(title);
                EXPECT_TRUE(title.endsWith(QStringLiteral("m_end.dico"))) << qPrintable(title);
                EXPECT_TRUE(title.contains(QChar(0x2026))) << qPrintable(title);
            } else {
                EXPECT_EQ(title, QStringLiteral("Check: ") + file);
            }
        }
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(ProgressBox, TheBarShowsTheWholePercentAndStartsAtZero) {
    w.InitialiseProgressionBox(2, "Export", false);
    // The fraction is kept in EnPourcentage, while the bar cuts it off: 37.9 shows as 37, not 38.
    w.PourcentageEnCours = 37.9;
    EXPECT_TRUE(w.AfficheProgressionBox(2, "Export", true));
    EXPECT_EQ(w.EnPourcentage, 37.9);
    EXPECT_EQ(w.ProgressionBar()->value(), 37);
    w.PourcentageEnCours = 37;
    w.AfficheProgressionBox(2, "Export", false);
    EXPECT_EQ(w.GroupBoxProgression()->title(), " Export... 37% ");
    w.FermeProgressionBox(2, false);
    // An update after closing shows the frame with its caption, not the bar.
    w.AfficheProgressionBox(2, "Export", false);
    EXPECT_TRUE(w.GroupBoxProgression()->isVisible());
    EXPECT_FALSE(w.ProgressionBar()->isVisible());
    w.InitialiseProgressionBox(2, "Export", false);
    // The bar stood at 37 before, so reopening must reset it.
    EXPECT_EQ(w.ProgressionBar()->value(), 0);
    w.FermeProgressionBox(2, false);
}

TEST_F(ProgressBox, TheSearchFieldServesAsAStatusLineAndIsEmptiedAtTheEnd) {
    QLineEdit *field = w.ChampChercher();
    field->setText("abc");
    w.InitialiseProgressionBox(4, "ignored", false);
    // On opening, the field shows the Esc hint and not the caption passed in; the caption appears
    // with the first update. The text typed before is not restored on closing.
    EXPECT_EQ(field->text(), "[Esc] to stop");
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor("#D2E5F7"));
    w.PourcentageEnCours = 12;
    w.AfficheProgressionBox(4, "Import", false);
    EXPECT_EQ(field->text(), "Import... 12%");
    w.FermeProgressionBox(4, false);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor("#FFFFFE"));
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
}

TEST_F(ProgressBox, AnUnknownModeChangesNoControl) {
    w.PourcentageEnCours = 9;
    EXPECT_TRUE(w.InitialiseProgressionBox(7, "x", false));
    EXPECT_TRUE(w.AfficheProgressionBox(7, "x", false));
    // Even for an unknown mode the update takes the percentage over; only the controls stay
    // untouched.
    EXPECT_EQ(w.EnPourcentage, 9);
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
    EXPECT_TRUE(w.ChampChercher()->text().isEmpty());
    EXPECT_TRUE(w.FermeProgressionBox(7, false));
}

TEST_F(ProgressBox, TheDialShowsTheCaptionAndMovesWithTheWork) {
    // Connected before the dial opens, so the signal cannot be missed.
    QSignalSpy shown(w.Gauge()->gg(), &controls::DialixDkt::Shown);
    w.InitialiseProgressionBox(1, "Export to PDF", false);
    ASSERT_TRUE(shown.wait(20000));
    // Polled, because the caption may reach the dial's page some time after the signal.
    EXPECT_TRUE(
        waitUntil([&] { return evalInDial("DialixDkt.config.title").toString() == "Export to PDF"; }));
    EXPECT_EQ(evalInDial("DialixDkt.config.label").toString(), "[Esc] to stop");
    EXPECT_EQ(evalInDial("DialixDkt.config.max").toDouble(), 100);
    w.PourcentageEnCours = 40;
    w.AfficheProgressionBox(1, "", false);
    EXPECT_TRUE(waitUntil([&] { return evalInDial("DialixDkt.config.value").toDouble() == 40; }));
    EXPECT_EQ(w.Gauge()->options.valueMax, 100);
    w.FermeProgressionBox(1, false);
    EXPECT_FALSE(w.Gauge()->isVisible());
}

TEST_F(ProgressBox, ARunRefreshesAtEachPercentNotesEscAndKeepsClicksAway) {
    int refreshes = 0;
    // Starts at the opening value, so the rows still at 0% do not count as a refresh.
    double last = 0;
    {
        mainwindow::ProgressRun run(w, 2, "Export", 200);
        EXPECT_TRUE(w.GroupBoxProgression()->isVisible());
        QLineEdit *field = w.ChampChercher();
        for (qint64 i = 0; i < 200; ++i) {
            run.show(i);
            if (w.EnPourcentage != last) {
                last = w.EnPourcentage;
                ++refreshes;
            }
            if (i == 57) {
                EXPECT_FALSE(run.escapePressed());
                QTest::mouseClick(field, Qt::LeftButton);
                QTest::keyClicks(field, "zz");  // the user's typing does not reach the window
                // The run notes the key although the field it is sent to does not receive it.
                QTest::keyClick(field, Qt::Key_Escape);
                EXPECT_TRUE(run.escapePressed());
                EXPECT_FALSE(run.escapePressed());  // once per press
                EXPECT_TRUE(field->text().isEmpty());
            }
        }
        // The last row is 199 of 200, or 99.5%, cut to 99; 100 is not reached, which leaves the 99
        // changes from 1 to 99 counted below.
        EXPECT_EQ(w.EnPourcentage, 99);
        EXPECT_EQ(w.ProgressionBar()->value(), 99);
    }                          // closed when the run ends
    EXPECT_EQ(refreshes, 99);  // the bar first moves at the second row (1%)
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
    // Typing reaches the field again, so the run's hold on input ended with its scope.
    QTest::keyClicks(w.ChampChercher(), "ok");
    EXPECT_EQ(w.ChampChercher()->text(), "ok");
}

TEST_F(ProgressBox, ARunHoldsTheWindowsCloseAndItsShortcuts) {
    // Both variables live outside the run's block because the callbacks write to them by
    // reference.
    int closeAsked = 0;
    bool searched = false;
    auto *find = new QAction("find", &w);
    find->setShortcut(QKeySequence("Ctrl+J"));
    w.addAction(find);
    QObject::connect(find, &QAction::triggered, [&] { searched = true; });
    {
        mainwindow::ProgressRun run(w, 4, "Import", 10);
        // While the run lasts, a close request calls this function and the window stays open.
        run.holdClose([&] { ++closeAsked; });
        w.close();  // asked by the program
        // Sent straight to the window, as a second request besides close(); each must be counted
        // once.
        QCloseEvent byUser;
        QApplication::sendEvent(&w, &byUser);
        EXPECT_EQ(closeAsked, 2);
        EXPECT_TRUE(w.isVisible());
        // Sent to the search field, whose window owns the action, so without the run this would
        // trigger it, as the same key does after the block.
        QTest::keyClick(w.ChampChercher(), Qt::Key_J, Qt::ControlModifier);
        EXPECT_FALSE(searched);
    }
    // Once the run is over the window's shortcuts work and it closes as usual.
    QTest::keyClick(w.ChampChercher(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(searched);
    EXPECT_EQ(closeAsked, 2);
}
