/*
 * Checks the message box: its layout for a given size, its answers, its texts, the link in a
 * message and dragging. ShowPrompt() blocks until the box closes, so a test first queues its
 * actions with WhenShown, which runs them inside the modal loop. Those actions must close the box
 * themselves, or the helper reports a failure and closes it. Only the layout test builds the
 * window directly and never shows it.
 */
#include "dialogs/infobox.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "dialog_test_support.h"

namespace {

// Stands in for the browser: counts the pages the program asks to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt keeps one handler per scheme for the whole process and calls the slot by its name, so
    // "open" must match the slot below, and the class needs Q_OBJECT and the moc include further
    // down.
    UrlCatcher() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    // Gives both schemes back to the default handling, so that later tests do not depend on this
    // object.
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

}  // namespace

TEST(InfoBox, SizeAndLayout) {
    struct Case {
        int width, height;
        QSize size;
        int logoLeft, okLeft, okTop;
        QSize message;
    };
    // A zero width or height means the default, 380 or 240. The logo and button are centred with
    // integer division: at 640 the logo is at (640 - 78) / 2 = 281 and the button at (640 - 80) /
    // 2 = 280, while 381 gives the same places as 380. The button's top is the height less 44, and
    // the message is 20 narrower and 136 lower than the box: 640 x 300 gives 620 x 164.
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
    // Esc counts as OK here; only closing the window without a key or the button answers false.
    const Case cases[] = {
        {"Return", [](infobox::Window *b) { QTest::keyClick(FocusIn(b), Qt::Key_Return); }, true},
        {"Enter", [](infobox::Window *b) { QTest::keyClick(FocusIn(b), Qt::Key_Enter); }, true},
        {"Esc", [](infobox::Window *b) { QTest::keyClick(FocusIn(b), Qt::Key_Escape); }, true},
        {"click", [](infobox::Window *b) { QTest::mouseClick(b->OKButton, Qt::LeftButton); }, true},
        {"closed", [](infobox::Window *b) { b->close(); }, false},
    };
    for (const Case &c : cases) {
        bool flagWhileOpen = false;
        // Capturing by reference holds because ShowPrompt() returns only after the box is closed,
        // while these locals still exist. The flag must be read before the box is closed, since it
        // is cleared by the time the call returns.
        WhenShown<infobox::Window> shown([&](infobox::Window *b) {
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
        EXPECT_EQ(b->windowTitle(), dialogs::ExecutableName());
        EXPECT_EQ(b->infotitre->text(), QStringLiteral("&Outils"));
        EXPECT_EQ(b->infotitre->font().family(), QStringLiteral("Arial"));
        EXPECT_TRUE(b->infotitre->font().bold());
        EXPECT_EQ(b->infomsg->text(), QStringLiteral("Line 1\nLine 2"));
        EXPECT_TRUE(b->infomsg->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(b->OKButton->text(), QStringLiteral("OK"));
        EXPECT_TRUE(b->windowFlags() & Qt::FramelessWindowHint);
        // The order is top, right, bottom, left. The far edges use the width and height
        // themselves, 500 and 180, as passed to ShowPrompt() below.
        const auto &lines = b->FrameLines();
        EXPECT_EQ(lines[0], QLine(0, 0, 500, 0));
        EXPECT_EQ(lines[1], QLine(500, 0, 500, 180));
        EXPECT_EQ(lines[2], QLine(0, 180, 500, 180));
        EXPECT_EQ(lines[3], QLine(0, 0, 0, 180));
        EXPECT_FALSE(b->CanvasVerbaro->pixmap().isNull());
        b->OKButton->click();
    });
    infobox::ShowPrompt(QStringLiteral("&Outils"), QStringLiteral("Line 1\nLine 2"), 1, 500, 180);
}

TEST(InfoBox, WebAddressOpensTheContactPageOnce) {
    Verbaro app;
    for (const char *message : {"Visit www.example.org", "Error in C:\\WWW.files\\a.txt"}) {
        // A new catcher for each message starts the count at zero again.
        UrlCatcher browser;
        WhenShown<infobox::Window> shown([&](infobox::Window *b) {
            EXPECT_TRUE(b->LinkInMsg);
            EXPECT_EQ(b->infomsg->cursor().shape(), Qt::PointingHandCursor);
            QTest::mouseClick(b->infomsg, Qt::LeftButton);
            EXPECT_EQ(browser.opened.size(), 1);
            // The first press uses up the link: the flag drops and the text becomes selectable, so
            // the second press is an ordinary click on text.
            EXPECT_FALSE(b->LinkInMsg);
            EXPECT_TRUE(b->infomsg->textInteractionFlags() & Qt::TextSelectableByMouse);
            QTest::mouseClick(b->infomsg, Qt::LeftButton);
            EXPECT_EQ(browser.opened.size(), 1) << "only the first press opens the page";
            b->OKButton->click();
        });
        EXPECT_TRUE(infobox::ShowPrompt(QStringLiteral("T"), QString::fromLatin1(message)));
        ASSERT_EQ(browser.opened.size(), 1);
        EXPECT_NE(browser.opened[0].host(), QStringLiteral("www.example.org"))
            << "never the address in the message";
    }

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
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(b, QPoint(60, 50));
        EXPECT_EQ(b->cursor().shape(), Qt::SizeAllCursor);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(60, 50));
        // The box follows the pointer's travel from the press: (60, 50) less (20, 20) is (40, 30).
        EXPECT_EQ(b->pos(), start + QPoint(40, 30));
        EXPECT_EQ(b->OKButton->cursor().shape(), Qt::ArrowCursor);

        const QPoint moved = b->pos();
        QTest::mouseMove(b, QPoint(90, 90));  // no press: nothing moves
        EXPECT_EQ(b->pos(), moved);
        // A press on the button belongs to the button, so moving the pointer there must not drag
        // the box.
        QTest::mousePress(b->OKButton, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(b->OKButton, QPoint(30, 30));
        EXPECT_EQ(b->pos(), moved);
        // The release is still inside the button, so it completes the click and ends the modal
        // loop.
        QTest::mouseRelease(b->OKButton, Qt::LeftButton, {}, QPoint(30, 30));  // a click on OK
    });
    infobox::ShowPrompt(QStringLiteral("T"), QStringLiteral("M"));
}

#include "infobox_test.moc"

TEST(InfoBox, MessageAndTitleAreShownAsPlainText) {
    Verbaro app;
    WhenShown<infobox::Window> shown([](infobox::Window *b) {
        for (QLabel *label : {b->infotitre, b->infomsg}) {
            // QLabel's default format guesses rich text from tags such as <b>. text() returns the
            // raw string in either format, so only the format check proves that the tags are shown
            // as typed.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << qPrintable(label->objectName());
            EXPECT_TRUE(label->text().contains(QStringLiteral("<b>"))) << qPrintable(label->objectName());
        }
        b->OKButton->click();
    });
    infobox::ShowPrompt(QStringLiteral("<b>Erreur</b>"),
                        QStringLiteral("no such table: <b>x</b>\n/tmp/<i>a</i>.dico"));
}
