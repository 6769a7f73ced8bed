// Handlers of the entry editor's buttons, its HTML editing toolbar, the find, replace and
// insert buttons, and the rich-text panes.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

void frmmain::BoutonAnnuler_Action(QPushButton *) {
    traceHandler(__func__);
    ActionBoutonAnnuler();
}

void frmmain::BoutonEnregistrer_Action(QPushButton *) {
    traceHandler(__func__);
    ActionBoutonEnregistrer();
}

bool frmmain::BoutonEnregistrer_MouseDown(QPushButton *, int, int) { return traceHandler(__func__), false; }

void frmmain::PushButtonVisuel_Action(QPushButton *) {
    traceHandler(__func__);
    ModeVisuel();
}

void frmmain::PushButtonTexte_Action(QPushButton *) {
    traceHandler(__func__);
    afterPaneContent([this] { ModeTexte(); });
}

void frmmain::TextFieldDefautHTML_GotFocus(QLineEdit *) {
    traceHandler(__func__);
    // The field never keeps the focus.
    if (ChampMot()->isEnabled())
        ChampMot()->setFocus();
    else
        BoutonAnnuler()->setFocus();
}

void frmmain::PopupBalises_Change(QComboBox *popup) {
    traceHandler(__func__);
    runSnippetRow(popup);
}

// Saves the entry, then opens the next row's entry for modification. A refused save leaves the
// editor open with the user's edits; the last row has no next entry to go on to. Both follow
// the shown pane's last keys.
void frmmain::BoutonSaveAndNext_Action(QPushButton *) {
    traceHandler(__func__);
    afterPaneContent([this] {
        if (!saveEditedEntry()) return;
        const int row = selectedListRow();
        if (row < 0 || row >= listModel()->rowCount() - 1) return;
        NextDef();
        MotInitial = ChampMot()->text();
        ModifieDef();
    });
}
bool frmmain::BoutonSaveAndNext_MouseDown(QPushButton *, int, int) { return traceHandler(__func__), false; }
// Saves the duplicate, with the shown pane's last keys, then shows its source again and
// duplicates it once more.
void frmmain::BoutonDuplicateAgain_Action(QPushButton *) {
    traceHandler(__func__);
    afterPaneContent([this] {
        const qint64 source = App() ? App()->CurrentID : 0;
        if (!saveEditedEntry()) return;
        const int row = listModel()->rowOfId(source);
        if (row >= 0) selectListRow(row);
        AfficheDef();
        if (row >= 0) DupliqueDef();
    });
}
