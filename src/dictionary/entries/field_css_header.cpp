/*
 * Builds the style block of a field by joining fixed CSS text with the field's options. The
 * overload taking only a field picks the ending and passes on to the one that gathers the current
 * options and their defaults, which in turn calls the one that assembles the text. Colours are
 * tested and font names quoted on the way, because both are inserted into the markup as plain
 * text.
 */
#include "dictionary/entries/field_css_header.h"

#include <QRegularExpression>
#include <QVariant>

#include "app/verbaro.h"

namespace dico {

namespace {

bool isColourText(const QString &text) {
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return colour.match(text).hasMatch();
}

// The default value of a dictionary option, by name.
QString optionDefault(const Verbaro &app, const char *name) {
// Each entry of the included list expands to one comparison with the option's own spelling, and
// QVariant turns a default of whatever type into text.
#define VERBARO_DICO_OPTION(position, kind, option, byDefault) \
    if (qstrcmp(name, #option) == 0) return QVariant(byDefault).toString();
#include "app/dico_options.def"
#undef VERBARO_DICO_OPTION
    // An unknown name gives a null string, so a misspelt one shows up as an empty colour and not
    // as a compile error.
    return {};
}

}  // namespace

QString cssFontFamily(const QString &name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9 _-]*$"));
    // An empty name stays empty instead of becoming a pair of quotes.
    if (name.isEmpty() || plain.match(name).hasMatch()) return name;
    QString out = QStringLiteral("\"");
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        // A quote or backslash would end or alter the CSS string, so it gets a backslash before
        // it. Characters that matter to the HTML around it become hexadecimal escapes: "<" gives
        // "\3c ", where the blank ends the escape so that a following digit or letter is not read
        // as part of it.
        if (u == '"' || u == '\\')
            out += QLatin1Char('\\') + ch;
        else if (u < 0x20 || u == 0x7F || u == '<' || u == '>' || u == '&')
            out += QStringLiteral("\\%1 ").arg(u, 0, 16);
        else
            out += ch;
    }
    return out + QLatin1Char('"');
}

// The defaults' colours are not tested here, and their font and size are never read.
QString fieldCssHeader(const FieldStyle &style, const FieldStyle &defaults, bool referencesEnding) {
    const QString background = isColourText(style.background) ? style.background : defaults.background;
    const QString colour = isColourText(style.colour) ? style.colour : defaults.colour;
    const QString font = cssFontFamily(style.fontName);
    return QStringLiteral("<!--debut_entete--><style type=\"text/css\">body{background-color: ") +
           background + QStringLiteral("; color: ") + colour + QStringLiteral("; font-family: ") + font +
           QStringLiteral(";}") + QStringLiteral(" p {padding: 5px 5px 5px 5px; font-family: ") + font +
           QStringLiteral("; font-weight: normal; font-size: ") + QString::number(style.fontSize) +
           QStringLiteral("px;}") + QStringLiteral(" a {text-decoration: none; } a:hover {color : red}") +
           (referencesEnding ? QStringLiteral(" ") : QString()) + QStringLiteral("</style><!--fin_entete-->");
}

QString fieldCssHeader(const Verbaro &app, StyledField field) {
    return fieldCssHeader(app, field, field == StyledField::References);
}

QString fieldCssHeader(const Verbaro &app, StyledField field, bool referencesEnding) {
    // The defaults give the colours only.
    const auto defaultColours = [&app](const char *background, const char *colour) {
        FieldStyle defaults;
        defaults.background = optionDefault(app, background);
        defaults.colour = optionDefault(app, colour);
        return defaults;
    };
    switch (field) {
        case StyledField::Definition:
            // The braces fill FieldStyle by position: background, colour, font name, size.
            return fieldCssHeader(
                {app.Dico_DefBackGround, app.Dico_DefFontColor, app.Dico_DefFontName, app.Dico_DefFontSize},
                defaultColours("Dico_DefBackGround", "Dico_DefFontColor"), referencesEnding);
        case StyledField::References:
            return fieldCssHeader(
                {app.Dico_RefBackGround, app.Dico_RefFontColor, app.Dico_RefFontName, app.Dico_RefFontSize},
                defaultColours("Dico_RefBackGround", "Dico_RefFontColor"), referencesEnding);
        case StyledField::Notes:
            return fieldCssHeader({app.Dico_NotesBackGround, app.Dico_NotesFontColor, app.Dico_NotesFontName,
                                   app.Dico_NotesFontSize},
                                  defaultColours("Dico_NotesBackGround", "Dico_NotesFontColor"),
                                  referencesEnding);
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

}  // namespace dico
