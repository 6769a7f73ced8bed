#pragma once
// The menu bar as the rest of the program reaches it: its building from the menu table, the
// enabling of its items, and the accessors of the items that code outside the main window uses.
// The program has one menu bar, the main window's; every accessor finds its item there by name.
#include <QString>

class QAction;
class QMenuBar;

namespace mainwindow {

// Builds every menu, item, submenu and separator of the menu table into an empty bar, with
// their design captions, shortcuts, roles, pictures and initial states.
void buildMenuBar(QMenuBar *bar);

// Enables or disables an item, and with it whether the menus' enabling pass may enable it.
void setItemEnabled(QAction *item, bool enabled);

// The item's current caption without its "&" marks: the title of the boxes its command shows.
QString itemCaption(const QAction *item);

// The program's menu bar: the main window's; null while no main window exists.
QMenuBar *MainMenuBar();

// The item of that name anywhere in the menu bar (submenus included), a menu's item for a menu;
// null when the bar holds none or there is no bar.
QAction *menuItem(const QString &name);

// The items reached from outside the main window, each named after its item.
#define MAINWINDOW_GLOBAL_ITEM(name) \
    inline QAction *name() { return menuItem(QStringLiteral(#name)); }
MAINWINDOW_GLOBAL_ITEM(MIAbout)
MAINWINDOW_GLOBAL_ITEM(MIRedacteur)
MAINWINDOW_GLOBAL_ITEM(MICreerRequete)
MAINWINDOW_GLOBAL_ITEM(AfficheVisibles)
MAINWINDOW_GLOBAL_ITEM(MIModifierProprietes)
MAINWINDOW_GLOBAL_ITEM(MITools)
MAINWINDOW_GLOBAL_ITEM(MIViderHistoriqueDef)
MAINWINDOW_GLOBAL_ITEM(HistoriqueDefsSeparator)
MAINWINDOW_GLOBAL_ITEM(HistoriqueSeparator)
MAINWINDOW_GLOBAL_ITEM(ExporterPDF)
MAINWINDOW_GLOBAL_ITEM(MIHistoriqueDico)
MAINWINDOW_GLOBAL_ITEM(MIViderHistorique)
MAINWINDOW_GLOBAL_ITEM(FavorisSeparator)
MAINWINDOW_GLOBAL_ITEM(MINew)
#undef MAINWINDOW_GLOBAL_ITEM

}  // namespace mainwindow
