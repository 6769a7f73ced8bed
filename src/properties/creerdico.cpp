// The dictionary properties window: its controls, built from the layout table, its opening in
// create or modify mode, and the state its mode and rights give the controls.
#include "properties/creerdico.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include "app/verbaro.h"
#include "app/widgets/line_control.h"
#include "app/widgets/modules_widgets.h"
#include "app/widgets/window_helpers.h"
#include "controls/updown_arrows.h"
#include "dialogs/language_choosers.h"
#include "app/widgets/prompts/prompts.h"
#include "dictionary/file/dico_settings.h"
#include "dictionary/widgets/dictionary_commands.h"
#include "platform/database.h"
#include "platform/temp_folder.h"
#include "platform/widgets/builtin_pictures.h"
#include "properties/logic/creerdico_layout.h"

namespace properties {

namespace {

// The one open window, set by the constructor. Event_Close clears it at once, before the deferred
// deletion that WA_DeleteOnClose asks for, so showCreerdico called between the two builds a new
// window instead of reviving a closing one.
QPointer<creerdico> gWindow;

// CreateControls sends the events of these fields through this window's eventFilter.
const char *const kLimitFields[] = {"TextFieldMinHyperlink", "TextFieldMaxImage", "TextFieldMaxSon",
                                    "TextFieldMaxPDF"};

// The icon of a bevel button, by control name.
const char *iconOf(const char *name) {
    // Every control named here must be a BevelButton in the layout table, because CreateControls
    // casts it to QToolButton without a check.
    static const struct {
        const char *control, *picture;
    } icons[] = {{"BoutonCreer", "enregistrer"},        {"BoutonAnnuler", "annuler"},
                 {"BoutonAide", "aide20_20"},           {"BoutonParDefaut", "refresh_20_20"},
                 {"BoutonAdmin", "redacteur_20_201"},   {"AfficheLicencePDF", "VoirPDF"},
                 {"DeleteLicencePDF", "SupprimerPDF"},  {"OpenLicencePDF", "OuvrirPDF"},
                 {"DeleteLogoImage", "SupprimerImage"}, {"OpenLogoImage", "ouvririmage"}};
    for (const auto &i : icons)
        if (qstrcmp(i.control, name) == 0) return i.picture;
    // Null means that the control has no icon, and CreateControls then leaves it as it was made.
    return nullptr;
}

// Builds the bare widget for one row of the layout table; the Qt parent owns it. Each kind used in
// the table needs a case here, since CreateControls uses the result without testing for null.
QWidget *makeControl(const ControlPlace &place, QWidget *parent) {
    switch (place.kind) {
        case ControlKind::TextField:
            return new QLineEdit(parent);
        case ControlKind::Label:
        // Image wells and canvases are labels that show a pixmap, which is why label() reaches
        // them too.
        case ControlKind::ImageWell:
        case ControlKind::Canvas:
            return new QLabel(parent);
        case ControlKind::CheckBox:
            return new QCheckBox(parent);
        case ControlKind::BevelButton: {
            auto *b = new QToolButton(parent);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // A tool button takes focus by Tab alone by default; with this a click moves the focus
            // to it as well, so the field being edited loses it.
            b->setFocusPolicy(Qt::StrongFocus);
            return b;
        }
        case ControlKind::UpDown:
            return new controls::UpDownArrows(parent);
        case ControlKind::Popup:
            return new QComboBox(parent);
        case ControlKind::Combo: {
            auto *c = new QComboBox(parent);
            c->setEditable(true);
            // Otherwise Enter in the box would add the typed text to the list.
            c->setInsertPolicy(QComboBox::NoInsert);
            // The default completer of an editable box would finish the text while the user types:
            // with the size list, "1" would become "10" and be reported as the new text.
            c->setCompleter(nullptr);
            return c;
        }
        case ControlKind::Placard:
            return new QWidget(parent);
        case ControlKind::PushButton:
            return new QPushButton(parent);
        case ControlKind::Line:
            return new LineControl(parent);
        case ControlKind::TextArea:
            return new QPlainTextEdit(parent);
    }
    return nullptr;
}

// Labels draw their text with WindowText and buttons with ButtonText, so both are set. The change
// is made on a copy of the widget's own palette, which keeps its other colours.
void setTextColour(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

}  // namespace

// Builds the window without showing it: the scroll area and form first, since the controls are
// children of form_, then CreateControls, then Event_Open, which needs every control to exist. The
// hook cleared below is cleared in the window's own copy of the opening, not in the caller's.
creerdico::creerdico(const Opening &opening, QWidget *parent) : QWidget(parent), opening_(opening) {
    // What this window does to the dictionaries (the template's opening, the creation) is not
    // a command that must first close this window.
    opening_.hooks.releaseDictionaryWindows = nullptr;
    setObjectName(QStringLiteral("creerdico"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Créer un dico"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xD6, 0xE3, 0xF5));
    setPalette(p);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("creerdicoForm"));
    form_->setFixedSize(kWindowWidth, kWindowHeight);
    form_->setAutoFillBackground(true);
    // The form was made without a parent; the scroll area takes ownership of it here.
    scroll_->setWidget(form_);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The form has a fixed size, so the window may grow only by the thickness of one scroll bar
    // each way: with a 16 pixel bar, kWindowWidth + 16 by kWindowHeight + 16.
    setMaximumSize(kWindowWidth + bar, kWindowHeight + bar);
    resize(kWindowWidth, kWindowHeight);
    gWindow = this;
    CreateControls();
    Event_Open();
}

creerdico::~creerdico() {
    // When a new window was opened after this one closed, gWindow points to the new one, and its
    // CreerDicoOpened flag must not be cleared from here.
    if (gWindow != this) return;  // closed before: its close did this
    gWindow = nullptr;
    if (App()) App()->CreerDicoOpened = false;
}

QLineEdit *creerdico::textField(const char *name) const { return control<QLineEdit>(name); }
QCheckBox *creerdico::check(const char *name) const { return control<QCheckBox>(name); }
QToolButton *creerdico::bevel(const char *name) const { return control<QToolButton>(name); }
QComboBox *creerdico::popup(const char *name) const { return control<QComboBox>(name); }
QLabel *creerdico::label(const char *name) const { return control<QLabel>(name); }
QPlainTextEdit *creerdico::TextAreaDescription() const {
    return control<QPlainTextEdit>("TextAreaDescription");
}

// Runs once, from the constructor. It makes the widgets row by row from the layout table, chains
// the Tab order, sets the fixed looks, and connects the events last, so that the values set before
// the connections call no handler.
void creerdico::CreateControls() {
    std::vector<std::pair<int, QWidget *>> focusOrder;
    for (const ControlPlace &place : creerdicoControls()) {
        // The parent is looked up among the widgets already made, so its row must stand before
        // those of its children; a control whose parent is not found would become a window of its
        // own.
        QWidget *parent = place.parent ? findChild<QWidget *>(QString::fromLatin1(place.parent)) : form_;
        QWidget *w = makeControl(place, parent);
        w->setObjectName(QString::fromLatin1(place.name));
        if (const char *icon = iconOf(place.name)) {
            auto *b = static_cast<QToolButton *>(w);
            b->setIcon(QIcon(platform::builtinPicture(QString::fromLatin1(icon))));
            b->setIconSize(QSize(20, 20));
        }
        // The frame lines get no place from the table; Event_Open hands the four of them to
        // EncadrePlainBox.
        if (place.kind != ControlKind::Line) w->setGeometry(place.rect);
        // A negative tab index takes a control out of the focus altogether, for clicks as well as
        // for Tab. Labels and image wells are passed over, as a QLabel takes no focus by default.
        if (place.tabIndex >= 0)
            focusOrder.emplace_back(place.tabIndex, w);
        else if (place.kind != ControlKind::Label && place.kind != ControlKind::ImageWell)
            w->setFocusPolicy(Qt::NoFocus);
    }
    // The stable sort keeps the table order among equal indices: 3, 1, 3 gives 1, then the first
    // 3, then the second.
    std::stable_sort(focusOrder.begin(), focusOrder.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each control is linked to the one before it, hence the start at 1; with no control or a
    // single one the loop does nothing.
    for (size_t i = 1; i < focusOrder.size(); ++i)
        QWidget::setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);

    // Design values.
    for (const char *name : {"LabelChampMot", "LabelChampDef", "LabelChampRef", "LabelChampNotes"})
        textField(name)->setReadOnly(true);
    for (const char *name : {"TextFieldPassRedacteur", "TextFieldPassRedacteurBis"})
        textField(name)->setEchoMode(QLineEdit::Password);
    label("LabelUser")->setWordWrap(true);
    setTextColour(label("LabelUser"), QColor(0x54, 0x15, 0xB4));
    label("LabelInfoPass")->setWordWrap(true);
    label("LabelInfoPass")->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(label("LabelInfoPass"), QColor(0xB7, 0x0A, 0x27));
    label("LabelInfoPass")->hide();
    label("ImgWellDico")->hide();
    label("ImgWellFitDico")->setAlignment(Qt::AlignCenter);
    label("CanvasVerbaro")->setPixmap(platform::builtinPicture(QStringLiteral("verbaromin")));
    label("CanvasVerbaro")->setScaledContents(true);
    label("LabelVersion")->setAlignment(Qt::AlignCenter);
    setTextColour(label("LabelVersion"), QColor(0x2E, 0x69, 0x85));
    QFont bold = check("CheckBoxDicoLibre")->font();
    bold.setBold(true);
    check("CheckBoxDicoLibre")->setFont(bold);
    bevel("BoutonAdmin")->hide();
    bevel("BoutonAide")->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const char *name :
         {"AfficheLicencePDF", "DeleteLicencePDF", "OpenLicencePDF", "DeleteLogoImage", "OpenLogoImage"}) {
        bevel(name)->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bevel(name)->setIconSize(QSize(28, 28));
    }
    for (int t = 1; t <= kTagColourCount; ++t) {
        // The temporary byte array lives until the end of this statement, long enough for the
        // lookup. For t = 3 the name is PickColorTag3 and the caption is 3.
        QToolButton *b = bevel(QStringLiteral("PickColorTag%1").arg(t).toLatin1().constData());
        b->setText(QString::number(t));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    for (const char *name : {"BevelButtonTextColorMot", "BevelButtonTextColorDef", "BevelButtonTextColorRef",
                             "BevelButtonTextColorNotes"}) {
        bevel(name)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QFont f = bevel(name)->font();
        f.setBold(true);
        bevel(name)->setFont(f);
    }
    for (const char *name :
         {"BevelButtonBGMot", "BevelButtonBGDef", "BevelButtonBGRef", "BevelButtonBGNotes"})
        bevel(name)->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The enabled state of this button carries meaning: hasChanges takes it as the sign that the
    // description is in the rich-text editor. It must stay disabled while the description is in
    // text mode.
    control<QPushButton>("PushButtonTexte")->setEnabled(false);
    const QStringList sizes = {"8", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "32", "48"};
    for (const char *name : {"ComboSizeMot", "ComboSizeDef", "ComboSizeRef", "ComboSizeNotes"})
        popup(name)->addItems(sizes);
    // Tab leaves the description for the next control instead of inserting a tab character.
    TextAreaDescription()->setTabChangesFocus(true);
    for (const char *name : kLimitFields) textField(name)->installEventFilter(this);
    textField("TextFieldPassRedacteur")->installEventFilter(this);

    // Events.
    auto click = [this](const char *name, void (creerdico::*handler)()) {
        connect(bevel(name), &QToolButton::clicked, this, handler);
    };
    click("BoutonCreer", &creerdico::BoutonCreer_Action);
    click("BoutonAnnuler", &creerdico::BoutonAnnuler_Action);
    // Escape is Cancel, as in every other window of the program, wherever the focus stands.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // Going through the button keeps a single path for cancelling, and a disabled button also
    // blocks the key.
    connect(escape, &QShortcut::activated, bevel("BoutonAnnuler"), &QToolButton::click);
    click("BoutonAide", &creerdico::BoutonAide_Action);
    click("BoutonParDefaut", &creerdico::BoutonParDefaut_Action);
    click("BoutonAdmin", &creerdico::BoutonAdmin_Action);
    click("OpenLogoImage", &creerdico::OpenLogoImage_Action);
    click("DeleteLogoImage", &creerdico::DeleteLogoImage_Action);
    click("OpenLicencePDF", &creerdico::OpenLicencePDF_Action);
    click("DeleteLicencePDF", &creerdico::DeleteLicencePDF_Action);
    click("AfficheLicencePDF", &creerdico::AfficheLicencePDF_Action);
    auto tick = [this](const char *name, void (creerdico::*handler)()) {
        // clicked is sent for the user's action and not for setChecked, so filling the form from
        // code does not run these handlers.
        connect(check(name), &QCheckBox::clicked, this, handler);
    };
    tick("CheckBoxPass", &creerdico::CheckBoxPass_Action);
    tick("CheckBoxDicoLibre", &creerdico::CheckBoxDicoLibre_Action);
    tick("CheckModifier", &creerdico::CheckModifier_Action);
    tick("CheckAjouter", &creerdico::CheckAjouter_Action);
    // Unlike the boxes above, this one uses toggled, so its handler also runs when code changes
    // the tick, for instance while the form is filled.
    connect(check("CheckTagCouleurs"), &QCheckBox::toggled, this, &creerdico::CheckTagCouleurs_Action);
    connect(control<QPushButton>("PushButtonVisuel"), &QPushButton::clicked, this,
            &creerdico::PushButtonVisuel_Action);
    connect(control<QPushButton>("PushButtonTexte"), &QPushButton::clicked, this,
            &creerdico::PushButtonTexte_Action);
    using Handler = void (creerdico::*)();
    static const struct {
        const char *name;
        Handler handler;
    } perField[] = {
        {"BevelButtonBGMot", &creerdico::BevelButtonBGMot_Action},
        {"BevelButtonBGDef", &creerdico::BevelButtonBGDef_Action},
        {"BevelButtonBGRef", &creerdico::BevelButtonBGRef_Action},
        {"BevelButtonBGNotes", &creerdico::BevelButtonBGNotes_Action},
        {"BevelButtonTextColorMot", &creerdico::BevelButtonTextColorMot_Action},
        {"BevelButtonTextColorDef", &creerdico::BevelButtonTextColorDef_Action},
        {"BevelButtonTextColorRef", &creerdico::BevelButtonTextColorRef_Action},
        {"BevelButtonTextColorNotes", &creerdico::BevelButtonTextColorNotes_Action},
        {"PickColorTag1", &creerdico::PickColorTag1_Action},
        {"PickColorTag2", &creerdico::PickColorTag2_Action},
        {"PickColorTag3", &creerdico::PickColorTag3_Action},
        {"PickColorTag4", &creerdico::PickColorTag4_Action},
        {"PickColorTag5", &creerdico::PickColorTag5_Action},
        {"PickColorTag6", &creerdico::PickColorTag6_Action},
        {"PickColorTag7", &creerdico::PickColorTag7_Action},
        {"PickColorTag8", &creerdico::PickColorTag8_Action},
        {"PickColorTag9", &creerdico::PickColorTag9_Action},
    };
    for (const auto &c : perField) click(c.name, c.handler);
    // Typing in an editable size box changes its text without choosing an entry, so those boxes
    // need a second handler. The font boxes hold null there and get only the first connection.
    static const struct {
        const char *popup;
        Handler change;
        Handler textChanged;  // size boxes only
    } popups[] = {
        {"PopupPoliceMot", &creerdico::PopupPoliceMot_Change, nullptr},
        {"PopupPoliceDef", &creerdico::PopupPoliceDef_Change, nullptr},
        {"PopupPoliceRef", &creerdico::PopupPoliceRef_Change, nullptr},
        {"PopupPoliceNotes", &creerdico::PopupPoliceNotes_Change, nullptr},
        {"ComboSizeMot", &creerdico::ComboSizeMot_Change, &creerdico::ComboSizeMot_TextChanged},
        {"ComboSizeDef", &creerdico::ComboSizeDef_Change, &creerdico::ComboSizeDef_TextChanged},
        {"ComboSizeRef", &creerdico::ComboSizeRef_Change, &creerdico::ComboSizeRef_TextChanged},
        {"ComboSizeNotes", &creerdico::ComboSizeNotes_Change, &creerdico::ComboSizeNotes_TextChanged},
    };
    for (const auto &p : popups) {
        connect(popup(p.popup), &QComboBox::currentIndexChanged, this, p.change);
        if (p.textChanged) connect(popup(p.popup), &QComboBox::editTextChanged, this, p.textChanged);
    }
    static const struct {
        const char *arrows;
        Handler up, down;
    } arrows[] = {
        {"UpDownMinHyperlink", &creerdico::UpDownMinHyperlink_Up, &creerdico::UpDownMinHyperlink_Down},
        {"UpDownMaxImage", &creerdico::UpDownMaxImage_Up, &creerdico::UpDownMaxImage_Down},
        {"UpDownMaxSon", &creerdico::UpDownMaxSon_Up, &creerdico::UpDownMaxSon_Down},
        {"UpDownMaxPDF", &creerdico::UpDownMaxPDF_Up, &creerdico::UpDownMaxPDF_Down},
    };
    for (const auto &a : arrows) {
        auto *pair = control<controls::UpDownArrows>(a.arrows);
        connect(pair, &controls::UpDownArrows::up, this, a.up);
        connect(pair, &controls::UpDownArrows::down, this, a.down);
    }
}

// Copies the mode and the rights out of the application object for formState. The rights are those
// at the moment of the call, so in create mode the template must be loaded before.
StateInputs creerdico::stateInputs(bool create) const {
    const Verbaro *app = App();
    return {.create = create,
            .editorMode = app->Redacteur,
            .free = app->Dico_Libre,
            .addRight = app->Dico_Ajouter,
            .modifyRight = app->Dico_Modifier,
            .links = app->Dico_Hyperlien,
            .dictionaryShown = app->UnDicoAEteOuvert};
}

// The first window of a run, before any dictionary was shown, takes the options of the
// template dictionary delivered with the program, when there is one: it is opened and closed
// again, and its options stay in the application object. It is opened from a private copy, so
// that nothing is ever written beside the program.
void creerdico::openTemplate() {
    Verbaro *app = App();
    // Once a dictionary has been opened, its options are in the application object and the
    // template must not replace them.
    if (app->UnDicoAEteOuvert) return;
    const QString name = QStringLiteral("newdic.dico");
    QString candidate;
    const QFileInfo editorFolder(app->ckFolderNewDic);
    // The template is looked for in the folder that contains ckFolderNewDic: for /a/b/c the
    // candidate is /a/b/newdic.dico. An empty path, or one directly under the root, is passed
    // over, and the program's own folder is tried instead.
    if (!app->ckFolderNewDic.isEmpty() && !editorFolder.dir().isRoot())
        candidate = editorFolder.dir().absoluteFilePath(name);
    if (candidate.isEmpty() || !QFileInfo::exists(candidate))
        candidate = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
    const QFileInfo file(candidate);
    if (!file.exists() || file.isDir()) return;
    const QString copy = platform::tempFilePath(QStringLiteral("verbaro3temp_newdic.dico"));
    if (copy.isEmpty()) return;
    // QFile::copy refuses to overwrite, so a copy left by an earlier run would make the next line
    // fail.
    QFile::remove(copy);
    if (!QFile::copy(candidate, copy)) return;
    // QFile::copy carries the permissions over, and a template installed read-only would give a
    // read-only copy.
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The hooks are copied so that clearing one here leaves opening_ with its own for the later
    // commands of the window.
    dico::DictionaryWindowHooks hooks = opening_.hooks;
    hooks.saveSettings = nullptr;  // a faulty template changes no setting
    // Kept aside and put back after the opening, so that the template has no effect on this
    // setting whether it opens or not.
    const bool startDictionary = app->OpenThisDico;
    if (dico::OpenThisOne(QDir::toNativeSeparators(copy), false, hooks)) {
        // Set on success only: after a failure, the next window in create mode tries the template
        // again.
        app->UnDicoAEteOuvert = true;
        if (hooks.closeDictionary) hooks.closeDictionary();
    }
    app->OpenThisDico = startDictionary;
    // Done before the file is removed, since some systems, Windows among them, refuse to delete a
    // file that is still open. It also runs when the opening failed.
    app->DB.reset();  // no dictionary is open: the template's options only stay
    QFile::remove(copy);
}

// The order matters: the template's options come before the state computed from them, the form is
// filled before applyState, which reads some of its values, and the captions are set before they
// are fitted and the bottom buttons sized from them. The snapshot for hasChanges comes last.
void creerdico::Event_Open() {
    Verbaro *app = App();
    const bool create = app->NouveauDic;
    if (create) openTemplate();
    state_ = formState(stateInputs(create));
    CreeDescriptionHTML();
    PositionneFenetre(this, false);
    EncadrePlainBox(this, control<LineControl>("LineTop"), control<LineControl>("LineRight"),
                    control<LineControl>("LineBottom"), control<LineControl>("LineLeft"));
    Modules::SetWindowFontAndSize(this, app->Langue);
    PositionneOuvreImg();

    // A sound of the main window stops and is let go: the window works on the dictionary, not
    // on an entry.
    if (QObject *sound = app->SoundDef.data()) QMetaObject::invokeMethod(sound, "stop");
    app->SoundDef = nullptr;
    // A new dictionary starts from the interface language, an existing one from its own.
    AjouteLanguesDico(popup("PopupAlphabetDico"), create ? app->Langue : app->Dico_Langue);
    app->ImgFileNameProv.clear();
    app->pdfFileNameProv.clear();
    // Every installed font, and no font chosen until the form is filled.
    fonts_ = QFontDatabase::families();
    for (const char *name : {"PopupPoliceMot", "PopupPoliceDef", "PopupPoliceRef", "PopupPoliceNotes"}) {
        // The font handlers are already connected: filling an empty box selects its first entry,
        // and the next line deselects it, so they run here and must accept index -1 before the
        // form is filled.
        popup(name)->addItems(fonts_);
        popup(name)->setCurrentIndex(-1);
    }
    popup("PopupTagOptionsBG")->addItems({app->Str_TagOption0, app->Str_TagOption1, app->Str_TagOption2});

    if (create) {
        setWindowTitle(Verbaro::EnleveEsperluette(app->Str_NouveauDico));
        AssigneParDefaut();
        logo_ = QImage();  // the logo at full size, and its preview
        label("ImgWellFitDico")->clear();
        popup("PopupTagOptionsBG")->setCurrentIndex(0);
    } else {
        setWindowTitle(Verbaro::EnleveEsperluette(app->Str_TitreOptions));
        // The provisional names start from those of the open dictionary; in create mode they stay
        // empty, as cleared above.
        app->ImgFileNameProv = app->ImgFileName;
        app->pdfFileNameProv = app->pdfFileName;
        CurrentMDP = app->Dico_PassRedacteur;
        opened_ = dico::markOfOpenDictionary(*app);
        logo_ = opening_.logo;
        if (!logo_.isNull()) {
            QLabel *preview = label("ImgWellFitDico");
            // Only the preview is reduced; logo_ keeps the full size. A logo of 400 by 200 in a
            // well of 100 by 100 becomes 100 by 50, centred by the label's alignment.
            preview->setPixmap(QPixmap::fromImage(logo_.scaled(preview->size(), Qt::KeepAspectRatio)));
        }
        // logoShown looks at the preview, so this must follow setPixmap. applyState later hides
        // the button again where the logo cannot be edited.
        bevel("DeleteLogoImage")->setVisible(logoShown());
        Assigne();
        const bool hasDocument = !app->pdfFileName.isEmpty();
        bevel("AfficheLicencePDF")->setVisible(hasDocument);
        bevel("DeleteLicencePDF")->setVisible(hasDocument);
    }
    // Must follow the filling: it reads the tick of CheckModifier and whether a logo is shown.
    applyState();
    Traduis();
    fitCaptions();
    placeBottomButtons();
    bevel("BoutonAnnuler")->setFocus();
    // The reference that hasChanges compares with. Whatever alters the form after this line counts
    // as a change by the user.
    shown_ = currentForm();
    app->CreerDicoOpened = true;
}

// Takes the dictionary's options from the application object, turns them into a form and shows it.
// The file name is locked here, and applyState then sets it again from the state.
void creerdico::Assigne() {
    const Verbaro *app = App();
    showForm(loadForm(dico::DicoSettings::capture(*app), *app, app->DicoFileName));
    textField("TextFieldNomFichier")->setEnabled(false);
}

// Compares values and not keystrokes: a field edited and then put back to its first value is no
// change. The flags for the document and the logo count by themselves, whatever the form holds.
bool creerdico::hasChanges() const {
    if (PDFChange || logoChange_) return true;
    // In the rich-text editor, the description is not in the form until it goes back to text.
    if (control<QPushButton>("PushButtonTexte")->isEnabled()) return true;
    return !(currentForm() == shown_);
}

// True means that the window is closed and the calling command may go on, false that it must stop.
// Without changes the window closes with no question.
bool creerdico::letDictionaryGo() {
    const Verbaro *app = App();
    if (hasChanges()) {
        // Brings the window to the front first, so that the user sees what the question is about.
        show();
        raise();
        activateWindow();
        if (askbox::ShowPrompt(windowTitle() + app->Str_Interrogation, app->Msg_FermerProprietes,
                               app->Str_Oui, app->Str_Non, QString(), QString(), 0, 210) != 1)
            return false;  // No, or the box closed: the window stays, and the command does nothing
    }
    // The window deletes itself after closing, so a caller must not keep its pointer.
    close();
    return true;
}

bool creerdico::logoShown() const {
    const QPixmap pm = label("ImgWellFitDico")->pixmap();
    return !pm.isNull();
}

// Carries state_ over to the controls. Two things are read from the form itself: the tick of
// CheckModifier, and the presence of a logo.
void creerdico::applyState() {
    const FormState &s = state_;
    const bool reader = s.who == FormState::Who::Reader;
    textField("TextFieldNomFichier")->setEnabled(s.fileNameEditable);
    for (const char *name : {"TextFieldTitre", "TextFieldAuteur"})
        textField(name)->setEnabled(s.identityEditable);
    TextAreaDescription()->setEnabled(s.identityEditable);
    textField("TextFieldLicence")->setEnabled(s.licenceEditable);
    control<QPushButton>("PushButtonVisuel")->setEnabled(s.descriptionModesShown);
    control<QPushButton>("PushButtonVisuel")->setVisible(s.descriptionModesShown);
    control<QPushButton>("PushButtonTexte")->setEnabled(false);
    control<QPushButton>("PushButtonTexte")->setVisible(s.descriptionModesShown);
    bevel("OpenLogoImage")->setVisible(s.logoEditable);
    // This only hides. Where the logo can be edited, the button keeps the visibility it already
    // had; the document's delete button below follows the same rule.
    if (!s.logoEditable) bevel("DeleteLogoImage")->hide();
    if (reader && !logoShown()) {
        label("LabelImageLogo")->hide();
        label("ImgWellFitDico")->hide();
    }
    bevel("OpenLicencePDF")->setVisible(s.documentEditable);
    if (!s.documentEditable) bevel("DeleteLicencePDF")->hide();
    if (reader) bevel("AfficheLicencePDF")->move(372, bevel("AfficheLicencePDF")->y());
    for (const char *name : {"LabelPassRedacteur", "LabelPassRedacteurBis"})
        label(name)->setVisible(s.passwordShown);
    for (const char *name : {"TextFieldPassRedacteur", "TextFieldPassRedacteurBis"})
        textField(name)->setVisible(s.passwordShown);
    check("CheckBoxPass")->setVisible(s.passwordShown);
    label("LabelInfoPass")->setVisible(s.infoPassShown);
    check("CheckBoxDicoLibre")->setVisible(s.freeShown);
    check("CheckBoxDicoLibre")->setEnabled(s.freeEnabled);
    for (const char *name :
         {"CheckExporter", "CheckImprimer", "CheckAjouter", "CheckSupprimer", "CheckModifier"})
        check(name)->setEnabled(s.rightsEnabled);
    // The parts of an entry matter only when modifying is allowed: with the rights editable but
    // CheckModifier unticked, all eight boxes are disabled.
    const bool partsEnabled = s.rightsEnabled && check("CheckModifier")->isChecked();
    for (const char *name :
         {"CheckMot", "CheckDef", "CheckRef", "CheckNotes", "CheckTag", "CheckImage", "CheckSon", "CheckPDF"})
        check(name)->setEnabled(partsEnabled);
    static const char *const suffixes[kFieldCount] = {"Mot", "Def", "Ref", "Notes"};
    for (const char *s4 : suffixes) {
        const QByteArray s1(s4);
        for (const char *prefix : {"PopupPolice", "ComboSize"})
            popup((prefix + s1).constData())->setEnabled(s.stylesEnabled);
        for (const char *prefix : {"BevelButtonBG", "BevelButtonTextColor"})
            bevel((prefix + s1).constData())->setEnabled(s.stylesEnabled);
        QLineEdit *caption = textField(("LabelChamp" + s1).constData());
        // Enabled and read-only are separate here: with styles editable but captions not, the
        // field stays enabled and shows its text normally, yet accepts no typing.
        caption->setEnabled(s.stylesEnabled || s.captionsEditable);
        caption->setReadOnly(!s.captionsEditable);
    }
    check("CheckTagCouleurs")->setEnabled(s.tagsEnabled);
    popup("PopupTagOptionsBG")->setEnabled(s.tagsEnabled);
    for (int t = 1; t <= kTagColourCount; ++t)
        bevel(QStringLiteral("PickColorTag%1").arg(t).toLatin1().constData())->setEnabled(s.tagsEnabled);
    for (const char *name : {"TextFieldMaxImage", "TextFieldMaxSon", "TextFieldMaxPDF"})
        textField(name)->setEnabled(s.mediaEnabled);
    for (const char *name : {"UpDownMaxImage", "UpDownMaxSon", "UpDownMaxPDF"})
        control<QWidget>(name)->setEnabled(s.mediaEnabled);
    for (const char *name :
         {"CheckMemeNom", "CheckJoueAuto", "CheckAfficheTag", "CheckSaveLargeurListe", "CheckSaveTaille"})
        check(name)->setEnabled(s.otherOptionsEnabled);
    // A field, a check box and a pair of arrows are handled together, hence the plain QWidget
    // type.
    for (const char *name : {"CheckHyperlien", "TextFieldMinHyperlink", "UpDownMinHyperlink"}) {
        control<QWidget>(name)->setVisible(s.linksShown);
        control<QWidget>(name)->setEnabled(s.linksEnabled);
    }
    popup("PopupAlphabetDico")->setEnabled(s.languageEnabled);
    bevel("BoutonParDefaut")->setVisible(s.defaultsShown);
    bevel("BoutonAdmin")->setVisible(s.adminShown);
    bevel("BoutonCreer")->setEnabled(s.submitEnabled);
}

void creerdico::fitCaptions() {
    // The bottom buttons are sized from their captions: only check boxes and labels shrink.
    FitCaptions(this, [](const QWidget *w) {
        // A check box is itself a QAbstractButton, so it has to be accepted before the test that
        // rejects buttons.
        return qobject_cast<const QCheckBox *>(w) || !qobject_cast<const QAbstractButton *>(w);
    });
}

// Sets all widths first, then places from the right edge leftwards, each button depending on the
// one before. With a form of 900 and widths of 120, 100 and 90, BoutonCreer stands at 770,
// BoutonAnnuler at 650 and BoutonAdmin at 540.
void creerdico::placeBottomButtons() {
    for (const char *name : {"BoutonParDefaut", "BoutonAdmin", "BoutonAnnuler", "BoutonCreer"})
        LargeurBevelBouton(bevel(name));
    QToolButton *aide = bevel("BoutonAide"), *defaut = bevel("BoutonParDefaut"),
                *admin = bevel("BoutonAdmin"), *annuler = bevel("BoutonAnnuler"),
                *creer = bevel("BoutonCreer");
    // The captions beside their icons need the icon's room as well.
    for (QToolButton *b : {defaut, admin, annuler, creer})
        b->resize(qMax(b->width(), b->sizeHint().width() + 6), b->height());
    label("LabelInfoPass")->setGeometry(aide->x() + aide->width() + 10, 655, 320, 68);
    defaut->move(aide->x() + aide->width() + 20, defaut->y());
    creer->move(form_->width() - (creer->width() + 10), creer->y());
    annuler->move(creer->x() - (annuler->width() + 20), annuler->y());
    admin->move(annuler->x() - (admin->width() + 20), admin->y());
    QLabel *info = label("LabelInfoPass");
    // The window is not shown yet, so isVisible would be false for every button; isVisibleTo tells
    // whether this one will appear. With the text at x = 50 and the button at 300, the width
    // becomes 240 instead of 320.
    if (admin->isVisibleTo(this)) info->resize(qMin(320, admin->x() - 10 - info->x()), info->height());
}

void creerdico::closeEvent(QCloseEvent *event) {
    Event_Close();
    QWidget::closeEvent(event);
}

void creerdico::Event_Close() {
    App()->CreerDicoOpened = false;
    // Closed without storing: what waits for the description editor is dropped.
    descriptionContent_.end();
    if (gWindow == this) gWindow = nullptr;  // a closed window is never used again
}

void creerdico::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Show events come again, for example after the window was minimised; placing it only once
    // keeps the position the user gave it.
    if (placed_) return;
    placed_ = true;
    // On the screen of the main window, as that window stands on it; whole where it fits.
    const QWidget *main = FindMainWindow();
    const QScreen *on = main && main->isVisible() ? main->screen() : QGuiApplication::primaryScreen();
    if (!on) return;
    // The difference between the two rectangles is the thickness of the title bar and borders on
    // each side.
    const QRect frame = frameGeometry(), inside = geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                           frame.bottom() - inside.bottom());
    const QRect place = propertiesWindowPlace(on->availableGeometry(), margins,
                                              style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    resize(place.size());
    // resize counts the inside of the window but move places its frame, so the margins are taken
    // off: an inside at 100, 130 with margins of 8 and 30 puts the frame at 92, 100.
    move(place.topLeft() - QPoint(margins.left(), margins.top()));
}

void creerdico::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // No layout manages the scroll area, so it is made to follow the window here.
    scroll_->setGeometry(rect());
}

void creerdico::changeEvent(QEvent *event) {
    // The same event comes when the window loses activation; the second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activate();
    QWidget::changeEvent(event);
}

void creerdico::Event_Activate() { TesteFenetreBoxOuverte(); }

// Null when no window is open; it never builds one.
creerdico *openCreerdico() { return gWindow.data(); }

creerdico *showCreerdico(const Opening &opening) {
    // An open window is brought forward as it stands, and the opening passed in is ignored.
    if (gWindow) {
        gWindow->show();
        gWindow->raise();
        gWindow->activateWindow();
        return gWindow;
    }
    // The constructor records the window in gWindow. It has no parent and is deleted on closing,
    // so the caller does not own the pointer returned.
    auto *window = new creerdico(opening);
    window->show();
    return window;
}

}  // namespace properties
