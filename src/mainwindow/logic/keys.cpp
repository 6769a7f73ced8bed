/*
 * Turns toolkit key events into KeyStroke values and decides how they move a list. keyStroke
 * builds the value, listMoveForKey picks a move from its character code alone, ignoring modifiers,
 * and pageTarget works out the row for a page move.
 */
#include "mainwindow/logic/keys.h"

#include <algorithm>

namespace mainwindow {

char KeyStroke::ctrlLetter() const {
    if (!ctrl() || qtKey < Qt::Key_A || qtKey > Qt::Key_Z) return 0;
    return char('A' + (qtKey - Qt::Key_A));
}

KeyStroke keyStroke(int qtKey, const QString &text, Qt::KeyboardModifiers modifiers) {
    static const struct {
        int qtKey;
        char16_t code;
    } controls[] = {
        {Qt::Key_Home, 1},    {Qt::Key_End, 4},       {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},
        {Qt::Key_PageUp, 11}, {Qt::Key_PageDown, 12}, {Qt::Key_Return, 13},   {Qt::Key_Enter, 3},
        {Qt::Key_Escape, 27}, {Qt::Key_Left, 28},     {Qt::Key_Right, 29},    {Qt::Key_Up, 30},
        {Qt::Key_Down, 31},   {Qt::Key_Delete, 127},
    };
    KeyStroke k;
    k.qtKey = qtKey;
    k.modifiers = modifiers;
    // The table is searched before the text, so Return or Backspace gets its fixed code whatever
    // text came with the event.
    for (const auto &c : controls)
        if (c.qtKey == qtKey) {
            k.key = QString(QChar(c.code));
            return k;
        }
    // Without printable text, as is usual for Ctrl+F, the key code supplies the letter: "f",
    // lower-case even with Shift.
    if (!text.isEmpty() && text.at(0).isPrint())
        k.key = text.left(1);
    else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        k.key = QString(QChar(char16_t('a' + (qtKey - Qt::Key_A))));
    return k;
}

ListMove listMoveForKey(const KeyStroke &key) {
    switch (key.code()) {
        case 1:
            return ListMove::First;
        case 4:
            return ListMove::Last;
        case 30:
            return ListMove::Previous;
        case 31:
            return ListMove::Next;
        case 11:
            return ListMove::PageUp;
        case 12:
            return ListMove::PageDown;
        default:
            return ListMove::None;
    }
}

int pageTarget(int row, int rowCount, bool up) {
    // An empty list has no row to select, and std::clamp needs an upper bound of at least 0. In
    // 100 rows, row 95 down gives 115, clamped to 99.
    if (rowCount <= 0) return -1;
    const int target = up ? row - 20 : row + 20;
    return std::clamp(target, 0, rowCount - 1);
}

}  // namespace mainwindow
