/*
 * Keeps a submenu equal to a list of paths by rebuilding it: followRecentDictionaries fills it
 * once, then each FavorisChanged signal has fillRecentMenu drop the old items and insert new ones.
 * Choosing an item opens its dictionary or takes its path off the list, so an item can be replaced
 * while its own handler is still running.
 */
#include "mainwindow/window/recent_menu.h"

#include <QMenu>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/file/recent_dictionaries.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/logic/dynamic_menu_items.h"
#include "mainwindow/window/menu_items.h"

OpenRecentMenuItem::OpenRecentMenuItem(const QString &path, QObject *parent) : QAction(parent), path_(path) {
    setText(mainwindow::menus::literalCaption(path));  // a path may hold "&"
    // The lambda calls the virtual method, so a subclass's override is the one run.
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool OpenRecentMenuItem::Event_Action() {
    const QString path = path_;  // the item goes when the list changes
    if (dico::isOpenable(path)) {
        if (frmmain *w = frmmain::existing()) w->OpenThisOne(path, path, true);
        return true;
    }
    const Verbaro *app = App();
    infobox::ShowPrompt(app->Str_RecemmentOuverts,
                        app->Msg_ChargementDicoImpossible + QLatin1Char('\n') + app->Msg_FichierIntrouvable,
                        0, 0, 210);
    QString error;
    if (!Verbaro::SupprimeUnFavori(path, &error)) {
        infobox::ShowPrompt(app->Str_Erreur, app->Msg_OperationImpossible + QStringLiteral("\n\n") + error);
        return false;
    }
    return true;
}

namespace mainwindow {

void fillRecentMenu(QMenu *submenu, const QStringList &paths) {
    if (!submenu) return;
    // actions() returns a list of its own, so removing items from the menu does not upset the
    // loop.
    for (QAction *item : submenu->actions()) {
        if (!qobject_cast<OpenRecentMenuItem *>(item)) continue;
        submenu->removeAction(item);
        item->deleteLater();  // it may be the item being chosen
    }
    QAction *before = submenu->findChild<QAction *>(QLatin1String(mainwindow::menus::kRecentItemsBefore));
    // Without the named item, the first fixed one left serves; in an empty submenu the null makes
    // insertAction append. Inserting each path before the same item keeps their order: A, then B,
    // then the fixed items.
    if (!before && !submenu->actions().isEmpty()) before = submenu->actions().first();
    for (const mainwindow::menus::DynamicItem &entry : mainwindow::menus::recentDictionaryItems(paths))
        submenu->insertAction(before, new OpenRecentMenuItem(entry.tag, submenu));
}

void setRecentMenuEnabled(const frmmain *w, bool enabled) {
    if (!w) return;
    for (QAction *item : {w->MIHistoriqueDico() ? w->MIHistoriqueDico()->menuAction() : nullptr,
                          w->FavorisSeparator(), w->MIViderHistorique()})
        setItemEnabled(item, enabled);
}

void followRecentDictionaries(frmmain *w) {
    Verbaro *app = App();
    if (!app) return;
    fillRecentMenu(w->MIHistoriqueDico(), app->Favoris);
    // The window is the connection's context, so the lambda is no longer called once the window is
    // destroyed.
    QObject::connect(app, &Verbaro::FavorisChanged, w, [w] {
        const QStringList &paths = App()->Favoris;
        fillRecentMenu(w->MIHistoriqueDico(), paths);
        // Counts the items, not the paths: a list holding only empty paths gives no item and
        // disables the submenu.
        setRecentMenuEnabled(w, !mainwindow::menus::recentDictionaryItems(paths).isEmpty());
    });
}

}  // namespace mainwindow
