// Filling the entry list: the one query of every listing, the count heading, the return to the
// whole list, the selection of an entry's row, and the hidden and visible listings.
#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/widgets/boxes.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"
#include "platform/widgets/wait_cursor.h"

namespace {

// An empty LastRequete means that no search narrows the list. RemplitListe, TotalListe and
// FocusSurLaLigne all decide by it, so it has to be cleared before the whole list is filled again.
void clearListClause(Verbaro &app) { app.LastRequete.clear(); }

}  // namespace

// Lists the entries the clause selects (after those already listed unless emptyFirst) and
// writes the count heading; the clause's values are bound to its "?" placeholders.
void frmmain::RemplitListe(const QString &prefix, bool emptyFirst, const dico::ListClause &listClause, bool) {
    Verbaro *app = App();
    if (!app || !app->DB) return;
    platform::WaitCursor wait;
    // Emptied before the query runs, so a query that fails leaves an empty list and not the rows
    // of the earlier clause.
    if (emptyFirst) listModel_->clear();
    dico::ListedRows listing;
    try {
        listing = dico::listRows(*app->DB, prefix, listClause, app->Redacteur);
    } catch (const platform::DatabaseError &e) {
        wait.release();
        dico::showDatabaseErrorBox(*app, e, 0, dico::listStatement(prefix, listClause));
        return;
    }

    QTableView *list = ListeMots();
    // The scroll bar is switched off while the rows change, and the policy read here is put back
    // once the list is complete.
    const Qt::ScrollBarPolicy scrollBar = list->verticalScrollBarPolicy();
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The properties row is listed but is no entry: 501 rows that include it count as 500 entries.
    const int skip = listing.propertiesRowListed() ? 1 : 0;
    // Rows of the headword list are shared, not copied, also when a listing is added to one
    // made of the same list's rows.
    // The rows remember their listing, so that a save can change them in its order.
    const mainwindow::ListSource source{prefix, listClause};
    bool shared = false;
    if (listing.fromMemory() && emptyFirst) {
        // The store and its listed rows are moved into the model, so the listing's rows must not
        // be read after this. Setting shared keeps the copying loop below from doing so.
        listModel_->setListing(std::move(listing.memory.store), std::move(listing.memory.listed),
                               listing.memory.propertiesRowListed, source);
        shared = true;
    } else if (listing.fromMemory()) {
        // Passed without a move, because a false result sends the same listing through the
        // row-by-row copy below.
        shared = listModel_->appendListing(listing.memory.store, listing.memory.listed,
                                           listing.memory.propertiesRowListed, source);
    }
    if (!shared) {
        std::vector<mainwindow::EntryRow> rows;
        rows.reserve(size_t(listing.size()));
        for (int i = 0; i < listing.size(); ++i) {
            dico::Row r = listing.row(i);
            rows.push_back({r.id, std::move(r.mot), r.tag, r.visible});
        }
        if (emptyFirst)
            listModel_->setRows(std::move(rows), source);
        else
            listModel_->appendRows(std::move(rows), source);
    }
    // Hidden again after the model's reset: the header otherwise keeps room for the ID column.
    list->setColumnHidden(mainwindow::EntryListModel::IdColumn, false);
    list->setColumnHidden(mainwindow::EntryListModel::IdColumn, true);
    list->setVisible(true);
    list->setVerticalScrollBarPolicy(scrollBar);

    // NombreEntrees is the total of the whole list, so only a fill without search or letter sets
    // it. A search that finds 12 of 500 entries leaves it at 500, and the heading gets both
    // numbers.
    if (app->LastRequete.isEmpty() && !BarreABCisON()) app->NombreEntrees = listModel_->rowCount() - skip;
    TotalListe(skip);
    wait.release();
    dico::tellDamageOnce(*app);
}

// Leaves LastRequete and the letter selection as they are. While either is set, the full list is
// still counted as a narrowed one and NombreEntrees keeps its old value, so callers reset them
// first.
void frmmain::RemplitFullListe() {
    if (App()) RemplitListe(QString(), true, dico::wholeListClause(App()->RequeteParDefaut), true);
}

// Runs no query: the numbers come from the model's row count and NombreEntrees, which therefore
// has to be up to date before the call.
void frmmain::TotalListe(qint64 notCounted) {
    const Verbaro *app = App();
    if (!app) return;
    const bool narrowed = !app->LastRequete.isEmpty() || BarreABCisON();
    listModel_->setHeading(
        mainwindow::EntryListModel::HeadwordColumn,
        dico::countHeading(listModel_->rowCount(), int(notCounted), narrowed, app->NombreEntrees,
                           Verbaro::EnleveEsperluette(app->Str_Entree),
                           Verbaro::Minuscules(Verbaro::EnleveEsperluette(app->Str_Entrees))));
}

void frmmain::clearListCount() {
    listModel_->setHeading(mainwindow::EntryListModel::HeadwordColumn, QString());
}

void frmmain::RefreshDico(qint64 entryId) {
    Verbaro *app = App();
    if (!app) return;
    platform::WaitCursor wait;
    ChampChercher()->clear();
    clearListClause(*app);
    DeselectionBarreABC();
    RemplitFullListe();
    // Id 1, the properties row, goes straight to row 0. An id that is not listed gives -1 and
    // falls back to row 0 as well.
    const int row = entryId == 1 ? 0 : listModel_->rowOfId(entryId);
    selectListRow(row < 0 ? 0 : row);
    resetSearchOptions();
    AfficheDef();
    HTMLDef()->setFocus();
}

void frmmain::resetSearchOptions() {
    RadioCommencantPar()->setChecked(true);
    CheckMots()->setChecked(true);
    for (QCheckBox *box : {CheckDefinitions(), CheckReferences(), CheckNotes()}) box->setChecked(false);
    PasParTag();
}

// An entry missing from a search's list ends the search: the whole list is filled and the entry
// looked up again. A selected letter alone does not cause this, since only LastRequete is tested;
// row 0 is then selected.
void frmmain::FocusSurLaLigne(qint64 entryId) {
    Verbaro *app = App();
    int row = listModel_->rowOfId(entryId);
    if (row < 0 && app && !app->LastRequete.isEmpty()) {
        clearListClause(*app);
        RemplitFullListe();
        row = listModel_->rowOfId(entryId);
    }
    selectListRow(row < 0 ? 0 : row);
}

int frmmain::selectedListRow() const {
    const QModelIndexList selected = ListeMots()->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// The clause is stored before the fill, so that RemplitListe keeps the total and TotalListe counts
// the list as narrowed. App() is used untested here; the two visibility handlers check it before
// they call.
void frmmain::listByClause(const dico::ListClause &clause) {
    Verbaro *app = App();
    app->LastRequete = clause;
    DeselectionBarreABC();
    RemplitListe(QString(), true, app->LastRequete, true);
    selectListRow(0);
    AfficheDef();
}

// ---- Hidden and visible entries -------------------------------------------------------------

bool frmmain::_AfficheVisibles_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    if (!app || !app->DB) return true;
    ChampChercher()->clear();
    const dico::ListClause clause = dico::visibilityClause(false, app->Dico_Langue);
    listByClause(clause);
    HTMLDef()->setFocus();
    return true;
}

// Editor mode is settled before the fill, because RemplitListe hands Redacteur to the query. A
// dictionary with Dico_Libre set needs no password; after a wrong one the method returns with the
// list unchanged.
bool frmmain::_AfficheInvisibles_Action() {
    traceHandler(__func__);
    Verbaro *app = App();
    if (!app || !app->DB) return true;
    if (!app->Redacteur) {
        if (app->Dico_Libre) {
            Verbaro::EnModeAdmin(true);
        } else {
            const bool right =
                dico::askEditorPassword(*app, app->Msg_EnterPass, dico::editorModeWrongPasswordBox(*app, 0));
            Verbaro::EnModeAdmin(right);
            if (!right) return true;
        }
    }
    // Makes the way back to the visible entries available. The autoEnable property is set together
    // with the enabled state, as removeDeletedEntry clears both together.
    if (QAction *visibles = AfficheVisibles()) {
        visibles->setProperty("autoEnable", true);
        visibles->setEnabled(true);
    }
    ChampChercher()->clear();
    const dico::ListClause clause = dico::visibilityClause(true, app->Dico_Langue);
    listByClause(clause);
    HTMLDef()->setFocus();
    return true;
}
