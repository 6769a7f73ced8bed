// The viewed-definitions history: the shown entry goes on top of the nine places, and the
// Navigation menu lists them, the shown entry first, the eight before it with Ctrl+1 to Ctrl+8.
#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "pages/definition_page.h"
#include "mainwindow/logic/dynamic_menu_items.h"
#include "mainwindow/menu_items.h"

namespace {

// Serves both as the object name of the generated items and as the name of the property that marks
// them; the removal goes by the property.
const char kViewedItemKind[] = "OpenRecentDefMenuItem";

// The favourite-entry items of the Definitions menu carry this property.
const char kFavouriteItemKind[] = "OpenRecentFavMenuItem";

// An action without the property yields an invalid variant, which reads as false. Fixed commands
// and separators are therefore left alone without being listed here.
bool isViewedItem(const QAction *action) { return action->property(kViewedItemKind).toBool(); }

}  // namespace

void frmmain::updateViewedHistory(const QString &headword) {
    auto &history = App()->HistoriqueDefs;
    // A blank first cell means that the history was empty until now, so its separators and the
    // clear command are switched on. The test has to come before the push, which may fill that
    // cell.
    if (history[0][0].trimmed().isEmpty())
        for (QAction *item : {HistoriqueSeparator(), HistoriqueDefsSeparator(), MIViderHistoriqueDef()})
            if (item) item->setEnabled(true);
    // When the push answers false the menu is left as it stands and no items are rebuilt.
    if (!pages::pushHistory(history, QString::number(App()->CurrentID), headword)) return;

    // The old items must go before the menu's actions are listed below, otherwise that list would
    // hold pointers to deleted actions and the insertion point could be one of them.
    SupprimeOpenRecentDef();
    QMenu *menu = MnuNavigation();
    if (!menu) return;
    // The items go right after the separator that ends the fixed navigation commands.
    const QList<QAction *> fixed = menu->actions();
    QAction *after = menuItemNamed(QLatin1String(menus::kViewedItemsAfter));
    const qsizetype at = fixed.indexOf(after);
    // If the anchor is missing or is the last action, this stays null, and insertAction with a
    // null position appends at the end of the menu.
    QAction *before = at >= 0 && at + 1 < fixed.size() ? fixed.at(at + 1) : nullptr;
    for (const menus::DynamicItem &item : menus::viewedEntryItems(history)) {
        auto *action = new QAction(item.text, menu);
        action->setObjectName(QLatin1String(kViewedItemKind));
        action->setProperty(kViewedItemKind, true);
        action->setData(item.tag);
        if (!item.shortcut.isEmpty())
            action->setShortcut(QKeySequence(item.shortcut, QKeySequence::PortableText));
        const qint64 id = item.tag.toLongLong();
        connect(action, &QAction::triggered, this, [this, id] {
            // The row is looked up at the moment of the click, not when the item is made, because
            // the list may have been refilled in between. An entry that is not in the current list
            // gives a negative row and the click does nothing.
            const int row = listModel_->rowOfId(id);
            if (row < 0) return;
            selectListRow(row);
            AfficheDef();
        });
        // Each item goes in front of the same fixed action, so the history's order is kept:
        // inserting A, then B, then C before X gives A, B, C, X.
        menu->insertAction(before, action);
    }
}

void frmmain::SupprimeOpenRecentDef() {
    QMenu *menu = MnuNavigation();
    // With four actions or fewer the method returns without looking for viewed items.
    if (!menu || menu->actions().size() <= 4) return;
    // A copy of the menu's list, so removing actions from the menu does not disturb the loop.
    const QList<QAction *> items = menu->actions();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!isViewedItem(*it)) continue;
        menu->removeAction(*it);
        delete *it;
    }
}

void frmmain::SupprimeHistoriqueDefs() {
    SupprimeOpenRecentDef();
    // Blanking the cells also resets the test in updateViewedHistory: the next shown entry finds
    // the first cell empty and switches the separators and the clear command on again.
    for (auto &row : App()->HistoriqueDefs)
        for (QString &cell : row) cell.clear();
    for (QAction *item : {HistoriqueSeparator(), HistoriqueDefsSeparator(), MIViderHistoriqueDef()})
        mainwindow::setItemEnabled(item, false);
}

// Same method as SupprimeOpenRecentDef, but on the Definitions menu, with the favourites' property
// and without the minimum number of actions.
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
