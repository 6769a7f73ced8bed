#include "app/widgets/prompts/askbox.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "support/dialog_test_support.h"
#include "i18n/language_switch.h"
#include "support/held_answers.h"
#include "support/wait_until.h"

namespace {

struct Buttons {
    QPushButton *yes, *no, *alt, *cancel;
};

Buttons buttonsOf(askbox::Window *b) { return {b->YesButton, b->NoButton, b->AltButton, b->CancelButton}; }

}  // namespace

TEST(AskBox, HeightsAndLayouts) {
    struct Case {
        qint64 height;
        QSize size;
        int buttonTop, questionHeight;
        std::array<int, 4> lefts;  // yes, no, alt, cancel
        std::array<int, 4> widths;
    };
    const Case cases[] = {
        {0, {480, 240}, 190, 105, {363, 246, 129, 12}, {105, 105, 105, 105}},
        {1, {640, 240}, 190, 105, {469, 299, 129, 12}, {158, 158, 158, 105}},
        {180, {480, 180}, 130, 45, {363, 246, 129, 12}, {105, 105, 105, 105}},
        {480, {480, 480}, 430, 345, {363, 246, 129, 12}, {105, 105, 105, 105}},
    };
    for (const Case &c : cases) {
        askbox::Window box;
        box.SetBoxHeight(c.height);
        EXPECT_EQ(box.size(), c.size) << c.height;
        EXPECT_EQ(box.questionmsg->height(), c.questionHeight) << c.height;
        EXPECT_EQ(box.questionmsg->width(), c.size.width() - 40) << c.height;
        const Buttons b = buttonsOf(&box);
        const std::array<QPushButton *, 4> all = {b.yes, b.no, b.alt, b.cancel};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(all[i]->geometry(), QRect(c.lefts[i], c.buttonTop, c.widths[i], 36))
                << c.height << " #" << i;
        }
        EXPECT_EQ(box.CanvasVerbaro->x(), c.size.width() / 2 - 39) << "the logo is centred";
    }
}

// The journal box's three buttons in each language: a caption longer than its button widens
// the button to what the caption needs, the row kept in its order against the right edge, one
// gap apart, inside the box; a caption that fits keeps the box's own width.
TEST(AskBox, ALongCaptionWidensItsButtonWithinTheBox) {
    for (qint64 code : {1, 2, 5, 7, 9, 10, 16}) {
        SCOPED_TRACE(code);
        Verbaro app;
        ASSERT_TRUE(i18n::SwitchLanguage(app, code).empty());
        askbox::Window box;
        box.SetBoxHeight(300);
        box.SetTexts(QStringLiteral("T"), QStringLiteral("Q"),
                     {app.Str_PlusTard, app.Str_DefaireModif, app.Str_GarderTel, QString()}, 0);
        const Buttons b = buttonsOf(&box);
        int right = 467;  // the right edge of Yes in the box's own layout
        for (QPushButton *button : {b.yes, b.no, b.alt}) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_GE(button->width(), button->sizeHint().width());
            EXPECT_EQ(button->width(), std::max(105, button->sizeHint().width()));
            EXPECT_EQ(button->geometry().right(), right);
            right = button->x() - 1 - 12;
        }
        EXPECT_GE(b.alt->x(), 12);
        EXPECT_EQ(b.yes->y(), 250);
    }
}

// Captions too long for the row beside a shown Cancel leave the row as it stands, never over
// Cancel; without Cancel the same captions widen their buttons into its room.
TEST(AskBox, AWideningThatWouldReachAShownCancelIsLeftOut) {
    Verbaro app;
    const QString caption = QStringLiteral("Keep it as it stands");
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel shown" : "no Cancel");
        askbox::Window box;
        box.SetBoxHeight(300);
        box.SetTexts(QStringLiteral("T"), QStringLiteral("Q"),
                     {caption, caption, caption, cancel ? QStringLiteral("Cancel") : QString()}, 0);
        const Buttons b = buttonsOf(&box);
        const int row = b.yes->sizeHint().width() * 3 + 2 * 12;
        ASSERT_GT(row, 467 - 129 + 1) << "the row cannot fit beside Cancel";
        ASSERT_LE(row, 467 - 12 + 1) << "the row fits in the box";
        if (cancel) {
            for (QPushButton *button : {b.yes, b.no, b.alt}) {
                EXPECT_EQ(button->width(), 105);
                EXPECT_GE(button->x(), b.cancel->geometry().right() + 1 + 12);
            }
        } else {
            EXPECT_GT(b.alt->width(), 105);
            EXPECT_GE(b.alt->x(), 12);
        }
    }
}

TEST(AskBox, AnswersByButtonKeyAndClose) {
    Verbaro app;
    const auto yesNoCancel = [](std::function<void(askbox::Window *)> act) {
        WhenShown<askbox::Window> shown(act);
        return askbox::ShowPrompt(QStringLiteral("T"), QStringLiteral("Q"), QStringLiteral("Yes"),
                                  QStringLiteral("No"), QString(), QStringLiteral("Cancel"));
    };
    EXPECT_EQ(yesNoCancel([](askbox::Window *b) { QTest::mouseClick(b->YesButton, Qt::LeftButton); }), 1);
    EXPECT_EQ(yesNoCancel([](askbox::Window *b) { QTest::mouseClick(b->NoButton, Qt::LeftButton); }), 2);
    EXPECT_EQ(yesNoCancel([](askbox::Window *b) { QTest::mouseClick(b->CancelButton, Qt::LeftButton); }), 4);
    EXPECT_EQ(yesNoCancel([](askbox::Window *b) { QTest::keyClick(FocusIn(b), Qt::Key_Return); }), 1);
    EXPECT_EQ(yesNoCancel([](askbox::Window *b) { QTest::keyClick(FocusIn(b), Qt::Key_Escape); }), 4);
    EXPECT_EQ(yesNoCancel([](askbox::Window *b) {
                  EXPECT_TRUE(App()->AskboxOpened);
                  b->close();
              }),
              0);
    EXPECT_FALSE(app.AskboxOpened);

    // Without a Cancel button Esc closes the box with the safe answer 0.
    WhenShown<askbox::Window> shown([](askbox::Window *b) { QTest::keyClick(FocusIn(b), Qt::Key_Escape); });
    EXPECT_EQ(askbox::ShowPrompt(QStringLiteral("T"), QStringLiteral("Q"), QStringLiteral("Yes"),
                                 QStringLiteral("No"), {}, {}),
              0);
}

// The button a caller names as the default has the keyboard when the box shows, and Return
// presses it, also where the design's default (Yes) is hidden; Tab and Return press another.
TEST(AskBox, TheNamedDefaultButtonTakesTheKeyboardAndReturn) {
    Verbaro app;
    const QString yes = QStringLiteral("Oui"), no = QStringLiteral("Non");
    const struct {
        std::array<QString, 4> captions;
        qint64 defaultButton, tabbedAnswer;
    } cases[] = {
        {{yes, no, QString(), QString()}, 2, 1},
        {{QString(), yes, no, QString()}, 3, 2},
        {{yes, no, QString(), QStringLiteral("Annuler")}, 1, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.defaultButton);
        const auto ask = [&](bool tab) {
            WhenShown<askbox::Window> shown([&](askbox::Window *b) {
                const Buttons all = buttonsOf(b);
                QPushButton *const buttons[] = {all.yes, all.no, all.alt, all.cancel};
                EXPECT_EQ(b->focusWidget(), buttons[c.defaultButton - 1]);
                if (tab) QTest::keyClick(FocusIn(b), Qt::Key_Tab);
                QTest::keyClick(FocusIn(b), Qt::Key_Return);
            });
            const auto &k = c.captions;
            return askbox::ShowPrompt(QStringLiteral("T"), QStringLiteral("Q"), k[0], k[1], k[2], k[3], 0, 0,
                                      c.defaultButton);
        };
        EXPECT_EQ(ask(false), c.defaultButton);
        EXPECT_EQ(ask(true), c.tabbedAnswer);
    }
}

TEST(AskBox, CaptionsLoseTheirAmpersandAndEmptyOnesHide) {
    Verbaro app;
    WhenShown<askbox::Window> shown([](askbox::Window *b) {
        EXPECT_TRUE(b->YesButton->isHidden());
        EXPECT_TRUE(b->CancelButton->isHidden());
        EXPECT_EQ(b->NoButton->text(), QStringLiteral("Oui"));
        EXPECT_EQ(b->AltButton->text(), QStringLiteral("Non"));
        EXPECT_EQ(b->NoButton->x(), 246);
        EXPECT_EQ(b->AltButton->x(), 129);
        // Every "&" goes from the title and the question too, where it would show as it is.
        EXPECT_EQ(b->infotitre->text(), QStringLiteral("Exporter"));
        EXPECT_EQ(b->questionmsg->text(), QStringLiteral("Tom  Jerry?"));
        EXPECT_TRUE(b->questionmsg->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(b->windowTitle(), dialogs::ExecutableName());
        QTest::mouseClick(b->AltButton, Qt::LeftButton);
    });
    EXPECT_EQ(askbox::ShowPrompt(QStringLiteral("E&xporter"), QStringLiteral("Tom & Jerry?"), {},
                                 QStringLiteral("&Oui"), QStringLiteral("N&on"), {}, 1, 180),
              3);

    WhenShown<askbox::Window> blank([](askbox::Window *b) {
        EXPECT_FALSE(b->YesButton->isHidden()) << "a blank caption still shows its button";
        EXPECT_EQ(b->YesButton->text(), QStringLiteral(" "));
        for (QPushButton *other : {b->NoButton, b->AltButton, b->CancelButton})
            EXPECT_TRUE(other->isHidden());
        b->close();
    });
    EXPECT_EQ(askbox::ShowPrompt(QStringLiteral("T"), QStringLiteral("Q"), QStringLiteral(" "), {}, {}, {}),
              0);
}

TEST(AskBox, WideLayoutFourChoices) {
    Verbaro app;
    WhenShown<askbox::Window> shown([](askbox::Window *b) {
        EXPECT_EQ(b->width(), 640);
        EXPECT_EQ(b->FrameLines()[1], QLine(640, 0, 640, 240));
        QTest::mouseClick(b->AltButton, Qt::LeftButton);
    });
    EXPECT_EQ(
        askbox::ShowPrompt(QStringLiteral("Import"), QStringLiteral("Duplicates?"), QStringLiteral("Always"),
                           QStringLiteral("Ask me"), QStringLiteral("Never"), QStringLiteral("Cancel"), 0, 1),
        3);
}

TEST(AskBox, TitleAndQuestionAreShownAsPlainText) {
    Verbaro app;
    WhenShown<askbox::Window> shown([](askbox::Window *b) {
        for (QLabel *label : {b->infotitre, b->questionmsg}) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << qPrintable(label->objectName());
            EXPECT_TRUE(label->text().contains(QStringLiteral("<b>"))) << qPrintable(label->objectName());
        }
        b->close();
    });
    askbox::ShowPrompt(QStringLiteral("<b>Nouveau</b> dico"), QStringLiteral("/home/u/<b>x</b>.dico ?"),
                       QStringLiteral("Oui"), QStringLiteral("Non"), {}, {});
}

// A point near Yes, within its margin but off the button, moves the box: a press that lands a
// little beside where it was meant still misses Yes. The box stays on its screen.
TEST(AskBox, YesIsKeptAwayFromPointsNearItAndTheBoxStaysOnItsScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    askbox::Window box;
    box.SetBoxHeight(1);
    box.move(screen.center() - QPoint(box.width() / 2, box.height() / 2));
    const QRect yes(box.mapToGlobal(box.YesButton->pos()), box.YesButton->size());
    const QList<QPoint> points = {yes.topRight() + QPoint(12, 0), yes.bottomLeft() + QPoint(-10, 8)};
    for (const QPoint &p : points) ASSERT_FALSE(yes.contains(p));
    box.KeepYesAwayFrom(points);
    const QRect moved(box.mapToGlobal(box.YesButton->pos()), box.YesButton->size());
    EXPECT_NE(moved, yes) << "a point beside Yes left it where it was";
    for (const QPoint &p : points)
        EXPECT_FALSE(moved.adjusted(-20, -20, 20, 20).contains(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(screen.contains(box.geometry()));
}

// The buttons take nothing while the box holds its answers; once it takes them, the default
// button (here No) has the keyboard again, as it had before: Return answers No.
TEST(AskBox, TheDefaultButtonTakesTheKeyboardBackAfterTheHold) {
    testsupport::HoldClock clock;
    askbox::Window box;
    box.SetTexts(QStringLiteral("T"), QStringLiteral("Q"),
                 {QStringLiteral("Yes"), QStringLiteral("No"), {}, {}}, 0);
    box.YesButton->setDefault(false);
    box.NoButton->setDefault(true);
    box.NoButton->setFocus();
    box.HoldAnswers(1000);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_FALSE(box.AcceptsAnswers());
    EXPECT_FALSE(box.NoButton->isEnabled());
    clock.step(1000);
    ASSERT_TRUE(waitUntil([&] { return box.AcceptsAnswers(); }));
    EXPECT_EQ(box.focusWidget(), box.NoButton);
    QTest::keyClick(FocusIn(&box), Qt::Key_Return);
    EXPECT_EQ(box.Reponse, 2);
}
