#pragma once
// Keys as the main window's key handlers see them: one character per key, with the control
// characters of the navigation and editing keys (1 Home, 4 End, 8 Backspace, 11 Page Up,
// 12 Page Down, 13 Return, 3 Enter, 27 Esc, 28-31 Left, Right, Up, Down, 127 Delete), plus
// the modifiers and the toolkit's key code for the keys that have no character (F3).
#include <QString>
#include <Qt>

namespace mainwindow {

struct KeyStroke {
    QString key;  // one character, or empty for a key without one
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;

    bool ctrl() const { return modifiers.testFlag(Qt::ControlModifier); }
    bool shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    int code() const { return key.isEmpty() ? -1 : key.at(0).unicode(); }
    // The letter of a Ctrl+letter shortcut, upper-case; 0 for any other key.
    char ctrlLetter() const;
};

KeyStroke keyStroke(int qtKey, const QString &text, Qt::KeyboardModifiers modifiers);

// Moves of the entry list that the window's own key handling makes.
enum class ListMove { None, First, Last, Previous, Next, PageUp, PageDown };
ListMove listMoveForKey(const KeyStroke &key);

// Row selected by a page move of 20 rows, kept inside the list.
int pageTarget(int row, int rowCount, bool up);

}  // namespace mainwindow
