/*
 * Opens the message box and drives it with simulated keys and mouse input, checking its layout,
 * answers, link handling, dragging and growth with long texts. In most tests a WhenShown object is
 * set up first, then ShowPrompt is called and does not return until the box has closed. The
 * callback given to WhenShown gets the open window in between, reads its widgets and must close
 * it. Results travel back through locals captured by reference. A Verbaro object is created
 * beforehand where the open flag or translated texts are needed; the first test sizes a window
 * that is not shown.
 */
#include "app/widgets/prompts/infobox.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "support/dialog_test_support.h"
#include "support/offscreen_screens.h"
#include "support/test_support.h"
#include "dictionary/copies/backup.h"
#include "dictionary/maintenance.h"
#include "dictionary/messages.h"
#include "i18n/language_switch.h"

namespace {

// Stands in for the browser: counts the pages the program asks to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // From here on QDesktopServices::openUrl calls this object's slot for both web schemes instead
    // of starting a browser.
    UrlCatcher() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    // The handlers are registered for the whole process and point at this object, so they have to
    // go before it does.
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> opened;
public Q_SLOTS:
    // Has to stay a slot with this exact name: setUrlHandler finds it by the string "open" through
    // the meta-object, which is also why the .moc file is included further down.
    void open(const QUrl &url) { opened << url; }
};

}  // namespace

TEST(InfoBox, SizeAndLayout) {
    // A zero width or height asks for the default, 380 or 240. In all rows OK's top is the height
    // less 44, and the message is the width less 20 by the height less 136: 640 by 300 gives 256
    // and 620 by 164. The row 381 wide checks that half pixels are dropped, since OK stays at 150
    // as for 380.
    struct Case {
        int width, height;
        QSize size;
        int logoLeft, okLeft, okTop;
        QSize message;
    };
    const Case cases[] = {
        {0, 0, {380, 240}, 151, 150, 196, {360, 104}},   {640, 300, {640, 300}, 281, 280, 256, {620, 164}},
        {0, 180, {380, 180}, 151, 150, 136, {360, 44}},  {0, 360, {380, 360}, 151, 150, 316, {360, 224}},
        {381, 0, {381, 240}, 151, 150, 196, {361, 104}},
    };
    for (const Case &c : cases) {
        infobox::Window box;
        box.SetBoxSize(c.width, c.height);
        EXPECT_EQ(box.size(), c.size) << c.width << "x" << c.height;
        EXPECT_EQ(box.CanvasVerbaro->x(), c.logoLeft) << c.width << "x" << c.height;
        EXPECT_EQ(box.OKButton->pos(), QPoint(c.okLeft, c.okTop)) << c.width << "x" << c.height;
        EXPECT_EQ(box.infomsg->size(), c.message) << c.width << "x" << c.height;
        // The title keeps a margin of 10 pixels on both sides and a height of 38, whatever the
        // size of the box.
        EXPECT_EQ(box.infotitre->geometry(), QRect(10, 40, c.size.width() - 20, 38));
    }
}

TEST(InfoBox, AnswersAndOpenFlag) {
    Verbaro app;
    struct Case {
        const char *how;
        std::function<void(infobox::Window *)> close;
        bool answer;
    };
    // Esc counts as a confirmation here, since the box has a single button; closing the window is
    // the one way to get false.
    const Case cases[] = {
        {"Return", [](infobox::Window *b) { QTest::keyClick(FocusIn(b), Qt::Key_Return); }, true},
        {"Enter", [](infobox::Window *b) { QTest::keyClick(FocusIn(b), Qt::Key_Enter); }, true},
        {"Esc", [](infobox::Window *b) { QTest::keyClick(FocusIn(b), Qt::Key_Escape); }, true},
        {"click", [](infobox::Window *b) { QTest::mouseClick(b->OKButton, Qt::LeftButton); }, true},
        {"closed", [](infobox::Window *b) { b->close(); }, false},
    };
    for (const Case &c : cases) {
        // Starts as false, so the check after the prompt also fails if the callback did not run.
        bool flagWhileOpen = false;
        WhenShown<infobox::Window> shown([&](infobox::Window *b) {
            // Read before the box is closed, because closing it clears the flag.
            flagWhileOpen = app.InfoboxOpened;
            c.close(b);
        });
        EXPECT_EQ(infobox::ShowPrompt(QStringLiteral("Title"), QStringLiteral("Message")), c.answer) << c.how;
        EXPECT_TRUE(flagWhileOpen) << c.how;
        EXPECT_FALSE(app.InfoboxOpened) << c.how;
    }
}

TEST(InfoBox, TextsTitleAndFrame) {
    Verbaro app;
    WhenShown<infobox::Window> shown([](infobox::Window *b) {
        // The window title is the program's name; the title passed to ShowPrompt goes into the
        // infotitre label.
        EXPECT_EQ(b->windowTitle(), dialogs::ExecutableName());
        EXPECT_EQ(b->infotitre->text(), QStringLiteral("&Outils"));
        EXPECT_EQ(b->infotitre->font().family(), QStringLiteral("Arial"));
        EXPECT_TRUE(b->infotitre->font().bold());
        EXPECT_EQ(b->infomsg->text(), QStringLiteral("Line 1\nLine 2"));
        EXPECT_TRUE(b->infomsg->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(b->OKButton->text(), QStringLiteral("OK"));
        EXPECT_TRUE(b->windowFlags() & Qt::FramelessWindowHint);
        // Top, right, bottom and left, in that order. The right and bottom lines lie at the width
        // and height themselves, 500 and 180, not at 499 and 179.
        const auto &lines = b->FrameLines();
        EXPECT_EQ(lines[0], QLine(0, 0, 500, 0));
        EXPECT_EQ(lines[1], QLine(500, 0, 500, 180));
        EXPECT_EQ(lines[2], QLine(0, 180, 500, 180));
        EXPECT_EQ(lines[3], QLine(0, 0, 0, 180));
        EXPECT_FALSE(b->CanvasVerbaro->pixmap().isNull());
        b->OKButton->click();
    });
    // The 1 is the alignment argument, which gives the centred text checked above; 500 and 180 are
    // the width and height.
    infobox::ShowPrompt(QStringLiteral("&Outils"), QStringLiteral("Line 1\nLine 2"), 1, 500, 180);
}

TEST(InfoBox, WebAddressOpensTheContactPageOnce) {
    Verbaro app;
    for (const char *message : {"Visit www.example.org", "Error in C:\\WWW.files\\a.txt"}) {
        // A new catcher for each message, so the count of opened pages starts again from zero.
        UrlCatcher browser;
        WhenShown<infobox::Window> shown([&](infobox::Window *b) {
            EXPECT_TRUE(b->LinkInMsg);
            EXPECT_EQ(b->infomsg->cursor().shape(), Qt::PointingHandCursor);
            QTest::mouseClick(b->infomsg, Qt::LeftButton);
            EXPECT_EQ(browser.opened.size(), 1);
            // The first press uses the link up: the flag drops and the label turns into ordinary
            // selectable text, so the second press below opens nothing.
            EXPECT_FALSE(b->LinkInMsg);
            EXPECT_TRUE(b->infomsg->textInteractionFlags() & Qt::TextSelectableByMouse);
            QTest::mouseClick(b->infomsg, Qt::LeftButton);
            EXPECT_EQ(browser.opened.size(), 1) << "only the first press opens the page";
            b->OKButton->click();
        });
        EXPECT_TRUE(infobox::ShowPrompt(QStringLiteral("T"), QString::fromLatin1(message)));
        // Must stop the test when the list is empty, as the next check reads its first entry.
        ASSERT_EQ(browser.opened.size(), 1);
        EXPECT_NE(browser.opened[0].host(), QStringLiteral("www.example.org"))
            << "never the address in the message";
    }

    // Without an address the label is selectable from the start and a press on it opens nothing.
    UrlCatcher browser;
    WhenShown<infobox::Window> shown([&](infobox::Window *b) {
        EXPECT_FALSE(b->LinkInMsg);
        EXPECT_TRUE(b->infomsg->textInteractionFlags() & Qt::TextSelectableByMouse);
        QTest::mouseClick(b->infomsg, Qt::LeftButton);
        b->OKButton->click();
    });
    infobox::ShowPrompt(QStringLiteral("T"), QStringLiteral("No address here"));
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST(InfoBox, DragMovesFromTheBackgroundOnly) {
    Verbaro app;
    WhenShown<infobox::Window> shown([](infobox::Window *b) {
        const QPoint start = b->pos();
        // Positions are relative to the box. From (20, 20) to (60, 50) the pointer travels 40
        // right and 30 down, and the box has to move by just that; the release must not add a
        // second move.
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(b, QPoint(60, 50));
        EXPECT_EQ(b->cursor().shape(), Qt::SizeAllCursor);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(60, 50));
        EXPECT_EQ(b->pos(), start + QPoint(40, 30));
        EXPECT_EQ(b->OKButton->cursor().shape(), Qt::ArrowCursor);

        const QPoint moved = b->pos();
        QTest::mouseMove(b, QPoint(90, 90));  // no press: nothing moves
        EXPECT_EQ(b->pos(), moved);
        // A press that begins on the button belongs to the button, so moving the pointer with it
        // held must leave the box where it is.
        QTest::mousePress(b->OKButton, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(b->OKButton, QPoint(30, 30));
        EXPECT_EQ(b->pos(), moved);
        // The release still falls on the button, and this click is what closes the box and lets
        // ShowPrompt return.
        QTest::mouseRelease(b->OKButton, Qt::LeftButton, {}, QPoint(30, 30));  // a click on OK
    });
    infobox::ShowPrompt(QStringLiteral("T"), QStringLiteral("M"));
}

#include "infobox_test.moc"

TEST(InfoBox, MessageAndTitleAreShownAsPlainText) {
    Verbaro app;
    WhenShown<infobox::Window> shown([](infobox::Window *b) {
        // A QLabel left on its automatic format would take "<b>" for markup and hide it, so names
        // and error texts holding such signs would be shown altered.
        for (QLabel *label : {b->infotitre, b->infomsg}) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << qPrintable(label->objectName());
            EXPECT_TRUE(label->text().contains(QStringLiteral("<b>"))) << qPrintable(label->objectName());
        }
        b->OKButton->click();
    });
    infobox::ShowPrompt(QStringLiteral("<b>Erreur</b>"),
                        QStringLiteral("no such table: <b>x</b>\n/tmp/<i>a</i>.dico"));
}

namespace {

// The bands of rows of the label's drawing that hold ink: one per line of text shown.
int inkLines(QLabel *label) {
    // Goes down the drawing row by row and counts each change from a blank row to an inked one:
    // blank, ink, ink, blank, ink gives 2. Needs dark text on a light ground, as a pixel is ink
    // when its grey value is below 128.
    const QImage drawn = label->grab().toImage();
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < drawn.height(); ++y) {
        bool ink = false;
        // Stops at the first dark pixel, since one is enough to mark the row.
        for (int x = 0; x < drawn.width() && !ink; ++x) ink = qGray(drawn.pixel(x, y)) < 128;
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    return lines;
}

}  // namespace

// The backup box's copy name, one word far wider than the box, is broken where it must and
// shown whole on the lines it needs, nothing cut at the box's edge.
TEST(InfoBox, ANameWiderThanTheBoxIsShownWholeOnItsLines) {
    Verbaro app;
    i18n::SwitchLanguage(app, 1);
    dico::BackupOutcome made;
    made.result = dico::BackupOutcome::Result::Success;
    // The path has no space at which a line could be broken, so ordinary word wrapping would not
    // be enough.
    made.copyPath = QStringLiteral("/home/u/Sauvegardes/") + QString(60, QLatin1Char('2')) +
                    QStringLiteral("_MonLexique_de_travail_avec_un_nom_sans_espaces.dico");
    const dico::BoxText text = dico::backupBox(app, made);
    WhenShown<infobox::Window> shown([&](infobox::Window *b) {
        EXPECT_EQ(b->infomsg->text(), text.message);  // the text itself is left as it is
        const QFontMetrics metrics(b->infomsg->font());
        // The fewest lines the name can take: its width on one line divided by the label's,
        // rounded down, plus one. A name 2.4 labels wide needs 3.
        const int nameLines = metrics.horizontalAdvance(made.copyPath) / b->infomsg->width() + 1;
        // Makes sure that the name really is much wider than the label; otherwise the checks below
        // would prove little.
        EXPECT_GE(nameLines, 3);
        // The success line, the file caption and the name's lines, each drawn.
        EXPECT_GE(inkLines(b->infomsg), 1 + nameLines) << qPrintable(text.message);
        EXPECT_LE(b->infomsg->heightForWidth(b->infomsg->width()), b->infomsg->height());
        b->OKButton->click();
    });
    infobox::ShowPrompt(text.title, text.message, text.align, 0, text.height);
}

// A title longer than one line, as the hyperlink notice's, is shown whole: the box grows by
// the lines it adds, and the message keeps its room below it.
TEST(InfoBox, ATitleLongerThanALineIsShownWhole) {
    Verbaro app;
    for (qint64 code : {2, 1}) {
        i18n::SwitchLanguage(app, code);
        // Read after the language switch, so that it is the title in the language under test.
        const QString title = app.Str_Hyperlien;
        WhenShown<infobox::Window> shown([&](infobox::Window *b) {
            QLabel *t = b->infotitre;
            // The premise of the test: on one line this title would not fit.
            EXPECT_GT(t->fontMetrics().horizontalAdvance(title), t->width()) << code;
            EXPECT_GE(t->height(), t->heightForWidth(t->width())) << code;
            EXPECT_EQ(inkLines(t), 2) << code;
            // 360 is the height asked for and 38 the height of a one-line title; what the title
            // takes beyond 38 is added to the box. A title 60 high would give 382.
            EXPECT_EQ(b->height(), 360 + t->height() - 38) << code;
            // QRect::bottom() is the last row inside the rectangle, so adding 3 leaves two free
            // rows between the title and the message.
            EXPECT_EQ(b->infomsg->y(), t->geometry().bottom() + 3) << code;
            // The same 224 that a box 360 high gives its message under a one-line title, so the
            // longer title takes nothing from it.
            EXPECT_EQ(b->infomsg->height(), 224) << code;
            EXPECT_EQ(b->FrameLines()[2], QLine(0, b->height(), b->width(), b->height())) << code;
            b->OKButton->click();
        });
        infobox::ShowPrompt(title, app.Msg_Hyperlink, 0, 0, 360);
    }
}

// A message longer than its room, as the long-name box's path or the future-dated copies' list,
// grows the box by the lines it needs, up to the screen, and scrolls what the screen cannot hold:
// every line can be seen, none cut at the box's edge.
TEST(InfoBox, AMessageLongerThanItsRoomIsShownWhole) {
    Verbaro app;
    const QString longName = QStringLiteral("/home/utilisateur/Documents/Dictionnaires/") + QString(200, QLatin1Char('l')) +
                             QStringLiteral("_fin.dico");
    dico::RotationOutcome rotation;
    // Eleven names, dated from the 10th to the 20th, so the day has two digits throughout.
    for (int i = 0; i < 11; ++i)
        rotation.futureDated << QStringLiteral("2099-01-%1_12-00-00_Lexique_du_travail.dico").arg(i + 10);
    rotation.removed = rotation.futureDated;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (qint64 code : {3, 9}) {
        i18n::SwitchLanguage(app, code);
        for (const dico::BoxText &text : {dico::nameTooLongBox(app, longName), dico::rotationBox(app, rotation)}) {
            WhenShown<infobox::Window> shown([&](infobox::Window *b) {
                QLabel *m = b->infomsg;
                EXPECT_EQ(m->text(), text.message);
                EXPECT_LE(b->height(), screen.height()) << code;
                // The label holds every line of the message.
                EXPECT_GE(m->height(), m->heightForWidth(m->width())) << code;
                // infoscroll is null when the message fits without scrolling, so both outcomes are
                // accepted, depending on the screen.
                if (b->infoscroll) {
                    // Taller than the screen: the box fills it and scrolls to the message's end.
                    EXPECT_EQ(b->infoscroll->widget(), m);
                    // Inside the scroll area the label's position is relative to that area, so it
                    // is the area that is compared with the button.
                    EXPECT_LE(b->infoscroll->geometry().bottom(), b->OKButton->y()) << code;
                    // The scroll range must cover the hidden part of the label, give or take a
                    // pixel: a label 1000 high in an area of 600 needs at least 399.
                    EXPECT_GE(b->infoscroll->verticalScrollBar()->maximum(), m->height() - b->infoscroll->height() - 1);
                } else {
                    EXPECT_LE(m->geometry().bottom(), b->OKButton->y()) << code;
                }
                b->OKButton->click();
            });
            infobox::ShowPrompt(text.title, text.message, text.align, 0, text.height);
        }
    }
}

// A long message grows its box up to the height of the screen it stands on (the main window's),
// not to the primary screen's. The screens are the offscreen platform's, set from a file at its
// start: the test runs again in a program of its own that starts with two screens.
TEST(InfoBox, ALongMessageGrowsToTheHeightOfTheScreenItStandsOn) {
    const QRect tall(0, 0, 1400, 1200), low(1400, 0, 1024, 600);
    // The first run lacks the variable: it starts the second program and returns. The second has
    // it set and goes on to the real checks; without this test it would start yet another.
    if (!qEnvironmentVariableIsSet("VERBARO_TEST_TWO_SCREENS")) {
        QJsonArray screens;
        for (const QRect &area : {tall, low})
            screens.append(testsupport::offscreenScreen(QStringLiteral("s%1").arg(area.x()), area));
        testsupport::runWithScreens(screens, "InfoBox.ALongMessageGrowsToTheHeightOfTheScreenItStandsOn",
                                    "VERBARO_TEST_TWO_SCREENS");
        return;
    }
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    Verbaro app;
    i18n::SwitchLanguage(app, 2);
    for (const QRect &area : {tall, low}) {
        SCOPED_TRACE(area.height());
        QWidget main;
        main.setObjectName(QStringLiteral("frmmain"));
        // Lies wholly inside either area, even the one 600 high, so the window's centre falls on
        // the screen meant.
        main.setGeometry(area.x() + 100, area.y() + 100, 700, 400);
        main.show();
        ASSERT_EQ(QGuiApplication::screenAt(main.geometry().center())->geometry(), area);
        // Stays 0 if the callback does not run, which the lower bound below then catches.
        int height = 0;
        WhenShown<infobox::Window> shown([&](infobox::Window *b) {
            height = b->height();
            b->OKButton->click();
        });
        // Two hundred lines are more than either screen can hold, so the box has to stop at its
        // limit.
        infobox::ShowPrompt(QStringLiteral("Titre"), QStringLiteral("ligne\n").repeated(200), 0, 0, 0);
        EXPECT_LE(height, area.height() - 40);
        // On the tall screen this asks for more than 600, the whole height of the low one, so a
        // box limited by the wrong screen would fail here.
        EXPECT_GT(height, area.height() / 2);
    }
}
