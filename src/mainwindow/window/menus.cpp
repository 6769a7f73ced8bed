// The main window's menu bar, built from the menu table, the window's accessors of its items,
// and the binding of the menu commands to their handlers.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/logic/menu_table.h"
#include "mainwindow/window/menu_items.h"
#include "mainwindow/window/recent_menu.h"
#include "platform/widgets/builtin_pictures.h"

namespace mainwindow {

void setItemEnabled(QAction *item, bool enabled) {
    // The lookups by name return null when the bar or the item is missing, so their result can be
    // passed here unchecked.
    if (!item) return;
    // The menus' enabling pass leaves an item alone while this property is false.
    item->setProperty("autoEnable", enabled);
    item->setEnabled(enabled);
}

QString itemCaption(const QAction *item) {
    // No item gives an empty caption, which itemBox then shows as an empty title.
    return item ? Verbaro::EnleveEsperluette(item->text()) : QString();
}

void buildMenuBar(QMenuBar *bar) {
    // The menus made so far, by name. Each entry looks its parent up here, so the table has to
    // list a menu before whatever stands inside it.
    QHash<QString, QMenu *> menus;
    for (const mainwindow::menus::MenuEntry &entry : mainwindow::menus::menuTable()) {
        const QString name = QString::fromLatin1(entry.name);
        // Captions are read as UTF-8, unlike the names, so that accented letters come out right.
        const QString caption = QString::fromUtf8(entry.designCaption);
        QMenu *parent = menus.value(QString::fromLatin1(entry.parent));
        // Each case has to set this: the steps after the switch use it unchecked, so a new kind of
        // entry needs a case that does the same.
        QAction *item = nullptr;
        switch (entry.kind) {
            case mainwindow::menus::MenuKind::Menu:
            case mainwindow::menus::MenuKind::Submenu: {
                // A menu whose parent is not found goes on the bar itself. Separators and items
                // have no such fallback: they use the parent directly and need one listed earlier.
                QMenu *menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
                menu->setObjectName(name);
                menus.insert(name, menu);
                // The action that stands for the menu in its parent. With it, the name, picture,
                // enabling and visibility below are set on a menu just as on a plain item.
                item = menu->menuAction();
                break;
            }
            case mainwindow::menus::MenuKind::Separator:
                // A separator keeps no text: some styles would draw it as a "-" item.
                item = parent->addSeparator();
                break;
            case mainwindow::menus::MenuKind::Item:
                item = parent->addAction(caption);
                item->setShortcuts(mainwindow::menus::shortcutsOf(entry));
                item->setMenuRole(entry.role);
                break;
        }
        // Separators are named too, which lets an accessor such as FavorisSeparator find one
        // later.
        item->setObjectName(name);
        // The picture is a C string tested by its first character: "" means no picture, and a null
        // pointer is not allowed.
        if (*entry.picture)
            item->setIcon(QIcon(platform::builtinPicture(QString::fromLatin1(entry.picture))));
        // Goes through setItemEnabled rather than setEnabled so that "autoEnable" is set from the
        // start: an entry disabled in the table is then left alone by the enabling pass until code
        // enables it.
        setItemEnabled(item, entry.enabled);
        item->setVisible(entry.visible);
    }
}

}  // namespace mainwindow

QMenu *frmmain::menuNamed(const QString &name) const {
    if (!menuBar_) return nullptr;
    // Searches the whole tree below the bar, so submenus are found too, by the object names
    // buildMenuBar gave them. Letter case counts.
    return menuBar_->findChild<QMenu *>(name);
}

QAction *frmmain::menuItemNamed(const QString &name) const {
    if (!menuBar_) return nullptr;
    // A menu and its action bear the same name. Asking for the menu first settles that a menu's
    // name gives the action that opens it.
    if (QMenu *menu = menuNamed(name)) return menu->menuAction();
    return menuBar_->findChild<QAction *>(name);
}

// Pairs item names with handlers; the list is built at the first call and then shared. A name that
// matches no table entry, or whose item is not in the bar, is passed over silently by
// AddMenuHandlers, so a misspelt one leaves its command doing nothing.
const std::vector<frmmain::MenuBinding> &frmmain::menuBindings() {
    static const std::vector<MenuBinding> table = {
        {"MIQuit", &frmmain::_MIQuit_Action},
        {"MIAbout", &frmmain::_MIAbout_Action},
        {"MIViderHistoriqueDef", &frmmain::_MIViderHistoriqueDef_Action},
        {"MIOpen", &frmmain::_MIOpen_Action},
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

// To be called once per window. The command connections are made to lambdas, which Qt cannot
// recognise as duplicates, so a second call would run each command twice per choice.
void frmmain::AddMenuHandlers() {
    // Built only while the bar is empty, since a second building would double every menu.
    if (menuBar_ && menuBar_->actions().isEmpty()) mainwindow::buildMenuBar(menuBar_);
    for (const MenuBinding &binding : menuBindings()) {
        // A chosen item's name and the bound names are compared ignoring letter case.
        const mainwindow::menus::MenuEntry *entry =
            mainwindow::menus::findMenuEntry(QString::fromLatin1(binding.item), Qt::CaseInsensitive);
        // The lookup in the bar minds letter case, so it uses the table's spelling of the name,
        // not the binding's: a binding "miquit" would still reach an entry "MIQuit".
        QAction *item = entry ? menuItemNamed(QString::fromLatin1(entry->name)) : nullptr;
        if (!item) continue;
        // Through the method table, so that a subclass's handler is the one called.
        connect(item, &QAction::triggered, this, [this, h = binding.handler] { (this->*h)(); });
    }
    // Opening a menu asks the window to bring its tool windows forward, as activation does.
    for (QMenu *menu : menuBar_->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &frmmain::Event_EnableMenuItems, Qt::UniqueConnection);
    // Comes after the building of the bar, because it fills the recent submenu at once and does
    // nothing to a submenu that is not there yet.
    mainwindow::followRecentDictionaries(this);
    if (Verbaro *app = App()) connect(app, &Verbaro::editorModeChanged, this, &frmmain::showEditorMode);
}
