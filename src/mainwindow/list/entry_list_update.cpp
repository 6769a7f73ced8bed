// The entry list after a save or a deletion: the one row concerned changes in place, so that a
// large dictionary is not read again, and the list shows what a refill by its clause would (by
// its groups' clauses one after the other, for a list filled group after group).
#include <QAction>

#include "app/verbaro.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/entries/list_row.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list/logic/alphabet_bar.h"
#include "mainwindow/list/logic/alphabet_filter.h"
#include "mainwindow/logic/entry_commands.h"
#include "platform/database.h"

namespace {

// The number of listed rows that are not entries: the properties row, listed first.
int notCounted(const mainwindow::EntryListModel &model) {
    return model.rowCount() > 0 && model.idAt(0) == 1 ? 1 : 0;
}

// Where the order puts the row among rows [low, high) of the list, which are in that order.
int placeAmong(const mainwindow::EntryListModel &model, const dico::HeadwordIndex &index,
               dico::HeadwordIndex::Slot slot, int low, int high, dico::HeadwordTest::Column order) {
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (index.before(slot, model.slotAt(mid), order))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

}  // namespace

void frmmain::updateListRow(qint64 id, const dico::ListClause &clause) {
    if (listModel_->groups().size() > 1) {
        if (!updateGroupedRow(id)) refillListGroups();
        return;
    }
    Verbaro &app = *App();
    dico::HeadwordIndex *index = clause.headwords ? dico::HeadwordIndex::of(*app.DB) : nullptr;
    if (index && listModel_->store() != index->store().get()) {
        // The list was read again whole since the rows were listed: list them again from it.
        RemplitListe(QString(), true, clause, true);
        return;
    }
    listModel_->removeEntryRow(listModel_->rowOfId(id));
    const int skip = notCounted(*listModel_);
    if (index) {
        const auto slot = index->slotOf(id);
        if (!slot || !index->lists(*slot, *clause.headwords, QString(), app.Redacteur)) return;
        listModel_->insertListRow(
            placeAmong(*listModel_, *index, *slot, skip, listModel_->rowCount(), clause.headwords->order),
            *slot);
        return;
    }
    const auto listed = dico::listedRow(*app.DB, id, QString(), clause, app.Redacteur);
    if (!listed) return;
    const int at = dico::listPosition(
        *app.DB, id, [this](int r) { return listModel_->idAt(r); }, skip, listModel_->rowCount() - skip,
        QString(), clause);
    listModel_->insertEntryRow(at, {listed->id, listed->mot, listed->tag, listed->visible});
}

bool frmmain::updateGroupedRow(qint64 id) {
    Verbaro &app = *App();
    const std::vector<mainwindow::ListGroup> groups = listModel_->groups();
    for (const mainwindow::ListGroup &group : groups)
        if (!group.source.clause.headwords) return false;
    dico::HeadwordIndex *index = dico::HeadwordIndex::of(*app.DB);
    if (!index || !listModel_->store() || listModel_->store() != index->store().get()) return false;
    const auto slot = index->slotOf(id);
    const int skip = notCounted(*listModel_);
    // From the last group to the first, so that the rows of the groups still to do keep their
    // places.
    for (int g = int(groups.size()) - 1; g >= 0; --g) {
        auto [first, end] = listModel_->groupRows(g);
        const int row = listModel_->rowOfId(id, first, end);
        if (row >= 0) {
            listModel_->removeEntryRow(row);
            --end;
        }
        const mainwindow::ListSource &source = groups[size_t(g)].source;
        const dico::HeadwordTest &test = *source.clause.headwords;
        if (!slot || !index->lists(*slot, test, source.prefix, app.Redacteur)) continue;
        listModel_->insertListRow(
            placeAmong(*listModel_, *index, *slot, std::max(first, skip), end, test.order), *slot, g);
    }
    return true;
}

void frmmain::refillListGroups() {
    const std::vector<mainwindow::ListGroup> groups = listModel_->groups();
    listModel_->clear();
    for (const mainwindow::ListGroup &group : groups)
        RemplitListe(group.source.prefix, false, group.source.clause, true);
}

void frmmain::showSavedEntry(const dico::StoredRow &row) {
    Verbaro &app = *App();
    const bool inserted = saveMode() == mainwindow::entrycommands::kSaveInsert;
    // The clause of the list shown: the selected letter's when the headword is one of its words,
    // the search's, or the whole list's.
    std::optional<dico::ListClause> clause;
    bool narrowed = !app.LastRequete.isEmpty();
    if (BarreABCisON()) {
        const int selected = BarreABC()->selectedIndex();
        const QString title = BarreABC()->title(selected);
        const QString order =
            app.RequeteParDefaut.isEmpty() ? mainwindow::alphabet::defaultListOrder() : app.RequeteParDefaut;
        const mainwindow::alphabet::SegmentFilter filter =
            mainwindow::alphabet::segmentFilter(app.Dico_Langue, selected, title, order);
        if (mainwindow::alphabet::titleMatchesHeadword(title, ChampMot()->text()) &&
            filter.outcome == mainwindow::alphabet::SegmentFilter::Outcome::Refill) {
            clause = filter.clause();
            narrowed = true;
        } else {
            DeselectionBarreABC();
            RemplitFullListe();
        }
    } else {
        clause = narrowed ? app.LastRequete : dico::wholeListClause(app.RequeteParDefaut);
    }
    if (clause) {
        try {
            updateListRow(row.id, *clause);
            const int skip = notCounted(*listModel_);
            if (!narrowed)
                app.NombreEntrees = listModel_->rowCount() - skip;
            else if (inserted && (app.Redacteur || row.visible))
                ++app.NombreEntrees;
            TotalListe(skip);
        } catch (const platform::DatabaseError &) {
            // The refill reports what the database says.
            if (listModel_->groups().size() > 1)
                refillListGroups();
            else
                RemplitListe(QString(), true, *clause, true);
        }
    }
    DicoRead();
    FocusSurLaLigne(row.id);
    AfficheDef();
    HTMLDef()->setFocus();
}

void frmmain::removeDeletedEntry(qint64 id) {
    Verbaro &app = *App();
    // Every row of the entry: a list filled group after group may list it more than once.
    for (int row = listModel_->rowOfId(id); row >= 0; row = listModel_->rowOfId(id, row))
        listModel_->removeEntryRow(row);
    const int count = listModel_->rowCount();
    const int skip = notCounted(*listModel_);
    if (!app.LastRequete.isEmpty() || BarreABCisON())
        app.NombreEntrees = qMax<qint64>(0, app.NombreEntrees - 1);
    else
        app.NombreEntrees = count - skip;
    TotalListe(skip);
    if (count > 0) {
        FirstDef();
        return;
    }
    // Nothing left in the list: no entry is shown and the entry commands have nothing to act on.
    ListeMots()->clearSelection();
    app.CurrentID = 0;
    app.CurrentNom.clear();
    HTMLDef()->loadHtml(QString());
    for (QAction *item : {MIEdit(), MIDuplicate(), MIDelete()}) {
        item->setProperty("autoEnable", false);
        item->setEnabled(false);
    }
    for (QWidget *button : {BoutonModifier(), BoutonDupliquer(), BoutonSupprimer()})
        button->setVisible(false);
}
