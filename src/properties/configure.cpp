/*
 * Shows the settings window, lets the user edit the preferences and saves them or drops them. The
 * settings travel as one PreferencesForm: it is loaded into the controls, read back from them on
 * Save, checked, and only then applied to the application and stored. Choosing a language
 * translates the texts at once as a trial, which closing without saving undoes. Opening and
 * language changes both set the captions before the layout, since widths depend on the text.
 * Handlers for the user's clicks keep dependent controls enabled or disabled, and loading a form
 * does the same itself.
 */
#include "properties/configure.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "app/verbaro.h"
#include "app/widgets/modules_widgets.h"
#include "app/widgets/window_helpers.h"
#include "controls/updown_arrows.h"
#include "dialogs/language_choosers.h"
#include "app/widgets/prompts/prompts.h"
#include "i18n/language_tables.h"
#include "platform/special_folders.h"
#include "platform/widgets/builtin_pictures.h"

namespace {

// The window deletes itself when closed; the guarded pointer then becomes null by itself, so that
// Instance makes a new window instead of using a deleted one.
QPointer<configure> g_window;

const QColor kBackground(214, 227, 245);

// The caption of the main window's Tools item that opens this window, without "&".
QString toolsCaption() {
    QWidget *main = FindMainWindow();
    QAction *item = main ? main->findChild<QAction *>(QStringLiteral("MITools")) : nullptr;
    if (item) return Verbaro::EnleveEsperluette(item->text());
    // Used when there is no main window or it has no such item; without the application object the
    // caption is empty.
    return App() ? Verbaro::EnleveEsperluette(App()->Str_Configurer) : QString();
}

// Returns the control it was given, keeping its exact type, so that creating, naming and placing
// it fit in one expression. The geometry is x, y, width and height in the window.
template <class T>
T *named(T *control, const char *name, const QRect &geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

}  // namespace

// The controls must exist before openWindow, which fills, translates and places them. The window
// is not modal, so the main window can still be used while it is open.
configure::configure(QWidget *parent)
    : PlainBox(QStringLiteral("Configurer Verbaro"), {502, 660}, kBackground, &Verbaro::ConfigureOpened,
               parent) {
    setObjectName(QStringLiteral("configure"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    CreateControls();
    openWindow();
}

// The French captions and the geometry given here are starting values: Traduis replaces the
// captions with those of the current language, and DimensionneEtPositionne then adjusts many of
// the positions and heights. A new control with a caption therefore needs a line in Traduis as
// well.
void configure::CreateControls() {
    auto bevel = [this](const char *name, const QRect &geometry, const char *picture, const char *caption) {
        auto *button = named(new QToolButton(this), name, geometry);
        button->setIcon(QIcon(platform::builtinPicture(QString::fromLatin1(picture))));
        button->setText(QString::fromUtf8(caption));
        // An empty caption, as the help button has, leaves the icon alone.
        button->setToolButtonStyle(*caption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        // A tool button takes focus by Tab only unless told otherwise. With focus on click too,
        // pressing Save makes the dictionary field lose focus first, so its empty-path handling
        // runs before the form is read.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::ArrowCursor);
        return button;
    };
    auto label = [this](const char *name, const QRect &geometry, const char *caption) {
        auto *l = named(new QLabel(QString::fromUtf8(caption), this), name, geometry);
        l->setStyleSheet(QStringLiteral("color: black;"));
        return l;
    };
    auto field = [this](const char *name, const QRect &geometry) {
        auto *f = named(new QLineEdit(this), name, geometry);
        f->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
        return f;
    };
    auto browse = [this](const char *name, const QRect &geometry) {
        auto *b = named(new QPushButton(QStringLiteral("Parcourir"), this), name, geometry);
        // Push buttons in a dialog are auto-default, and Enter typed in a text field could then
        // open a file chooser.
        b->setAutoDefault(false);
        b->setCursor(Qt::ArrowCursor);
        return b;
    };
    auto check = [this](const char *name, const QRect &geometry, const char *caption) {
        return named(new QCheckBox(QString::fromUtf8(caption), this), name, geometry);
    };

    BoutonSauver = bevel("BoutonSauver", {387, 620, 106, 30}, "boutonenregistrer_20_20", "Enregistrer ");
    BoutonAnnuler = bevel("BoutonAnnuler", {276, 620, 82, 30}, "annuler", "Annuler ");
    BoutonAide = bevel("BoutonAide", {10, 620, 43, 30}, "aide20_20", "");
    BoutonParDefaut = bevel("BoutonParDefaut", {82, 620, 152, 30}, "refresh_20_20", "Valeurs par défaut");
    LabelVerbaroEn = label("LabelVerbaroEn", {20, 15, 80, 20}, "Verbaro en");
    PopupMenuLangueInterface = named(new QComboBox(this), "PopupMenuLangueInterface", {106, 10, 140, 32});
    LabelDirDicoParDefaut =
        label("LabelDirDicoParDefaut", {20, 46, 275, 20}, "Répertoire par défaut des dictionnaires");
    TextFieldDirDicoParDefaut = field("TextFieldDirDicoParDefaut", {20, 66, 360, 36});
    ParcourirDirDicoParDefaut = browse("ParcourirDirDicoParDefaut", {380, 66, 106, 36});
    CheckBoxOuvrirDicoParDefaut =
        check("CheckBoxOuvrirDicoParDefaut", {20, 110, 300, 22}, "Ouvrir ce dico au démarrage (si présent)");
    TextFieldOuvrirDicoParDefaut = field("TextFieldOuvrirDicoParDefaut", {20, 132, 360, 36});
    ParcourirDicoParDefaut = browse("ParcourirDicoParDefaut", {380, 132, 106, 36});
    LabelDirBackup = label("LabelDirBackup", {20, 178, 300, 20}, "Répertoire des sauvegardes automatiques");
    TextFieldDirBackup = field("TextFieldDirBackup", {20, 198, 360, 36});
    ParcourirDirBackup = browse("ParcourirDirBackup", {380, 198, 106, 36});
    CheckBoxBackupAuto = check("CheckBoxBackupAuto", {20, 250, 244, 22}, "Sauvegarde automatique");
    LabelNombreBackupAuto = label("LabelNombreBackupAuto", {276, 250, 142, 20}, "Copie(s) à conserver :");
    LabelNombreBackupAuto->setAlignment(Qt::AlignCenter);
    PopupMenuNombreBackupAuto = named(new QComboBox(this), "PopupMenuNombreBackupAuto", {427, 248, 54, 32});
    // Row 0 stands for one copy and row 9 for ten. The form carries the row and not the number of
    // copies, so row 2, chosen below, means three copies until the settings are loaded.
    for (int i = 1; i <= 10; ++i) PopupMenuNombreBackupAuto->addItem(QString::number(i));
    PopupMenuNombreBackupAuto->setCurrentIndex(2);
    LabelLecteurAudio =
        label("LabelLecteurAudio", {20, 286, 300, 20}, "Lecteur audio pour jouer les sons associés");
    ParcourirLecteurAudio = browse("ParcourirLecteurAudio", {380, 306, 106, 36});
    TextFieldLecteurAudio = field("TextFieldLecteurAudio", {20, 306, 360, 36});
    CheckBoxAfficheBarreOutils =
        check("CheckBoxAfficheBarreOutils", {20, 388, 462, 22}, "Afficher la barre d'outils A|B|C|D|E...");
    CheckBoxPositions =
        check("CheckBoxPositions", {20, 416, 462, 22}, "Mémoriser la position et la taille en quittant");
    CheckBoxToolTips = check("CheckBoxToolTips", {20, 444, 462, 22}, "Afficher les bullles d'aide");
    CheckBoxLargeurGrille =
        check("CheckBoxLargeurGrille", {20, 360, 355, 22}, "Mémoriser la largeur de la liste des mots");
    CheckBoxFavoris =
        check("CheckBoxFavoris", {20, 472, 462, 22}, "Afficher la liste des derniers dicos ouverts");
    TextFieldListeWidth = field("TextFieldListeWidth", {398, 352, 60, 36});
    UpDownListeWidth = named(new controls::UpDownArrows(this), "UpDownListeWidth", {460, 356, 24, 32});
    // Clicking an arrow leaves the focus where it is, for example in the width field beside it.
    UpDownListeWidth->setFocusPolicy(Qt::NoFocus);
    CanvasVerbaro = AddLogo({415, 10, 78, 23});
    CheckBoxHistoriqueDefs = check("CheckBoxHistoriqueDefs", {20, 500, 462, 22},
                                   "Afficher la liste des dernières définitions consultées");
    CheckBoxLienExterne = check("CheckBoxLienExterne", {20, 528, 462, 22},
                                "Ouvrir les liens d'une définition dans le navigateur par défaut");
    // A starting state only; setForm overwrites it while the window opens.
    CheckBoxLienExterne->setChecked(true);
    CheckBoxModeVisuel =
        check("CheckBoxModeVisuel", {20, 556, 462, 22}, "Utiliser l'éditeur visuel par défaut");
    CheckBoxDerouleDefListe = check("CheckBoxDerouleDefListe", {20, 584, 462, 22},
                                    "Afficher sans clic la définition correspondant à l'entrée de la liste");

    // The focus order of the design.
    QWidget *order[] = {PopupMenuLangueInterface,
                        TextFieldDirDicoParDefaut,
                        ParcourirDirDicoParDefaut,
                        CheckBoxOuvrirDicoParDefaut,
                        TextFieldOuvrirDicoParDefaut,
                        ParcourirDicoParDefaut,
                        TextFieldDirBackup,
                        ParcourirDirBackup,
                        CheckBoxBackupAuto,
                        PopupMenuNombreBackupAuto,
                        TextFieldLecteurAudio,
                        ParcourirLecteurAudio,
                        CheckBoxLargeurGrille,
                        TextFieldListeWidth,
                        CheckBoxAfficheBarreOutils,
                        CheckBoxPositions,
                        CheckBoxToolTips,
                        CheckBoxFavoris,
                        BoutonSauver,
                        BoutonAnnuler,
                        BoutonParDefaut,
                        BoutonAide,
                        CheckBoxHistoriqueDefs,
                        CheckBoxLienExterne,
                        CheckBoxModeVisuel,
                        CheckBoxDerouleDefListe};
    // Links each control to the one before it, so the array's order is the Tab order and a new
    // control belongs at its place in it. The width arrows are left out since they take no focus.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(BoutonSauver, &QToolButton::clicked, this, &configure::BoutonSauver_Action);
    connect(BoutonAnnuler, &QToolButton::clicked, this, &configure::BoutonAnnuler_Action);
    connect(BoutonAide, &QToolButton::clicked, this, &configure::BoutonAide_Action);
    connect(BoutonParDefaut, &QToolButton::clicked, this, &configure::BoutonParDefaut_Action);
    connect(ParcourirDirDicoParDefaut, &QPushButton::clicked, this,
            &configure::ParcourirDirDicoParDefaut_Action);
    connect(ParcourirDicoParDefaut, &QPushButton::clicked, this, &configure::ParcourirDicoParDefaut_Action);
    connect(ParcourirDirBackup, &QPushButton::clicked, this, &configure::ParcourirDirBackup_Action);
    connect(ParcourirLecteurAudio, &QPushButton::clicked, this, &configure::ParcourirLecteurAudio_Action);
    // The user's own changes only: the loading of the settings sets the boxes and their
    // neighbours itself.
    connect(CheckBoxOuvrirDicoParDefaut, &QCheckBox::clicked, this,
            &configure::CheckBoxOuvrirDicoParDefaut_Action);
    connect(CheckBoxBackupAuto, &QCheckBox::clicked, this, &configure::CheckBoxBackupAuto_Action);
    connect(UpDownListeWidth, &controls::UpDownArrows::up, this, &configure::UpDownListeWidth_Up);
    connect(UpDownListeWidth, &controls::UpDownArrows::down, this, &configure::UpDownListeWidth_Down);
    // Both fields report to eventFilter: this one to notice when the focus leaves it, the width
    // field to have its keys checked.
    TextFieldOuvrirDicoParDefaut->installEventFilter(this);
    TextFieldListeWidth->installEventFilter(this);
}

// The order matters. The language list is filled before Assigne, which selects a row by its text,
// and the captions are set before DimensionneEtPositionne, which measures them.
void configure::openWindow() {
    const Verbaro *app = App();
    PositionneFenetre(this, false);
    AjouteLangues(PopupMenuLangueInterface, app->Langue);
    Modules::SetWindowFontAndSize(this, app->Langue);
    Traduis();
    Assigne();
    DimensionneEtPositionne();
    DrawFrame();
    // Connected last, so that filling the list and selecting the saved language do not start a
    // translation of a window still being set up.
    connect(PopupMenuLangueInterface, &QComboBox::currentIndexChanged, this,
            &configure::PopupMenuLangueInterface_Change);
    BoutonAnnuler->setFocus();
}

// Gives the window already open, or makes one with the main window as its parent, so two settings
// windows do not stand side by side.
configure *configure::Instance() {
    if (!g_window) g_window = new configure(FindMainWindow());
    return g_window;
}

// Unlike Instance, never creates the window: the result is null when none is open.
configure *configure::Opened() { return g_window; }

// Copies the application's current texts into the controls. Verbaro::TraduisStr must have loaded
// the wanted language before the call, and DimensionneEtPositionne has to follow it, since the new
// captions may be longer or shorter.
void configure::Traduis() {
    const Verbaro *app = App();
    auto tip = [](const QString &text) { return Verbaro::Tip(text); };
    LabelVerbaroEn->setText(QStringLiteral("Verbaro ") + app->Str_En);
    LabelVerbaroEn->setToolTip(tip(app->StrTip_VerbaroEn));
    PopupMenuLangueInterface->setToolTip(tip(app->StrTip_VerbaroEn));
    LabelDirDicoParDefaut->setText(app->Str_DossierDefautDico);
    LabelDirDicoParDefaut->setToolTip(tip(app->StrTip_DicoParDefaut));
    ParcourirDirDicoParDefaut->setText(app->Str_Parcourir);
    // The tip is read back from the label, so the label's own tip must be set first; the other
    // fields and browse buttons that share a tip depend on the same order.
    ParcourirDirDicoParDefaut->setToolTip(tip(LabelDirDicoParDefaut->toolTip()));
    TextFieldDirDicoParDefaut->setToolTip(tip(LabelDirDicoParDefaut->toolTip()));
    CheckBoxOuvrirDicoParDefaut->setText(app->Str_OuvrirDicoParDefaut);
    CheckBoxOuvrirDicoParDefaut->setToolTip(tip(app->StrTip_OuvrirDicoParDefaut));
    ParcourirDicoParDefaut->setText(app->Str_Parcourir);
    ParcourirDicoParDefaut->setToolTip(tip(CheckBoxOuvrirDicoParDefaut->toolTip()));
    TextFieldOuvrirDicoParDefaut->setToolTip(tip(CheckBoxOuvrirDicoParDefaut->toolTip()));
    LabelDirBackup->setText(app->Str_DossierSauvegardes);
    LabelDirBackup->setToolTip(tip(app->StrTip_Backup));
    ParcourirDirBackup->setText(app->Str_Parcourir);
    ParcourirDirBackup->setToolTip(tip(app->StrTip_ParcourirBackup));
    TextFieldDirBackup->setToolTip(tip(LabelDirBackup->toolTip()));
    CheckBoxBackupAuto->setText(app->Str_SauvegardeAuto);
    CheckBoxBackupAuto->setToolTip(tip(app->StrTip_SauvegardeAuto));
    LabelNombreBackupAuto->setText(app->Str_NombreBackup);
    LabelNombreBackupAuto->setToolTip(tip(app->StrTip_NombreBackup));
    PopupMenuNombreBackupAuto->setToolTip(LabelNombreBackupAuto->toolTip());
    LabelLecteurAudio->setText(app->Str_LecteurAudio);
    LabelLecteurAudio->setToolTip(tip(app->StrTip_LecteurAudioWin));
    ParcourirLecteurAudio->setText(app->Str_Parcourir);
    ParcourirLecteurAudio->setToolTip(tip(LabelLecteurAudio->toolTip()));
    TextFieldLecteurAudio->setToolTip(tip(LabelLecteurAudio->toolTip()));
    CheckBoxLargeurGrille->setText(app->Str_EnregistrerLargeurListe);
    CheckBoxLargeurGrille->setToolTip(tip(app->StrTip_LargeurGrille));
    TextFieldListeWidth->setToolTip(tip(app->StrTip_WidthGrille));
    UpDownListeWidth->setToolTip(tip(app->StrTip_UpDownGrille));
    CheckBoxAfficheBarreOutils->setText(app->Str_AfficheBarreOutils);
    // Cleared on purpose: this box and the positions box have no tip text.
    CheckBoxAfficheBarreOutils->setToolTip(QString());
    CheckBoxPositions->setText(app->Str_PositionsEtTaille);
    CheckBoxPositions->setToolTip(QString());
    CheckBoxToolTips->setText(app->Str_ToolTips);
    CheckBoxToolTips->setToolTip(tip(app->StrTip_ToolTips));
    CheckBoxFavoris->setText(app->Str_AfficheFavoris);
    CheckBoxFavoris->setToolTip(tip(app->StrTip_AfficheFavoris));
    CheckBoxHistoriqueDefs->setText(app->Str_AfficheHistoriqueDefs);
    CheckBoxHistoriqueDefs->setToolTip(tip(app->StrTip_AfficheHistoriqueDefs));
    CheckBoxLienExterne->setText(app->Str_LienExterne);
    CheckBoxLienExterne->setToolTip(tip(app->StrTip_LienExterne));
    CheckBoxModeVisuel->setText(app->Str_ChoixModeVisuel);
    CheckBoxModeVisuel->setToolTip(tip(app->StrTip_ChoixModeVisuel));
    CheckBoxDerouleDefListe->setText(app->Str_ChoixDefSansClic);
    CheckBoxDerouleDefListe->setToolTip(tip(app->StrTip_ChoixDefSansClic));
    BoutonAide->setToolTip(tip(app->StrTip_Aide));
    // In a button's text an "&" would mark a shortcut letter instead of being shown.
    BoutonAnnuler->setText(Verbaro::EnleveEsperluette(app->Str_Annuler));
    BoutonAnnuler->setToolTip(tip(app->StrTip_Annuler));
    BoutonSauver->setText(app->Str_Enregistrer);
    BoutonSauver->setToolTip(tip(app->StrTip_SauverParametres));
    BoutonParDefaut->setText(app->Str_Defaut);
    BoutonParDefaut->setToolTip(tip(app->StrTip_Defaut));
}

// Shows the settings the application holds now; anything typed in the controls before is replaced.
void configure::Assigne() { setForm(prefs::loadForm(*App())); }

// Takes the controls as they stand, without checking or trimming anything; prefs::checkForm judges
// the result before it is applied. A setting added to the form needs its line here and its
// counterpart in setForm, or it will be shown but not saved, or saved but not shown.
prefs::PreferencesForm configure::form() const {
    prefs::PreferencesForm f;
    f.langue = RetourneCodeLangue(PopupMenuLangueInterface);
    f.dicosPath = TextFieldDirDicoParDefaut->text();
    f.openThisDico = CheckBoxOuvrirDicoParDefaut->isChecked();
    f.thisDicoPath = TextFieldOuvrirDicoParDefaut->text();
    f.backupPath = TextFieldDirBackup->text();
    f.backupAuto = CheckBoxBackupAuto->isChecked();
    // The row, from 0, and not the number of copies: three copies give 2.
    f.copiesRow = PopupMenuNombreBackupAuto->currentIndex();
    f.playerAudio = TextFieldLecteurAudio->text();
    f.saveListeWidth = CheckBoxLargeurGrille->isChecked();
    f.listeWidth = TextFieldListeWidth->text();
    f.showABC = CheckBoxAfficheBarreOutils->isChecked();
    f.savePositions = CheckBoxPositions->isChecked();
    f.showTooltips = CheckBoxToolTips->isChecked();
    f.showFavoris = CheckBoxFavoris->isChecked();
    f.showHistoriqueDefs = CheckBoxHistoriqueDefs->isChecked();
    f.lienExterne = CheckBoxLienExterne->isChecked();
    f.choixModeVisuel = CheckBoxModeVisuel->isChecked();
    f.choixDefSansClic = CheckBoxDerouleDefListe->isChecked();
    // Set by the default values button. It stays set when the user edits other controls
    // afterwards, so the saved form still carries it.
    f.factoryGeometry = ValeursParDefaut;
    return f;
}

// Sets each box together with the controls that depend on it, because setChecked does not emit
// clicked and the click handlers therefore do not run. The form's factoryGeometry is not read
// here; the button that restores the defaults sets the window's own flag.
void configure::setForm(const prefs::PreferencesForm &f) {
    // The row is found by the language's displayed name, so this must match the text AjouteLangues
    // put in the list; without a match the selection stays. Once the window is open, selecting a
    // different row also runs PopupMenuLangueInterface_Change, so restoring the defaults can
    // translate the window.
    const QString language = i18n::DisplayName(f.langue);
    for (int row = 0; row < PopupMenuLangueInterface->count(); ++row)
        if (PopupMenuLangueInterface->itemText(row) == language)
            PopupMenuLangueInterface->setCurrentIndex(row);
    TextFieldDirDicoParDefaut->setText(f.dicosPath);
    TextFieldOuvrirDicoParDefaut->setText(f.thisDicoPath);
    CheckBoxOuvrirDicoParDefaut->setChecked(f.openThisDico);
    TextFieldOuvrirDicoParDefaut->setEnabled(f.openThisDico);
    ParcourirDicoParDefaut->setEnabled(f.openThisDico);
    TextFieldDirBackup->setText(f.backupPath);
    PopupMenuNombreBackupAuto->setCurrentIndex(f.copiesRow);
    CheckBoxBackupAuto->setChecked(f.backupAuto);
    PopupMenuNombreBackupAuto->setEnabled(f.backupAuto);
    TextFieldLecteurAudio->setText(f.playerAudio);
    CheckBoxLargeurGrille->setChecked(f.saveListeWidth);
    TextFieldListeWidth->setText(f.listeWidth);
    CheckBoxAfficheBarreOutils->setChecked(f.showABC);
    CheckBoxPositions->setChecked(f.savePositions);
    CheckBoxToolTips->setChecked(f.showTooltips);
    CheckBoxFavoris->setChecked(f.showFavoris);
    CheckBoxHistoriqueDefs->setChecked(f.showHistoriqueDefs);
    CheckBoxLienExterne->setChecked(f.lienExterne);
    CheckBoxModeVisuel->setChecked(f.choixModeVisuel);
    CheckBoxDerouleDefListe->setChecked(f.choixDefSansClic);
}

// Brings the controls from their design geometry to their final places. It runs again after each
// language change, so positions are worked out from fixed values or from controls already placed,
// not by adding to the result of the run before.
void configure::DimensionneEtPositionne() {
    const int w = width(), h = height();
    CanvasVerbaro->move(w - (CanvasVerbaro->width() + 5), 5);
    PopupMenuLangueInterface->move(PopupMenuLangueInterface->x(), 11);
    for (QWidget *c : std::initializer_list<QWidget *>{
             TextFieldDirDicoParDefaut, ParcourirDirDicoParDefaut, TextFieldOuvrirDicoParDefaut,
             ParcourirDicoParDefaut, TextFieldDirBackup, ParcourirDirBackup, TextFieldLecteurAudio,
             ParcourirLecteurAudio, TextFieldListeWidth})
        c->resize(c->width(), 24);
    PopupMenuNombreBackupAuto->move(PopupMenuNombreBackupAuto->x(), 250);
    UpDownListeWidth->move(UpDownListeWidth->x(), 352);
    CheckBoxLargeurGrille->move(CheckBoxLargeurGrille->x(), 350);
    // The eight boxes follow at steps of 28 below the list width box: with that box at 350, the
    // first stands at 378 and the last at 574.
    int top = CheckBoxLargeurGrille->y();
    for (QCheckBox *box :
         {CheckBoxAfficheBarreOutils, CheckBoxPositions, CheckBoxToolTips, CheckBoxFavoris,
          CheckBoxHistoriqueDefs, CheckBoxLienExterne, CheckBoxModeVisuel, CheckBoxDerouleDefListe}) {
        top += 28;
        box->move(box->x(), top);
    }
    setWindowTitle(toolsCaption());
    for (QToolButton *b : {BoutonAide, BoutonParDefaut, BoutonAnnuler, BoutonSauver}) {
        b->resize(b->width(), 32);
        // The buttons are 32 high and end 10 above the bottom edge: in a window 660 high their top
        // is at 618.
        b->move(b->x(), h - (b->height() + 10));
    }
    BoutonAide->setGeometry(15, BoutonAide->y(), 44, BoutonAide->height());
    BoutonParDefaut->move(80, BoutonParDefaut->y());
    for (QToolButton *b : {BoutonParDefaut, BoutonAnnuler, BoutonSauver}) {
        LargeurBevelBouton(b);
        // The width from the caption's length leaves the icon no room in some languages.
        b->resize(std::max(b->width(), b->sizeHint().width()), b->height());
    }
    // Save leaves at the right the margin that Help leaves at the left. With a window 502 wide and
    // a button 106 wide, it starts at 502 - (15 + 106) = 381. This must come after the widths are
    // settled above.
    BoutonSauver->move(w - (BoutonAide->x() + BoutonSauver->width()), BoutonSauver->y());
    // Help ends at 15 + 44 = 59 and the defaults button starts at 80, so the gap is 21; Cancel
    // gets the same gap before Save.
    const int gap = BoutonParDefaut->x() - (BoutonAide->x() + BoutonAide->width());
    BoutonAnnuler->move(BoutonSauver->x() - (gap + BoutonAnnuler->width()), BoutonAnnuler->y());
    // Comes last because it measures the captions and the room left between controls already
    // placed.
    fitCaptions();
}

// Captions longer than their control in the language shown: the copies label grows to the
// left over the room its check box does not use, then any caption still too long gets a
// smaller font, so that no text is cut.
void configure::fitCaptions() {
    // The label's right edge is the fixed point, 276 + 142 = 418 in the design. The label grows to
    // the left from it, so the edge is the same when this runs again for another language.
    const int copiesRight = LabelNombreBackupAuto->x() + LabelNombreBackupAuto->width();
    const int copiesText =
        LabelNombreBackupAuto->fontMetrics().horizontalAdvance(LabelNombreBackupAuto->text()) + 4;
    const int boxRight = CheckBoxBackupAuto->x() + CheckBoxBackupAuto->sizeHint().width() + 6;
    // Takes the width the text needs, at least 142 and at most the room beside the check box. With
    // a text of 180 and a box ending at 196, the room is 222, so the label is 180 wide and starts
    // at 238.
    const int copiesWidth = std::clamp(copiesText, 142, copiesRight - boxRight);
    // Still too long: two lines beside the popup rather than a smaller font.
    const bool twoLines = copiesText > copiesWidth;
    LabelNombreBackupAuto->setWordWrap(twoLines);
    // Two lines need 38 in height and start 6 higher, so that they stay roughly centred beside the
    // popup.
    LabelNombreBackupAuto->setGeometry(copiesRight - copiesWidth, twoLines ? 244 : 250, copiesWidth,
                                       twoLines ? 38 : 20);
    // The check box gives up the part of its 244 that the label now covers; with the label at 238
    // and the box at 20 it becomes 218 wide, and the two do not overlap.
    CheckBoxBackupAuto->resize(std::min(244, LabelNombreBackupAuto->x() - CheckBoxBackupAuto->x()),
                               CheckBoxBackupAuto->height());
    // Limited to check boxes and labels; the bottom buttons have already been widened to hold
    // their captions.
    FitCaptions(this, [](const QWidget *w) {
        return qobject_cast<const QCheckBox *>(w) || qobject_cast<const QLabel *>(w);
    });
}

// Gives checkForm and the up arrow the window's width to judge the list width by; 0 stands for no
// main window.
qint64 configure::mainWindowWidth() const {
    const QWidget *main = FindMainWindow();
    return main ? main->width() : 0;
}

// Maps the field named in a refusal to its text field. None gives null, and the refusal is then
// told without moving the focus.
QLineEdit *configure::fieldOf(prefs::Field field) const {
    switch (field) {
        case prefs::Field::DicosPath:
            return TextFieldDirDicoParDefaut;
        case prefs::Field::ThisDicoPath:
            return TextFieldOuvrirDicoParDefaut;
        case prefs::Field::BackupPath:
            return TextFieldDirBackup;
        case prefs::Field::PlayerAudio:
            return TextFieldLecteurAudio;
        case prefs::Field::ListeWidth:
            return TextFieldListeWidth;
        case prefs::Field::None:
            break;
    }
    return nullptr;
}

// Nothing is changed until the whole form has been accepted: a refusal shows its message and
// leaves the window open with the user's input intact.
void configure::BoutonSauver_Action() {
    Verbaro *app = App();
    const prefs::PreferencesForm f = form();
    const prefs::Refusal refusal = prefs::checkForm(f, *app, mainWindowWidth());
    if (refusal.refused()) {
        infobox::ShowPrompt(refusal.title, refusal.message, refusal.align, 0, refusal.height);
        if (QLineEdit *field = fieldOf(refusal.field)) {
            // The dictionary path may be disabled along with its check box, and a disabled field
            // cannot take the focus.
            field->setEnabled(true);
            field->setFocus();
        }
        return;
    }
    // The form must reach the application first: SauveParametres is given no form, and the
    // language loaded after it is read from the application, which by then holds the new choice.
    prefs::applyForm(*app, f, platform::documentsOrDesktop());
    Verbaro::SauveParametres();
    Verbaro::TraduisStr(app->Langue);
    // Set before close, since closeEvent runs inside it and would otherwise take the save for a
    // cancellation.
    saved_ = true;
    close();
    // Emitted after the window has closed. The object still exists here because deletion on close
    // is left to the event loop.
    Q_EMIT saved();
}

// Only closes; closeEvent restores the language and reports the cancellation, so that the other
// ways of closing have the same effect.
void configure::BoutonAnnuler_Action() { close(); }

// Closed by any other means than Save (Cancel, Esc, the title bar, the window manager), the
// window cancels: the texts of a language only tried give way to the saved language's.
void configure::closeEvent(QCloseEvent *event) {
    // The base class goes first because it may refuse the close, and the window then stays open
    // with nothing undone.
    PlainBox::closeEvent(event);
    if (!event->isAccepted() || saved_ || cancelled_) return;
    // A window can receive more than one close event; the flag makes the cancellation count once.
    cancelled_ = true;
    if (App()) Verbaro::TraduisStr(App()->Langue);
    Q_EMIT cancelled();
}

void configure::BoutonAide_Action() { Verbaro::AfficheAide(toolsCaption(), QStringLiteral("config.html")); }

// Only fills the controls with the factory values: they take effect if the user then saves, and
// Cancel still drops them.
void configure::BoutonParDefaut_Action() {
    ValeursParDefaut = true;
    setForm(prefs::factoryForm(platform::documentsOrDesktop()));
}

// Loads the chosen language's texts without assigning the application's Langue, which is how
// closeEvent can later return to the saved one. The texts come first, then the font, the captions
// and the layout, each step relying on those before it.
void configure::PopupMenuLangueInterface_Change() {
    const qint64 code = RetourneCodeLangue(PopupMenuLangueInterface);
    Verbaro::TraduisStr(code);
    Modules::SetWindowFontAndSize(this, code);
    Traduis();
    DimensionneEtPositionne();
}

// Text that does not name a folder, empty text included, is reported and cleared before the
// chooser opens. The field then stays empty if the user cancels the chooser, whereas a valid path
// is left as it was.
void configure::chooseFolder(QLineEdit *field) {
    const Verbaro *app = App();
    const QString start = field->text();
    if (!QFileInfo(start).isDir()) {
        infobox::ShowPrompt(Verbaro::EnleveEsperluette(app->Msg_InfoParametres),
                            start.trimmed() + QLatin1Char('\n') + app->Msg_AccesImpossible, 0, 0, 180);
        field->clear();
    }
    const QString chosen = QFileDialog::getExistingDirectory(this, app->Title_ChoisirDossier, start);
    // An empty answer means the chooser was cancelled. The folder is checked again before its path
    // replaces the field's text.
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir()) field->setText(QDir::toNativeSeparators(chosen));
}

void configure::ParcourirDirDicoParDefaut_Action() { chooseFolder(TextFieldDirDicoParDefaut); }

void configure::ParcourirDirBackup_Action() { chooseFolder(TextFieldDirBackup); }

void configure::ParcourirDicoParDefaut_Action() {
    // Starts in the default dictionary folder as typed in this window, which may not be saved yet.
    const QString chosen = QFileDialog::getOpenFileName(this, CheckBoxOuvrirDicoParDefaut->text(),
                                                        TextFieldDirDicoParDefaut->text(),
                                                        QStringLiteral("dico/verbaro (*.dico)"));
    if (!chosen.isEmpty() && QFileInfo::exists(chosen)) {
        // Reached when no existing file was chosen. A path already in the field is kept; with an
        // empty field the box is unchecked, since there is no dictionary to open at startup.
        TextFieldOuvrirDicoParDefaut->setText(QDir::toNativeSeparators(chosen));
    } else if (TextFieldOuvrirDicoParDefaut->text().trimmed().isEmpty()) {
        CheckBoxOuvrirDicoParDefaut->setChecked(false);
        TextFieldOuvrirDicoParDefaut->setEnabled(false);
        ParcourirDicoParDefaut->setEnabled(false);
    }
}

void configure::ParcourirLecteurAudio_Action() {
    const Verbaro *app = App();
    const QString t = TextFieldLecteurAudio->text();
    QString start;
    // A player that TestePath recognises becomes the starting point of the chooser. Any other text
    // is reported and cleared, while an empty field goes straight to the program folder without a
    // message.
    if (!t.isEmpty() && !Verbaro::TestePath(t).isEmpty()) {
        start = t;
    } else {
        if (!t.isEmpty()) {
            infobox::ShowPrompt(Verbaro::EnleveEsperluette(app->Msg_InfoParametres),
                                t.trimmed() + QLatin1Char('\n') + app->Msg_AccesImpossible +
                                    QLatin1Char('\n') + app->Msg_InfoAudio,
                                0, 0, 240);
            TextFieldLecteurAudio->clear();
        }
        start = QStringLiteral("/usr/bin");  // where the installed programs are
    }
    const QString chosen = QFileDialog::getOpenFileName(this, LabelLecteurAudio->text(), start);
    if (!chosen.isEmpty() && QFileInfo::exists(chosen))
        TextFieldLecteurAudio->setText(QDir::toNativeSeparators(chosen));
}

// Runs on the user's click only. Unchecking disables the path but keeps its text, so that checking
// the box again brings it back.
void configure::CheckBoxOuvrirDicoParDefaut_Action() {
    const bool on = CheckBoxOuvrirDicoParDefaut->isChecked();
    TextFieldOuvrirDicoParDefaut->setEnabled(on);
    ParcourirDicoParDefaut->setEnabled(on);
    // With no path yet, the file chooser opens at once. The browse button must be enabled before
    // this, as click does nothing on a disabled button.
    if (on && TextFieldOuvrirDicoParDefaut->text().trimmed().isEmpty()) ParcourirDicoParDefaut->click();
}

// Leaving the path empty turns the option off, so that a checked box does not stand beside a blank
// path; a path made only of spaces counts as empty.
void configure::TextFieldOuvrirDicoParDefaut_LostFocus() {
    if (!TextFieldOuvrirDicoParDefaut->text().trimmed().isEmpty()) return;
    CheckBoxOuvrirDicoParDefaut->setChecked(false);
    TextFieldOuvrirDicoParDefaut->setEnabled(false);
    ParcourirDicoParDefaut->setEnabled(false);
}

// The number of copies can be changed only while automatic backup is on; the chosen row is kept
// when it is switched off.
void configure::CheckBoxBackupAuto_Action() {
    PopupMenuNombreBackupAuto->setEnabled(CheckBoxBackupAuto->isChecked());
}

// The new width is worked out by prefs from the field's text, so a value just typed is the one
// stepped from.
void configure::UpDownListeWidth_Down() {
    TextFieldListeWidth->setText(prefs::listWidthDown(TextFieldListeWidth->text()));
}

// Stepping up also passes the main window's width, which stepping down does not need.
void configure::UpDownListeWidth_Up() {
    TextFieldListeWidth->setText(prefs::listWidthUp(TextFieldListeWidth->text(), mainWindowWidth()));
}

bool configure::eventFilter(QObject *watched, QEvent *event) {
    if (watched == TextFieldListeWidth && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key before the field sees it. This covers key presses alone;
        // text pasted from the context menu does not pass here, and the width is judged with the
        // rest of the form on Save.
        if (!prefs::listWidthKeyAccepted(key->key(), key->text())) return true;
    } else if (watched == TextFieldOuvrirDicoParDefaut && event->type() == QEvent::FocusOut) {
        // The event is not swallowed but goes on below, because the field needs its own focus-out
        // handling as well.
        TextFieldOuvrirDicoParDefaut_LostFocus();
    }
    return PlainBox::eventFilter(watched, event);
}

// An open prompt box stays in front of this window.
void configure::changeEvent(QEvent *event) {
    PlainBox::changeEvent(event);
    // The same event comes when the window gains and when it loses activation; only the gain
    // matters here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && App()) TesteFenetreBoxOuverte();
}
