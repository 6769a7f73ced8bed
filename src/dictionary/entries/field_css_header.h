#pragma once
// The CSS header the visual editor puts in front of the definition, the references or the notes
// of an entry, between "<!--debut_entete-->" and "<!--fin_entete-->": the field's background,
// text colour, font and size from the dictionary's options. It is taken off before every save,
// so stored texts hold none.
#include <QString>

class Verbaro;

namespace dico {

struct FieldStyle {
    QString background;  // "#RRGGBB"
    QString colour;      // "#RRGGBB"
    QString fontName;
    qint64 fontSize = 0;  // pixels
};

enum class StyledField { Definition, References, Notes };

// The header of a field from its style. A colour that is not "#" and six hexadecimal digits is
// replaced by the default's; a font name made of letters, digits, blanks, "-" and "_" is
// written as it is, any other as a quoted CSS string with its special characters escaped.
// The references' header has one blank before "</style>".
QString fieldCssHeader(const FieldStyle &style, const FieldStyle &defaults, bool referencesEnding);

// The header of one of the three fields from the open dictionary's options.
QString fieldCssHeader(const Verbaro &app, StyledField field);

// The same with the ending chosen: the references' (a blank before "</style>") or the others'.
QString fieldCssHeader(const Verbaro &app, StyledField field, bool referencesEnding);

// A font name as CSS writes it safely inside a style element (see fieldCssHeader).
QString cssFontFamily(const QString &name);

}  // namespace dico
