// The entry editor's actions on the real window over a real dictionary: undo and redo in the
// five fields, find in a field, a pasted address made into a link.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list_window_fixture.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace {

using mainwindow::FieldDef;
using mainwindow::FieldMot;
using mainwindow::FieldNotes;
using mainwindow::FieldRef;
using mainwindow::FieldTag;

class EditorActions : public ::testing::Test {
protected:
    EditorActions() { i18n::SwitchLanguage(app, 1); }
    void SetUp() override {
        const QString path = testsupport::makeDictionary(
            dir.path(), QStringLiteral("t.dico"),
            {{QStringLiteral("banane"), QStringLiteral("jaune"), QStringLiteral("r"), QStringLiteral("n"), 2,
              1},
             {QStringLiteral("cerise"), QStringLiteral("rouge"), QString(), QString(), 0, 1}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        app.Redacteur = true;
        w.resize(1000, 700);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.DicoRead();
        w.RefreshDico(1);
        w.ListeMots()->selectRow(1);  // banane
        w.AfficheDef();
    }
    // The caret position (or selection start) of a field's control.
    qint64 caret(qint64 field) {
        switch (field) {
            case FieldMot:
                return w.ChampMot()->cursorPosition();
            case FieldTag:
                return w.control<QLineEdit>(QStringLiteral("ChampTag"))->cursorPosition();
            case FieldDef:
                return w.MemoDef()->textCursor().position();
            case FieldRef:
                return w.MemoRef()->textCursor().position();
            default:
                return w.MemoNotes()->textCursor().position();
        }
    }

    // The selection of a text area: start and length.
    static std::pair<int, int> selection(QPlainTextEdit *memo) {
        const QTextCursor c = memo->textCursor();
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }

    testsupport::TempFolder dir;
    Verbaro app;
    frmmain w;
};

TEST_F(EditorActions, UndoAndRedoWalkEachFieldsOwnHistory) {
    w.ModifieDef();
    ASSERT_TRUE(w.MemoDef()->isVisible());
    const qint64 fields[] = {FieldMot, FieldDef, FieldRef, FieldNotes, FieldTag};
    // Right after the opening there is nothing to undo or redo anywhere.
    for (qint64 f : fields) {
        const QString before = w.fieldText(f);
        w.AnnuleSaisie(f);
        w.RefaisSaisie(f);
        EXPECT_EQ(w.fieldText(f), before) << f;
    }
    w.MemoRef()->setFocus();
    for (qint64 f : fields) {
        SCOPED_TRACE(f);
        const QString first = f == FieldTag ? QStringLiteral("12") : QStringLiteral("un");
        const QString second = f == FieldTag ? QStringLiteral("123") : QStringLiteral("un deux");
        const QString third = f == FieldTag ? QStringLiteral("7") : QStringLiteral("trois");
        w.setFieldText(f, first);
        w.AssigneUndo(f);
        w.AssigneUndo(f);  // two equal snapshots are two steps
        w.setFieldText(f, second);
        w.AnnuleSaisie(f);
        EXPECT_EQ(w.fieldText(f), first);
        EXPECT_EQ(caret(f), first.size());
        EXPECT_EQ(w.undoStackOf(f)->snapshots(), QStringList{first});
        EXPECT_EQ(w.redoStackOf(f)->snapshots(), QStringList{second});
        w.AnnuleSaisie(f);
        EXPECT_EQ(w.fieldText(f), first);
        EXPECT_TRUE(w.undoStackOf(f)->isEmpty());
        w.AnnuleSaisie(f);  // nothing left
        EXPECT_EQ(w.fieldText(f), first);

        // An edit after the undo keeps the redo history.
        w.AssigneUndo(f);
        w.setFieldText(f, third);
        w.RefaisSaisie(f);
        EXPECT_EQ(w.fieldText(f), first);
        EXPECT_EQ(caret(f), first.size());
        w.RefaisSaisie(f);
        EXPECT_EQ(w.fieldText(f), second);
        EXPECT_TRUE(w.redoStackOf(f)->isEmpty());
        EXPECT_EQ(w.undoStackOf(f)->snapshots(), (QStringList{first, third, first}));
    }
    // The other fields' histories are their own; neither step moved the focus.
    EXPECT_TRUE(w.MemoRef()->hasFocus());

    // Numbers outside the five fields change nothing.
    const QString def = w.fieldText(FieldDef);
    for (qint64 f : {0, 6, 10, -1}) {
        w.AssigneUndo(f);
        w.AssigneRedo(f);
        w.AssigneUndoLess(f);
        w.AssigneRedoLess(f);
        w.AnnuleSaisie(f);
        w.RefaisSaisie(f);
    }
    EXPECT_EQ(w.fieldText(FieldDef), def);
    EXPECT_EQ(w.MemoDefUndo.size(), 3);

    // Dropping the newest snapshot by hand, as the find-and-replace window does after a run.
    w.AssigneUndoLess(FieldDef);
    EXPECT_EQ(w.MemoDefUndo.snapshots(), (QStringList{"trois", "un"}));
    w.AssigneRedo(FieldDef);
    w.AssigneRedoLess(FieldDef);
    EXPECT_TRUE(w.MemoDefRedo.isEmpty());

    // Opening the editor again starts every history afresh.
    w.ActionBoutonAnnuler();
    ASSERT_FALSE(w.MemoDef()->isVisible());
    w.ModifieDef();
    for (qint64 f : fields) {
        EXPECT_TRUE(w.undoStackOf(f)->isEmpty()) << f;
        EXPECT_TRUE(w.redoStackOf(f)->isEmpty()) << f;
    }
}

TEST_F(EditorActions, FindNextAndPreviousSelectInTheFieldAndNeverWrap) {
    w.ModifieDef();
    QPlainTextEdit *notes = w.MemoNotes();
    notes->setPlainText(QStringLiteral("Chat, chien.\nUn CHAT noir\net un chat."));
    w.MemoDef()->setPlainText(QStringLiteral("chat"));
    QTextCursor cursor = notes->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(11, QTextCursor::KeepAnchor);  // " chien"
    notes->setTextCursor(cursor);
    {
        testsupport::PromptAnswers answers({QStringLiteral("chat")});
        w.BoutonRechercherNotes()->click();
        EXPECT_EQ(answers.prompts, QStringList{app.StrTip_ChampChercher});
    }
    // The search starts at the beginning, whatever was selected.
    EXPECT_EQ(selection(notes), std::make_pair(0, 4));
    EXPECT_EQ(w.focusWidget(), notes);  // the window may not be active again yet
    EXPECT_TRUE(w.FindSearchTextNotes && w.MenuContextuelNotesSuivant);
    EXPECT_EQ(w.OrdreOccurenceNotes, 1);
    EXPECT_FALSE(w.FindSearchTextDef);  // the other fields keep their own state

    w.NextOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(16, 4));
    w.NextOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(32, 4));
    EXPECT_EQ(w.OrdreOccurenceNotes, 3);
    {
        testsupport::PromptAnswers answers;
        w.NextOccurenceNotes();  // no wrap-around: the box, and next is no longer offered
        EXPECT_EQ(answers.messages,
                  QStringList{app.Str_Information + QLatin1Char('|') + app.Msg_AucuneOccurence});
    }
    EXPECT_EQ(selection(notes), std::make_pair(32, 4));
    EXPECT_FALSE(w.MenuContextuelNotesSuivant);
    w.PreviousOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(16, 4));
    EXPECT_EQ(w.OrdreOccurenceNotes, 2);
    EXPECT_TRUE(w.MenuContextuelNotesSuivant && w.MenuContextuelNotesPrecedent);
    w.PreviousOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(0, 4));
    EXPECT_FALSE(w.MenuContextuelNotesPrecedent);

    // With the caret moved just before an occurrence, next selects that one.
    cursor.setPosition(15);
    notes->setTextCursor(cursor);
    w.NextOccurenceNotes();
    EXPECT_EQ(selection(notes), std::make_pair(16, 4));

    // A cancelled prompt clears the field's search quietly.
    {
        testsupport::PromptAnswers answers({QString()});
        w.ChercheOccurenceNotes();
        EXPECT_TRUE(answers.messages.isEmpty());
    }
    EXPECT_TRUE(w.searchTextNotes.isEmpty());
    EXPECT_FALSE(w.MenuContextuelNotesSuivant || w.MenuContextuelNotesPrecedent || w.FindSearchTextNotes);
}

TEST_F(EditorActions, TheReplaceButtonHandsOverTheFieldAndItsSelection) {
    w.ModifieDef();
    w.MemoRef()->setPlainText(QStringLiteral("voir aussi\nla suite"));
    QTextCursor cursor = w.MemoRef()->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    w.MemoRef()->setTextCursor(cursor);
    app.MemoSelText = QStringLiteral("old");
    w.BoutonRemplacerRef()->click();
    EXPECT_EQ(app.MemoSelText.left(8), QStringLiteral("aussi\nla"));
}

TEST_F(EditorActions, APastedAddressBecomesTheLinkTheUserChooses) {
    const QString address = QStringLiteral("https://exemple.org/a?b=1&c='x'");
    const struct {
        const char *answer;
        QString expected;
    } cases[] = {
        {"1",
         QStringLiteral(
             "<a href='https://exemple.org/a?b=1&amp;c=%27x%27'>https://exemple.org/a?b=1&amp;c='x'</a>")},
        {"2", QStringLiteral(
                  "<a href='exts://exemple.org/a?b=1&amp;c=%27x%27'>exts://exemple.org/a?b=1&amp;c='x'</a>")},
        {"3", address},
        {"close", address},
    };
    for (const auto &c : cases) {
        testsupport::PromptAnswers answers({QString::fromLatin1(c.answer)});
        EXPECT_EQ(w.FaisLienSiNecessaire(address), c.expected) << c.answer;
        EXPECT_EQ(answers.questions,
                  QStringList{app.Msg_FaireLien + QLatin1Char('|') + app.Msg_InfoCopieLien});
    }
    // A text that is not one address is pasted without a question.
    testsupport::PromptAnswers none;
    EXPECT_EQ(w.FaisLienSiNecessaire(QStringLiteral("http://a.org\n")), QStringLiteral("http://a.org\n"));
    EXPECT_TRUE(none.questions.isEmpty());
}

}  // namespace
