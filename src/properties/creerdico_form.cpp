// The properties window's controls and the form value: reading them into one PropertiesForm
// and showing one in them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/modules.h"
#include "app/widgets/window_helpers.h"
#include "dialogs/language_choosers.h"
#include "properties/creerdico.h"

namespace properties {

namespace {

// Indexed by the Field value itself, so the order must match the enum: a suffix out of place would
// send one field's style to another field's controls. The editable list in currentForm follows the
// same order.
const char *const kSuffixes[kFieldCount] = {"Mot", "Def", "Ref", "Notes"};

// Returns a temporary, so callers use constData() within the same expression; a pointer kept past
// that statement would dangle.
QByteArray named(const char *prefix, Field f) { return QByteArray(prefix) + kSuffixes[f]; }

// Button names count from 1 while tagColourValues counts from 0, so loops over the array pass t +
// 1: value 0 belongs to PickColorTag1.
QByteArray tagName(int tag) { return "PickColorTag" + QByteArray::number(tag); }

// The chosen colour is kept in the button's palette, so changing the Button role changes what
// currentForm reads back.
QColor background(const QToolButton *b) { return b->palette().color(QPalette::Button); }

}  // namespace

// Takes the controls as they stand, without checking or converting the texts: sizes and limits
// stay strings, even when they hold no number. showForm accepts the same structure, so a caller
// can read the form, change some values and show it again, as AssigneParDefaut does.
PropertiesForm creerdico::currentForm() const {
    PropertiesForm f;
    f.fileName = textField("TextFieldNomFichier")->text();
    f.title = textField("TextFieldTitre")->text();
    f.author = textField("TextFieldAuteur")->text();
    f.licence = textField("TextFieldLicence")->text();
    // The cues are read too because showForm writes the placeholders back; left out, they would be
    // blanked by a round trip through the form.
    f.titleCue = textField("TextFieldTitre")->placeholderText();
    f.authorCue = textField("TextFieldAuteur")->placeholderText();
    f.licenceCue = textField("TextFieldLicence")->placeholderText();
    f.description = TextAreaDescription()->toPlainText();
    f.password = textField("TextFieldPassRedacteur")->text();
    f.passwordRepeat = textField("TextFieldPassRedacteurBis")->text();
    f.passwordRequired = GetEtat(check("CheckBoxPass"));
    f.free = GetEtat(check("CheckBoxDicoLibre"));
    f.exporter = GetEtat(check("CheckExporter"));
    f.imprimer = GetEtat(check("CheckImprimer"));
    f.ajouter = GetEtat(check("CheckAjouter"));
    f.supprimer = GetEtat(check("CheckSupprimer"));
    f.modifier = GetEtat(check("CheckModifier"));
    f.tag = GetEtat(check("CheckTag"));
    f.image = GetEtat(check("CheckImage"));
    f.son = GetEtat(check("CheckSon"));
    f.pdf = GetEtat(check("CheckPDF"));
    f.sameHeadwords = GetEtat(check("CheckMemeNom"));
    f.playSound = GetEtat(check("CheckJoueAuto"));
    f.links = GetEtat(check("CheckHyperlien"));
    f.showTag = GetEtat(check("CheckAfficheTag"));
    f.saveListWidth = GetEtat(check("CheckSaveLargeurListe"));
    f.saveSize = GetEtat(check("CheckSaveTaille"));
    f.tagColours = GetEtat(check("CheckTagCouleurs"));
    // Same order as kSuffixes, since both are indexed by i in the loop below.
    const char *editable[kFieldCount] = {"CheckMot", "CheckDef", "CheckRef", "CheckNotes"};
    for (int i = 0; i < kFieldCount; ++i) {
        const Field field = Field(i);
        FieldStyle &s = f.fields[i];
        s.caption = textField(named("LabelChamp", field).constData())->text();
        const QComboBox *font = popup(named("PopupPolice", field).constData());
        // With no row selected the name is empty, which showForm takes as no font to keep, so it
        // adds no blank row to the list.
        s.fontName = font->currentIndex() >= 0 ? font->currentText() : QString();
        // The current text also covers a size typed by hand that matches no row.
        s.sizeText = popup(named("ComboSize", field).constData())->currentText();
        s.background = background(bevel(named("BevelButtonBG", field).constData()));
        // The text colour is the ButtonText role of its own button. That button's face merely
        // repeats the background, which is read from the BevelButtonBG button above.
        s.textColour =
            bevel(named("BevelButtonTextColor", field).constData())->palette().color(QPalette::ButtonText);
        s.editable = GetEtat(check(editable[i]));
    }
    f.maxImage = textField("TextFieldMaxImage")->text();
    f.maxSound = textField("TextFieldMaxSon")->text();
    f.maxPdf = textField("TextFieldMaxPDF")->text();
    f.minLink = textField("TextFieldMinHyperlink")->text();
    // An index of -1, meaning no selection, becomes 0, so the form holds no negative option.
    f.tagOption = qMax(0, popup("PopupTagOptionsBG")->currentIndex());
    for (int t = 0; t < kTagColourCount; ++t)
        f.tagColourValues[t] = background(bevel(tagName(t + 1).constData()));
    f.language = RetourneCodeLangue(popup("PopupAlphabetDico"));
    return f;
}

// Sets values and check marks but not which boxes are enabled; AssigneParDefaut calls
// CheckBoxDicoLibre_Action afterwards for that.
void creerdico::showForm(const PropertiesForm &f) {
    textField("TextFieldNomFichier")->setText(f.fileName);
    // The rows hold references to the strings inside f, which is fine because the table doesn't
    // outlive this call.
    const struct {
        const char *name;
        const QString &text, &cue;
    } identity[] = {{"TextFieldTitre", f.title, f.titleCue},
                    {"TextFieldAuteur", f.author, f.authorCue},
                    {"TextFieldLicence", f.licence, f.licenceCue}};
    for (const auto &i : identity) {
        textField(i.name)->setText(i.text);
        textField(i.name)->setPlaceholderText(i.cue);
    }
    TextAreaDescription()->setPlainText(f.description);
    textField("TextFieldPassRedacteur")->setText(f.password);
    textField("TextFieldPassRedacteurBis")->setText(f.passwordRepeat);
    const struct {
        const char *name;
        bool value;
    } boxes[] = {{"CheckBoxDicoLibre", f.free},
                 {"CheckBoxPass", f.passwordRequired},
                 {"CheckExporter", f.exporter},
                 {"CheckImprimer", f.imprimer},
                 {"CheckAjouter", f.ajouter},
                 {"CheckSupprimer", f.supprimer},
                 {"CheckModifier", f.modifier},
                 {"CheckMot", f.fields[Headword].editable},
                 {"CheckDef", f.fields[Definition].editable},
                 {"CheckRef", f.fields[References].editable},
                 {"CheckNotes", f.fields[Notes].editable},
                 {"CheckTag", f.tag},
                 {"CheckTagCouleurs", f.tagColours},
                 {"CheckImage", f.image},
                 {"CheckSon", f.son},
                 {"CheckPDF", f.pdf},
                 {"CheckMemeNom", f.sameHeadwords},
                 {"CheckJoueAuto", f.playSound},
                 {"CheckHyperlien", f.links},
                 {"CheckAfficheTag", f.showTag},
                 {"CheckSaveLargeurListe", f.saveListWidth},
                 {"CheckSaveTaille", f.saveSize}};
    for (const auto &b : boxes) CheckEtat(b.value, check(b.name));
    // Brings the visibility of the tag colour controls in line with the box just set.
    TagsCouleur(f.tagColours);

    // The field styles, one round over the four fields after another: fonts, sizes, the
    // background buttons, the text-colour buttons' faces (the field's background) and their
    // captions' colour (the field's text colour).
    for (int i = 0; i < kFieldCount; ++i) {
        const Field field = Field(i);
        const QString &font = f.fields[i].fontName;
        QComboBox *fontPopup = popup(named("PopupPolice", field).constData());
        // keepFont is the fallback for a name without a matching row. An empty name without a
        // match leaves the popup and the caption untouched.
        if (!IdentifiePolice(fontPopup, font, textField(named("LabelChamp", field).constData())) &&
            !font.isEmpty())
            keepFont(fontPopup, font);
    }
    for (int i = 0; i < kFieldCount; ++i) {
        const Field field = Field(i);
        // The stored size text is turned into a whole number first, so the combo box shows that
        // number and not the original text.
        IdentifieTailleAvecCombo(popup(named("ComboSize", field).constData()),
                                 fieldInteger(leadingNumber(f.fields[i].sizeText)),
                                 textField(named("LabelChamp", field).constData()));
    }
    for (int i = 0; i < kFieldCount; ++i)
        BCBevelBouton(bevel(named("BevelButtonBG", Field(i)).constData()),
                      Modules::ColorToStr(f.fields[i].background));
    for (int i = 0; i < kFieldCount; ++i)
        BCBevelBouton(bevel(named("BevelButtonTextColor", Field(i)).constData()),
                      Modules::ColorToStr(f.fields[i].background));
    for (int i = 0; i < kFieldCount; ++i) {
        QToolButton *tc = bevel(named("BevelButtonTextColor", Field(i)).constData());
        // Works on a copy of the palette taken after the face was set above, so changing the one
        // role leaves the background in place.
        QPalette p = tc->palette();
        p.setColor(QPalette::ButtonText, f.fields[i].textColour);
        tc->setPalette(p);
        tc->setIcon(QIcon());  // the caption shows the text colour on the field's background
    }
    // Read after the font and size rounds, so that making it bold keeps the family and size they
    // gave the headword's caption.
    QFont bold = textField("LabelChampMot")->font();
    bold.setBold(true);
    textField("LabelChampMot")->setFont(bold);

    for (int t = 0; t < kTagColourCount; ++t) {
        QToolButton *b = bevel(tagName(t + 1).constData());
        BCBevelBouton(b, Modules::ColorToStr(f.tagColourValues[t]));
        b->setIcon(QIcon());
    }
    textField("TextFieldMaxImage")->setText(f.maxImage);
    textField("TextFieldMaxSon")->setText(f.maxSound);
    textField("TextFieldMaxPDF")->setText(f.maxPdf);
    textField("TextFieldMinHyperlink")->setText(f.minLink);
    popup("PopupTagOptionsBG")->setCurrentIndex(f.tagOption);
    QComboBox *language = popup("PopupAlphabetDico");
    // Tries the rows in turn until the popup's own code equals the wanted one. The test comes
    // before each change, so a selection that is already right stays. If row 1 matches, rows 0 and
    // 1 are selected and the third test stops the loop. A code that no row gives ends on the last
    // row.
    for (int row = 0; row < language->count() && RetourneCodeLangue(language) != f.language; ++row) {
        // Rows passed over on the way would otherwise send the popup's change signals for
        // languages nobody chose.
        QSignalBlocker quiet(language);
        language->setCurrentIndex(row);
    }
}

void creerdico::CheckEtat(bool flag, QCheckBox *box) {
    box->setCheckState(flag ? Qt::Checked : Qt::Unchecked);
}

// A partially checked box counts as not set.
bool creerdico::GetEtat(const QCheckBox *box) const { return box->checkState() == Qt::Checked; }

// Returns false without touching the popup or the caption when no row matches, which lets showForm
// fall back on keepFont. On a match the caption gets the row's text, not the name passed in.
bool creerdico::IdentifiePolice(QComboBox *fontPopup, const QString &name, QLineEdit *caption) {
    QStringList rows;
    for (int row = 0; row < fontPopup->count(); ++row) rows << fontPopup->itemText(row);
    const int row = matchingFontRow(rows, name);
    if (row < 0) return false;
    fontPopup->setCurrentIndex(row);
    setCaptionFont(caption, rows[row]);
    return true;
}

// A font this computer lacks keeps the dictionary's name: the row written so, added at the end
// of the list when there is none, is selected; the name box shows the font put in its place.
void creerdico::keepFont(QComboBox *fontPopup, const QString &name) {
    int row = fontPopup->findText(name, Qt::MatchExactly);
    if (row < 0) {
        fontPopup->addItem(name);
        // addItem appends, so the new name is in the last row.
        row = fontPopup->count() - 1;
    }
    fontPopup->setCurrentIndex(row);
}

// With rows 12 and 14, a size of 12 selects its row, while 13 is written into the edit field.
// Either way the caption is resized here directly, without relying on a signal from the combo box.
void creerdico::IdentifieTailleAvecCombo(QComboBox *sizeCombo, qint64 size, QLineEdit *caption) {
    const QString text = QString::number(size);
    const int row = sizeCombo->findText(text, Qt::MatchExactly);
    if (row >= 0)
        sizeCombo->setCurrentIndex(row);  // the row's text, also over a size typed there
    else
        sizeCombo->setEditText(text);
    setCaptionSize(caption, double(size));
}

void creerdico::applyFieldFont(Field field) {
    const QComboBox *font = popup(named("PopupPolice", field).constData());
    // Without a selected row there is no family to apply, so the caption keeps its font.
    if (font->currentIndex() < 0) return;
    setCaptionFont(textField(named("LabelChamp", field).constData()), font->currentText());
}

void creerdico::applyFieldSize(Field field, double size) {
    setCaptionSize(textField(named("LabelChamp", field).constData()), size);
}

void creerdico::setCaptionFont(QLineEdit *caption, const QString &family) {
    QFont f = caption->font();
    f.setFamily(family);
    caption->setFont(f);
}

// A size of 0 or less (a text that is no number) leaves the box's size as it is.
void creerdico::setCaptionSize(QLineEdit *caption, double size) {
    QFont f = caption->font();
    // setPixelSize needs a value above 0, and rounding can lose it: 0.4 rounds to 0 and is raised
    // to 1, while 12.5 becomes 13.
    if (size > 0) f.setPixelSize(qMax(1, qRound(size)));
    caption->setFont(f);
}

}  // namespace properties
