// The entry editor's editing fields through the real window over a real dictionary file: real
// key events into the fields, their context menus opened by a right click and chosen with the
// mouse, the tag field's filter and check, the snippet popup, and the save-and-next and
// duplicate-again buttons.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "app/verbaro.h"
#include "mainwindow/editor_window_fixture.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list_window_fixture.h"
#include "support/wait_until.h"

namespace {

class EditingFields : public testsupport::EditorWindowTest {
protected:
    // The dictionary open in editor mode, the window active, `headword` open for modification.
    void edit(const QString &headword) {
        openForEditing(
            {{QStringLiteral("banane"), QStringLiteral("fruit jaune"), QString(), QString(), 2, 1},
             {QStringLiteral("cerise"), QStringLiteral("fruit rouge"), QString(), QString(), 0, 1},
             {QStringLiteral("abricot"), QStringLiteral("fruit orange"), QString(), QString(), 0, 1}});
        select(headword);
        w.MIEdit()->trigger();
        ASSERT_TRUE(w.MemoDef()->isVisible());
    }
    // Gives the field the keyboard focus, as a click or Tab does.
    static void focus(QWidget *field) {
        if (!field->window()->isActiveWindow()) {
            field->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
        }
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([field] { return field->hasFocus(); }));
        QCoreApplication::processEvents();
    }
    static void key(QWidget *field, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(field, k, mods);
    }
    static void setClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    // Opens the popup with a click and chooses its row in the list, as the user does: the popup
    // takes the keyboard focus from the field being edited.
    static void choose(QComboBox *popup, int row) {
        QTest::mouseClick(popup, Qt::LeftButton);
        QAbstractItemView *list = popup->view();
        ASSERT_TRUE(waitUntil([list] { return list->isVisible(); }));
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([list] { return !list->isVisible(); }));
    }

    // Opens the field's context menu as a right click at `pos` does, keeps each item's caption
    // (with "[off]" after a disabled one) and chooses the item whose caption starts with `choice`
    // with the keyboard (none: the menu is closed).
    QStringList rightClick(QWidget *field, const QString &choice, QPoint pos = {5, 5}) {
        QWidget *area = field;
        if (auto *scroll = qobject_cast<QAbstractScrollArea *>(field)) area = scroll->viewport();
        QStringList seen;
        bool done = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || done) return;
            done = true;
            QAction *target = nullptr;
            for (QAction *a : menu->actions()) {
                if (a->isSeparator()) continue;
                seen << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" [off]"));
                if (!target && !choice.isEmpty() && a->text().startsWith(choice)) target = a;
            }
            if (target && target->isEnabled()) {
                menu->setActiveAction(target);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                if (target) ADD_FAILURE() << "disabled: " << qPrintable(choice);
                menu->close();
            }
        });
        poll.start(10);
        QTest::mousePress(area, Qt::RightButton, {}, pos);
        QTest::mouseRelease(area, Qt::RightButton, {}, pos);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, area->mapToGlobal(pos));
        QApplication::sendEvent(area, &event);
        EXPECT_TRUE(done);
        return seen;
    }
};

TEST_F(EditingFields, HeadwordKeysTakeSnapshotsAndEscCanBeTakenBack) {
    edit(QStringLiteral("banane"));
    QLineEdit *mot = w.ChampMot();
    focus(mot);
    EXPECT_EQ(app.MemoFocus, 1);
    EXPECT_EQ(mot->cursorPosition(), 6);
    EXPECT_FALSE(w.PushButtonVisuel()->isEnabled());
    EXPECT_FALSE(w.PopupBalises()->isEnabled());
    QTest::keyClicks(mot, QStringLiteral("xy"));
    for (int i = 0; i < 3; ++i) key(mot, Qt::Key_Backspace);  // one run: one snapshot
    ASSERT_EQ(mot->text(), QStringLiteral("banan"));
    key(mot, Qt::Key_Escape);
    EXPECT_EQ(mot->text(), QString());
    const char *back[] = {"banan", "bananexy", "bananex", "banane"};
    for (const char *expected : back) {
        key(mot, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(mot->text(), QString::fromLatin1(expected));
    }
    key(mot, Qt::Key_Z, Qt::ControlModifier);  // nothing left: no change, key consumed
    EXPECT_EQ(mot->text(), QStringLiteral("banane"));
    key(mot, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(mot->text(), QStringLiteral("bananex"));
    key(mot, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(mot->text(), QStringLiteral("bananexy"));

    // Clicked into from another field, the field keeps the caret where the click put it.
    focus(w.MemoDef());
    QTest::mouseClick(mot, Qt::LeftButton, {}, QPoint(3, mot->height() / 2));
    ASSERT_TRUE(mot->hasFocus());
    QCoreApplication::processEvents();
    QTest::keyClicks(mot, QStringLiteral("Z"));
    EXPECT_EQ(mot->text(), QStringLiteral("Zbananexy"));
}

TEST_F(EditingFields, CtrlSAsksAndSavesOnYesOnly) {
    edit(QStringLiteral("banane"));
    QLineEdit *mot = w.ChampMot();
    focus(mot);
    QTest::keyClicks(mot, QStringLiteral("s"));
    {
        testsupport::PromptAnswers answers({QStringLiteral("3")});
        key(mot, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(answers.questions.size(), 1);
        EXPECT_EQ(answers.questions.first(),
                  QStringLiteral("|") + app.Str_EnregistrerDef + app.Str_Interrogation);
    }
    EXPECT_TRUE(w.MemoDef()->isVisible());
    {
        testsupport::PromptAnswers answers({QStringLiteral("2")});
        focus(w.MemoDef());
        key(w.MemoDef(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_FALSE(w.MemoDef()->isVisible());
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT COUNT(*) FROM Verbaro WHERE mot = 'bananes'")).toInt(),
              1);
}

TEST_F(EditingFields, TagFieldTakesOnlyNumbersAndIsColouredByItsValue) {
    edit(QStringLiteral("banane"));
    app.Dico_TagsEnCouleur = true;
    app.Dico_TagOptionsBG = 0;
    app.Dico_Tag7BackGround = QStringLiteral("#A3E4D7");
    QLineEdit *tag = w.control<QLineEdit>(QStringLiteral("ChampTag"));
    ASSERT_EQ(tag->text(), QStringLiteral("2"));
    focus(tag);
    EXPECT_EQ(app.MemoFocus, 5);
    QTest::keyClicks(tag, QStringLiteral("1a.-2 "));
    EXPECT_EQ(tag->text(), QStringLiteral("212"));
    key(tag, Qt::Key_Left);
    key(tag, Qt::Key_Backspace);
    EXPECT_EQ(tag->text(), QStringLiteral("22"));
    // Pasted text that is not a number is put back to the newest snapshot.
    setClipboard(QStringLiteral("5x"));
    key(tag, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tag->text(), QStringLiteral("22"));
    setClipboard(QStringLiteral("5"));
    key(tag, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tag->text(), QStringLiteral("225"));

    const QColor neutral(QStringLiteral("#FFFFFE"));
    const struct {
        const char *text;
        QColor colour;
    } cases[] = {{"7", QColor(QStringLiteral("#A3E4D7"))}, {"07", neutral}, {"10", neutral}, {"", neutral}};
    for (const auto &c : cases) {
        tag->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(tag->palette().color(QPalette::Base), c.colour) << c.text;
    }
    // With an empty undo stack a text that is not a number becomes 0.
    w.resetUndoStacks();
    tag->setText(QStringLiteral("12a"));
    EXPECT_EQ(tag->text(), QStringLiteral("0"));

    // Opened again on an entry whose tag the field already holds, the field shows that tag's
    // colour, not the plain background the editor starts from.
    app.Dico_Tag2BackGround = QStringLiteral("#F5B7B1");
    tag->setText(QStringLiteral("2"));
    w.ActionBoutonAnnuler();
    ASSERT_FALSE(tag->isVisible());
    select(QStringLiteral("banane"));
    w.MIEdit()->trigger();
    ASSERT_EQ(tag->text(), QStringLiteral("2"));
    EXPECT_EQ(tag->palette().color(QPalette::Base), QColor(QStringLiteral("#F5B7B1")));
}

TEST_F(EditingFields, MemoKeysUndoRedoAndTheSelectionMemories) {
    edit(QStringLiteral("banane"));
    QPlainTextEdit *def = w.MemoDef();
    focus(def);
    EXPECT_EQ(app.MemoFocus, 2);
    EXPECT_TRUE(w.PushButtonVisuel()->isEnabled());
    EXPECT_TRUE(w.PopupBalises()->isEnabled());
    QTest::keyClicks(def, QStringLiteral(" mur"));
    key(def, Qt::Key_Backspace);
    key(def, Qt::Key_Delete);
    key(def, Qt::Key_Backspace);
    ASSERT_EQ(def->toPlainText(), QStringLiteral("fruit jaune m"));
    key(def, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(def->toPlainText(), QStringLiteral("fruit jaune mur"));
    key(def, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(def->toPlainText(), QStringLiteral("fruit jaune mu"));
    key(def, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(def->toPlainText(), QStringLiteral("fruit jaune mur"));

    // A selection is remembered; a bare caret leaves the memory alone.
    QTextCursor c = def->textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    def->setTextCursor(c);
    c.setPosition(2);
    def->setTextCursor(c);
    EXPECT_EQ(w.MemoDefSelStart, 0);
    EXPECT_EQ(w.MemoDefSelLength, 5);
}

TEST_F(EditingFields, HeadwordMenuCutPasteDeleteAndUndo) {
    edit(QStringLiteral("banane"));
    QLineEdit *mot = w.ChampMot();
    focus(mot);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(rightClick(mot, QString()),
              QStringList({app.Str_Annuler + " [off]", app.Str_Retablir + " [off]", app.Str_Couper + " [off]",
                           app.Str_Copier + " [off]", app.Str_Coller + " [off]", app.Str_Supprimer + " [off]",
                           app.Str_SelectAll, w.MnuTableCaracteres()->text()}));
    mot->setSelection(0, 3);  // "ban"
    rightClick(mot, app.Str_Couper);
    EXPECT_EQ(mot->text(), QStringLiteral("ane"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ban"));
    rightClick(mot, app.Str_Annuler);
    EXPECT_EQ(mot->text(), QStringLiteral("banane"));

    // Paste goes in at the press position; Delete removes the remembered selection.
    mot->setCursorPosition(6);
    setClipboard(QStringLiteral("s"));
    rightClick(mot, app.Str_Coller);
    EXPECT_EQ(mot->text(), QStringLiteral("bananes"));
    mot->setSelection(1, 2);
    rightClick(mot, app.Str_Supprimer);
    EXPECT_EQ(mot->text(), QStringLiteral("banes"));
    key(mot, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(mot->text(), QStringLiteral("bananes"));
    key(mot, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(mot->text(), QStringLiteral("banane"));
}

TEST_F(EditingFields, TagMenuPastesOnlyNumbersAndEveryChangeCanBeTakenBack) {
    edit(QStringLiteral("cerise"));
    QLineEdit *tag = w.control<QLineEdit>(QStringLiteral("ChampTag"));
    focus(tag);
    tag->clear();
    QTest::keyClicks(tag, QStringLiteral("12"));
    setClipboard(QStringLiteral("3a"));
    rightClick(tag, app.Str_Coller);  // refused: no change, no snapshot
    EXPECT_EQ(tag->text(), QStringLiteral("12"));
    setClipboard(QStringLiteral("3"));
    tag->setCursorPosition(2);
    rightClick(tag, app.Str_Coller);
    EXPECT_EQ(tag->text(), QStringLiteral("123"));
    const char *back[] = {"12", "1", ""};
    for (const char *expected : back) {
        rightClick(tag, app.Str_Annuler);
        EXPECT_EQ(tag->text(), QString::fromLatin1(expected));
    }
    rightClick(tag, app.Str_Retablir);
    EXPECT_EQ(tag->text(), QStringLiteral("1"));
}

TEST_F(EditingFields, MemoMenuItemsAndPasteAtThePressPosition) {
    edit(QStringLiteral("banane"));
    QPlainTextEdit *def = w.MemoDef();
    focus(def);
    setClipboard(QStringLiteral("très "));
    const QStringList seen = rightClick(def, QString());
    ASSERT_EQ(seen.size(), 12);
    EXPECT_EQ(seen[0], app.Str_Annuler + " (Ctrl+Z) [off]");
    EXPECT_EQ(seen[4], app.Str_Coller + " (Ctrl+V)");
    EXPECT_EQ(seen[8], app.Str_FindNext + " (F3) [off]");
    EXPECT_EQ(seen[10], app.Str_Remplacer + " (Ctrl+R)");
    EXPECT_EQ(seen[11], w.MnuTableCaracteres()->text());

    QTextCursor c = def->textCursor();
    c.setPosition(6);  // before "jaune"
    def->setTextCursor(c);
    rightClick(def, app.Str_Coller);
    EXPECT_EQ(def->toPlainText(), QStringLiteral("fruit très jaune"));
    rightClick(def, app.Str_Annuler);
    EXPECT_EQ(def->toPlainText(), QStringLiteral("fruit jaune"));
}

TEST_F(EditingFields, SnippetPopupInsertsAtTheCursorJoinsAndStrips) {
    edit(QStringLiteral("banane"));
    QPlainTextEdit *def = w.MemoDef();
    focus(def);
    QTextCursor c = def->textCursor();
    c.setPosition(5);
    def->setTextCursor(c);
    QComboBox *popup = w.PopupBalises();
    choose(popup, 5);  // "<b>...</b>"
    EXPECT_EQ(def->toPlainText(), QStringLiteral("fruit<b>...</b> jaune"));
    EXPECT_EQ(def->textCursor().selectedText(), QStringLiteral("<b>...</b>"));
    EXPECT_TRUE(def->hasFocus());
    EXPECT_EQ(popup->currentIndex(), 0);
    popup->setCurrentIndex(24);  // a list, its lines joined
    EXPECT_EQ(def->toPlainText(), QStringLiteral("fruit<ul><li>...</li><li>...</li></ul> jaune"));

    def->setPlainText(QStringLiteral("<p>un</p>\r\ndeux\rtrois\nquatre"));
    // The rows are commands: a wheel turned over the popup runs none of them.
    const QString lines = def->toPlainText();
    for (int delta : {-120, -120, 120}) {
        QWheelEvent turn(QPointF(5, 5), popup->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(popup, &turn);
    }
    EXPECT_EQ(def->toPlainText(), lines);
    EXPECT_EQ(popup->currentIndex(), 0);
    // Nor do the keys that would move the closed popup to another row: the arrows open its
    // list to choose from, a typed sign chooses nothing.
    focus(popup);
    key(popup, Qt::Key_Down);
    QAbstractItemView *list = popup->view();
    EXPECT_TRUE(waitUntil([list] { return list->isVisible(); }));
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([list] { return !list->isVisible(); }));
    QTest::keyClicks(popup, QStringLiteral("<d"));
    EXPECT_EQ(def->toPlainText(), lines);
    EXPECT_EQ(popup->currentIndex(), 0);
    popup->setCurrentIndex(1);
    EXPECT_EQ(def->toPlainText(), QStringLiteral("<p>un</p> deux trois quatre"));
    popup->setCurrentIndex(2);
    EXPECT_EQ(def->toPlainText(), QStringLiteral("un deux trois quatre"));
    EXPECT_EQ(popup->currentIndex(), 0);
    focus(def);
    key(def, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(def->toPlainText(), QStringLiteral("<p>un</p> deux trois quatre"));

    // Nothing happens while the headword was the last field edited.
    focus(w.ChampMot());
    w.PopupBalises()->setEnabled(true);
    const QString before = def->toPlainText();
    popup->setCurrentIndex(5);
    EXPECT_EQ(def->toPlainText(), before);
}

TEST_F(EditingFields, SaveAndNextGoesOnOnlyAfterAStoredEntryAndStopsAtTheLastRow) {
    edit(QStringLiteral("abricot"));
    auto *next = w.control<QPushButton>(QStringLiteral("BoutonSaveAndNext"));
    ASSERT_TRUE(next->isVisible());
    // A refused save keeps the editor and the user's edits.
    w.ChampMot()->setText(QStringLiteral("cerise"));
    w.MemoDef()->setPlainText(QStringLiteral("édité"));
    {
        testsupport::PromptAnswers answers;
        next->click();
        EXPECT_EQ(answers.messages.size(), 1);
    }
    EXPECT_TRUE(w.MemoDef()->isVisible());
    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("édité"));

    w.ChampMot()->setText(QStringLiteral("abricots"));
    next->click();
    EXPECT_TRUE(w.MemoDef()->isVisible());
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("banane"));
    EXPECT_EQ(w.MotInitial, QStringLiteral("banane"));
    EXPECT_EQ(w.saveMode(), 101);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE mot = 'abricots'")).toString(),
              QStringLiteral("édité"));
    next->click();
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("cerise"));
    EXPECT_FALSE(next->isVisible());  // the last row: no next entry
    w.MemoDef()->setPlainText(QStringLiteral("dernier"));
    w.BoutonSaveAndNext_Action(next);
    EXPECT_FALSE(w.MemoDef()->isVisible());
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE mot = 'cerise'")).toString(),
              QStringLiteral("dernier"));
}

TEST_F(EditingFields, DuplicateAgainSavesTheCopyAndOpensAnother) {
    edit(QStringLiteral("banane"));
    w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click();
    w.MIDuplicate()->trigger();
    auto *again = w.control<QPushButton>(QStringLiteral("BoutonDuplicateAgain"));
    ASSERT_TRUE(again->isVisible());
    again->click();
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT COUNT(*) FROM Verbaro WHERE mot = 'banane (duplicata)'"))
                  .toInt(),
              1);
    EXPECT_TRUE(w.MemoDef()->isVisible());
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("banane (duplicata)"));
    EXPECT_EQ(w.saveMode(), 100);
}

}  // namespace
