// Handlers of the entry fields: headword, memos, tag field and tag-colour buttons. What they
// keep of the fields' selections and caret positions is the window's own state; the editing
// behaviour of keys and context menus belongs to the entry editing fields.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

using mainwindow::FieldDef;
using mainwindow::FieldMot;
using mainwindow::FieldNotes;
using mainwindow::FieldRef;
using mainwindow::FieldTag;

namespace {
// Counts UTF-16 code units, as Qt does for positions in a field, so it can be added to
// selectionStart. Without a selection the text is empty and the result is 0.
qint64 selectionLength(QLineEdit *field) { return field->selectedText().size(); }
// QLineEdit answers -1 as selection start when nothing is selected, so the caret position stands
// in for it. With characters 2 to 4 selected the result is 2; with nothing selected and the caret
// at 4 it is 4. Callers therefore get a usable position in both cases.
qint64 selectionStart(QLineEdit *field) {
    return field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
}
// The text cursor orders its two ends itself, so a selection dragged backwards still gives a
// positive length. Dragging from position 9 back to 4 gives 9 - 4 = 5. With no selection both ends
// are the caret and the result is 0.
qint64 selectionLength(QPlainTextEdit *memo) {
    const QTextCursor c = memo->textCursor();
    return c.selectionEnd() - c.selectionStart();
}
// No caret fallback is needed here, unlike in the QLineEdit overload: without a selection the
// cursor's selectionStart is already the caret position.
qint64 selectionStart(QPlainTextEdit *memo) { return memo->textCursor().selectionStart(); }
}  // namespace

// ---- Headword field -------------------------------------------------------------------------

void frmmain::ChampMot_GotFocus(QLineEdit *) { traceHandler(__func__); }
// The comma operator runs the trace first and then yields its right-hand operand, so the answer is
// false whatever the key. The other one-line handlers are built the same way.
bool frmmain::ChampMot_KeyDown(QLineEdit *, const KeyStroke &) { return traceHandler(__func__), false; }
bool frmmain::ChampMot_ConstructContextualMenu(QLineEdit *, QMenu *, int, int) {
    return traceHandler(__func__), false;
}
// The answer is whether an action was picked: a null action, meaning nothing was chosen, gives
// false.
bool frmmain::ChampMot_ContextualMenuAction(QLineEdit *, QAction *chosen) {
    return traceHandler(__func__), chosen != nullptr;
}
// Stores start and length together under the field's own number. When a selection collapses, the
// pair becomes the caret position and 0, so an old selection does not linger.
void frmmain::ChampMot_SelChange(QLineEdit *field) {
    traceHandler(__func__);
    rememberSelection(FieldMot, selectionStart(field), selectionLength(field));
}
bool frmmain::ChampMot_MouseDown(QLineEdit *field, int, int) {
    traceHandler(__func__);
    // Without a selection this stores the caret, otherwise the start of the selection. The x and y
    // of the press are not used; the position comes from the field's state at the time of the
    // call.
    rememberMousePosition(FieldMot, selectionStart(field));
    return false;
}

// ---- Memos: one body per event, each handler on its own field --------------------------------

#define FRMMAIN_MEMO_HANDLERS(Memo, number)                                             \
    void frmmain::Memo##_GotFocus(QPlainTextEdit *memo) {                               \
        traceHandler(__func__);                                                         \
        /* The field being edited; visual mode and the snippets are offered for a       \
           field that may be edited. */                                                 \
        if (App()) App()->MemoFocus = number;                                           \
        const bool editable = memo->isEnabled() && !memo->isReadOnly();                 \
        PushButtonVisuel()->setEnabled(editable);                                       \
        PopupBalises()->setEnabled(editable);                                           \
    }                                                                                   \
    bool frmmain::Memo##_KeyDown(QPlainTextEdit *, const KeyStroke &) {                 \
        return traceHandler(__func__), false;                                           \
    }                                                                                   \
    bool frmmain::Memo##_ConstructContextualMenu(QPlainTextEdit *, QMenu *, int, int) { \
        return traceHandler(__func__), false;                                           \
    }                                                                                   \
    bool frmmain::Memo##_ContextualMenuAction(QPlainTextEdit *, QAction *) {            \
        return traceHandler(__func__), true;                                            \
    }                                                                                   \
    void frmmain::Memo##_SelChange(QPlainTextEdit *memo) {                              \
        traceHandler(__func__);                                                         \
        rememberSelection(number, selectionStart(memo), selectionLength(memo));         \
    }                                                                                   \
    bool frmmain::Memo##_MouseDown(QPlainTextEdit *memo, int, int) {                    \
        traceHandler(__func__);                                                         \
        rememberMousePosition(number, selectionStart(memo));                            \
        return false;                                                                   \
    }                                                                                   \
    void frmmain::Memo##_MouseExit(QPlainTextEdit *memo) {                              \
        traceHandler(__func__);                                                         \
        rememberExitPosition(number, selectionStart(memo));                             \
    }

FRMMAIN_MEMO_HANDLERS(MemoDef, FieldDef)
FRMMAIN_MEMO_HANDLERS(MemoRef, FieldRef)
FRMMAIN_MEMO_HANDLERS(MemoNotes, FieldNotes)
#undef FRMMAIN_MEMO_HANDLERS

// ---- Tag field --------------------------------------------------------------------------------

bool frmmain::ChampTag_KeyDown(QLineEdit *, const KeyStroke &) { return traceHandler(__func__), false; }
void frmmain::ChampTag_TextChange(QLineEdit *) { traceHandler(__func__); }
void frmmain::ChampTag_GotFocus(QLineEdit *) { traceHandler(__func__); }
bool frmmain::ChampTag_ConstructContextualMenu(QLineEdit *, QMenu *, int, int) {
    return traceHandler(__func__), false;
}
// As for the headword field, a null action gives false and a chosen one gives true.
bool frmmain::ChampTag_ContextualMenuAction(QLineEdit *, QAction *chosen) {
    return traceHandler(__func__), chosen != nullptr;
}
void frmmain::ChampTag_SelChange(QLineEdit *field) {
    traceHandler(__func__);
    // The number must be the tag field's own: the selections are told apart only by this first
    // argument, so another field's number would file the tag's selection under that field.
    rememberSelection(FieldTag, selectionStart(field), selectionLength(field));
}
// The position is recorded before answering false. Here too the selection start wins over the
// caret when text is selected.
bool frmmain::ChampTag_MouseDown(QLineEdit *field, int, int) {
    traceHandler(__func__);
    rememberMousePosition(FieldTag, selectionStart(field));
    return false;
}
