/*
 * Drives the text-entry box through its plain and its masked field and checks what comes back.
 * Tests that open the box go through ask, which hands an action to WhenShown, calls ShowPrompt and
 * returns its answer; the action has to confirm or close the box, or the call would not end. The
 * helper field picks the line edit in use, so the same action can serve both kinds. A confirmed
 * text comes back as typed, and a cancelled box gives an empty string.
 */
#include "app/widgets/prompts/inputbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/dialog_test_support.h"

namespace {

// Asks with the given arguments while act drives the box; returns the answer.
QString ask(std::function<void(inputbox::Window *)> act, const QString &defaultText = {},
            qint64 maxLength = 0, const QString &allowed = {}, bool masked = false) {
    // Has to exist before ShowPrompt is called, since that call does not return until the box is
    // closed.
    WhenShown<inputbox::Window> shown(act);
    return inputbox::ShowPrompt(QStringLiteral("Title"), QStringLiteral("Prompt"), defaultText, maxLength,
                                allowed, masked);
}

QLineEdit *field(inputbox::Window *b) {
    // isHidden tells whether the field itself was hidden, so the answer does not depend on the
    // window being on screen.
    return b->champsaisimasque->isHidden() ? b->champsaisie : b->champsaisimasque;
}

}  // namespace

TEST(InputBox, FreshWindow) {
    // The window is built but not shown, so these are the states it has before a prompt fills it.
    // OK is disabled because the field is empty.
    inputbox::Window box;
    EXPECT_EQ(box.size(), QSize(576, 170));
    EXPECT_FALSE(box.champsaisie->isHidden());
    EXPECT_TRUE(box.champsaisie->text().isEmpty());
    EXPECT_TRUE(box.champsaisimasque->isHidden());
    EXPECT_FALSE(box.OKButton->isEnabled());
    EXPECT_TRUE(box.CancelButton->isEnabled());
    EXPECT_TRUE(box.OKButton->isDefault());
}

TEST(InputBox, ConfirmedTextOrNothing) {
    Verbaro app;
    EXPECT_EQ(ask([](auto *b) {
                  QTest::keyClicks(field(b), QStringLiteral("abc"));
                  QTest::keyClick(field(b), Qt::Key_Return);
              }),
              QStringLiteral("abc"));
    EXPECT_EQ(ask([](auto *b) { QTest::mouseClick(b->OKButton, Qt::LeftButton); }, QStringLiteral("kept")),
              QStringLiteral("kept"));
    // The default text would be returned on confirmation, so an empty answer shows that Esc throws
    // it away. The other ways of cancelling below rely on the same default.
    EXPECT_EQ(ask([](auto *b) { QTest::keyClick(field(b), Qt::Key_Escape); }, QStringLiteral("typed")),
              QString());
    EXPECT_EQ(
        ask([](auto *b) { QTest::mouseClick(b->CancelButton, Qt::LeftButton); }, QStringLiteral("typed")),
        QString());
    EXPECT_EQ(ask([](auto *b) { b->close(); }, QStringLiteral("typed")), QString());
    EXPECT_EQ(ask(
                  [](auto *b) {
                      // OK is the default button, so without the focus on Cancel the Return key
                      // could confirm instead.
                      b->CancelButton->setFocus();
                      QTest::keyClick(b->CancelButton, Qt::Key_Return);
                  },
                  QStringLiteral("typed")),
              QString())
        << "Enter on the focused Cancel button cancels";
    EXPECT_EQ(ask([](auto *b) {
                  TypeText(field(b), QStringLiteral("été ñ"));
                  QTest::keyClick(field(b), Qt::Key_Enter);
              }),
              QStringLiteral("été ñ"));
}

TEST(InputBox, OkFollowsTheText) {
    Verbaro app;
    EXPECT_EQ(ask([](auto *b) {
                  EXPECT_FALSE(b->OKButton->isEnabled());
                  QTest::keyClick(field(b), Qt::Key_Return);  // OK disabled: nothing happens
                  // Return with an empty field must not close the box either, neither as a
                  // confirmation nor as a cancel.
                  EXPECT_TRUE(b->isVisible());
                  QTest::keyClick(field(b), Qt::Key_X);
                  EXPECT_TRUE(b->OKButton->isEnabled());
                  QTest::keyClick(field(b), Qt::Key_Backspace);
                  EXPECT_FALSE(b->OKButton->isEnabled());
                  // Spaces count as text: two of them enable OK and come back untrimmed.
                  QTest::keyClicks(field(b), QStringLiteral("  "));
                  EXPECT_TRUE(b->OKButton->isEnabled());
                  QTest::keyClick(field(b), Qt::Key_Return);
              }),
              QStringLiteral("  "));
}

TEST(InputBox, KeyFilters) {
    Verbaro app;
    // Types the keys into a box with the given set of allowed characters and returns what got
    // through. An empty set means no restriction.
    const auto typed = [](const QString &keys, const QString &allowed, bool masked) {
        return ask(
            [keys](auto *b) {
                TypeText(field(b), keys);
                QTest::keyClick(field(b), Qt::Key_Return);
            },
            {}, 0, allowed, masked);
    };
    for (bool masked : {false, true}) {
        // The letters, the space, the dot and the dash are all outside the set, so 1, 2, 3 and 4
        // remain.
        EXPECT_EQ(typed(QStringLiteral("1a2.-3 é4"), QStringLiteral("0123456789"), masked),
                  QStringLiteral("1234"));
        // Being in the set is not enough for the dot and the dash: the second dot and the closing
        // dash are refused, so "-1.2.3-" becomes "-1.23".
        EXPECT_EQ(typed(QStringLiteral("-1.2.3-"), QStringLiteral("0123456789.-"), masked),
                  QStringLiteral("-1.23"));
        EXPECT_EQ(typed(QStringLiteral("a.b.c-d-"), {}, masked), QStringLiteral("a.b.c-d-"))
            << "free text takes any number of dots and dashes";
    }
    // Editing keys pass the restriction; the down arrow does not.
    EXPECT_EQ(ask(
                  [](auto *b) {
                      QLineEdit *f = field(b);
                      QTest::keyClicks(f, QStringLiteral("123"));
                      // Puts the cursor between 2 and 3, so Backspace takes out the 2 and leaves
                      // "13" with the cursor at position 1.
                      QTest::keyClick(f, Qt::Key_Left);
                      QTest::keyClick(f, Qt::Key_Backspace);
                      EXPECT_EQ(f->text(), QStringLiteral("13"));
                      QTest::keyClick(f, Qt::Key_Home);
                      EXPECT_EQ(f->cursorPosition(), 1) << "Home is no key of a digits field";
                      // The cursor is still after the 1, since Home was ignored, so Delete removes
                      // the 3. Had Home worked, the 1 would go instead.
                      QTest::keyClick(f, Qt::Key_Delete);
                      QTest::keyClick(f, Qt::Key_Up);
                      QTest::keyClick(f, Qt::Key_Down);
                      EXPECT_EQ(f->text(), QStringLiteral("1"));
                      QTest::keyClick(f, Qt::Key_Return);
                  },
                  {}, 0, QStringLiteral("0123456789")),
              QStringLiteral("1"));
}

TEST(InputBox, LengthLimit) {
    Verbaro app;
    const auto typeInto = [](auto *b) {
        QTest::keyClicks(field(b), QStringLiteral("abcdefg"));
        QTest::keyClick(field(b), Qt::Key_Return);
    };
    // A limit of 5 drops the f and the g as they are typed, while 0 in the next check means no
    // limit.
    EXPECT_EQ(ask(typeInto, {}, 5), QStringLiteral("abcde"));
    EXPECT_EQ(ask(typeInto, {}, 0), QStringLiteral("abcdefg"));
    // The limit holds for typing only: a default of 16 characters is returned whole despite a
    // limit of 3.
    EXPECT_EQ(ask([](auto *b) { b->OKButton->click(); }, QStringLiteral("a longer default"), 3),
              QStringLiteral("a longer default"));
    // No limit asked for: a default longer than a one-line field keeps by itself stays whole.
    const QString longName(100000, QChar('n'));
    // A QLineEdit keeps 32767 characters unless told otherwise, so the box has to raise that limit
    // even when 0 is passed.
    EXPECT_EQ(ask([](auto *b) { b->OKButton->click(); }, longName, 0), longName);
}

TEST(InputBox, MaskedAndPlainFields) {
    Verbaro app;
    // The ampersand must be gone from the button's text, as checked below.
    app.Str_Annuler = QStringLiteral("&Annuler");
    app.StrTip_Annuler = QStringLiteral("Ferme sans rien faire");
    // The Cancel button has to carry its tip even with this setting off.
    app.ShowTooltips = false;
    EXPECT_EQ(ask(
                  [&app](auto *b) {
                      EXPECT_TRUE(app.InputboxOpened);
                      EXPECT_TRUE(b->champsaisie->isHidden());
                      // The masked field sits 12 pixels lower than the plain one, at 80 instead of
                      // 68, with the same width and height.
                      EXPECT_EQ(b->champsaisimasque->geometry(), QRect(20, 80, 536, 24));
                      EXPECT_EQ(b->champsaisimasque->echoMode(), QLineEdit::Password);
                      // The field has the focus from the start, so the user can type without
                      // clicking first.
                      EXPECT_EQ(b->focusWidget(), b->champsaisimasque);
                      EXPECT_EQ(b->CancelButton->text(), QStringLiteral("Annuler"));
                      EXPECT_EQ(b->CancelButton->toolTip(), QStringLiteral("Ferme sans rien faire"));
                      EXPECT_EQ(b->infotitre->text(), QStringLiteral("Title"));
                      EXPECT_EQ(b->infosaisie->text(), QStringLiteral("Prompt"));
                      QTest::keyClicks(b->champsaisimasque, QStringLiteral("s3cret"));
                      QTest::keyClick(b->champsaisimasque, Qt::Key_Return);
                  },
                  {}, 0, {}, true),
              QStringLiteral("s3cret"));
    EXPECT_FALSE(app.InputboxOpened);
    ask([](auto *b) {
        EXPECT_TRUE(b->champsaisimasque->isHidden());
        EXPECT_EQ(b->champsaisie->geometry(), QRect(20, 68, 536, 24));
        EXPECT_EQ(b->champsaisie->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(b->focusWidget(), b->champsaisie);
        b->close();
    });
}
