#pragma once
// What differs between the three memos of the entry editor: their field number, the dictionary
// option that lets their field be changed, their find flags and their find commands.
#include "mainwindow/frmmain.h"

namespace mainwindow {

struct MemoFacts {
    qint64 field;
    bool Verbaro::*allowed;
    bool FrmMainState::*found;
    bool FrmMainState::*nextAllowed;
    bool FrmMainState::*previousAllowed;
    void (frmmain::*find)();
    void (frmmain::*findNext)();
    void (frmmain::*findPrevious)();
    void (frmmain::*replace)();
};

// The facts of memo 2, 3 or 4; null for any other field number.
const MemoFacts *memoFacts(qint64 field);

// A memo's selected text with its line ends as "\n".
QString selectedMemoText(const QPlainTextEdit *memo);

}  // namespace mainwindow
