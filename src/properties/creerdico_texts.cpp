// The properties window's interface texts: captions, help tags and hints in the current
// interface language.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/verbaro.h"
#include "properties/creerdico.h"

namespace properties {

// Writes the texts into controls that already exist, looking each one up by its name, so the
// controls must be built before the call. It also sets the four editable field names again from
// the application object, so a call made after the user has typed new ones replaces what was
// typed.
void creerdico::Traduis() {
    const Verbaro *app = App();
    const auto tip = [](const QString &text) { return Verbaro::Tip(text); };
    // Used for three captions: cancel, export and print. The other captions are set as they are
    // stored, and Qt reads a single ampersand in a button or box caption as the mark of a keyboard
    // shortcut.
    const auto noAmp = [](const QString &text) { return Verbaro::EnleveEsperluette(text); };
    // Looks the control up as a plain QWidget, so one helper serves labels, buttons, lists and
    // fields alike.
    const auto setTip = [this](const char *name, const QString &text) {
        control<QWidget>(name)->setToolTip(text);
    };

    // This is the default text: when the opening data carries a version text, the block near the
    // end replaces it, so that block has to stay after this line.
    label("LabelVersion")->setText(app->NumeroVersion);
    setTip("AfficheLicencePDF", tip(app->StrTip_AffichePDF));
    for (const char *name :
         {"BevelButtonBGDef", "BevelButtonBGMot", "BevelButtonBGNotes", "BevelButtonBGRef"})
        setTip(name, tip(app->StrTip_CouleurBackground));
    for (const char *name : {"BevelButtonTextColorDef", "BevelButtonTextColorMot",
                             "BevelButtonTextColorNotes", "BevelButtonTextColorRef"})
        setTip(name, tip(app->StrTip_CouleurTexte));
    setTip("BoutonAide", tip(app->StrTip_Aide));
    bevel("BoutonAnnuler")->setText(noAmp(app->Str_Annuler));
    setTip("BoutonAnnuler", tip(app->StrTip_Annuler));
    bevel("BoutonAdmin")->setText(app->Str_AdminMode);
    setTip("BoutonAdmin", tip(app->StrTip_AdminMode));
    // The same button creates or modifies; caption and help both follow creating(), so they must
    // be changed together.
    bevel("BoutonCreer")->setText(creating() ? app->Str_Creer : app->Str_Modifier);
    setTip("BoutonCreer", tip(creating() ? app->StrTip_Creer : app->StrTip_Modifier));
    bevel("BoutonParDefaut")->setText(app->Str_Defaut);
    setTip("BoutonParDefaut", tip(app->StrTip_Defaut));
    label("LabelAlphabetDico")->setText(app->Str_AlphabetDico);
    // The two texts are joined with a line break and, unlike most tips here, do not go through
    // tip(). The label and its list share the result, so the help is the same over either.
    const QString alphabetTip = app->StrTip_AlphabetDico + QStringLiteral("\n") + app->Str_InfoDicoAlphabet;
    setTip("LabelAlphabetDico", alphabetTip);
    setTip("PopupAlphabetDico", alphabetTip);

    const struct {
        const char *name;
        QString caption, help;
    } boxes[] = {
        {"CheckAjouter", app->Str_AjouterDupliquerImporter, tip(app->StrTip_CochePourAutoriser)},
        {"CheckBoxDicoLibre", app->Str_DicoLibre, tip(app->StrTip_DicoLibre)},
        {"CheckBoxPass", app->Str_PassObligatoire, tip(app->StrTip_BoxPass)},
        {"CheckExporter", noAmp(app->Str_ExporterDico), tip(app->StrTip_CochePourAutoriser)},
        {"CheckHyperlien", app->Str_Hyperlien, tip(app->StrTip_Hyperlien)},
        {"CheckAfficheTag", app->Str_AfficheTagDef, tip(app->StrTip_AfficheTagDef)},
        {"CheckSaveLargeurListe", app->Str_SaveLargeurListe,
         tip(app->StrTip_SaveLargeurListe) + QStringLiteral(" (") + QString::number(app->Dico_ListWidth) +
             QStringLiteral("px).")},
        {"CheckSaveTaille", app->Str_SaveTaille,
         tip(app->StrTip_SaveTaille) + QStringLiteral(" (") + QString::number(app->Dico_Width) +
             QStringLiteral(" x ") + QString::number(app->Dico_Height) + QStringLiteral(").")},
        {"CheckImage", app->Str_Image, tip(app->StrTip_CochePourModifier)},
        {"CheckImprimer", noAmp(app->Str_ImprimerDico), tip(app->StrTip_CochePourAutoriser)},
        {"CheckJoueAuto", app->Str_JouerSonAuto, QString()},
        {"CheckMemeNom", app->Str_MemesEntrees, QString()},
        {"CheckModifier", app->Str_ModifierDans, tip(app->StrTip_CochePourAutoriser)},
        {"CheckPDF", QStringLiteral("PDF"), tip(app->StrTip_CochePourAutoriser)},
        {"CheckSon", app->Str_Son, tip(app->StrTip_CochePourModifier)},
        {"CheckSupprimer", app->SupprimerUneDef, QString()},
        {"CheckTag", app->Str_Tag, tip(app->StrTip_CochePourModifier)},
        {"CheckTagCouleurs", app->Str_TagCouleurs, tip(app->StrTip_TagCouleurs)},
    };
    // An empty help string, as for CheckJoueAuto, clears any tip set before. The two tips with
    // sizes take their numbers now: a list width of 250 ends in " (250px)." and a dictionary of
    // 900 by 600 in " (900 x 600).". Later changes to those sizes show only after another call.
    for (const auto &b : boxes) {
        check(b.name)->setText(b.caption);
        check(b.name)->setToolTip(b.help);
    }
    // These four boxes get a tip but no caption here, since the editable field name stands just to
    // the right of each. CheckDef is kept out of the loop because its help text differs from that
    // of the other three.
    setTip("CheckDef", tip(app->StrTip_CochePourAutoriser));
    for (const char *name : {"CheckMot", "CheckNotes", "CheckRef"})
        setTip(name, tip(app->StrTip_CochePourModifier));
    setTip("TextFieldMinHyperlink", tip(app->StrTip_MinHyperlink));
    setTip("PopupTagOptionsBG", tip(app->StrTip_TagOptionsBG));
    setTip("DeleteLicencePDF", tip(app->StrTip_DeletePDF));
    setTip("DeleteLogoImage", tip(app->StrTip_DeleteImage));
    setTip("ImgWellFitDico", QString());

    label("LabelAuteur")->setText(app->Str_Auteur);
    // The field names: those the application object holds (the open dictionary's, in a new one
    // the last dictionary's or the template's), the interface's words where they are empty.
    static const char *const captions[] = {"LabelChampMot", "LabelChampDef", "LabelChampRef",
                                           "LabelChampNotes"};
    // The position in the array is the Field value, so the names must stay in the order headword,
    // definition, references, notes. RecupereValeurs depends on the same order when it puts a
    // refused caption back.
    for (int f = 0; f < kFieldCount; ++f) textField(captions[f])->setText(fieldCaption(*app, Field(f)));
    const QString *captionTips[] = {&app->StrTip_DicoStrMot, &app->StrTip_DicoStrDef, &app->StrTip_DicoStrRef,
                                    &app->StrTip_DicoStrNotes};
    // The tips follow the same field order as the captions. The array holds addresses of the
    // application object's strings, so nothing is copied until tip() is called.
    for (int f = 0; f < kFieldCount; ++f) setTip(captions[f], tip(*captionTips[f]));
    control<QPushButton>("PushButtonTexte")->setText(app->Str_Texte);
    control<QPushButton>("PushButtonVisuel")->setText(app->Str_Visuel);
    label("LabelDescription")->setText(app->Str_DescriptionDico);
    label("LabelImageLogo")->setText(app->Str_ImgLogo);
    label("LabelInfoPass")->setText(app->Msg_InfoPass);
    label("LabelLicence")->setText(app->Str_Droits);
    label("LabelNomFichier")->setText(app->Str_NomDuFichier);
    label("LabelPassRedacteur")->setText(app->Str_PassRedacteur);
    label("LabelPassRedacteurBis")->setText(app->Str_PassRedacteurBis);
    label("LabelTitre")->setText(app->Str_TitreDico);
    label("LabelUser")->setText(app->Str_UserCan);
    setTip("OpenLicencePDF", tip(app->StrTip_OpenPDF));
    setTip("OpenLogoImage", tip(app->StrTip_OpenImage));
    for (const char *name : {"PopupPoliceDef", "PopupPoliceMot", "PopupPoliceNotes", "PopupPoliceRef"})
        setTip(name, tip(app->StrTip_Police));
    for (const char *name : {"ComboSizeDef", "ComboSizeMot", "ComboSizeNotes", "ComboSizeRef"})
        setTip(name, tip(app->StrTip_PoliceSize));
    for (const char *name :
         {"TextFieldAuteur", "TextFieldPassRedacteur", "TextFieldPassRedacteurBis", "TextFieldTitre"})
        setTip(name, QString());
    TextAreaDescription()->setToolTip(tip(app->StrTip_Description));
    setTip("TextFieldLicence", tip(app->StrTip_Licence));
    for (const char *name : {"TextFieldMaxImage", "TextFieldMaxPDF", "TextFieldMaxSon"})
        setTip(name, tip(app->StrTip_PoidsMax));
    setTip("TextFieldNomFichier", tip(app->StrTip_NomDuFichier));
    for (const char *name : {"UpDownMaxImage", "UpDownMaxPDF", "UpDownMaxSon"})
        setTip(name, tip(app->StrTip_UpDownPoids));
    // Counts from 1 because the button names do. Each turn needs a control of that name, so
    // raising kTagColourCount also calls for a new entry in the controls table.
    for (int t = 1; t <= kTagColourCount; ++t) {
        // The temporary byte array lives until the end of this statement, long enough for the
        // lookup. Keeping the constData() pointer in a variable for a later line would leave it
        // dangling.
        QToolButton *b = bevel(("PickColorTag" + QByteArray::number(t)).constData());
        // The tip includes the button's own caption, so that caption must be in place before this
        // runs; a caption of "3" gives the word for tag, a space and "3" ahead of the help.
        b->setToolTip(app->LabelColon(app->Str_Tag + QStringLiteral(" ") + b->text()) +
                      tip(app->StrTip_ArrierePlanTag));
    }
    // An empty version text leaves both the default text and the label's colour untouched.
    if (!opening_.versionText.isEmpty()) {
        label("LabelVersion")->setText(opening_.versionText);
        // Works on a copy of the label's palette and sets it back, so only the text colour changes
        // and the other colour roles are kept.
        QPalette p = label("LabelVersion")->palette();
        p.setColor(QPalette::WindowText, opening_.versionColour);
        label("LabelVersion")->setPalette(p);
    }
    // The sample is the same in each interface language: it shows letter shapes, not a word, and
    // so is not taken from the application's texts.
    for (const char *name : {"BevelButtonTextColorMot", "BevelButtonTextColorDef", "BevelButtonTextColorRef",
                             "BevelButtonTextColorNotes"})
        bevel(name)->setText(QStringLiteral("ABab"));
    // Qt shows a placeholder only while the field is empty, and it is not part of text(), so these
    // examples are never read back as an author or a licence. A window opened to modify a
    // dictionary gets none from here.
    if (creating()) {
        textField("TextFieldAuteur")->setPlaceholderText(app->Str_ExempleNomAuteur);
        textField("TextFieldLicence")->setPlaceholderText(app->Str_ExempleLicence);
    }
}

}  // namespace properties
