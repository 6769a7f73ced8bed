// The menu bar's items found by name from anywhere in the program.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "mainwindow/frmmain.h"
#include "mainwindow/window/menu_items.h"

namespace mainwindow {

QMenuBar *MainMenuBar() {
    frmmain *w = frmmain::existing();
    return w ? w->menuBar() : nullptr;
}

QAction *menuItem(const QString &name) {
    frmmain *w = frmmain::existing();
    return w ? w->menuItemNamed(name) : nullptr;
}

}  // namespace mainwindow
