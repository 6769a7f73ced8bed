// Favourite entries of the open dictionary (Definitions menu, Alt+1 to Alt+0), the recall of
// an entry from a favourite or viewed-history item, and the emptying of the recent-dictionaries
// list.
#include "dictionary/favourites.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/file/recent_dictionaries.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/logic/dynamic_menu_items.h"
#include "mainwindow/window/menu_items.h"
#include "mainwindow/window/recent_menu.h"
#include "platform/database.h"

namespace {

const char kFavouriteItemKind[] = "OpenRecentFavMenuItem";
const QString kRecallStatement = QStringLiteral("SELECT ID FROM Verbaro WHERE ID = ?");

// The database error box, the statement that failed under the engine's message.
void databaseError(const platform::DatabaseError &error, int height, const QString &statement = {}) {
    dico::showBox(dico::databaseErrorBox(*App(), error, height, statement));
}

}  // namespace

// ---- Favourites -------------------------------------------------------------------------------

void frmmain::setFavouritesGroupEnabled(bool enabled) {
    for (QAction *item : {SeparatorFavorisDefs(), SeparatorEffacerDef(), MIEffacerFavoris()})
        mainwindow::setItemEnabled(item, enabled);
}

bool frmmain::_MIDefinirCommeFavori_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    if (ChampMot()->isVisible()) {
        infobox::ShowPrompt(app->Str_Attention, app->Msg_EditionEnCours);
        return true;
    }
    if (!app->DB || app->CurrentID <= 1) return true;
    if (dico::refusedForDamage(*app, Verbaro::EnleveEsperluette(MIDefinirCommeFavori()->text()))) return true;
    const qint64 id = app->CurrentID;
    const QString headword = app->CurrentNom;
    try {
        if (const qint64 at = dico::favouritePosition(*app->DB, id); at > 0) {
            infobox::ShowPrompt(headword, app->Str_Attention + QStringLiteral(". ") +
                                              app->Msg_FavDejaEnregistre +
                                              mainwindow::menus::favouriteShortcut(at));
            return true;
        }
        if (dico::placeFavourite(*app->DB, id, headword) != dico::Placement::Full) {
            AfficheFavorisDefs();
            return true;
        }
    } catch (const platform::DatabaseError &e) {
        databaseError(e, 210);
        AfficheFavorisDefs();
        return true;
    }

    // The ten places are taken: which one is to be replaced.
    const QString title = Verbaro::EnleveEsperluette(MIDefinirCommeFavori()->text());
    for (;;) {
        const QString answer = inputbox::ShowPrompt(title, app->Msg_Max10Favs, QString(), 0,
                                                    QStringLiteral("0123456789"), false);
        if (answer.isEmpty()) return true;
        bool ok = false;
        const qint64 place = answer.toLongLong(&ok);
        if (!ok || place < 1 || place > dico::kMaxFavourites) continue;
        try {
            if (dico::replaceFavourite(*app->DB, place, id, headword)) AfficheFavorisDefs();
        } catch (const platform::DatabaseError &e) {
            databaseError(e, 210);
        }
        return true;
    }
}

bool frmmain::_MIEffacerFavoris_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    const QString title = MIEffacerFavoris()->text() + app->Str_Interrogation;
    if (dico::refusedForDamage(*app, Verbaro::EnleveEsperluette(title))) return true;
    // Yes empties the favourites the file keeps: No is the default.
    if (askbox::ShowPrompt(title, app->Msg_InfoViderFavs, app->Str_Oui, app->Str_Non, QString(), QString(), 0,
                           210, 2) != 1)
        return true;
    if (!app->DB) return true;
    try {
        dico::dropFavourites(*app->DB);
    } catch (const platform::DatabaseError &e) {
        databaseError(e, 210);
        return true;
    }
    SupprimeOpenRecentFav();
    setFavouritesGroupEnabled(false);
    return true;
}

// The favourite items again from the dictionary, ten at most; favourites whose entry is gone are
// blanked on the way and get no item. Without rows in the table the menu stays as it is.
void frmmain::AfficheFavorisDefs() {
    Verbaro *app = App();
    if (!app->DB) return;
    QList<dico::Favourite> favourites;
    try {
        favourites = dico::refreshFavourites(*app->DB);
        if (favourites.isEmpty() && !dico::hasFavouriteRows(*app->DB)) return;
    } catch (const platform::DatabaseError &) {
        return;
    }
    SupprimeOpenRecentFav();
    setFavouritesGroupEnabled(true);

    QList<mainwindow::menus::FavouriteRow> rows;
    for (const dico::Favourite &f : std::as_const(favourites))
        if (!f.idEntree.isEmpty()) rows.append({f.position, f.entree, f.idEntree});
    QMenu *menu = MnuDefinitions();
    const QList<QAction *> fixed = menu->actions();
    const qsizetype at = fixed.indexOf(menuItemNamed(QLatin1String(mainwindow::menus::kFavouriteItemsAfter)));
    QAction *before = at >= 0 && at + 1 < fixed.size() ? fixed.at(at + 1) : nullptr;
    for (const mainwindow::menus::DynamicItem &item : mainwindow::menus::favouriteItems(rows)) {
        auto *action = new QAction(mainwindow::menus::entryCaption(item.text, menu->fontMetrics()), menu);
        action->setObjectName(QLatin1String(kFavouriteItemKind));
        action->setProperty(kFavouriteItemKind, true);
        action->setData(item.tag);
        action->setShortcut(QKeySequence(item.shortcut, QKeySequence::PortableText));
        connect(action, &QAction::triggered, this, [this, tag = item.tag] { AfficheCetteDef(tag); });
        menu->insertAction(before, action);
    }
}

void frmmain::SupprimeOpenRecentFav() {
    QMenu *menu = MnuDefinitions();
    if (!menu) return;
    const QList<QAction *> items = menu->actions();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!(*it)->property(kFavouriteItemKind).toBool()) continue;
        menu->removeAction(*it);
        delete *it;
    }
}

// ---- Recall -----------------------------------------------------------------------------------

void frmmain::AfficheCetteDef(const QString &query) { recallEntry(query, QString()); }

// Shows the entry of a favourite or history item (tag: its ID as text) in the whole list. An
// entry gone meanwhile: the favourites are brought up to date and the user told; for a history
// item (viewedCaption: its caption) the message names the entry.
void frmmain::recallEntry(const QString &tag, const QString &viewedCaption) {
    Verbaro *app = App();
    if (ChampMot()->isVisible()) {
        infobox::ShowPrompt(app->Str_Attention, app->Msg_EditionEnCours, 0, 0, 180);
        return;
    }
    if (!app->DB) return;
    const bool showOnMove = app->ChoixDefSansClic;
    app->ChoixDefSansClic = false;
    QVariant found;
    try {
        found = app->DB->scalar(kRecallStatement, {tag.trimmed()});
    } catch (const platform::DatabaseError &e) {
        databaseError(e, 240, kRecallStatement);
        app->ChoixDefSansClic = showOnMove;
        return;
    }
    if (found.isValid()) {
        app->CurrentID = found.toLongLong();
        RefreshDico(app->CurrentID);
        app->ChoixDefSansClic = showOnMove;
        return;
    }
    app->ChoixDefSansClic = showOnMove;
    AfficheFavorisDefs();
    if (viewedCaption.isNull())
        infobox::ShowPrompt(app->Str_Attention, app->Msg_FavoriIntrouvable, 0, 0, 210);
    else
        infobox::ShowPrompt(app->Str_Attention, viewedCaption + app->Str_NexistePas, 0, 0, 210);
}

// ---- Recent dictionaries ----------------------------------------------------------------------

bool frmmain::_MIViderHistorique_Action() {
    traceHandler(__func__);
    const Verbaro *app = App();
    if (askbox::ShowPrompt(MIViderHistorique()->text() + app->Str_Interrogation,
                           app->Str_Historique + app->Str_Interrogation, QString(), app->Str_Oui,
                           app->Str_Non, QString(), 1, 180) == 2)
        VideHistorique();
    return true;
}

void frmmain::VideHistorique() {
    Verbaro *app = App();
    app->Favoris.clear();
    Q_EMIT app->FavorisChanged();  // the submenu drops its items
    mainwindow::setRecentMenuEnabled(this, false);
    SupprimeFavorisFile();
}

void frmmain::SupprimeFavorisFile() {
    const QString path = dico::recentDictionariesFilePath();
    const QFileInfo file(path);
    if (file.exists() && !file.isDir()) QFile::remove(path);
}
