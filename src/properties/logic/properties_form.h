#pragma once
// The dictionary properties form as one value: what the window's controls hold, loaded from a
// dictionary's options or from the defaults of a new dictionary, checked, and turned back into
// options. The window only shows and edits this value; nothing here touches a widget or the
// application object.
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "dictionary/file/dico_settings.h"

class Verbaro;

namespace properties {

// The four text fields of an entry, in the form's order.
enum Field { Headword = 0, Definition = 1, References = 2, Notes = 3 };
inline constexpr int kFieldCount = 4;
inline constexpr int kTagColourCount = 9;

struct FieldStyle {
    QString caption;   // the dictionary's own name of the field, as the name box shows it
    QString fontName;  // the selected row of the font popup; empty: no row selected
    QString sizeText;  // the size box's text
    QColor textColour;
    QColor background;
    bool editable = false;  // the modify right of the field (CheckMot ... CheckNotes)
    bool operator==(const FieldStyle &) const = default;
};

struct PropertiesForm {
    QString fileName;
    QString title, author, licence;
    QString titleCue, authorCue, licenceCue;  // grey hints shown while the field is empty
    QString description;                      // plain text, "\n" between lines

    // Typed password and its repetition. Never filled from the stored password: empty means
    // "keep the stored password" when a dictionary is modified.
    QString password, passwordRepeat;
    bool passwordRequired = false;
    bool free = false;

    bool exporter = false, imprimer = false, ajouter = false, supprimer = false, modifier = false;
    bool tag = false, image = false, son = false, pdf = false;
    bool sameHeadwords = false, playSound = false, links = false, showTag = false;
    bool saveListWidth = false, saveSize = false;
    bool tagColours = false;

    std::array<FieldStyle, kFieldCount> fields;
    QString maxImage, maxSound, maxPdf, minLink;

    int tagOption = 0;
    std::array<QColor, kTagColourCount> tagColourValues;
    qint64 language = 1;
    bool operator==(const PropertiesForm &) const = default;
};

// The interface texts the form shows when a dictionary has no field names of its own.
QString defaultFieldCaption(const Verbaro &texts, Field field);

// The name a field's name box shows: the field name the application object holds
// (Dico_StrMot ...: the open dictionary's, the last one's or the template's), the interface's
// word when it is empty.
QString fieldCaption(const Verbaro &app, Field field);

// The first font that answers to "Arial", "DejaVu Sans" or "Helvetica" (blanks around the row
// and letter case ignored), as the system lists it; empty when none is installed.
QString defaultFont(const QStringList &fonts);

// The first row of `fonts` that names `name` (the row trimmed, both lower-cased; a name with
// blanks around it names none); -1 when no row does.
int matchingFontRow(const QStringList &fonts, const QString &name);

// Puts the values of a new dictionary into the form: colours, fonts, sizes, limits, rights,
// tag colours and links. What a new dictionary does not decide (names, texts, passwords,
// language, field names, the tag display and size options) stays as it was.
void applyDefaults(PropertiesForm &form, const QStringList &fonts);

// The open dictionary's options as the form shows them: a title, author or rights text that
// is still its default text becomes an empty field with that text as a hint, the stored
// "<br />" line ends become line ends, the tag option outside its three rows the first row.
// Fonts and sizes are the stored ones; the field names are the window's texts (fieldCaption).
PropertiesForm loadForm(const dico::DicoSettings &options, const Verbaro &texts, const QString &fileName);

// Reads a size or limit text as the program does: the leading decimal number, 0 when none.
double leadingNumber(const QString &text);

// A number read from a field as the whole number stored: truncated, and held within the
// fields' integer range (32 bits), so that a number typed too long for it (20 digits) gives
// the range's end instead of an overflow.
qint64 fieldInteger(double number);

}  // namespace properties
