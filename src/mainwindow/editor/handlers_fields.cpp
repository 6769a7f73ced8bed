// Handlers of the entry fields: headword, memos and tag field. They record the field being
// edited, take the undo snapshots as the user types, answer the fields' shortcut keys, keep the
// selections and caret positions the later commands use, and keep the tag field numeric and
// coloured by its value.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/modules.h"
#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "mainwindow/control_events.h"
#include "mainwindow/editor/editing_fields.h"
#include "mainwindow/editor/logic/field_keys.h"
#include "mainwindow/editor/logic/tag_field.h"
#include "mainwindow/frmmain.h"
#include "pages/tag_colour.h"

using mainwindow::FieldDef;
using mainwindow::FieldMot;
using mainwindow::FieldNotes;
using mainwindow::FieldRef;
using mainwindow::FieldTag;

namespace mainwindow {

// Ties each memo to its permission, its find state and its find and replace commands through
// member pointers, so that one body can serve all three. The headword and tag fields have no row
// and give null; memoGotFocus and memoKeyDown use the result untested, so they must be called with
// a memo's number only.
const MemoFacts *memoFacts(qint64 field) {
    static const MemoFacts facts[] = {
        {FieldDef, &Verbaro::Dico_Def, &FrmMainState::FindSearchTextDef,
         &FrmMainState::MenuContextuelDefSuivant, &FrmMainState::MenuContextuelDefPrecedent,
         &frmmain::ChercheOccurenceDef, &frmmain::NextOccurenceDef, &frmmain::PreviousOccurenceDef,
         &frmmain::RemplaceOccurenceDef},
        {FieldRef, &Verbaro::Dico_Ref, &FrmMainState::FindSearchTextRef,
         &FrmMainState::MenuContextuelRefSuivant, &FrmMainState::MenuContextuelRefPrecedent,
         &frmmain::ChercheOccurenceRef, &frmmain::NextOccurenceRef, &frmmain::PreviousOccurenceRef,
         &frmmain::RemplaceOccurenceRef},
        {FieldNotes, &Verbaro::Dico_Notes, &FrmMainState::FindSearchTextNotes,
         &FrmMainState::MenuContextuelNotesSuivant, &FrmMainState::MenuContextuelNotesPrecedent,
         &frmmain::ChercheOccurenceNotes, &frmmain::NextOccurenceNotes, &frmmain::PreviousOccurenceNotes,
         &frmmain::RemplaceOccurenceNotes},
    };
    for (const MemoFacts &f : facts)
        if (f.field == field) return &f;
    return nullptr;
}

QString selectedMemoText(const QPlainTextEdit *memo) {
    // Qt puts U+2029 where a selection crosses from one paragraph to the next; the replace command
    // is to get ordinary line feeds.
    return memo->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

}  // namespace mainwindow

namespace {
qint64 selectionLength(QLineEdit *field) { return field->selectedText().size(); }
qint64 selectionStart(QLineEdit *field) {
    // QLineEdit gives -1 as the start when nothing is selected, so the caret position stands in
    // for it.
    return field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
}
qint64 selectionLength(QPlainTextEdit *memo) {
    const QTextCursor c = memo->textCursor();
    // Counted in document positions, without building the selected text; a paragraph break counts
    // as one.
    return c.selectionEnd() - c.selectionStart();
}
// Needs no special case: a text cursor without a selection gives its own position here.
qint64 selectionStart(QPlainTextEdit *memo) { return memo->textCursor().selectionStart(); }
}  // namespace

// ---- Shared steps ---------------------------------------------------------------------------

std::optional<QString> frmmain::newestUndo(qint64 field) {
    // No value means there is no stack or nothing on it. An empty string is a real snapshot, of a
    // field that was empty, and checkTagText relies on the difference.
    const editing::UndoStack *stack = undoStackOf(field);
    if (!stack || stack->isEmpty()) return std::nullopt;
    return stack->top();
}

// Reads the top without taking it off, so lineFieldKeyDown can ask whether there is anything to
// redo before it claims the key.
std::optional<QString> frmmain::newestRedo(qint64 field) {
    const editing::UndoStack *stack = redoStackOf(field);
    if (!stack || stack->isEmpty()) return std::nullopt;
    return stack->top();
}

// When this is true, both got-focus steps return at once, so the caret, the snippet popup and
// ToucheSuppression stay as the user left them. Both reasons must agree: a field left with Tab and
// entered when the window becomes active counts as newly entered.
bool frmmain::focusReturned(QWidget *field) {
    // The field had the focus when a menu opened or the window was left, and gets it back.
    const auto *events = mainwindow::ControlEvents::of(field);
    const Qt::FocusReason in = events->focusReason;
    return (in == Qt::PopupFocusReason || in == Qt::ActiveWindowFocusReason) && events->focusOutReason == in;
}

// The first button's caption is empty and Yes has the second place, hence the test for 2. True
// tells the caller that the save was started, not how it ended; after any other answer the key
// goes on through the caller's remaining steps.
bool frmmain::saveAfterQuestion() {
    const Verbaro &app = *App();
    const qint64 answer = askbox::ShowPrompt(QString(), app.Str_EnregistrerDef + app.Str_Interrogation,
                                             QString(), app.Str_Oui, app.Str_Non, QString(), 1, 200);
    if (answer != 2) return false;
    ActionBoutonEnregistrer();
    return true;
}

// ---- Headword and tag fields ------------------------------------------------------------------

void frmmain::lineFieldGotFocus(qint64 field, QLineEdit *edit) {
    if (focusReturned(edit)) return;
    if (App()) App()->MemoFocus = field;
    ToucheSuppression = false;
    // Visual mode and the snippet popup serve the memos; memoGotFocus enables them again when an
    // unlocked memo is entered.
    PushButtonVisuel()->setEnabled(false);
    PopupBalises()->setCurrentIndex(0);
    PopupBalises()->setEnabled(false);
    edit->setCursorPosition(int(edit->text().size()));
    // A click that gave the focus then puts the caret where the user clicked.
    if (mainwindow::ControlEvents::of(edit)->focusReason == Qt::MouseFocusReason) return;
    // After the field's own handling of the focus, which selects the whole text on Tab.
    QMetaObject::invokeMethod(
        edit,
        [edit] {
            // Runs from the event loop, so the length is read afresh, not carried over from when
            // the call was queued. With the field as context object, Qt drops the call if the
            // field is destroyed first.
            edit->deselect();
            edit->setCursorPosition(int(edit->text().size()));
        },
        Qt::QueuedConnection);
}

// True means the key is dealt with and the field must not act on it; false lets the field handle
// it. The order matters: shortcuts come first, then the key that empties the field, then the
// snapshot for ordinary typing.
bool frmmain::lineFieldKeyDown(qint64 field, QLineEdit *edit, const KeyStroke &key) {
    using namespace mainwindow;
    // Pressing a modifier by itself must neither run a command nor take a snapshot.
    if (modifierOnly(key)) return false;
    switch (fieldShortcut(key)) {
        case FieldShortcut::Undo:
            AnnuleSaisie(field);
            return true;
        // The headword field claims the redo key even when its redo stack is empty.
        case FieldShortcut::Redo:
            // With nothing to redo, the tag field goes on as for any other key.
            if (field == FieldMot || newestRedo(field)) {
                RefaisSaisie(field);
                return true;
            }
            break;
        case FieldShortcut::SaveQuestion:
            if (saveAfterQuestion()) return true;
            break;
        case FieldShortcut::None:
            break;
    }
    if (clearsLineField(key)) {
        // Emptying the field is a change like any other: it can be taken back.
        ToucheSuppression = false;
        // The snapshot has to come before clear(), or undo would bring back an empty field.
        AssigneUndo(field);
        edit->clear();
        return true;
    }
    // The field has not yet acted on the key, so the snapshot holds the text as it was before this
    // keystroke.
    if (keyTakesSnapshot(key, ToucheSuppression)) AssigneUndo(field);
    // Only the tag field turns keys away; in the headword field the key always goes through from
    // here. A refused key may already have caused a snapshot, which then equals the unchanged
    // text.
    return field == FieldTag && !tagKeyAccepted(key);
}

// Either replaces a text that is not numeric or colours the field, never both in one pass. An
// empty text is accepted. If the newest snapshot is 12 and a paste makes the text 12a, 12 comes
// back; with no snapshot, or one that is not numeric itself, the field gets 0.
void frmmain::checkTagText(QLineEdit *edit) {
    const QString text = edit->text();
    if (!text.isEmpty() && !mainwindow::isNumericTag(text)) {
        // Put back the newest snapshot, which the field's keys keep numeric; the change runs this
        // check again, which colours the field.
        const std::optional<QString> newest = newestUndo(FieldTag);
        // Read before setText, which moves the caret to the end of the new text.
        const int caret = edit->cursorPosition();
        edit->setText(newest && (newest->isEmpty() || mainwindow::isNumericTag(*newest))
                          ? *newest
                          : QStringLiteral("0"));
        edit->setCursorPosition(caret);  // kept within the text by the field
        return;
    }
    const Verbaro *app = App();
    // The numeric check above applies whether or not tags are coloured; only the background
    // depends on the setting.
    if (!app || !app->Dico_TagsEnCouleur) return;
    // Colour 0 stands for no colour: a blank tag, or a key for which colourOfKey gives 0, gets the
    // neutral background.
    const int colour = text.trimmed().isEmpty()
                           ? 0
                           : mainwindow::colourOfKey(mainwindow::tagColourKey(text, app->Dico_TagOptionsBG));
    // Works on a copy of the field's palette and changes the base colour alone, so its other
    // colours are kept.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour ? Modules::StrToColor(pages::tagColourText(*app, colour))
                                      : QColor(QLatin1String(mainwindow::kNeutralTagBackground)));
    edit->setPalette(p);
}

void frmmain::ChampMot_GotFocus(QLineEdit *field) {
    traceHandler(__func__);
    lineFieldGotFocus(FieldMot, field);
}
bool frmmain::ChampMot_KeyDown(QLineEdit *field, const KeyStroke &key) {
    traceHandler(__func__);
    return lineFieldKeyDown(FieldMot, field, key);
}
bool frmmain::ChampMot_ConstructContextualMenu(QLineEdit *, QMenu *base, int, int) {
    traceHandler(__func__);
    fillFieldMenu(FieldMot, base);
    return true;
}
bool frmmain::ChampMot_ContextualMenuAction(QLineEdit *, QAction *chosen) {
    traceHandler(__func__);
    if (!chosen) return false;
    runFieldCommand(FieldMot, chosen);
    return true;
}
void frmmain::ChampMot_SelChange(QLineEdit *field) {
    traceHandler(__func__);
    // With nothing selected this records the caret and a length of 0: a caret after the fourth
    // character gives 4 and 0.
    rememberSelection(FieldMot, selectionStart(field), selectionLength(field));
}
bool frmmain::ChampMot_MouseDown(QLineEdit *field, int, int) {
    traceHandler(__func__);
    rememberMousePosition(FieldMot, selectionStart(field));
    return false;
}

bool frmmain::ChampTag_KeyDown(QLineEdit *field, const KeyStroke &key) {
    traceHandler(__func__);
    return lineFieldKeyDown(FieldTag, field, key);
}
void frmmain::ChampTag_TextChange(QLineEdit *field) {
    traceHandler(__func__);
    // lineFieldKeyDown filters typed keys only; text that arrives another way, such as a paste
    // from the menu, is caught here.
    checkTagText(field);
}
void frmmain::ChampTag_GotFocus(QLineEdit *field) {
    traceHandler(__func__);
    lineFieldGotFocus(FieldTag, field);
}
bool frmmain::ChampTag_ConstructContextualMenu(QLineEdit *, QMenu *base, int, int) {
    traceHandler(__func__);
    fillFieldMenu(FieldTag, base);
    return true;
}
bool frmmain::ChampTag_ContextualMenuAction(QLineEdit *, QAction *chosen) {
    traceHandler(__func__);
    if (!chosen) return false;
    runFieldCommand(FieldTag, chosen);
    return true;
}
void frmmain::ChampTag_SelChange(QLineEdit *field) {
    traceHandler(__func__);
    rememberSelection(FieldTag, selectionStart(field), selectionLength(field));
}
bool frmmain::ChampTag_MouseDown(QLineEdit *field, int, int) {
    traceHandler(__func__);
    rememberMousePosition(FieldTag, selectionStart(field));
    return false;
}

// ---- Memos --------------------------------------------------------------------------------------

void frmmain::memoGotFocus(qint64 field, QPlainTextEdit *memo) {
    if (focusReturned(memo)) return;
    const mainwindow::MemoFacts &facts = *mainwindow::memoFacts(field);
    Verbaro &app = *App();
    // Recorded before the lock is tested, so a locked memo still becomes the current field.
    app.MemoFocus = field;
    // A locked memo keeps its caret where it is, and ToucheSuppression is left unchanged.
    if (mainwindow::memoLocked(app.Redacteur, app.*facts.allowed, ValeurNouveau)) {
        PushButtonVisuel()->setEnabled(false);
        PopupBalises()->setCurrentIndex(0);
        PopupBalises()->setEnabled(false);
        return;
    }
    ToucheSuppression = false;
    PushButtonVisuel()->setEnabled(true);
    PopupBalises()->setEnabled(true);
    // An occurrence that a find selected stays selected.
    if (!(this->*facts.found)) memo->moveCursor(QTextCursor::End);
}

// True means the changed text has been inserted and the key is done. False leaves the paste to the
// field, also when the clipboard holds no text.
bool frmmain::pasteAsLink(qint64 field, QPlainTextEdit *memo) {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return false;
    // Taken before it is known who will insert the text, since either way the memo is about to
    // change.
    AssigneUndo(field);
    const QString copied = QGuiApplication::clipboard()->text();
    const QString pasted = FaisLienSiNecessaire(copied);
    // Text that stays as it was goes in by the field's own paste; the clipboard is left alone.
    if (pasted == copied) return false;
    ToucheSuppression = false;
    // textCursor() returns a copy. Inserting through it replaces any selection in the document,
    // and setTextCursor then puts the memo's own caret after the inserted text.
    QTextCursor cursor = memo->textCursor();
    cursor.insertText(pasted);
    memo->setTextCursor(cursor);
    return true;
}

// Runs the key through the occurrence, shortcut and Ctrl steps in turn. Undo, redo, an accepted
// save and a paste made by pasteAsLink end the handling with true; everything else reaches the
// snapshot test and returns false.
bool frmmain::memoKeyDown(qint64 field, QPlainTextEdit *memo, const KeyStroke &key) {
    using namespace mainwindow;
    if (modifierOnly(key)) return false;
    const MemoFacts &facts = *memoFacts(field);
    // A step to another occurrence does not claim the key: the tests below still see it. The two
    // flags are this memo's own, so each memo allows next and previous independently.
    switch (occurrenceStep(key, this->*facts.nextAllowed, this->*facts.previousAllowed)) {
        case OccurrenceStep::Next:
            (this->*facts.findNext)();
            break;
        case OccurrenceStep::Previous:
            (this->*facts.findPrevious)();
            break;
        case OccurrenceStep::None:
            break;
    }
    switch (fieldShortcut(key)) {
        case FieldShortcut::Undo:
            AnnuleSaisie(field);
            return true;
        // Unlike in the tag field, redo is claimed here without asking whether there is anything
        // to redo.
        case FieldShortcut::Redo:
            RefaisSaisie(field);
            return true;
        case FieldShortcut::SaveQuestion:
            if (saveAfterQuestion()) return true;
            break;
        case FieldShortcut::None:
            break;
    }
    switch (memoCtrlCommand(key)) {
        case MemoCtrlCommand::Paste:
            if (pasteAsLink(field, memo)) return true;
            break;
        case MemoCtrlCommand::Find:
            (this->*facts.find)();
            break;
        case MemoCtrlCommand::Replace:
            // Must be set before the replace command starts, so that it finds the text selected at
            // this moment.
            App()->MemoSelText = selectedMemoText(memo);
            (this->*facts.replace)();
            break;
        case MemoCtrlCommand::None:
            break;
    }
    if (keyTakesSnapshot(key, ToucheSuppression)) AssigneUndo(field);
    return false;
}

// One body per event, each handler on its own field.
#define FRMMAIN_MEMO_HANDLERS(Memo, number)                                                 \
    void frmmain::Memo##_GotFocus(QPlainTextEdit *memo) {                                   \
        traceHandler(__func__);                                                             \
        memoGotFocus(number, memo);                                                         \
    }                                                                                       \
    bool frmmain::Memo##_KeyDown(QPlainTextEdit *memo, const KeyStroke &key) {              \
        traceHandler(__func__);                                                             \
        return memoKeyDown(number, memo, key);                                              \
    }                                                                                       \
    bool frmmain::Memo##_ConstructContextualMenu(QPlainTextEdit *, QMenu *base, int, int) { \
        traceHandler(__func__);                                                             \
        fillFieldMenu(number, base);                                                        \
        return true;                                                                        \
    }                                                                                       \
    bool frmmain::Memo##_ContextualMenuAction(QPlainTextEdit *, QAction *chosen) {          \
        traceHandler(__func__);                                                             \
        if (chosen) runFieldCommand(number, chosen);                                        \
        return true;                                                                        \
    }                                                                                       \
    void frmmain::Memo##_SelChange(QPlainTextEdit *memo) {                                  \
        traceHandler(__func__);                                                             \
        rememberSelection(number, selectionStart(memo), selectionLength(memo));             \
    }                                                                                       \
    bool frmmain::Memo##_MouseDown(QPlainTextEdit *memo, int, int) {                        \
        traceHandler(__func__);                                                             \
        rememberMousePosition(number, selectionStart(memo));                                \
        return false;                                                                       \
    }                                                                                       \
    void frmmain::Memo##_MouseExit(QPlainTextEdit *memo) {                                  \
        traceHandler(__func__);                                                             \
        rememberExitPosition(number, selectionStart(memo));                                 \
    }

// The first argument becomes the prefix of the handler names, the second is the field number they
// pass on. A further memo needs a line here and a row in memoFacts, or its focus and key handlers
// would dereference null.
FRMMAIN_MEMO_HANDLERS(MemoDef, FieldDef)
FRMMAIN_MEMO_HANDLERS(MemoRef, FieldRef)
FRMMAIN_MEMO_HANDLERS(MemoNotes, FieldNotes)
#undef FRMMAIN_MEMO_HANDLERS
