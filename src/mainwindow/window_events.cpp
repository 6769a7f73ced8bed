// The framework's window events. Start-up, closing and the other window-level behaviour are
// filled in by the main window's start-up; the key routing of the entry list is here.
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"

namespace {
// True while a dictionary is open: its close command is enabled.
bool dictionaryOpen(const frmmain *w) { return w->MIClose() && w->MIClose()->isEnabled(); }
}  // namespace

void frmmain::Event_Open() { traceHandler(__func__); }
void frmmain::Event_Close() { traceHandler(__func__); }

void frmmain::Event_Resized() {
    traceHandler(__func__);
    if (ListeMots()->isVisible()) AfficheDef();
}

bool frmmain::Event_CancelClose(bool) { return traceHandler(__func__), false; }

bool frmmain::Event_KeyDown(const KeyStroke &key) {
    traceHandler(__func__);
    if (!ListeMots()->isVisible()) return false;
    const int rows = listModel_->rowCount();
    const int row = ListeMots()->currentIndex().isValid() ? ListeMots()->currentIndex().row() : -1;
    switch (mainwindow::listMoveForKey(key)) {
        case mainwindow::ListMove::First:
            FirstDef();
            break;
        case mainwindow::ListMove::Last:
            LastDef();
            break;
        case mainwindow::ListMove::Previous:
            if (row != 0) PreviousDef();
            break;
        case mainwindow::ListMove::Next:
            NextDef();
            break;
        case mainwindow::ListMove::PageUp:
        case mainwindow::ListMove::PageDown:
            if (rows > 0) {
                selectListRow(mainwindow::pageTarget(
                    std::max(row, 0), rows, mainwindow::listMoveForKey(key) == mainwindow::ListMove::PageUp));
                AfficheDef();
            }
            break;
        case mainwindow::ListMove::None:
            break;
    }
    return false;
}

bool frmmain::Event_MouseDown(int, int) { return traceHandler(__func__), false; }
void frmmain::Event_Activate() { traceHandler(__func__); }

// The same body as the activation.
void frmmain::Event_EnableMenuItems() {
    traceHandler(__func__);
    Event_Activate();
}

void frmmain::Event_Maximize() {
    traceHandler(__func__);
    if (App() && dictionaryOpen(this)) App()->Dico_GetScreen = 2;
}

void frmmain::Event_Minimize() {
    traceHandler(__func__);
    if (App() && dictionaryOpen(this)) App()->Dico_GetScreen = 0;
}

void frmmain::Event_Restore() {
    traceHandler(__func__);
    if (App() && dictionaryOpen(this)) App()->Dico_GetScreen = 1;
}
