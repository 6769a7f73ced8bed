/*
 * Turns a single key press into a decision for the editing fields, without touching a field
 * itself. The functions depend on their arguments alone; the one lasting state, the deletion run
 * flag, belongs to the caller and comes in by reference. The test for claiming a key reuses the
 * functions that name the shortcuts, so a shortcut added there is claimed as well.
 */
#include "mainwindow/editor/logic/field_keys.h"

namespace mainwindow {

namespace {
constexpr int kBackspace = 8;
constexpr int kEscape = 27;
constexpr int kDelete = 127;
}  // namespace

bool modifierOnly(const KeyStroke &key) {
    switch (key.qtKey) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

OccurrenceStep occurrenceStep(const KeyStroke &key, bool nextAllowed, bool previousAllowed) {
    if (key.qtKey != Qt::Key_F3) return OccurrenceStep::None;
    if (key.shift()) return previousAllowed ? OccurrenceStep::Previous : OccurrenceStep::None;
    return nextAllowed ? OccurrenceStep::Next : OccurrenceStep::None;
}

FieldShortcut fieldShortcut(const KeyStroke &key) {
    switch (key.ctrlLetter()) {
        case 'Z':
            return FieldShortcut::Undo;
        case 'Y':
            return FieldShortcut::Redo;
        case 'S':
            return FieldShortcut::SaveQuestion;
        default:
            return FieldShortcut::None;
    }
}

MemoCtrlCommand memoCtrlCommand(const KeyStroke &key) {
    switch (key.ctrlLetter()) {
        case 'V':
            return MemoCtrlCommand::Paste;
        case 'F':
            return MemoCtrlCommand::Find;
        case 'R':
            return MemoCtrlCommand::Replace;
        default:
            return MemoCtrlCommand::None;
    }
}

// F3 is claimed in a memo without asking for the flags that occurrenceStep needs, so it stays with
// the memo even when no step is allowed. Esc is claimed only outside memos.
bool fieldClaimsKey(const KeyStroke &key, bool memo) {
    if (fieldShortcut(key) != FieldShortcut::None) return true;
    if (!memo) return clearsLineField(key);
    return memoCtrlCommand(key) != MemoCtrlCommand::None || key.qtKey == Qt::Key_F3;
}

bool clearsLineField(const KeyStroke &key) { return key.code() == kEscape; }

// Starting with the flag false, the keys Delete, Backspace, "a", Delete return true, false, true,
// true.
bool keyTakesSnapshot(const KeyStroke &key, bool &deletionRun) {
    const int c = key.code();
    if (c == kDelete || c == kBackspace) {
        if (deletionRun) return false;
        deletionRun = true;
        return true;
    }
    // Ends the run; otherwise a deletion after newly typed text would get no snapshot of that
    // text.
    deletionRun = false;
    return true;
}

bool tagKeyAccepted(const KeyStroke &key) {
    switch (key.ctrlLetter()) {
        case 'A':
        case 'C':
        case 'V':
        case 'X':
            return true;
        default:
            break;
    }
    if (key.qtKey == Qt::Key_Tab || key.qtKey == Qt::Key_Backtab) return true;
    const int c = key.code();
    // Digits are settled here, so "5" passes and Ctrl+5 does not.
    if (c >= '0' && c <= '9') return !key.ctrl();
    switch (c) {
        case kBackspace:
        case kDelete:
        case 1:   // Home
        case 4:   // End
        case 28:  // Left
        case 29:  // Right
        case 30:  // Up
        case 31:  // Down
            return true;
        default:
            return false;
    }
}

// All three conditions must hold: an editorKind of 1 or 2 is never locked here, whatever the
// rights.
bool memoLocked(bool editorMode, bool fieldAllowed, qint64 editorKind) {
    return !editorMode && !fieldAllowed && editorKind == 0;
}

}  // namespace mainwindow
