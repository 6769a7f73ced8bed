// Handlers of the alphabet bar, the search options, the logo and the entry list.
#include <QHeaderView>

#include "mainwindow/frmmain.h"

void frmmain::CheckNotes_Action(QCheckBox *) { traceHandler(__func__); }
void frmmain::CheckReferences_Action(QCheckBox *) { traceHandler(__func__); }
void frmmain::CheckDefinitions_Action(QCheckBox *) { traceHandler(__func__); }
void frmmain::CheckMots_Action(QCheckBox *) { traceHandler(__func__); }

// The check on the button's state keeps PasParTag from running unless this match kind is the one
// now on.
void frmmain::RadioContenant_Action(QRadioButton *button) {
    traceHandler(__func__);
    if (button->isChecked()) PasParTag();
}

// Works like RadioContenant_Action: PasParTag runs only if the button is on when the click has
// been dealt with.
void frmmain::RadioIdentiques_Action(QRadioButton *button) {
    traceHandler(__func__);
    if (button->isChecked()) PasParTag();
}

void frmmain::RadioCommencantPar_Action(QRadioButton *) { traceHandler(__func__); }
void frmmain::RadioParTag_Action(QRadioButton *) { traceHandler(__func__); }
void frmmain::ComboBoxTag_Change(QComboBox *) { traceHandler(__func__); }
bool frmmain::TextFieldTag_KeyDown(QLineEdit *, const KeyStroke &) { return traceHandler(__func__), false; }

bool frmmain::CanvasVerbaro_MouseDown(QLabel *, int, int) { return traceHandler(__func__), false; }

// The hand shows that the logo reacts to the mouse. CanvasVerbaro_MouseExit is its counterpart and
// must undo whatever is set here.
void frmmain::CanvasVerbaro_MouseEnter(QLabel *canvas) {
    traceHandler(__func__);
    canvas->setCursor(Qt::PointingHandCursor);
}

void frmmain::CanvasVerbaro_MouseExit(QLabel *canvas) {
    traceHandler(__func__);
    // Sets the arrow outright and does not unset the cursor, so from then on the label keeps a
    // cursor of its own and no longer follows its parent's.
    canvas->setCursor(Qt::ArrowCursor);
}

// ---- Entry list --------------------------------------------------------------------------------

void frmmain::ListeMots_Open(QTableView *list) {
    traceHandler(__func__);
    list->horizontalHeader()->setSortIndicatorShown(false);
    list->horizontalHeader()->hide();
    list->horizontalHeader()->show();
}

bool frmmain::ListeMots_MouseWheel(QTableView *, int, int, int, int) { return traceHandler(__func__), false; }
bool frmmain::ListeMots_HeaderPressed(QTableView *, int) { return traceHandler(__func__), false; }

bool frmmain::ListeMots_SortColumn(QTableView *, int column) {
    traceHandler(__func__);
    return column == mainwindow::EntryListModel::HeadwordColumn;
}

// A false answer lets the delegate go on to the standard drawing of the cell. The pen is left as
// it was, so the text keeps the list's usual colour.
bool frmmain::ListeMots_CellTextPaint(QTableView *, QPainter *, int, int, int, int) {
    return traceHandler(__func__), false;
}
// False means that the background hook has not drawn the whole cell; the delegate then tries the
// text hook and the standard drawing. Answering true here would leave the cell with only what this
// handler painted.
bool frmmain::ListeMots_CellBackgroundPaint(QTableView *, QPainter *, int, int) {
    return traceHandler(__func__), false;
}
void frmmain::ListeMots_DoubleClick(QTableView *) { traceHandler(__func__); }
bool frmmain::ListeMots_CellClick(QTableView *, int, int, int, int) { return traceHandler(__func__), false; }
void frmmain::ListeMots_Change(QTableView *) { traceHandler(__func__); }
bool frmmain::ListeMots_KeyDown(QTableView *, const KeyStroke &) { return traceHandler(__func__), false; }
void frmmain::UpDownListeMots_Up(mainwindow::UpDownArrows *) { traceHandler(__func__); }
void frmmain::UpDownListeMots_Down(mainwindow::UpDownArrows *) { traceHandler(__func__); }
