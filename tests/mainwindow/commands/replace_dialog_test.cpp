// The find-and-replace dialog on the main window's three memos: opened by each field's replace
// command, one replacement per click, Replace All, inside a remembered selection, the
// no-occurrence box, and the field's undo bringing the text back in one step.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/verbaro.h"
#include "dialogs/replacebox.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list_window_fixture.h"
#include "support/box_reader.h"
#include "support/wait_until.h"

namespace {

struct Field {
    qint64 number;
    void (frmmain::*open)();
    QPlainTextEdit *(frmmain::*area)() const;
};

const Field kFields[] = {
    {2, &frmmain::RemplaceOccurenceDef, &frmmain::MemoDef},
    {3, &frmmain::RemplaceOccurenceRef, &frmmain::MemoRef},
    {4, &frmmain::RemplaceOccurenceNotes, &frmmain::MemoNotes},
};

class ReplaceDialog : public ::testing::Test {
protected:
    Verbaro app;
    frmmain w;

    void SetUp() override {
        app.Langue = 1;
        Verbaro::TraduisStr(1);
        w.Traduis();
        w.resetUndoStacks();
    }
    void TearDown() override {
        if (replacebox *box = replacebox::Opened()) {
            box->close();
            waitUntil([] { return replacebox::Opened() == nullptr; });
        }
    }

    // The field's text, with the selection the opener remembers (length 0: none).
    QPlainTextEdit *prepare(const Field &f, const QString &text, int selStart = 0, int selLength = 0) {
        QPlainTextEdit *area = (w.*f.area)();
        area->setPlainText(text);
        QTextCursor c(area->document());
        c.setPosition(selStart);
        c.setPosition(selStart + selLength, QTextCursor::KeepAnchor);
        area->setTextCursor(c);
        w.rememberSelection(f.number, selStart, selLength);
        app.MemoSelText = c.selectedText();
        return area;
    }
    replacebox *open(const Field &f, const QString &find, const QString &replacement,
                     bool wholeWord = false) {
        (w.*f.open)();
        replacebox *box = replacebox::Opened();
        if (!box) return nullptr;
        box->ChampChercher->setText(find);
        box->ChampRemplacerPar->setText(replacement);
        box->CheckMotEntier->setChecked(wholeWord);
        return box;
    }
    QString undoOnce(const Field &f) {
        w.AnnuleSaisie(f.number);
        return (w.*f.area)()->toPlainText();
    }
};

}  // namespace

// Each field's command opens the dialog on that field; each Replace replaces the next
// occurrence; after the last the no-occurrence box; each undo step takes back one click.
TEST_F(ReplaceDialog, ReplaceWalksTheFieldOneClickAtATime) {
    for (const Field &f : kFields) {
        SCOPED_TRACE(f.number);
        QPlainTextEdit *area = prepare(f, QStringLiteral("le chat et le chat noir"));
        area->moveCursor(QTextCursor::End);  // the first click starts at the top anyway
        replacebox *box = open(f, QString(), QStringLiteral("chien"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(app.ReplaceboxOpened);
        EXPECT_EQ(app.MemoFocus, f.number);
        EXPECT_FALSE(box->ReplaceButton->isEnabled());
        EXPECT_FALSE(box->ReplaceAllButton->isEnabled());
        box->ChampChercher->setText(QStringLiteral("CHAT"));
        EXPECT_TRUE(box->ReplaceButton->isEnabled());
        EXPECT_TRUE(box->ReplaceAllButton->isEnabled());

        testsupport::BoxReader boxes;
        box->ReplaceButton->click();
        EXPECT_EQ(area->toPlainText(), QStringLiteral("le chien et le chat noir"));
        EXPECT_EQ(area->textCursor().position(), 8);  // just after the inserted text
        box->ReplaceButton->click();
        EXPECT_EQ(area->toPlainText(), QStringLiteral("le chien et le chien noir"));
        box->ReplaceButton->click();  // nothing left after the caret
        EXPECT_EQ(boxes.count, 1);
        EXPECT_EQ(boxes.text, app.Msg_AucuneOccurence);
        EXPECT_EQ(boxes.title, app.Str_Information);
        EXPECT_EQ(area->toPlainText(), QStringLiteral("le chien et le chien noir"));

        EXPECT_EQ(undoOnce(f), QStringLiteral("le chien et le chat noir"));
        EXPECT_EQ(undoOnce(f), QStringLiteral("le chat et le chat noir"));
        EXPECT_EQ(undoOnce(f), QStringLiteral("le chat et le chat noir"));  // nothing more to undo

        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([] { return replacebox::Opened() == nullptr; }));
        EXPECT_FALSE(app.ReplaceboxOpened);
    }
}

// Replace All, whole words: every word wherever the caret stands, one undo step for the run;
// a run that finds nothing shows the box and leaves the undo stack alone.
TEST_F(ReplaceDialog, ReplaceAllIsOneUndoStep) {
    const Field &f = kFields[0];
    QPlainTextEdit *area = prepare(f, QStringLiteral("Cat cat concat cat.\ncat"));
    area->moveCursor(QTextCursor::End);
    replacebox *box = open(f, QStringLiteral("cat"), QStringLiteral("dog"), true);
    ASSERT_NE(box, nullptr);
    testsupport::BoxReader boxes;
    box->ReplaceAllButton->click();
    EXPECT_EQ(area->toPlainText(), QStringLiteral("dog dog concat dog.\ndog"));
    EXPECT_EQ(boxes.count, 0);
    box->ReplaceAllButton->click();  // nothing left
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(undoOnce(f), QStringLiteral("Cat cat concat cat.\ncat"));
    EXPECT_EQ(undoOnce(f), QStringLiteral("Cat cat concat cat.\ncat"));
}

// Find and replacement texts longer than a one-line field keeps by default are used whole: a
// find text cut short would match a text it does not hold, a replacement cut short would lose
// its end.
TEST_F(ReplaceDialog, LongFindAndReplacementTextsAreUsedWhole) {
    const QString run(40000, QChar('x'));
    const struct {
        const char *name;
        QString text, find, replacement, expected;
    } cases[] = {
        {"long replacement", "a b", "a", run + "!", run + "! b"},
        {"long find text", run + "y", run + "z", "ok", run + "y"},
    };
    for (const auto &c : cases) {
        const Field &f = kFields[0];
        QPlainTextEdit *area = prepare(f, c.text);
        replacebox *box = open(f, c.find, c.replacement);
        ASSERT_NE(box, nullptr) << c.name;
        testsupport::BoxReader boxes;
        box->ReplaceAllButton->click();
        EXPECT_EQ(area->toPlainText(), c.expected) << c.name;
    }
}

// A remembered selection (too long to become the find text) bounds both commands; its end
// follows the replacements, so a shorter replacement never reaches past it.
TEST_F(ReplaceDialog, ASelectionBoundsTheReplacements) {
    const Field &f = kFields[1];
    const QString text = QStringLiteral("aa aa aa aa aa aa aa aa and aa");
    QPlainTextEdit *area = prepare(f, text, 3, 23);  // seven "aa" and " an"
    ASSERT_EQ(app.MemoSelText, text.mid(3, 23));
    replacebox *box = open(f, QStringLiteral("aa"), QStringLiteral("b"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ChampChercher->text(), QStringLiteral("aa"));
    testsupport::BoxReader boxes;
    box->ReplaceAllButton->click();
    EXPECT_EQ(area->toPlainText(), QStringLiteral("aa b b b b b b b and aa"));
    EXPECT_EQ(area->textCursor().selectedText(),
              QStringLiteral("b b b b b b b an"));  // the scope, still selected
    EXPECT_EQ(undoOnce(f), text);

    // One at a time, from the start of the selection to its moved end, then the box.
    area->setPlainText(text);
    w.resetUndoStacks();
    replacebox *again = open(f, QStringLiteral("aa"), QStringLiteral("b"));
    ASSERT_EQ(again, box);
    QTextCursor c(area->document());
    c.setPosition(3);
    c.setPosition(26, QTextCursor::KeepAnchor);
    area->setTextCursor(c);
    QStringList texts;
    for (int click = 0; click < 10 && boxes.count == 0; ++click) {
        box->ReplaceButton->click();
        texts << area->toPlainText();
    }
    EXPECT_FALSE(box->ReplaceAllButton->isEnabled());  // Replace disables it inside a selection
    EXPECT_EQ(texts.size(), 8);
    EXPECT_EQ(texts.value(6), QStringLiteral("aa b b b b b b b and aa"));
    EXPECT_EQ(texts.value(7), texts.value(6));  // the eighth click found nothing
    EXPECT_EQ(boxes.count, 1);
}

// The find field takes a short one-line selection, counted in characters.
TEST_F(ReplaceDialog, AShortSelectionBecomesTheFindText) {
    const Field &f = kFields[2];
    const struct {
        QString selection;
        bool taken;
    } cases[] = {
        {QStringLiteral("abcdefghijklmnopqrst"), true},
        {QStringLiteral("abcdefghijklmnopqrstu"), false},
        {QStringLiteral("éèêëàâäîïôöûüùçÉÈÊËÀ"), true},
        {QStringLiteral("ab\ncd"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selection.toStdString());
        QPlainTextEdit *area =
            prepare(f, QStringLiteral("x ") + c.selection + QStringLiteral(" y"), 2, int(c.selection.size()));
        (w.*f.open)();
        replacebox *box = replacebox::Opened();
        ASSERT_NE(box, nullptr);
        if (c.taken) {
            EXPECT_EQ(box->ChampChercher->text(), c.selection);
            EXPECT_TRUE(app.MemoSelText.isEmpty());
            EXPECT_EQ(area->textCursor().position(), 0);
            EXPECT_FALSE(area->textCursor().hasSelection());
            EXPECT_EQ(box->focusWidget(), box->ChampRemplacerPar);
        } else {
            EXPECT_TRUE(box->ChampChercher->text().isEmpty());
            EXPECT_FALSE(app.MemoSelText.isEmpty());
            EXPECT_EQ(box->focusWidget(), box->ChampChercher);
        }
        box->close();
        ASSERT_TRUE(waitUntil([] { return replacebox::Opened() == nullptr; }));
    }
}

// A request from another field while the dialog is open: the same dialog, its find text kept,
// and the next press works on the new field; Return presses Replace.
TEST_F(ReplaceDialog, ARequestFromAnotherFieldMovesTheDialogThere) {
    QPlainTextEdit *def = prepare(kFields[0], QStringLiteral("un mot"));
    replacebox *box = open(kFields[0], QStringLiteral("mot"), QStringLiteral("terme"));
    ASSERT_NE(box, nullptr);
    QPlainTextEdit *notes = prepare(kFields[2], QStringLiteral("mot après mot"));
    (w.*kFields[2].open)();
    EXPECT_EQ(replacebox::Opened(), box);
    EXPECT_EQ(app.MemoFocus, 4);
    EXPECT_EQ(box->ChampChercher->text(), QStringLiteral("mot"));
    box->ChampRemplacerPar->setFocus();
    QTest::keyClick(box->ChampRemplacerPar, Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("terme après mot"));
    EXPECT_EQ(def->toPlainText(), QStringLiteral("un mot"));
}

// The selection to work in stays what the user selected while the dialog is open: emptied by
// a replacement it stays empty, and edits of the field move it along with its text.
TEST_F(ReplaceDialog, TheSelectionFollowsTheFieldWhileTheDialogIsOpen) {
    const Field &f = kFields[0];
    const QString run = QString(22, QLatin1Char('a'));  // too long to become the find text
    const struct {
        const char *name;
        QString text;
        int selStart, selLength;
        const char *find1, *replacement1;
        std::function<void(QPlainTextEdit *)> edit;  // the user's own edit between the presses
        const char *find2, *replacement2;
        QString expected;
        int boxes;
    } cases[] = {
        {"emptied at the start", run + QStringLiteral(" tail a"), 0, 22, "a", "", nullptr, "a", "",
         QStringLiteral(" tail a"), 1},
        {"text typed before it", QStringLiteral("aa aa aa aa aa aa aa aa aa aa aa"), 6, 23, "aa", "b",
         [](QPlainTextEdit *area) {
             QTextCursor c(area->document());
             c.insertText(QStringLiteral("zzzz"));
         },
         "aa", "x", QStringLiteral("zzzzaa aa b b b b b b b b aa"), 1},
        {"text typed inside it", QStringLiteral("aa aa aa aa aa aa aa aa aa aa aa"), 6, 23, "aa", "b",
         [](QPlainTextEdit *area) {
             QTextCursor c(area->document());
             c.setPosition(8);
             c.insertText(QStringLiteral("aa "));
         },
         "aa", "x", QStringLiteral("aa aa b x b b b b b b b aa"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit *area = prepare(f, c.text, c.selStart, c.selLength);
        w.resetUndoStacks();
        replacebox *box = open(f, QString::fromLatin1(c.find1), QString::fromLatin1(c.replacement1));
        ASSERT_NE(box, nullptr);
        testsupport::PromptAnswers boxes;
        box->ReplaceAllButton->click();
        ASSERT_TRUE(boxes.messages.isEmpty());
        if (c.edit) c.edit(area);
        box->ChampChercher->setText(QString::fromLatin1(c.find2));
        box->ChampRemplacerPar->setText(QString::fromLatin1(c.replacement2));
        box->ReplaceAllButton->click();
        EXPECT_EQ(area->toPlainText(), c.expected);
        EXPECT_EQ(boxes.messages.size(), c.boxes);
        box->close();
        ASSERT_TRUE(waitUntil([] { return replacebox::Opened() == nullptr; }));
    }
}
