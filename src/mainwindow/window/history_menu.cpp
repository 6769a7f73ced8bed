// The viewed-definitions history: the shown entry goes on top of the nine places, and the
// Navigation menu lists them, the shown entry first, the eight before it with Ctrl+1 to Ctrl+8.
#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/logic/dynamic_menu_items.h"
#include "mainwindow/window/menu_items.h"
#include "pages/definition_page.h"
#include "platform/database.h"

namespace {

const char kViewedItemKind[] = "OpenRecentDefMenuItem";

bool isViewedItem(const QAction *action) { return action->property(kViewedItemKind).toBool(); }

}  // namespace

void frmmain::updateViewedHistory(const QString &headword) {
    auto &history = App()->HistoriqueDefs;
    if (history[0][0].trimmed().isEmpty())
        for (QAction *item : {HistoriqueSeparator(), HistoriqueDefsSeparator(), MIViderHistoriqueDef()})
            if (item) item->setEnabled(true);
    if (!pages::pushHistory(history, QString::number(App()->CurrentID), headword)) return;
    rebuildViewedItems();
}

// The items again from the history, each recalling its entry.
void frmmain::rebuildViewedItems() {
    SupprimeOpenRecentDef();
    QMenu *menu = MnuNavigation();
    if (!menu) return;
    // The items go right after the separator that ends the fixed navigation commands.
    const QList<QAction *> fixed = menu->actions();
    QAction *after = menuItemNamed(QLatin1String(mainwindow::menus::kViewedItemsAfter));
    const qsizetype at = fixed.indexOf(after);
    QAction *before = at >= 0 && at + 1 < fixed.size() ? fixed.at(at + 1) : nullptr;
    for (const mainwindow::menus::DynamicItem &item :
         mainwindow::menus::viewedEntryItems(App()->HistoriqueDefs)) {
        auto *action = new QAction(mainwindow::menus::entryCaption(item.text, menu->fontMetrics()), menu);
        action->setObjectName(QLatin1String(kViewedItemKind));
        action->setProperty(kViewedItemKind, true);
        action->setData(item.tag);
        if (!item.shortcut.isEmpty())
            action->setShortcut(QKeySequence(item.shortcut, QKeySequence::PortableText));
        connect(action, &QAction::triggered, this,
                [this, tag = item.tag, caption = item.text] { recallEntry(tag, caption); });
        menu->insertAction(before, action);
    }
}

// After the shown entry (0) or another entry was deleted.
void frmmain::SupprimeEntreeDef(qint64 entryId) {
    if (pages::removeFromHistory(App()->HistoriqueDefs, entryId) == pages::HistoryRemoval::Cleared) {
        SupprimeHistoriqueDefs();
        return;
    }
    if (App()->ShowHistoriqueDefs) rebuildViewedItems();
}

// After several entries were deleted: the history keeps only entries that still exist.
void frmmain::dropDeletedFromHistory() {
    Verbaro *app = App();
    if (!app->DB) return;
    QList<qint64> gone;
    try {
        for (const QString &idText : app->HistoriqueDefs[0]) {
            if (idText.trimmed().isEmpty()) break;
            const qint64 id = idText.trimmed().toLongLong();
            if (!app->DB->scalar(QStringLiteral("SELECT 1 FROM Verbaro WHERE ID = ?"), {id}).isValid())
                gone.append(id);
        }
    } catch (const platform::DatabaseError &) {
        return;
    }
    for (qint64 id : std::as_const(gone)) {
        if (pages::removeFromHistory(app->HistoriqueDefs, id) == pages::HistoryRemoval::Cleared) {
            SupprimeHistoriqueDefs();
            return;
        }
    }
    if (!gone.isEmpty()) rebuildViewedItems();
}

void frmmain::SupprimeOpenRecentDef() {
    QMenu *menu = MnuNavigation();
    if (!menu || menu->actions().size() <= 4) return;
    const QList<QAction *> items = menu->actions();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!isViewedItem(*it)) continue;
        menu->removeAction(*it);
        delete *it;
    }
}

void frmmain::SupprimeHistoriqueDefs() {
    SupprimeOpenRecentDef();
    for (auto &row : App()->HistoriqueDefs)
        for (QString &cell : row) cell.clear();
    for (QAction *item : {HistoriqueSeparator(), HistoriqueDefsSeparator(), MIViderHistoriqueDef()})
        mainwindow::setItemEnabled(item, false);
}
