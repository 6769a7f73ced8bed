// The main window in the interface language: Traduis copies the application object's texts
// into the version label, the menus and the controls' captions, help tags and cue text;
// AssigneLabels names the entry fields after the open dictionary.
#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>

#include "app/verbaro.h"
#include "app/widgets/modules_widgets.h"
#include "app/widgets/window_helpers.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/window/logic/dynamic_menu_items.h"
#include "mainwindow/window/logic/interface_texts.h"
#include "mainwindow/window/logic/menu_table.h"

namespace {

using V = Verbaro;

enum class Property { HelpTag, Caption, Cue };

// How a text is put in: as it is, without its "&" marks, through the tooltip switch, or both.
enum Transform { Plain = 0, NoAmpersand = 1, TipSwitch = 2, TipNoAmpersand = NoAmpersand | TipSwitch };

struct ControlText {
    const char *control;
    Property property;
    QString V::*text;
    Transform transform;
};

// clang-format off
// Attachment buttons, the list and search field, the toolbar, then the entry editor's buttons.
constexpr ControlText kFirstTexts[] = {
    {"SavePDF", Property::HelpTag, &V::StrTip_SavePDF, TipSwitch},
    {"OpenPDF", Property::HelpTag, &V::StrTip_OpenPDF, TipSwitch},
    {"DeletePDF", Property::HelpTag, &V::StrTip_DeletePDF, TipSwitch},
    {"AffichePDF", Property::HelpTag, &V::StrTip_AffichePDF, TipSwitch},
    {"SaveImage", Property::HelpTag, &V::StrTip_SaveImage, TipSwitch},
    {"OpenImage", Property::HelpTag, &V::StrTip_OpenImage, TipSwitch},
    {"DeleteImage", Property::HelpTag, &V::StrTip_DeleteImage, TipSwitch},
    {"SaveSon", Property::HelpTag, &V::StrTip_SaveSon, TipSwitch},
    {"OpenSon", Property::HelpTag, &V::StrTip_OpenSon, TipSwitch},
    {"DeleteSon", Property::HelpTag, &V::StrTip_DeleteSon, TipSwitch},
    {"ArretSon", Property::HelpTag, &V::StrTip_ArretSon, TipSwitch},
    {"JoueSon", Property::HelpTag, &V::StrTip_JoueSon, TipSwitch},
    {"UpDownListeMots", Property::HelpTag, &V::StrTip_UpDownListeMots, Plain},
    {"ChampChercher", Property::HelpTag, &V::StrTip_ChampChercher, TipSwitch},
    {"BoutonChercher", Property::HelpTag, &V::StrTip_BoutonChercher, TipSwitch},
    {"BoutonRefresh", Property::HelpTag, &V::Str_AfficherToutes, TipNoAmpersand},
    {"BoutonNouveau", Property::HelpTag, &V::Str_NouveauDico, TipNoAmpersand},
    {"BoutonOuvrir", Property::HelpTag, &V::Str_OuvrirDico, TipNoAmpersand},
    {"BoutonSauver", Property::HelpTag, &V::Str_Backup, TipNoAmpersand},
    {"BoutonRechargerDef", Property::HelpTag, &V::Str_Recharger, TipNoAmpersand},
    {"BoutonFindInDef", Property::HelpTag, &V::StrTip_FindInDef, Plain},
    {"BoutonImprimer", Property::HelpTag, &V::StrTip_ImprimerDef, TipNoAmpersand},
    {"BoutonNaviguer", Property::HelpTag, &V::StrTip_AfficherDansNavigateur, Plain},
    {"BoutonConfigurer", Property::HelpTag, &V::Str_Configurer, TipNoAmpersand},
    {"BoutonFirst", Property::HelpTag, &V::Str_Premiere, TipNoAmpersand},
    {"BoutonPrevious", Property::HelpTag, &V::Str_Precedente, TipNoAmpersand},
    {"BoutonNext", Property::HelpTag, &V::Str_Suivante, TipNoAmpersand},
    {"BoutonLast", Property::HelpTag, &V::Str_Derniere, TipNoAmpersand},
    {"BoutonAjouter", Property::HelpTag, &V::Str_AjouterDef, TipNoAmpersand},
    {"BoutonDupliquer", Property::HelpTag, &V::Str_DupliquerDef, TipNoAmpersand},
    {"BoutonModifier", Property::HelpTag, &V::Str_ModifierDef, TipNoAmpersand},
    {"BoutonSupprimer", Property::HelpTag, &V::Str_SupprimerDef, TipNoAmpersand},
    {"BoutonAnnuler", Property::Caption, &V::Str_Annuler, NoAmpersand},
    {"BoutonAnnuler", Property::HelpTag, &V::StrTip_Annuler, TipSwitch},
    {"BoutonEnregistrer", Property::Caption, &V::Str_Enregistrer, Plain},
    {"BoutonSaveAndNext", Property::Caption, &V::Str_SaveAndNext, Plain},
    {"BoutonDuplicateAgain", Property::Caption, &V::Str_DuplicateAgain, Plain},
    {"BoutonEnregistrer", Property::HelpTag, &V::Str_Backup, TipNoAmpersand},
};

// The search options' labels and the editor's HTML helpers, before the snippet rows.
constexpr ControlText kSearchTexts[] = {
    {"LabelParmi", Property::Caption, &V::Str_Parmi, Plain},
    {"LabelTag", Property::Caption, &V::Str_Tag, Plain},
    {"TextFieldDefautHTML", Property::HelpTag, &V::StrTip_DefautHTML, TipSwitch},
    {"PopupBalises", Property::HelpTag, &V::StrTip_BalisesHTML, TipSwitch},
};

// The rest of the search bar and the editor's mode buttons.
constexpr ControlText kLastTexts[] = {
    {"LabelTermes", Property::Caption, &V::Str_Terme, Plain},
    {"CheckVisible", Property::Caption, &V::Str_DefVisible, Plain},
    {"CheckVisible", Property::HelpTag, &V::StrTip_DefVisible, Plain},
    {"RadioCommencantPar", Property::Caption, &V::Str_CommencantPar, Plain},
    {"RadioContenant", Property::Caption, &V::Str_Contenant, Plain},
    {"RadioIdentiques", Property::Caption, &V::Str_Identique, Plain},
    {"RadioParTag", Property::Caption, &V::Str_ParTag, Plain},
    {"RadioParTag", Property::HelpTag, &V::StrTip_RadioParTag, TipSwitch},
    {"ComboBoxTag", Property::HelpTag, &V::StrTip_ComboBoxTag, TipSwitch},
    {"TextFieldTag", Property::HelpTag, &V::StrTip_TextFieldTag, TipSwitch},
    {"ChampChercher", Property::Cue, &V::Str_VosCriteres, Plain},
    {"PushButtonVisuel", Property::Caption, &V::Str_Visuel, Plain},
    {"PushButtonTexte", Property::Caption, &V::Str_Texte, Plain},
};

// The insert buttons of the editor, between the find and replace buttons of the fields.
constexpr ControlText kInsertTexts[] = {
    {"BoutonInsererimageDef", Property::HelpTag, &V::Str_BaliseImageLocale, Plain},
    {"BoutonInsererligneDef", Property::HelpTag, &V::Str_InsererLigne, Plain},
};

// The progress box says how to stop what it shows.
constexpr ControlText kProgressTexts[] = {
    {"GroupBoxProgression", Property::HelpTag, &V::Msg_PressESC, Plain},
    {"ProgressionBar", Property::HelpTag, &V::Msg_PressESC, Plain},
    {"ProgressSansPourcentage", Property::HelpTag, &V::Msg_PressESC, Plain},
};
// clang-format on

QString transformed(const QString &text, Transform transform) {
    QString result = transform & NoAmpersand ? V::EnleveEsperluette(text) : text;
    return transform & TipSwitch ? V::Tip(result) : result;
}

void setText(QWidget *control, Property property, const QString &text) {
    switch (property) {
        case Property::HelpTag:
            control->setToolTip(text);
            break;
        case Property::Caption:
            if (auto *label = qobject_cast<QLabel *>(control)) label->setText(text);
            if (auto *button = qobject_cast<QAbstractButton *>(control)) button->setText(text);
            break;
        case Property::Cue:
            if (auto *field = qobject_cast<QLineEdit *>(control)) field->setPlaceholderText(text);
            break;
    }
}

// Puts each text of the list into its control; a control the window lacks is passed over.
template <std::size_t N>
void applyTexts(const frmmain *w, const ControlText (&texts)[N]) {
    const Verbaro &app = *App();
    for (const ControlText &t : texts) {
        if (QWidget *control = w->controlNamed(QString::fromLatin1(t.control)))
            setText(control, t.property, transformed(app.*t.text, t.transform));
    }
}

}  // namespace

void frmmain::Traduis() {
    const Verbaro &app = *App();
    Modules::SetWindowFontAndSize(this, app.Langue);
    LabelVersion()->setText(app.NumeroVersion);

    for (const mainwindow::menus::MenuEntry &entry : mainwindow::menus::menuTable()) {
        if (!entry.caption) continue;  // separators and the items that keep their design caption
        if (QAction *item = menuItemNamed(QString::fromLatin1(entry.name)))
            item->setText(mainwindow::menus::captionOf(entry, app));
    }

    applyTexts(this, kFirstTexts);
    AssigneLabels();
    applyTexts(this, kSearchTexts);
    {
        // Refilling the rows chooses no command of the popup.
        const QSignalBlocker quiet(PopupBalises());
        PopupBalises()->clear();
        PopupBalises()->addItems(mainwindow::texts::snippetRows(app));
    }
    applyTexts(this, kLastTexts);

    const auto findReplace = [this, &app](const char *find, const char *replace,
                                          mainwindow::texts::Field field) {
        controlNamed(QString::fromLatin1(find))
            ->setToolTip(mainwindow::texts::findReplaceTip(app, app.Str_Chercher, field));
        controlNamed(QString::fromLatin1(replace))
            ->setToolTip(mainwindow::texts::findReplaceTip(app, app.Str_Remplacer, field));
    };
    findReplace("BoutonRechercherDef", "BoutonRemplacerDef", mainwindow::texts::Definition);
    findReplace("BoutonRechercherRef", "BoutonRemplacerRef", mainwindow::texts::References);
    applyTexts(this, kInsertTexts);
    findReplace("BoutonRechercherNotes", "BoutonRemplacerNotes", mainwindow::texts::Notes);
    applyTexts(this, kProgressTexts);

    // The entry editor's buttons and the search bar's match kinds keep their widths: a long
    // caption takes a smaller font.
    FitCaptions(this, [](const QWidget *w) {
        static const QStringList fixedWidths = {
            QStringLiteral("BoutonEnregistrer"),  QStringLiteral("BoutonAnnuler"),
            QStringLiteral("BoutonSaveAndNext"),  QStringLiteral("BoutonDuplicateAgain"),
            QStringLiteral("LabelTermes"),        QStringLiteral("LabelParmi"),
            QStringLiteral("RadioCommencantPar"), QStringLiteral("RadioIdentiques"),
            QStringLiteral("RadioContenant"),     QStringLiteral("RadioParTag")};
        return fixedWidths.contains(w->objectName());
    });
    fitFieldCaptions();
}

void frmmain::fitFieldCaptions() {
    static const QStringList captions = {
        QStringLiteral("LabelMot"),         QStringLiteral("LabelDef"),
        QStringLiteral("LabelRef"),         QStringLiteral("LabelNotes"),
        QStringLiteral("LabelTag"),         QStringLiteral("CheckVisible"),
        QStringLiteral("RadioEditDef"),     QStringLiteral("RadioEditRef"),
        QStringLiteral("RadioEditNotes"),   QStringLiteral("PushButtonVisuel"),
        QStringLiteral("PushButtonTexte"),  QStringLiteral("CheckMots"),
        QStringLiteral("CheckDefinitions"), QStringLiteral("CheckReferences"),
        QStringLiteral("CheckNotes")};
    // Each starts again from the language's size: a shorter caption, or a wider control, gets
    // its full size back.
    for (const QString &name : captions)
        if (QWidget *control = controlNamed(name)) Modules::SetControlFontAndSize(control, App()->Langue);
    FitCaptions(this, [](const QWidget *w) { return captions.contains(w->objectName()); });
    // A field caption longer than its column even in the smallest size ("Anmerkungen" in the
    // editor's 50 pixels) is shortened as the definition's is, to three letters and a full
    // stop; its help tag keeps the whole name.
    for (const char *name : {"LabelMot", "LabelDef", "LabelRef", "LabelNotes", "LabelTag"}) {
        auto *label = qobject_cast<QLabel *>(controlNamed(QLatin1String(name)));
        const QString text = label ? label->text().trimmed() : QString();
        if (!label || text.size() <= 4 ||
            label->fontMetrics().horizontalAdvance(label->text()) <= label->width())
            continue;
        label->setText(text.left(3) + QLatin1Char('.'));
        Modules::SetControlFontAndSize(label, App()->Langue);
        FitCaptions(this, [label](const QWidget *w) { return w == label; });
    }
}

void frmmain::AssigneLabels() {
    const auto captions = mainwindow::texts::fieldCaptions(*App());
    const struct {
        QLabel *label;
        QRadioButton *radio;
        QCheckBox *check;
    } fields[] = {
        {LabelMot(), nullptr, CheckMots()},
        {LabelDef(), RadioEditDef(), CheckDefinitions()},
        {LabelRef(), RadioEditRef(), CheckReferences()},
        {LabelNotes(), RadioEditNotes(), CheckNotes()},
    };
    for (std::size_t i = 0; i < captions.size(); ++i) {
        fields[i].label->setText(captions[i].label);
        fields[i].label->setToolTip(captions[i].labelTip);
        // A check box or radio button takes an "&" as its access key: a dictionary's field name
        // shows as it is written.
        if (fields[i].radio) fields[i].radio->setText(mainwindow::menus::literalCaption(captions[i].radio));
        fields[i].check->setText(mainwindow::menus::literalCaption(captions[i].check));
    }
    fitFieldCaptions();
}
