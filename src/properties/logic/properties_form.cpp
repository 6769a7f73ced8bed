/*
 * Turns a dictionary's stored options into the value the properties window edits, and fills that
 * value with the defaults of a new dictionary. loadForm starts from a blank PropertiesForm and
 * copies option after option into it, whereas applyDefaults overwrites part of a form the caller
 * already has. Both walk the four text fields by index, so their tables must keep the order of the
 * Field enumeration. The number readers go the other way: leadingNumber takes a number out of a
 * typed text and fieldInteger brings it into the range that is stored. No function here keeps
 * state between calls.
 */
#include "properties/logic/properties_form.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/modules.h"
#include "app/verbaro.h"

namespace properties {

namespace {

// Every word's first letter in upper case, the rest in lower case.
QString titleCase(const QString &text) {
    // Lowering everything first makes a text in capitals come out right: "DÉFINITION" becomes
    // "Définition".
    QString out = text.toLower();
    bool start = true;
    for (QChar &c : out) {
        if (c.isLetter() && start) c = c.toTitleCase();
        // Only white space opens a new word. An apostrophe or a hyphen does not, and a word that
        // starts with a digit or a bracket stays in lower case, because that first character has
        // already used up the start.
        start = c.isSpace();
    }
    return out;
}

// A stored title, author or rights text: the default text stays out of the field, as a hint.
void loadIdentity(const QString &stored, const QString &defaultText, QString &field, QString &cue) {
    // The comparison ignores case and the hint keeps the stored spelling: "inconnu" stored against
    // the default "Inconnu" leaves the field empty with the hint "inconnu". A default stored in
    // the words of another interface language does not match and shows as ordinary text.
    if (!stored.isEmpty() && stored.compare(defaultText, Qt::CaseInsensitive) == 0) {
        field.clear();
        cue = stored;
    } else {
        field = stored;
        cue.clear();
    }
}

}  // namespace

QString defaultFieldCaption(const Verbaro &texts, Field field) {
    switch (field) {
        case Headword:
            return texts.Str_Mot;
        case Definition:
            return titleCase(texts.Str_Definition);
        case References:
            return texts.Str_References;
        case Notes:
            return texts.Str_Notes;
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

QString fieldCaption(const Verbaro &app, Field field) {
    // The field's value is the index, without a range check, so the rows must stay in the order of
    // the enumeration.
    const QString *own[kFieldCount] = {&app.Dico_StrMot, &app.Dico_StrDef, &app.Dico_StrRef,
                                       &app.Dico_StrNotes};
    return own[field]->isEmpty() ? defaultFieldCaption(app, field) : *own[field];
}

QString defaultFont(const QStringList &fonts) {
    static const QStringList wanted = {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"),
                                       QStringLiteral("Helvetica")};
    // The order of the system's list decides, not the order of the wanted names: "Helvetica"
    // listed before "Arial" gives "Helvetica". The row is returned untrimmed, just as it is
    // listed.
    for (const QString &row : fonts)
        if (wanted.contains(row.trimmed(), Qt::CaseInsensitive)) return row;
    return {};
}

int matchingFontRow(const QStringList &fonts, const QString &name) {
    const QString wanted = name.toLower();
    for (int row = 0; row < fonts.size(); ++row)
        if (fonts[row].trimmed().toLower() == wanted) return row;
    return -1;
}

double leadingNumber(const QString &text) {
    // Takes an optional sign, then digits with or without a fraction, or a fraction alone: "12px"
    // gives 12, " -3.5" gives -3.5 and ".5" gives 0.5. Exponents and decimal commas end the
    // number, so "1e3" and "1,5" both give 1.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

qint64 fieldInteger(double number) {
    constexpr double low = std::numeric_limits<qint32>::min(), high = std::numeric_limits<qint32>::max();
    // NaN passes through std::clamp unchanged, and its conversion to an integer is undefined, so
    // it is caught first.
    if (std::isnan(number)) return 0;
    // Clamping must come before the conversion, which is undefined for a double beyond the
    // integer's range. 3000000000 gives 2147483647, and -2.7 is cut towards zero to -2.
    return qint64(std::trunc(std::clamp(number, low, high)));
}

void applyDefaults(PropertiesForm &form, const QStringList &fonts) {
    // The columns of these three tables follow the Field order: headword, definition, references,
    // notes.
    static const char *const backgrounds[kFieldCount] = {"#D6E3F5", "#FFFFFF", "#E4F0FF", "#F6F488"};
    static const char *const textColours[kFieldCount] = {"#800080", "#000000", "#000000", "#000000"};
    static const char *const sizes[kFieldCount] = {"16", "14", "14", "12"};
    const QString font = defaultFont(fonts);
    for (int f = 0; f < kFieldCount; ++f) {
        FieldStyle &field = form.fields[f];
        field.background = QColor(QString::fromLatin1(backgrounds[f]));
        field.textColour = QColor(QString::fromLatin1(textColours[f]));
        // When none of the wanted fonts is installed, the field keeps the font name it had instead
        // of losing its selection.
        if (!font.isEmpty()) field.fontName = font;
        field.sizeText = QString::fromLatin1(sizes[f]);
        field.editable = true;
    }
    form.maxImage = QStringLiteral("10");
    form.maxSound = QStringLiteral("20");
    form.maxPdf = QStringLiteral("10");
    form.passwordRequired = false;
    form.free = false;
    form.exporter = form.imprimer = form.ajouter = form.supprimer = form.modifier = true;
    form.tag = true;
    form.tagColours = true;
    form.tagOption = 0;
    static const char *const tags[kTagColourCount] = {"#B7F4B7", "#FAD7A0", "#F5B7B1", "#AED6F1", "#FFFACD",
                                                      "#D2B4DE", "#A3E4D7", "#DEB887", "#DCDCDC"};
    for (int t = 0; t < kTagColourCount; ++t) form.tagColourValues[t] = QColor(QString::fromLatin1(tags[t]));
    form.image = form.son = form.pdf = true;
    form.sameHeadwords = true;
    form.playSound = false;
    form.links = true;
    form.minLink = QStringLiteral("4");
}

PropertiesForm loadForm(const dico::DicoSettings &o, const Verbaro &texts, const QString &fileName) {
    PropertiesForm form;
    form.fileName = fileName;
    loadIdentity(o.Dico_Titre, texts.Str_Indefini, form.title, form.titleCue);
    loadIdentity(o.Dico_Auteur, texts.Str_Inconnu, form.author, form.authorCue);
    loadIdentity(o.Dico_Licence, texts.Str_Inconnu, form.licence, form.licenceCue);
    form.description = o.Dico_Description;
    // Only this exact spelling becomes a line end; a "<br>" in the stored text stays visible as
    // typed.
    form.description.replace(QStringLiteral("<br />"), QStringLiteral("\n"));

    form.free = o.Dico_Libre;
    form.passwordRequired = o.Dico_PassObligatoire;
    form.exporter = o.Dico_Exporter;
    form.imprimer = o.Dico_Imprimer;
    form.ajouter = o.Dico_Ajouter;
    form.supprimer = o.Dico_Supprimer;
    form.modifier = o.Dico_Modifier;
    form.tag = o.Dico_Tag;
    form.tagColours = o.Dico_TagsEnCouleur;
    form.image = o.Dico_Image;
    form.son = o.Dico_Son;
    form.pdf = o.Dico_PDF;
    form.sameHeadwords = o.Dico_EntreesIdentiques;
    form.playSound = o.Dico_JouerSonAuto;
    form.links = o.Dico_Hyperlien;
    form.showTag = o.Dico_AfficheTag;
    form.saveListWidth = o.Dico_SaveListWidth;
    form.saveSize = o.Dico_SaveSize;

    // One row per text field, in Field order, so that the loop below can treat them alike. The
    // strings are references into the options, not copies, and the table lives no longer than this
    // call.
    const struct {
        bool editable;
        const QString &font;
        qint64 size;
        const QString &colour, &background;
    } fields[kFieldCount] = {
        {o.Dico_Mot, o.Dico_MotFontName, o.Dico_MotFontSize, o.Dico_MotFontColor, o.Dico_MotBackGround},
        {o.Dico_Def, o.Dico_DefFontName, o.Dico_DefFontSize, o.Dico_DefFontColor, o.Dico_DefBackGround},
        {o.Dico_Ref, o.Dico_RefFontName, o.Dico_RefFontSize, o.Dico_RefFontColor, o.Dico_RefBackGround},
        {o.Dico_Notes, o.Dico_NotesFontName, o.Dico_NotesFontSize, o.Dico_NotesFontColor,
         o.Dico_NotesBackGround},
    };
    for (int f = 0; f < kFieldCount; ++f) {
        FieldStyle &field = form.fields[f];
        field.editable = fields[f].editable;
        field.fontName = fields[f].font;
        field.sizeText = QString::number(fields[f].size);
        field.textColour = Modules::StrToColor(fields[f].colour);
        field.background = Modules::StrToColor(fields[f].background);
    }
    const QString *tags[kTagColourCount] = {
        &o.Dico_Tag1BackGround, &o.Dico_Tag2BackGround, &o.Dico_Tag3BackGround,
        &o.Dico_Tag4BackGround, &o.Dico_Tag5BackGround, &o.Dico_Tag6BackGround,
        &o.Dico_Tag7BackGround, &o.Dico_Tag8BackGround, &o.Dico_Tag9BackGround};
    // Tag colours are trimmed before they are converted; the field colours above are passed on as
    // stored.
    for (int t = 0; t < kTagColourCount; ++t)
        form.tagColourValues[t] = Modules::StrToColor(tags[t]->trimmed());
    // Rows 0, 1 and 2 are kept, while -1 or 3 gives 0. The test is made on the stored value,
    // before it is narrowed to int.
    form.tagOption = o.Dico_TagOptionsBG >= 0 && o.Dico_TagOptionsBG < 3 ? int(o.Dico_TagOptionsBG) : 0;
    form.maxImage = QString::number(o.Dico_ImagePoids);
    form.maxSound = QString::number(o.Dico_SonPoids);
    form.maxPdf = QString::number(o.Dico_PDFPoids);
    form.minLink = QString::number(o.Dico_MinHyperlink);
    // Codes 1 to 19 are kept; anything else, such as 0 or 20, gives 2.
    form.language = o.Dico_Langue >= 1 && o.Dico_Langue <= 19 ? o.Dico_Langue : 2;
    return form;
}

}  // namespace properties
