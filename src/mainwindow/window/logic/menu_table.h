#pragma once
// The main window's menu bar as data: every top menu, item, submenu and separator in display
// order, with its caption, shortcut, picture, initial state and the command it is bound to.
// The window builds its QMenuBar from this table and finds items and commands by name here.
#include <QAction>
#include <QKeySequence>
#include <QString>
#include <QStringView>
#include <span>

class Verbaro;

namespace mainwindow::menus {

enum class MenuKind {
    Menu,       // a top menu of the bar
    Item,       // a command
    Submenu,    // an item that holds a menu of its own
    Separator,  // a line between groups of items
};

struct MenuEntry {
    const char *parent;  // name of the menu or submenu holding it; "" for a top menu
    const char *name;    // the object name, unique in the bar (also ignoring case)
    MenuKind kind;
    QString Verbaro::*caption;              // interface text it shows; null: designCaption in every language
    const char *captionSuffix;              // appended to the interface text ("..." for Save As)
    const char *designCaption;              // caption at construction, before the interface texts are set
    const char *shortcut;                   // portable QKeySequence text; "" for none
    QKeySequence::StandardKey standardKey;  // the desktop's own binding, UnknownKey for none
    QAction::MenuRole role;
    const char *picture;  // built-in picture name; "" for none
    bool enabled;         // enabled when the bar is built
    bool visible;         // hidden items stay hidden for the whole run
    bool checkable;       // no item of the bar carries a check mark
    const char *handler;  // frmmain method run when it is chosen; "" for none
};

// The whole bar, parents before their children, each menu's children in display order.
std::span<const MenuEntry> menuTable();

// The entry of that name, or null. Item names are unique also when letter case is ignored,
// so a case-insensitive lookup finds the same entry as an exact one.
const MenuEntry *findMenuEntry(QStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The children of a menu or submenu ("" for the top menus), in display order.
QList<const MenuEntry *> menuChildren(QStringView parent);

// The handler bound to the item of that name (letter case ignored, as a chosen item is matched
// against the bound names); "" when the item has none or does not exist.
QString handlerFor(QStringView itemName);

// The key sequences of an entry: the desktop's standard bindings when it has a standard key,
// its own shortcut otherwise; empty when it has none.
QList<QKeySequence> shortcutsOf(const MenuEntry &entry);

// The text an entry shows in the current interface language: its interface text (with its
// suffix), the editor-mode switch's text for the mode in force, or its design caption.
QString captionOf(const MenuEntry &entry, const Verbaro &app);

}  // namespace mainwindow::menus
