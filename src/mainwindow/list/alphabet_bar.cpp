// The alphabet bar of the main window: its titles for the dictionary's language, its
// selection, and the refill of the entry list with the entries of a segment.
#include "mainwindow/list/logic/alphabet_bar.h"

#include <QGuiApplication>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/sortkey.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list/logic/alphabet_filter.h"
#include "mainwindow/list/logic/alphabet_listing.h"
#include "platform/widgets/wait_cursor.h"

// Titles and enabled states are set together by index, so barTitles must supply at least
// kSegmentCount titles and the bar must already have its segments.
void frmmain::InitialiseBarreABC(qint64 language) {
    const QStringList titles = mainwindow::alphabet::barTitles(language);
    mainwindow::SegmentedBar *bar = BarreABC();
    for (int n = mainwindow::alphabet::kSegmentCount - 1; n >= 0; --n) {
        bar->setTitle(n, titles.at(n));
        bar->setSegmentEnabled(n, mainwindow::alphabet::segmentEnabled(titles.at(n)));
    }
}

void frmmain::BarreABC_Action(mainwindow::SegmentedBar *bar, int index) {
    traceHandler(__func__);
    // A click on the bar asks for row 0, so the first entry of the refilled list is selected and
    // shown.
    ClicBarreABC(index, bar->title(index), 0);
}

void frmmain::DeselectionBarreABC() {
    const int selected = BarreABC()->selectedIndex();
    // With no segment selected the method returns early and leaves the ABC flag untouched.
    if (selected < 0) return;
    App()->ABC = false;
    BarreABC()->setSelected(selected, false);
}

bool frmmain::BarreABCisON() { return BarreABC()->selectedIndex() >= 0; }

// Tells the caller whether the list was refilled for the selected segment. True means that the
// headword in the field belongs to that segment and the list has been asked for again; false means
// that the bar is now deselected and the caller must see to the list itself.
bool frmmain::BarreABCSelected(qint64 entryId) {
    const int selected = BarreABC()->selectedIndex();
    if (selected >= 0) {
        const QString title = BarreABC()->title(selected);
        if (mainwindow::alphabet::titleMatchesHeadword(title, ChampMot()->text())) {
            // No row: the caller selects the saved entry by its ID right afterwards.
            Q_UNUSED(entryId);
            // Row -1 is outside the list, so selectListRow clears the selection instead of
            // choosing a row.
            ClicBarreABC(selected, title, -1);
            return true;
        }
    }
    DeselectionBarreABC();
    return false;
}

// Common path for a click and for a refill after saving. The flag and the last query are changed
// before the filter is known, so they change even for an outcome of Nothing.
void frmmain::ClicBarreABC(qint64 index, const QString &title, qint64 rowToSelect) {
    Verbaro &app = *App();
    app.ABC = true;
    app.LastRequete.clear();
    platform::WaitCursor wait;
    // The dictionary's default order wins when one is set; the built-in order is used only when
    // that string is empty.
    const QString order =
        app.RequeteParDefaut.isEmpty() ? mainwindow::alphabet::defaultListOrder() : app.RequeteParDefaut;
    const mainwindow::alphabet::SegmentFilter filter =
        mainwindow::alphabet::segmentFilter(app.Dico_Langue, int(index), title, order);
    switch (filter.outcome) {
        case mainwindow::alphabet::SegmentFilter::Outcome::Refill:
            // The order matters: the list is filled first, then the row is selected in the new
            // content, then the entry is shown, and only then does the viewer take the focus.
            RemplitListe(QString(), true, filter.clause(), true);
            selectListRow(int(rowToSelect));
            AfficheDef();
            HTMLDef()->setFocus();
            break;
        case mainwindow::alphabet::SegmentFilter::Outcome::WholeList:
            // This outcome passes the current entry's ID on and does not use rowToSelect.
            RefreshDico(app.CurrentID);
            HTMLDef()->setFocus();
            break;
        case mainwindow::alphabet::SegmentFilter::Outcome::Nothing:
            break;
    }
}

// Loads the signs group by group, one RemplitListe call for each, so the order of signGroups is
// the order of loading. The second argument is false here, where a segment's refill passes true.
void frmmain::RemplitListeDebutASCII() {
    for (const auto &group : mainwindow::alphabet::signGroups(dico::debut_caracteres_ASCII))
        RemplitListe(QString(), false, group, true);
}

void frmmain::RemplitListeFinASCII() {
    for (const auto &group : mainwindow::alphabet::signGroups(dico::fin_caracteres_ASCII))
        RemplitListe(QString(), false, group, true);
}

void frmmain::RemplitListeJaponais() {
    // Emptied once, before the loop. Clearing inside it would drop the groups already loaded.
    listModel_->clear();
    for (const auto &group : mainwindow::alphabet::japaneseGroups())
        RemplitListe(QString(), false, group, true);
}

QString frmmain::Assigne_ASCII(const QString &headword) { return dico::Assigne_ASCII(headword); }
