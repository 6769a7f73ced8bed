// The HTML editing toolbar, the find, replace and insert buttons beside the fields, the three
// rich-text panes and the progress box.
#include "mainwindow/control_events.h"
#include "mainwindow/frmmain_make.h"

// Builds the controls used while an entry is edited and ties each to its handler in the window.
// Handlers are member pointers, kept in tables or passed to small helpers, and lambdas call them
// with the control that raised the event. Events without a Qt signal, such as focus, wheel and
// keys, go through ControlEvents or the pane's key handler. Places and states set here are
// starting values: EntryEditor finds the controls again, mostly by name, then places, shows and
// enables them for the mode, so a renamed control must be renamed there too.
void frmmain::createHtmlToolbar() {
    // The toolbar's controls are children of this frame, so they move, show and hide with it.
    auto *bar = make<QFrame>("BarreOutilsHTML", {0, 70, 799, 35}, "LT", false);
    bar->setFrameShape(QFrame::StyledPanel);

    // Capturing by reference is fine for this helper, which runs only during this method. The
    // click lambda inside it runs later and therefore captures by value.
    auto push = [&](const char *name, const char *caption, QRect rect,
                    void (frmmain::*handler)(QPushButton *)) {
        auto *b = make<QPushButton>(name, rect, "TR", true, bar);
        b->setText(QString::fromUtf8(caption));
        // Both mode buttons start disabled, and EntryEditor disables PushButtonTexte again each
        // time the editor is entered.
        b->setEnabled(false);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    push("PushButtonVisuel", "Visuel", {714, 71, 80, 32}, &frmmain::PushButtonVisuel_Action);
    push("PushButtonTexte", "Texte", {634, 71, 80, 32}, &frmmain::PushButtonTexte_Action);

    // Radio buttons with one parent exclude each other in Qt, so the three need no button group.
    auto radio = [&](const char *name, const char *caption, QRect rect,
                     void (frmmain::*handler)(QRadioButton *)) {
        auto *r = make<QRadioButton>(name, rect, "LT", true, bar);
        r->setText(QString::fromUtf8(caption));
        // Qt emits clicked for a user's click but not for setChecked, so selecting a field from
        // code does not run the handler.
        connect(r, &QRadioButton::clicked, this, [this, r, handler] { (this->*handler)(r); });
    };
    radio("RadioEditNotes", "Notes", {380, 75, 110, 22}, &frmmain::RadioEditNotes_Action);
    radio("RadioEditRef", "Références", {272, 75, 100, 22}, &frmmain::RadioEditRef_Action);
    radio("RadioEditDef", "Définition", {164, 75, 100, 22}, &frmmain::RadioEditDef_Action);

    auto *defaut = make<QLineEdit>("TextFieldDefautHTML", {8, 72, 150, 28}, "LT", false, bar);
    // Read-only until the editor is first entered, when EntryEditor lifts it.
    defaut->setReadOnly(true);
    mainwindow::setColours(defaut, "#000000", "#FFFFFF");
    mainwindow::ControlEvents::of(defaut)->gotFocus = [this, defaut] {
        TextFieldDefautHTML_GotFocus(defaut);
    };

    auto *info = make<QLabel>("LabelInfoModeVisuel", {459, 75, 175, 20}, "LTR", false, bar);
    info->setText(QStringLiteral("LabelInfoModeVisuel"));
    mainwindow::setColours(info, "#9E8D8D");
    info->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *popup = make<QComboBox>("PopupBalises", {4, 74, 320, 28}, "LT", false, bar);
    // This signal also fires when code changes the row: EntryEditor goes back to row 0 on
    // entering, which reaches PopupBalises_Change if another row was current. The handler gets the
    // popup, not the new index.
    connect(popup, &QComboBox::currentIndexChanged, this, [this, popup] { PopupBalises_Change(popup); });
    // Its rows are commands on the field being edited: a wheel turned over it, on the way
    // elsewhere, must not run them, nor may the keys that step a closed popup from row to row.
    // The arrow and page keys open its list instead, where they move without choosing; a typed
    // character chooses nothing.
    auto *events = mainwindow::ControlEvents::of(popup);
    // Returning true marks the wheel as dealt with, so the combo box does not step its row.
    events->mouseWheel = [](int, int, int, int) { return true; };
    events->keyDown = [popup](const mainwindow::KeyStroke &key) {
        switch (key.qtKey) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                popup->showPopup();
                return true;
            default:
                // Printable characters are taken here: "a", code 97, is swallowed. Codes up to 32,
                // such as Tab and Enter, and 127 return false and go on to the combo box.
                return key.code() > 32 && key.code() != 127;
        }
    };
}

// These buttons are shown by EntryEditor in groups, each group only when the dictionary has that
// field: four for the definition, two each for the references and the notes.
void frmmain::createFindButtons() {
    static const struct {
        const char *name;
        const char *picture;
        // EntryEditor moves the button later, but the size still counts: its layout reads the size
        // of BoutonRechercherDef as that of a find button.
        QRect rect;
        // The definition's buttons hold to the top edge and those of the references and notes to
        // the bottom, like the fields they serve.
        const char *anchors;
        void (frmmain::*handler)(QToolButton *);
    } buttons[] = {
        {"BoutonRechercherDef",
         "rechercher_20_201.png",
         {4, 164, 24, 22},
         "LT",
         &frmmain::BoutonRechercherDef_Action},
        {"BoutonRemplacerDef",
         "remplacer_20_20.png",
         {31, 166, 24, 22},
         "LT",
         &frmmain::BoutonRemplacerDef_Action},
        {"BoutonRechercherRef",
         "rechercher_20_201.png",
         {4, 190, 24, 22},
         "LB",
         &frmmain::BoutonRechercherRef_Action},
        {"BoutonRechercherNotes",
         "rechercher_20_201.png",
         {4, 214, 24, 22},
         "LB",
         &frmmain::BoutonRechercherNotes_Action},
        {"BoutonRemplacerRef",
         "remplacer_20_20.png",
         {30, 186, 24, 22},
         "LB",
         &frmmain::BoutonRemplacerRef_Action},
        {"BoutonRemplacerNotes",
         "remplacer_20_20.png",
         {30, 210, 24, 22},
         "LB",
         &frmmain::BoutonRemplacerNotes_Action},
        {"BoutonInsererligneDef",
         "insererligne_20_20.png",
         {67, 164, 24, 22},
         "LT",
         &frmmain::BoutonInsererligneDef_Action},
        {"BoutonInsererimageDef",
         "insererimage_20_20.png",
         {103, 164, 24, 22},
         "LT",
         &frmmain::BoutonInsererimageDef_Action},
    };
    for (const auto &b : buttons) {
        auto *button = makeIconButton(b.name, b.picture, b.rect, b.anchors, false);
        connect(button, &QToolButton::clicked, this, [this, button, h = b.handler] { (this->*h)(button); });
    }
}

// Creates the three rich-text panes, which differ only by name, starting place and handlers;
// everything else is shared in the loop.
void frmmain::createRichTextPanes() {
    static const struct {
        const char *name;
        QRect rect;
        void (frmmain::*dataChanged)(QWidget *, const QString &);
        void (frmmain::*error)(QWidget *, const QString &);
        bool (frmmain::*keyDown)(QWidget *, const KeyStroke &);
    } panes[] = {
        {"MemoNotesHTML",
         {410, 403, 61, 61},
         &frmmain::MemoNotesHTML_ckDataChanged,
         &frmmain::MemoNotesHTML_ckError,
         &frmmain::MemoNotesHTML_KeyDown},
        {"MemoRefHTML",
         {373, 322, 61, 61},
         &frmmain::MemoRefHTML_ckDataChanged,
         &frmmain::MemoRefHTML_ckError,
         &frmmain::MemoRefHTML_KeyDown},
        {"MemoDefHTML",
         {354, 460, 65, 70},
         &frmmain::MemoDefHTML_ckDataChanged,
         &frmmain::MemoDefHTML_ckError,
         &frmmain::MemoDefHTML_KeyDown},
    };
    for (const auto &p : panes) {
        // The small starting places are never those of the editor: on entering, EntryEditor gives
        // all three panes the same rectangle, so at most one is meant to be seen at a time.
        auto *pane = make<Quillet>(p.name, p.rect, "LTRB");
        // Disabled until EntryEditor applies the field rights, which open or lock a pane together
        // with its memo.
        pane->setEnabled(false);
        pane->setAutoFillBackground(true);
        mainwindow::setColours(pane, nullptr, "#FFFFFF");
        connect(pane, &Quillet::ckDataChanged, this,
                [this, pane, f = p.dataChanged](const QString &html) { (this->*f)(pane, html); });
        connect(pane, &Quillet::ckError, this,
                [this, pane, f = p.error](const QString &message) { (this->*f)(pane, message); });
        // No table entry is needed here: one method serves the three panes, and paneField tells it
        // which field the pane stands for.
        connect(pane, &Quillet::ckDataIncomplete, this,
                [this, pane] { richTextIncomplete(paneField(pane)); });
        PaneContentWait::listen(pane, this,
                                [this, pane](const QString *html) { richTextHandOver(pane, html); });
        // Keys typed in the editor page reach the window through the page's own key handler.
        pane->setKeyHandler([this, pane, f = p.keyDown](QKeyEvent *e) {
            // The Qt event is turned into the window's own KeyStroke, the form the other key hooks
            // use, and the handler's answer goes back to the pane.
            return (this->*f)(pane, mainwindow::keyStroke(e->key(), e->text(), e->modifiers()));
        });
    }
}

// The box holds both ways of showing progress: a bar and a gauge for work that can be measured,
// and a busy bar for work that cannot.
void frmmain::createProgressBox() {
    auto *box = make<QGroupBox>("GroupBoxProgression", {165, 198, 400, 120}, "LTR", false);
    box->setTitle(QString());
    // Shown over the page: it fills its background as the panes do, so that the page's text
    // does not run under its caption and its bar.
    box->setAutoFillBackground(true);
    // The children's places use the same scale as the box's: 319 to 419 across lies within the
    // box's 165 to 565, and the gauge at 170, 203 sits 5 pixels in from its corner.
    auto *bar = make<QProgressBar>("ProgressionBar", {319, 267, 100, 30}, "LT", false, box);
    // The range matches the gauge's maximum of 100, so one percentage suits both.
    bar->setRange(0, 100);
    bar->setValue(0);
    auto *gauge = make<controls::DialixCtl>("Gauge", {170, 203, 110, 110}, "LT", false, box);
    // A reference, so that the settings below reach the gauge's own options; a copy would leave
    // the gauge unchanged.
    controls::GaugeOptions &o = gauge->options;
    const QColor blue(0x2E, 0x69, 0x85);
    const QColor amber(0xFF, 0xB1, 0x1B);
    o.valueMax = 100;
    o.valueSymbol = QStringLiteral("%");
    o.valueMinMaxVisible = false;
    o.valueAnimation = true;
    o.valueFontColor = o.titleFontColor = o.labelFontColor = blue;
    o.colorDefault1 = o.colorDefault2 = o.colorDefault3 = blue;
    o.pointerVisible = true;
    o.pointerColor = o.pointerStrokeColor = amber;
    o.pointerTopLength = 3;
    o.pointerBottomLength = 3;
    o.pointerBottomWidth = 5;
    o.pointerStrokeWidth = 1;
    o.gaugeColor = QColor(0xFE, 0xFF, 0xFC);
    o.gaugeBackColor = QColor(0xD2, 0xE5, 0xF7);
    o.gaugeWidthScale = 0.5;
    o.donutStartAngle = 360;
    auto *busy = make<QProgressBar>("ProgressSansPourcentage", {291, 223, 100, 30}, "LT", false, box);
    busy->setRange(0, 0);  // shows activity without a measure
    busy->setValue(0);
}
