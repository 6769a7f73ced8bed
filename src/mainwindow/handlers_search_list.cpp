// Handlers of the alphabet bar, the search options, the logo and the entry list.
#include <QHeaderView>

#include "mainwindow/frmmain.h"

void frmmain::BarreABC_Action(mainwindow::SegmentedBar *bar, int index) {
    traceHandler(__func__);
    ClicBarreABC(index, bar->title(index), 0);
}

// ---- Entry list --------------------------------------------------------------------------------

bool frmmain::ListeMots_KeyDown(QTableView *, const KeyStroke &) { return traceHandler(__func__), false; }
