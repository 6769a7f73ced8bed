// The entry list's events (wheel, click, selection, double-click, heading) and its width: the
// width method, the arrows beside the list and the width prompt on the heading.
#include <QHeaderView>
#include <cmath>

#include "app/verbaro.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/file/properties_record.h"
#include "dictionary/widgets/boxes.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"
#include "properties/logic/preferences.h"

using mainwindow::EntryListModel;

void frmmain::ListeMots_Open(QTableView *) {
    traceHandler(__func__);
    settleListHeading();
}

// No sorted column, and the heading row switched off and on again.
void frmmain::settleListHeading() {
    QHeaderView *heading = ListeMots()->horizontalHeader();
    heading->setSortIndicatorShown(false);
    heading->hide();
    heading->show();
}

bool frmmain::ListeMots_SortColumn(QTableView *, int column) {
    traceHandler(__func__);
    return column == EntryListModel::HeadwordColumn;
}

// Moves by one row for each event, whatever the size of deltaY. The row is read once at the start
// and the signs exclude each other, so at most one move is made. In a list of 10, row 9 does not
// move down; a negative row, meaning no selection, moves down to 0, but not in an empty list,
// where -1 < -1 fails.
bool frmmain::ListeMots_MouseWheel(QTableView *, int, int, int, int deltaY) {
    traceHandler(__func__);
    const int row = selectedListRow();
    if (deltaY < 0 && row > 0) selectListRow(row - 1);
    if (deltaY > 0 && row < listModel_->rowCount() - 1) selectListRow(row + 1);
    return false;
}

bool frmmain::ListeMots_CellClick(QTableView *, int row, int, int, int) {
    traceHandler(__func__);
    // Shares the work with ListeMots_Change through ChoixDefSansClic: when it is off the click
    // shows the entry, when it is on the change of row does. Testing the same flag in opposite
    // ways keeps one press from showing the entry twice.
    if (App() && !App()->ChoixDefSansClic) {
        selectListRow(row);
        AfficheDef();
    }
    return false;
}

void frmmain::ListeMots_Change(QTableView *) {
    traceHandler(__func__);
    // Also reached when selectListRow moves to another row, so with this flag on, the wheel shows
    // each entry it passes.
    if (App() && App()->ChoixDefSansClic) AfficheDef();
}

void frmmain::ListeMots_DoubleClick(QTableView *) {
    traceHandler(__func__);
    Verbaro *app = App();
    if (!app) return;
    // Runs before the tests below because they compare CurrentID with the row's ID, and the entry
    // has to be shown for the two to agree.
    AfficheDef();
    const int row = selectedListRow();
    if (row < 0) return;
    const qint64 id = listModel_->idAt(row);
    // Entry 1 is special: it opens the properties window and returns, so it does not reach
    // ModifieDef.
    if (id == 1) {
        app->NouveauDic = false;
        RenameTheseTempFiles(app->CurrentID);
        openPropertiesWindow();
        return;
    }
    // Only the entry now shown is opened: when its row could not be read, the page and
    // CurrentID still belong to another entry, which must not be edited in its place.
    if (app->Dico_Modifier && app->CurrentID == id) {
        // Keeps the headword as it was before editing starts, so it has to be read before
        // ModifieDef.
        MotInitial = ChampMot()->text();
        ModifieDef();
    }
}

// ---- Width -----------------------------------------------------------------------------------

qint64 frmmain::halfWindowWidth() const { return prefs::listWidthBound(width()); }

// Accepts widths from the arrows' width up to halfWindowWidth, both included. Outside that range
// the list and the viewer keep their places, and only the columns are set, to 220, the width the
// list is created with.
void frmmain::AssigneLargeurListe(qint64 listWidth) {
    QTableView *list = ListeMots();
    QHeaderView *heading = list->horizontalHeader();
    // With stretching on, the last column would fill the list and the widths set below would not
    // hold.
    heading->setStretchLastSection(false);
    if (UpDownListeMots()->width() <= listWidth && listWidth <= halfWindowWidth()) {
        PlaceControl(QStringLiteral("ListeMots"),
                     QRect(list->x(), list->y(), int(listWidth), list->height()));
        list->setColumnWidth(EntryListModel::IdColumn, 0);
        list->setColumnWidth(EntryListModel::HeadwordColumn, int(listWidth));
        platform::HTMLViewer *viewer = HTMLDef();
        // Uses the list's width after it has been placed, so this must stay below that call. A
        // list 220 wide puts the viewer at x 221.
        PlaceControl(QStringLiteral("HTMLDef"),
                     QRect(list->width() + 1, viewer->y(), width() - list->width(), viewer->height()));
    } else {
        list->setColumnWidth(EntryListModel::IdColumn, 0);
        list->setColumnWidth(EntryListModel::HeadwordColumn, 220);
    }
}

void frmmain::UpDownListeMots_Up(controls::UpDownArrows *arrows) {
    traceHandler(__func__);
    qint64 w = ListeMots()->width();
    // Lifts a width that is too small to just above the arrows before adding one: with arrows 16
    // wide, a list of 10 counts as 17 and becomes 18.
    if (w <= arrows->width()) w = arrows->width() + 1;
    // The limit is strict because one is added: with a bound of 400, 399 still grows to 400 and
    // 400 stays.
    if (w >= 0 && w < halfWindowWidth()) {
        AssigneLargeurListe(w + 1);
        settleListHeading();
        if (App() && App()->SaveListeWidth) Verbaro::SauveParametres();
    }
}

void frmmain::UpDownListeMots_Down(controls::UpDownArrows *arrows) {
    traceHandler(__func__);
    const int w = ListeMots()->width();
    // Stops one above the arrows' width: with arrows 16 wide, 18 shrinks to 17 and 17 stays.
    if (w > arrows->width() + 1) {
        AssigneLargeurListe(w - 1);
        settleListHeading();
    }
}

// Answers false on each path, so the heading's connection goes on to ListeMots_SortColumn after
// the prompt.
bool frmmain::ListeMots_HeaderPressed(QTableView *list, int column) {
    traceHandler(__func__);
    Verbaro *app = App();
    if (column == EntryListModel::HeadwordColumn && app && app->DB) {
        const QString answer =
            inputbox::ShowPrompt(app->Str_PromptLargeurListe, app->Str_InfoLargeurListe,
                                 QString::number(list->width()), 0, QStringLiteral("0123456789"));
        // An empty answer changes nothing; only the heading is settled at the end.
        if (!answer.isEmpty()) {
            const qint64 w = answer.toLongLong();
            const qint64 half = halfWindowWidth();
            if (w >= 0 && w <= half) {
                AssigneLargeurListe(w);
                bool askForDefault = false;  // the dictionary kept the width
                // True only if the dictionary stores its own width and the write succeeded. The
                // user is then asked whether the width should become the default as well. If the
                // dictionary does not store it, or the write failed, the width becomes the default
                // without a question.
                if (app->Dico_SaveListWidth) askForDefault = writeListWidth(w);
                if (askForDefault) {
                    if (app->SaveListeWidth &&
                        askbox::ShowPrompt(app->Str_PromptLargeurListe, app->Msg_SaveAussiLargeurParDefaut,
                                           app->Str_Oui, app->Str_Non, QString(), QString(), 0, 240) == 1) {
                        app->ListeWidth = w;
                        Verbaro::SauveParametres();
                    }
                } else {
                    app->ListeWidth = w;
                    // The default changes in memory in any case; it is written to the parameters
                    // only when SaveListeWidth is on.
                    if (app->SaveListeWidth) Verbaro::SauveParametres();
                }
            } else {
                infobox::ShowPrompt(app->Msg_InfoParametres,
                                    app->Msg_ValeursLargeurListe + QStringLiteral(" (") +
                                        QString::number(half) + QStringLiteral("px)."));
            }
        }
    }
    settleListHeading();
    return false;
}

// The dictionary's own list width, kept in memory and written with the properties record into
// the properties row; a failure is shown and answers false.
bool frmmain::writeListWidth(qint64 listWidth) {
    Verbaro *app = App();
    // Set before the record is rebuilt and written, and outside the try, so the new width stays in
    // memory even if the write fails.
    app->Dico_ListWidth = listWidth;
    try {
        dico::AssigneProprietesDuDico(*app);
        // Dereferences DB, so a dictionary must be open; ListeMots_HeaderPressed checks this
        // before it gets here.
        dico::writePropertiesRecord(*app->DB, app->ProprietesDico);
        return true;
    } catch (const platform::DatabaseError &e) {
        // Only database errors are turned into a box and false; other exceptions pass through to
        // the caller.
        dico::showBox(dico::databaseErrorBox(*app, e, 0));
        return false;
    }
}
