#pragma once
// What a key does in the entry editor's editing fields (headword, definition, references,
// notes, tag), decided before the field applies it. The window's handlers carry out the answer.
#include <QString>

#include "mainwindow/logic/keys.h"

namespace mainwindow {

// The press of Shift, Ctrl, Alt, Meta or a lock key alone: not a key of the fields.
bool modifierOnly(const KeyStroke &key);

// F3 and Shift+F3 in a memo: the next or previous occurrence of the searched text, when the
// field's flag allows it. Shift tries only the previous one.
enum class OccurrenceStep { None, Next, Previous };
OccurrenceStep occurrenceStep(const KeyStroke &key, bool nextAllowed, bool previousAllowed);

// The shortcuts every editing field answers: Ctrl+Z, Ctrl+Y and Ctrl+S, whether Shift is held
// or not; the first in that order wins.
enum class FieldShortcut { None, Undo, Redo, SaveQuestion };
FieldShortcut fieldShortcut(const KeyStroke &key);

// The memos' further Ctrl keys: paste (with the offer of a link for a web address), find, and
// find and replace.
enum class MemoCtrlCommand { None, Paste, Find, Replace };
MemoCtrlCommand memoCtrlCommand(const KeyStroke &key);

// The keys a field answers before any window shortcut that uses them: its own shortcuts, Esc
// in the headword and tag fields, and in a memo its further Ctrl keys and F3.
bool fieldClaimsKey(const KeyStroke &key, bool memo);

// Esc: empties the headword or the tag field.
bool clearsLineField(const KeyStroke &key);

// The undo snapshot of a key that the field will apply: a run of Delete and Backspace keys takes
// one snapshot, any other key one each. Updates the run flag; true when a snapshot is due.
bool keyTakesSnapshot(const KeyStroke &key, bool &deletionRun);

// The tag field's key filter: digits, Backspace, Delete, the caret and focus keys and the
// clipboard shortcuts reach the field; every other key is kept from it.
bool tagKeyAccepted(const KeyStroke &key);

// An editing field (headword, memo or tag) may not be edited when editor mode is off, the
// dictionary does not let its field be changed, and an existing entry is being modified
// (mode 0). The one rule of the editor's rights, its memo focus and its visual mode.
bool memoLocked(bool editorMode, bool fieldAllowed, qint64 editorKind);

}  // namespace mainwindow
