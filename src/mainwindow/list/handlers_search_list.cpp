// Handlers of the alphabet bar, the search options, the logo and the entry list.
#include <QHeaderView>

#include "mainwindow/frmmain.h"

// ---- Entry list --------------------------------------------------------------------------------

bool frmmain::ListeMots_KeyDown(QTableView *, const KeyStroke &) { return traceHandler(__func__), false; }
