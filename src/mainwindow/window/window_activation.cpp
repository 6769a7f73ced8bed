// Activation, clicks and keys of the main window: an open prompt box or tool window comes
// back to the front, and the entry list moves with Home, End, Page Up, Page Down, Up and Down.
#include "app/verbaro.h"
#include "app/widgets/window_helpers.h"
#include "mainwindow/frmmain.h"

namespace {
// True when a prompt box or tool window is open, which is brought to the front.
bool otherWindowOpen() { return App() && TesteFenetreOuverte(); }
}  // namespace

void frmmain::Event_Activate() {
    traceHandler(__func__);
    otherWindowOpen();
}

bool frmmain::Event_MouseDown(int, int) {
    traceHandler(__func__);
    otherWindowOpen();
    return false;
}

bool frmmain::Event_KeyDown(const KeyStroke &key) {
    traceHandler(__func__);
    if (otherWindowOpen()) return false;  // the open window has the keys
    if (!ListeMots()->isVisible()) return false;
    const int rows = listModel_->rowCount();
    const int row = selectedListRow();  // the same row the navigation commands move from
    const mainwindow::ListMove move = mainwindow::listMoveForKey(key);
    switch (move) {
        case mainwindow::ListMove::First:
            if (rows > 0) FirstDef();
            break;
        case mainwindow::ListMove::Last:
            if (rows > 0) LastDef();
            break;
        case mainwindow::ListMove::Previous:
            if (row > 0) PreviousDef();
            break;
        case mainwindow::ListMove::Next:
            if (row < rows - 1) NextDef();
            break;
        case mainwindow::ListMove::PageUp:
        case mainwindow::ListMove::PageDown:
            // An empty list has no row to go to: the page stays as it is.
            if (rows > 0) {
                selectListRow(mainwindow::pageTarget(row, rows, move == mainwindow::ListMove::PageUp));
                AfficheDef();
            }
            break;
        case mainwindow::ListMove::None:
            break;
    }
    return false;
}
