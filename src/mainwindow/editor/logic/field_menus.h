#pragma once
// The context menus of the entry editor's editing fields as plain lists: each item's caption,
// the command it stands for and whether it can be chosen. The memo menu adds find and replace
// and shows each command's key in its caption; the headword and tag menus show the texts alone.
#include <QList>
#include <QString>
#include <optional>

class Verbaro;

namespace mainwindow {

enum class FieldCommand {
    Separator,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    Find,
    FindNext,
    FindPrevious,
    Replace,
    CharacterTable,  // the menu bar's own character-table item, placed in the menu
};

struct FieldMenuItem {
    FieldCommand command = FieldCommand::Separator;
    QString caption;  // empty for a separator and for the character-table item
    bool enabled = true;
};

// The interface texts of the eleven commands.
struct FieldMenuTexts {
    QString undo, redo, cut, copy, paste, remove, selectAll, find, findNext, findPrevious, replace;
};
FieldMenuTexts fieldMenuTexts(const Verbaro &app);

// The field as the menu opens.
struct FieldMenuState {
    QString text;
    qint64 selectionLength = 0;         // the live selection
    std::optional<QString> newestUndo;  // empty stack: none
    std::optional<QString> newestRedo;
    bool clipboardHasText = false;
    bool findNext = false;  // memos only
    bool findPrevious = false;
};

QList<FieldMenuItem> memoMenu(const FieldMenuTexts &texts, const FieldMenuState &state);
QList<FieldMenuItem> lineFieldMenu(const FieldMenuTexts &texts, const FieldMenuState &state);

}  // namespace mainwindow
