// The menu bar's items as the main window reaches them, and the binding of the menu commands
// to their handlers. Captions, shortcuts and icons are given by the menu texts.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "mainwindow/frmmain.h"

namespace {
// Builds the menu bar from a table of rows, finds its items again by object name and connects them
// to their handlers. The same list of rows is expanded twice, once into the table that
// buildMenuItems walks and once into the window's accessor methods, so the two cannot drift apart.
// The object name is the link throughout: building sets it, while the accessors and
// AddMenuHandlers search by it. AddMenuHandlers has to run before an accessor can find an item
// that buildMenuItems creates.
enum class ItemKind { Menu, Submenu, Separator, Command };

struct MenuItemRow {
    const char *name;
    ItemKind kind;
    // Names the menu that receives the item. A row of kind Menu goes straight onto the bar, so its
    // parent is looked up but not used.
    const char *parent;
    bool hidden;
};

// Row order matters: a menu must stand before its children, as parents are looked up among the
// menus already built. Each name becomes a string, so renaming a row also renames its accessor and
// must be followed in menuBindings and roleOf.
const MenuItemRow kMenuItems[] = {
#define FRMMAIN_MENU_ITEM(name, kind, parent, hidden) {#name, ItemKind::kind, #parent, hidden},
#include "mainwindow/menu_items.def"
#undef FRMMAIN_MENU_ITEM
};

QAction::MenuRole roleOf(const char *name) {
    if (qstrcmp(name, "MIQuit") == 0) return QAction::QuitRole;
    if (qstrcmp(name, "MITools") == 0) return QAction::PreferencesRole;
    if (qstrcmp(name, "MIAbout") == 0) return QAction::AboutRole;
    // NoRole also turns off Qt's default guessing from the caption, which on macOS could move an
    // item into the application menu because of its wording.
    return QAction::NoRole;
}
}  // namespace

// Builds the items of the menu bar that Layout gave the window.
static void buildMenuItems(QMenuBar *bar) {
    QHash<QString, QMenu *> menus;
    for (const MenuItemRow &item : kMenuItems) {
        const QString name = QString::fromLatin1(item.name);
        // An unknown name gives null here, and every kind but Menu calls through this pointer.
        // Those rows therefore need a parent of kind Menu or Submenu higher up in the table.
        QMenu *parent = menus.value(QString::fromLatin1(item.parent));
        switch (item.kind) {
            case ItemKind::Menu:
            case ItemKind::Submenu: {
                auto *menu =
                    item.kind == ItemKind::Menu ? bar->addMenu(QString()) : parent->addMenu(QString());
                menu->setObjectName(name);
                menu->menuAction()->setObjectName(name);
                // A menu is shown or hidden in its bar or parent through its action; setVisible on
                // the QMenu itself would concern the popup.
                menu->menuAction()->setVisible(!item.hidden);
                menus.insert(name, menu);
                break;
            }
            case ItemKind::Separator:
            case ItemKind::Command: {
                // Qt returns an action for a separator too, so it can be named, hidden and found
                // like a command.
                QAction *action =
                    item.kind == ItemKind::Separator ? parent->addSeparator() : parent->addAction(QString());
                action->setObjectName(name);
                action->setMenuRole(roleOf(item.name));
                action->setVisible(!item.hidden);
                break;
            }
        }
    }
}

QMenu *frmmain::menuNamed(const QString &name) const {
    if (!menuBar_) return nullptr;
    return menuBar_->findChild<QMenu *>(name);
}

// For a menu this gives the action that stands for it in its parent, so callers can enable or hide
// menus and commands alike. Null means no bar or no item of that name.
QAction *frmmain::menuItemNamed(const QString &name) const {
    if (!menuBar_) return nullptr;
    if (QMenu *menu = menuNamed(name)) return menu->menuAction();
    return menuBar_->findChild<QAction *>(name);
}

// A Command row named X becomes QAction *frmmain::X() const, which calls menuItemNamed with "X".
// The search is repeated at each call, so the result can be null until the items are built.
#define FRMMAIN_MENU_ITEM_ACCESSOR_Menu(name) \
    QMenu *frmmain::name() const { return menuNamed(QStringLiteral(#name)); }
#define FRMMAIN_MENU_ITEM_ACCESSOR_Submenu FRMMAIN_MENU_ITEM_ACCESSOR_Menu
#define FRMMAIN_MENU_ITEM_ACCESSOR_Command(name) \
    QAction *frmmain::name() const { return menuItemNamed(QStringLiteral(#name)); }
#define FRMMAIN_MENU_ITEM_ACCESSOR_Separator FRMMAIN_MENU_ITEM_ACCESSOR_Command
// Pasting the kind onto the prefix selects the accessor macro, so a new ItemKind needs a matching
// one here.
#define FRMMAIN_MENU_ITEM(name, kind, parent, hidden) FRMMAIN_MENU_ITEM_ACCESSOR_##kind(name)
#include "mainwindow/menu_items.def"
#undef FRMMAIN_MENU_ITEM

const std::vector<frmmain::MenuBinding> &frmmain::menuBindings() {
    // Built at the first call and shared by all windows; the handlers are member pointers and need
    // a window to be called on.
    static const std::vector<MenuBinding> table = {
        {"MIQuit", &frmmain::_MIQuit_Action},
        {"MIAbout", &frmmain::_MIAbout_Action},
        {"MIViderHistoriqueDef", &frmmain::_MIViderHistoriqueDef_Action},
        {"MIOPen", &frmmain::_MIOpen_Action},
        {"MISommaire", &frmmain::_MISommaire_Action},
        {"MIVerbaroOnline", &frmmain::_MIVerbaroOnline_Action},
        {"MIDicosDisposSurLeWeb", &frmmain::_MIDicosDisposSurLeWeb_Action},
        {"MINew", &frmmain::_MINew_Action},
        {"MIInsert", &frmmain::_MIInsert_Action},
        {"MITools", &frmmain::_MITools_Action},
        {"MIClose", &frmmain::_MIClose_Action},
        {"MIDelete", &frmmain::_MIDelete_Action},
        {"MIEdit", &frmmain::_MIEdit_Action},
        {"MIRefresh", &frmmain::_MIRefresh_Action},
        {"MIFirst", &frmmain::_MIFirst_Action},
        {"MIPrior", &frmmain::_MIPrior_Action},
        {"MINext", &frmmain::_MINext_Action},
        {"MILast", &frmmain::_MILast_Action},
        {"MIViderDico", &frmmain::_MIViderDico_Action},
        {"MIDuplicate", &frmmain::_MIDuplicate_Action},
        {"MIImprimerDefinition", &frmmain::_MIImprimerDefinition_Action},
        {"MIImprimer", &frmmain::_MIImprimer_Action},
        {"MIBackup", &frmmain::_MIBackup_Action},
        {"MIDistribuerCeDico", &frmmain::_MIDistribuerCeDico_Action},
        {"MISupprimerDico", &frmmain::_MISupprimerDico_Action},
        {"MnuImportCSV", &frmmain::_MnuImportCSV_Action},
        {"Exportercedico", &frmmain::_Exportercedico_Action},
        {"MISauverSous", &frmmain::_MISauverSous_Action},
        {"MnuTableCaracteres", &frmmain::_MnuTableCaracteres_Action},
        {"MICreerRequete", &frmmain::_MICreerRequete_Action},
        {"MIEnregistrerRequete", &frmmain::_MIEnregistrerRequete_Action},
        {"MIModifierProprietes", &frmmain::_MIModifierProprietes_Action},
        {"MIOuvrirRequete", &frmmain::_MIOuvrirRequete_Action},
        {"MIRecuperer", &frmmain::_MIRecuperer_Action},
        {"MIRedacteur", &frmmain::_MIRedacteur_Action},
        {"MIAfficherDansNavigateur", &frmmain::_MIAfficherDansNavigateur_Action},
        {"MIDeleteMore", &frmmain::_MIDeleteMore_Action},
        {"MIRecherche", &frmmain::_MIRecherche_Action},
        {"MIViderHistorique", &frmmain::_MIViderHistorique_Action},
        {"MIEffacerFavoris", &frmmain::_MIEffacerFavoris_Action},
        {"MIDefinirCommeFavori", &frmmain::_MIDefinirCommeFavori_Action},
        {"MIRecharger", &frmmain::_MIRecharger_Action},
        {"MIOptimisation", &frmmain::_MIOptimisation_Action},
        {"MIDefPDF", &frmmain::_MIDefPDF_Action},
        {"ExporterPDF", &frmmain::_ExporterPDF_Action},
        {"AfficheInvisibles", &frmmain::_AfficheInvisibles_Action},
        {"AfficheVisibles", &frmmain::_AfficheVisibles_Action},
    };
    return table;
}

// Call this once per window: the handlers are connected as lambdas, which Qt cannot recognise as
// duplicates, so a second call would make one click run a command twice.
void frmmain::AddMenuHandlers() {
    // Items must exist before the loop below looks them up; a bar that already has actions is not
    // filled again.
    if (menuBar_ && menuBar_->actions().isEmpty()) buildMenuItems(menuBar_);
    for (const MenuBinding &binding : menuBindings()) {
        QAction *item = menuItemNamed(QString::fromLatin1(binding.item));
        if (!item) continue;
        // Through the method table, so that a subclass's handler is the one called.
        connect(item, &QAction::triggered, this, [this, h = binding.handler] { (this->*h)(); });
    }
    // Opening a menu asks the window to bring its tool windows forward, as activation does.
    for (QMenu *menu : menuBar_->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &frmmain::Event_EnableMenuItems, Qt::UniqueConnection);
}
