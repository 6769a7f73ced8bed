// The entry list after a save or a deletion: the one row concerned changes in place, so that a
// large dictionary is not read again, and the list shows what a refill by its clause would.
#include <QAction>

#include "app/verbaro.h"
#include "dictionary/list_row.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/logic/entry_commands.h"
#include "platform/database.h"

namespace {

// The number of listed rows that are not entries: the properties row, listed first.
int notCounted(const mainwindow::EntryListModel &model) {
    return model.rowCount() > 0 && model.idAt(0) == 1 ? 1 : 0;
}

}  // namespace

void frmmain::showSavedEntry(const dico::StoredRow &row) {
    Verbaro &app = *App();
    const bool inserted = saveMode() == entrycommands::kSaveInsert;
    if (BarreABCisON()) {
        // The letter's list when the headword is one of its words, else the whole list.
        if (!BarreABCSelected(row.id)) RemplitFullListe();
    } else {
        const bool narrowed = !app.LastRequete.isEmpty();
        const dico::ListClause clause = narrowed
                                                 ? dico::ListClause{app.LastRequete, app.LastRequeteArgs}
                                                 : dico::ListClause{app.RequeteParDefaut, {}};
        try {
            const auto listed = dico::listedRow(*app.DB, row.id, QString(), clause, app.Redacteur);
            listModel_->removeEntryRow(listModel_->rowOfId(row.id));
            if (listed) {
                const int skip = notCounted(*listModel_);
                const int at = dico::listPosition(
                    *app.DB, row.id, [this](int r) { return listModel_->idAt(r); }, skip,
                    listModel_->rowCount() - skip, QString(), clause);
                listModel_->insertEntryRow(at, {listed->id, listed->mot, listed->tag, listed->visible});
            }
            const int skip = notCounted(*listModel_);
            if (!narrowed)
                app.NombreEntrees = listModel_->rowCount() - skip;
            else if (inserted && (app.Redacteur || row.visible))
                ++app.NombreEntrees;
            TotalListe(skip);
        } catch (const platform::DatabaseError &) {
            // The refill reports what the database says.
            fillList(QString(), true, clause);
        }
    }
    DicoRead();
    FocusSurLaLigne(row.id);
    AfficheDef();
    HTMLDef()->setFocus();
}

void frmmain::removeDeletedEntry(qint64 id) {
    Verbaro &app = *App();
    listModel_->removeEntryRow(listModel_->rowOfId(id));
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
