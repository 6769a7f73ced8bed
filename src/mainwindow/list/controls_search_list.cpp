// The alphabet bar, the bottom bar with the search options, the version label and the logo,
// and the entry list with its width arrows.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <memory>

#include "mainwindow/control_events.h"
#include "mainwindow/frmmain_make.h"
#include "mainwindow/list/entry_list_delegate.h"

using mainwindow::setColours;
using mainwindow::setFontOf;

// Builds the segments with provisional titles: 26 letters and 7 signs make 33, and at 22 each they
// take 726 of the 730 given to the bar. InitialiseBarreABC addresses segments by index, so a
// change in their number here must agree with kSegmentCount.
void frmmain::createAlphabetBar() {
    auto *bar = make<mainwindow::SegmentedBar>("BarreABC", {0, 0, 730, 34}, "LT", false);
    QStringList titles;
    for (char c = 'A'; c <= 'Z'; ++c) titles << QString(QChar(c));
    titles << QStringLiteral("|") << QStringLiteral("¤") << QStringLiteral("§") << QStringLiteral("&")
           << QStringLiteral("-") << QStringLiteral("_") << QStringLiteral("*");
    for (const QString &t : titles) bar->addSegment(t, 22);
    bar->sizeToFit();
    // Comes after sizeToFit, so that the geometry handed to PlaceControl is the fitted one and not
    // the rectangle given at creation.
    PlaceControl(QStringLiteral("BarreABC"), bar->geometry());
    connect(bar, &mainwindow::SegmentedBar::segmentClicked, this,
            [this, bar](int i) { BarreABC_Action(bar, i); });
}

void frmmain::createBottomBar() {
    // The bar covers y 550 to 600, and the rectangles of its controls below are written on that
    // same scale: an option at y 555 lies 5 under the bar's top edge.
    auto *bottom = make<QFrame>("BottomBar", {0, 550, 800, 50}, "LRB");
    bottom->setFrameShape(QFrame::StyledPanel);

    // Positions of the search options: one row of match kinds, one row of searched fields.
    for (const auto &[name, text, rect, anchors] :
         {std::tuple{"LabelTermes", "Terme(s)", QRect(7, 555, 65, 20), "LT"},
          std::tuple{"LabelParmi", "Parmi", QRect(7, 575, 65, 19), "LB"}}) {
        auto *label = make<QLabel>(name, rect, anchors, false, bottom);
        label->setText(QString::fromUtf8(text));
        label->setAlignment(Qt::AlignCenter);
        setColours(label, "#2E6985");
    }
    // Both helpers connect to clicked, which Qt sends for a user's click but not for setChecked.
    // Setting the initial state, or changing it later from code, therefore does not run the
    // handler. The inner lambda copies the box and the handler, since it outlives this helper's
    // call.
    auto check = [&](const char *name, const char *text, QRect rect, bool on,
                     void (frmmain::*handler)(QCheckBox *)) {
        auto *box = make<QCheckBox>(name, rect, "LB", false, bottom);
        box->setText(QString::fromUtf8(text));
        box->setChecked(on);
        // Focus comes by click only, so the Tab key skips the search options.
        box->setFocusPolicy(Qt::ClickFocus);
        connect(box, &QCheckBox::clicked, this, [this, box, handler] { (this->*handler)(box); });
    };
    // Radio buttons with the same parent exclude one another in Qt, which is why they are all
    // given the bottom bar. One with another parent would stay on beside the rest.
    auto radio = [&](const char *name, const char *text, QRect rect, const char *anchors, bool on,
                     void (frmmain::*handler)(QRadioButton *)) {
        auto *button = make<QRadioButton>(name, rect, anchors, false, bottom);
        button->setText(QString::fromUtf8(text));
        button->setChecked(on);
        button->setFocusPolicy(Qt::ClickFocus);
        connect(button, &QRadioButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
    };
    check("CheckNotes", "Notes", {374, 575, 170, 22}, false, &frmmain::CheckNotes_Action);
    radio("RadioContenant", "Contenant", {354, 555, 100, 20}, "LTB", false, &frmmain::RadioContenant_Action);
    check("CheckReferences", "Références", {268, 575, 100, 22}, false, &frmmain::CheckReferences_Action);
    radio("RadioIdentiques", "Identique(s)", {234, 555, 102, 20}, "LT", false,
          &frmmain::RadioIdentiques_Action);
    check("CheckDefinitions", "Définitions", {164, 575, 100, 22}, false, &frmmain::CheckDefinitions_Action);
    // The only box that starts on; with RadioCommencantPar below it forms the initial state of the
    // search options.
    check("CheckMots", "Mots", {84, 575, 80, 22}, true, &frmmain::CheckMots_Action);
    radio("RadioCommencantPar", "Commençant par", {84, 555, 120, 20}, "LT", true,
          &frmmain::RadioCommencantPar_Action);

    auto *version = make<QLabel>("LabelVersion", {660, 580, 134, 16}, "TRB", true, bottom);
    version->setText(QStringLiteral("Version 3"));
    QFont f(QStringLiteral("Arial"));
    // A size in pixels, not points, keeps the text in proportion to the label's fixed height of 16
    // whatever the screen's resolution.
    f.setPixelSize(10);
    version->setFont(f);
    setColours(version, "#2E6985");
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *canvas = make<QLabel>("CanvasVerbaro", {716, 558, 78, 22}, "TRB", true, bottom);
    // The size asked for equals the label's own 78 by 22.
    canvas->setPixmap(mainwindow::builtinIcon(QStringLiteral("verbaromin.jpg")).pixmap(78, 22));
    canvas->setFocusPolicy(Qt::NoFocus);
    // A QLabel has no signals for press, enter and leave, so these reach the window through hooks
    // on the control's events.
    auto *canvasEvents = mainwindow::ControlEvents::of(canvas);
    canvasEvents->mouseDown = [this, canvas](int x, int y) { return CanvasVerbaro_MouseDown(canvas, x, y); };
    canvasEvents->mouseEnter = [this, canvas] { CanvasVerbaro_MouseEnter(canvas); };
    canvasEvents->mouseExit = [this, canvas] { CanvasVerbaro_MouseExit(canvas); };

    auto *tagField = make<QLineEdit>("TextFieldTag", {588, 555, 60, 22}, "LT", false, bottom);
    setColours(tagField, "#000000", "#FFFFFF");
    tagField->setFocusPolicy(Qt::ClickFocus);
    mainwindow::ControlEvents::of(tagField)->keyDown = [this, tagField](const KeyStroke &k) {
        return TextFieldTag_KeyDown(tagField, k);
    };
    // Made apart from the other match kinds but with the same parent, so choosing it switches them
    // off and the other way round.
    radio("RadioParTag", "Par tag", {466, 555, 79, 20}, "LTB", false, &frmmain::RadioParTag_Action);
    auto *op = make<QComboBox>("ComboBoxTag", {546, 555, 40, 22}, "LT", false, bottom);
    op->addItems({QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral("<="),
                  QStringLiteral(">"), QStringLiteral(">=")});
    op->setCurrentIndex(0);
    op->setFocusPolicy(Qt::ClickFocus);
    // Connected only after the box is filled. Adding the first items moves the index from -1 to 0,
    // which would otherwise call ComboBoxTag_Change while the window is still being built.
    connect(op, &QComboBox::currentIndexChanged, this, [this, op] { ComboBoxTag_Change(op); });
    make<QLabel>("LeTag", {550, 556, 60, 30}, "LB", false, bottom)->setFocusPolicy(Qt::NoFocus);
}

// Sets up the list in a fixed order: model first, then columns, delegate and events. The selection
// handlers further down depend on the selection model that setModel creates.
void frmmain::createEntryList() {
    auto *list = make<QTableView>("ListeMots", {276, 58, 220, 492}, "LTB", false);
    listModel_ = new mainwindow::EntryListModel(list);
    // setModel gives the view a new selection model. Setting another model later would leave the
    // connections made below attached to the old one.
    list->setModel(listModel_);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->setFocusPolicy(Qt::ClickFocus);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height follows the font: a font height of 16 gives rows of 20.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    // Needed for the heading to send sectionPressed, on which the handling of the heading below
    // rests.
    list->horizontalHeader()->setSectionsClickable(true);
    // Holds until AssigneLargeurListe switches the stretching off and sets the column's width
    // itself.
    list->horizontalHeader()->setStretchLastSection(true);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The column stays in the model, so IDs can still be read by row; only its display is dropped.
    // It needs the model to be set, since the heading has no columns before that.
    list->setColumnHidden(mainwindow::EntryListModel::IdColumn, true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *delegate = new mainwindow::EntryListDelegate(list);
    // The hook's answer is passed straight to the delegate, where true ends the painting of the
    // cell.
    delegate->backgroundPaint = [this, list](QPainter *g, int row, int column) {
        return ListeMots_CellBackgroundPaint(list, g, row, column);
    };
    delegate->textPaint = [this, list](QPainter *g, int row, int column, int x, int y) {
        return ListeMots_CellTextPaint(list, g, row, column, x, y);
    };
    list->setItemDelegate(delegate);

    auto *ev = mainwindow::ControlEvents::of(list);
    ev->mouseWheel = [this, list](int x, int y, int dx, int dy) {
        return ListeMots_MouseWheel(list, x, y, dx, dy);
    };
    connect(list->horizontalHeader(), &QHeaderView::sectionPressed, this, [this, list](int column) {
        // A true answer from ListeMots_HeaderPressed stops here; false goes on to
        // ListeMots_SortColumn, whose own answer is not used.
        if (!ListeMots_HeaderPressed(list, column)) ListeMots_SortColumn(list, column);
    });
    connect(list, &QTableView::doubleClicked, this, [this, list] { ListeMots_DoubleClick(list); });
    ev->mouseDown = [this, list](int x, int y) {
        const QModelIndex index = list->indexAt(QPoint(x, y));
        // A press below the last row hits no cell and is not passed on as a click.
        if (!index.isValid()) return false;
        const QRect cell = list->visualRect(index);
        // The handler gets positions relative to the cell: a press at (30, 47) in a cell whose
        // corner is (0, 40) arrives as (30, 7).
        return ListeMots_CellClick(list, index.row(), index.column(), x - cell.x(), y - cell.y());
    };
    // A press on a row makes it current before it selects it: its change is told once it is
    // selected too, so that the entry shown is the one pressed, not the one selected before.
    auto changeWaits = std::make_shared<bool>(false);
    // Selecting from code, as selectListRow does, selects the row before it becomes current, so
    // the change is told at once. For a mouse press the row is not selected yet and the flag is
    // raised instead. An invalid current index is also told at once.
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, list, changeWaits](const QModelIndex &current) {
                *changeWaits = current.isValid() && !list->selectionModel()->isRowSelected(current.row(), {});
                if (!*changeWaits) ListeMots_Change(list);
            });
    // Example: row 3 is selected and row 5 is pressed. Row 5 becomes current while unselected, so
    // the flag goes up; then the selection moves to 5, the flag goes down and ListeMots_Change
    // runs once. The flag is lowered before the call, so selection changes made during it do not
    // run it again.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list, changeWaits] {
        const QModelIndex current = list->selectionModel()->currentIndex();
        if (!*changeWaits || !current.isValid() || !list->selectionModel()->isRowSelected(current.row(), {}))
            return;
        *changeWaits = false;
        ListeMots_Change(list);
    });
    ev->keyDown = [this, list](const KeyStroke &k) { return ListeMots_KeyDown(list, k); };

    // The arrows lie on the list itself. Their width is also the lower limit for the list's width
    // in AssigneLargeurListe.
    auto *arrows = make<controls::UpDownArrows>("UpDownListeMots", {278, 60, 16, 23}, "LT", true, list);
    arrows->setFocusPolicy(Qt::NoFocus);
    connect(arrows, &controls::UpDownArrows::up, this, [this, arrows] { UpDownListeMots_Up(arrows); });
    connect(arrows, &controls::UpDownArrows::down, this, [this, arrows] { UpDownListeMots_Down(arrows); });

    make<QLabel>("ImgWell", {314, 162, 77, 67}, "RB", false, list)->setAlignment(Qt::AlignCenter);
}

// A row outside the list, such as -1, clears the selection but leaves the current index where it
// was. Callers use this to show that no row is chosen.
void frmmain::selectListRow(int row) {
    QTableView *list = ListeMots();
    if (row < 0 || row >= listModel_->rowCount()) {
        list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = listModel_->index(row, mainwindow::EntryListModel::HeadwordColumn);
    // Selects the whole row and makes it current in one call. ListeMots_Change follows from the
    // change of current row, so asking for the row that is already current does not run it.
    list->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
}

// The list's painting lets go of the window before the window's parts are destroyed.
void frmmain::releaseListPainting() {
    // The cast gives null if the list has another delegate, and nothing is done then. Emptied
    // hooks are skipped by the delegate, so a late repaint draws plain cells without calling into
    // the window.
    if (auto *delegate = qobject_cast<mainwindow::EntryListDelegate *>(ListeMots()->itemDelegate())) {
        delegate->backgroundPaint = nullptr;
        delegate->textPaint = nullptr;
    }
}
