/*
 * Turns a field number from 1 to 5 into the matching members of the window's state, and works out
 * when the progress display is due for a refresh. Numbers that a method does not handle change
 * nothing, or give a null stack. The three progress functions fit together: progressStep gives the
 * threshold, percentDone the current value, and progressRefreshDue compares them.
 */
#include "mainwindow/logic/frmmain_state.h"

#include <cmath>

namespace mainwindow {

// The pointer leads into this object, so it must not outlive it, and callers have to test for null
// when the number may be outside 1 to 5.
editing::UndoStack *FrmMainState::undoStackOf(qint64 field) {
    switch (field) {
        case FieldMot:
            return &ChampMotUndo;
        case FieldDef:
            return &MemoDefUndo;
        case FieldRef:
            return &MemoRefUndo;
        case FieldNotes:
            return &MemoNotesUndo;
        case FieldTag:
            return &ChampTagUndo;
        default:
            return nullptr;
    }
}

editing::UndoStack *FrmMainState::redoStackOf(qint64 field) {
    switch (field) {
        case FieldMot:
            return &ChampMotRedo;
        case FieldDef:
            return &MemoDefRedo;
        case FieldRef:
            return &MemoRefRedo;
        case FieldNotes:
            return &MemoNotesRedo;
        case FieldTag:
            return &ChampTagRedo;
        default:
            return nullptr;
    }
}

void FrmMainState::resetUndoStacks() {
    for (editing::UndoStack *stack :
         {&ChampMotUndo, &ChampMotRedo, &ChampTagUndo, &ChampTagRedo, &MemoDefUndo, &MemoDefRedo,
          &MemoRefUndo, &MemoRefRedo, &MemoNotesUndo, &MemoNotesRedo})
        stack->clear();
}

void FrmMainState::rememberSelection(qint64 field, qint64 start, qint64 length) {
    // After a selection of 5 characters at 12, a call with length 0 keeps 12 and 5, so the last
    // real selection survives a mere move of the caret.
    if (length <= 0) return;
    switch (field) {
        case FieldMot:
            ChampMotSelStart = start, ChampMotSelLength = length;
            break;
        case FieldDef:
            MemoDefSelStart = start, MemoDefSelLength = length;
            break;
        case FieldRef:
            MemoRefSelStart = start, MemoRefSelLength = length;
            break;
        case FieldNotes:
            MemoNotesSelStart = start, MemoNotesSelLength = length;
            break;
        case FieldTag:
            ChampTagSelStart = start, ChampTagSelLength = length;
            break;
        default:
            break;
    }
}

void FrmMainState::rememberMousePosition(qint64 field, qint64 caret) {
    switch (field) {
        case FieldMot:
            ChampMotPos = caret;
            break;
        case FieldDef:
            MemoDefPos = caret;
            break;
        case FieldRef:
            MemoRefPos = caret;
            break;
        case FieldNotes:
            MemoNotesPos = caret;
            break;
        case FieldTag:
            ChampTagPos = caret;
            break;
        default:
            break;
    }
}

void FrmMainState::rememberExitPosition(qint64 field, qint64 caret) {
    switch (field) {
        case FieldDef:
            MemoDefLastPos = caret;
            break;
        case FieldRef:
            MemoRefLastPos = caret;
            break;
        case FieldNotes:
            MemoNotesLastPos = caret;
            break;
        default:
            break;
    }
}

void FrmMainState::resetFindState() {
    searchTextDef.clear();
    searchTextRef.clear();
    searchTextNotes.clear();
    for (bool *flag :
         {&FindSearchTextDef, &FindSearchTextRef, &FindSearchTextNotes, &MenuContextuelDefSuivant,
          &MenuContextuelDefPrecedent, &MenuContextuelRefSuivant, &MenuContextuelRefPrecedent,
          &MenuContextuelNotesSuivant, &MenuContextuelNotesPrecedent})
        *flag = false;
}

// 100 records give 0, 101 give 4.
double progressStep(bool csvImport, qint64 recordCount) { return csvImport && recordCount >= 101 ? 4 : 0; }

double percentDone(qint64 place, qint64 recordCount) {
    // Avoids a division by zero when there are no records.
    if (recordCount <= 0) return 0;
    // Rounded down, so 2 of 3 gives 66. The result is not capped: a place beyond recordCount gives
    // more than 100.
    return std::floor(double(place) * 100.0 / double(recordCount));
}

// The comparison is strict: with 8 shown and a step of 4, 12 is not yet due and 13 is. With step 0
// any rise is enough.
bool progressRefreshDue(double current, double shown, double step) { return current > shown + step; }

}  // namespace mainwindow
