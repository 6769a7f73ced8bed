// Text helpers shared by the windows: captions, tooltips, letter case, HTML tags, file names.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRegularExpression>

#include "app/verbaro.h"

namespace {

// The first character of text (a whole surrogate pair when it is one) through convert.
template <typename Convert>
QString convertFirstCharacter(const QString &text, Convert convert) {
    if (text.isEmpty()) return text;
    // A high surrogate standing alone as the whole text counts as one unit, so at(1) is never read
    // past the end.
    const int width = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    const char32_t first = width == 2 ? QChar::surrogateToUcs4(text.at(0), text.at(1)) : text.at(0).unicode();
    // The conversion maps one code point to one code point, so a letter whose capital would need
    // two, such as "ß", stays as it is.
    return QString::fromUcs4(std::array<char32_t, 1>{convert(first)}.data(), 1) + text.mid(width);
}

}  // namespace

// A relative path is made absolute against the current directory. The file need not exist.
QString Verbaro::RetourneValeurPath(const QString &path) {
    if (path.isEmpty()) return QStringLiteral("Nil");
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString Verbaro::EnleveEsperluette(const QString &text) {
    QString result = text;
    return result.remove(QLatin1Char('&'));
}

QString Verbaro::LabelColon(const QString &label) const { return label + Str_DeuxPoints + QLatin1Char(' '); }

// With tooltips switched off the text is empty, and Qt shows no tooltip for an empty text. The
// setting is read at the call, so a text already given to a widget does not follow a later change.
QString Verbaro::Tip(const QString &text) { return App()->ShowTooltips ? text : QString(); }

// Language 3 keeps the capitals as written; the others are lowercased throughout.
QString Verbaro::Minuscules(const QString &text) { return App()->Langue == 3 ? text : text.toLower(); }

// "NEW ENTRY" becomes "new_entry", then "New_entry", then "New entry". An underscore already in
// the text also comes back as a space.
QString Verbaro::TitleCaseFirstWord(const QString &text) {
    QString joined = text;
    joined.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Joined by "_", the text is one word: only its first character takes a capital.
    QString result =
        convertFirstCharacter(joined.toLower(), [](char32_t c) { return QChar::toTitleCase(c); });
    return result.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString Verbaro::EnleveBalisesHTML(const QString &text) {
    // At least one character is needed between the brackets, so "<>" and a "<" that is never
    // closed stay in the text.
    static const QRegularExpression tag(QStringLiteral("<[^<>]+>"));
    QString current = text;
    // Removing tags can join the pieces of an outer one ("<b<i>>"): repeat until none is left.
    for (;;) {
        // "<b<i>>" loses "<i>" in the first pass and the resulting "<b>" in the second; the third
        // changes nothing and returns. Each earlier pass shortens the text, so the loop ends.
        QString next = current;
        next.remove(tag);
        if (next == current) return current;
        current = next;
        // Pending events are handled between passes, so other code of the program can run before
        // this returns. The text being worked on is a local copy, which such code cannot alter.
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
}

// The rest of the text keeps its letter case, unlike in TitleCaseFirstWord.
QString Verbaro::Majuscule(const QString &text) {
    return convertFirstCharacter(text, [](char32_t c) { return QChar::toTitleCase(c); });
}

// Dots are removed, so an extension must be added after this call: "a.b@c d" gives "ab_at_c_d". No
// replacement contains a character that the table maps, so the order of the entries does not
// matter.
QString Verbaro::VerifieNomFichier(const QString &text) {
    static const struct {
        char from;
        const char *to;
    } kMap[] = {{' ', "_"},  {'(', ""},  {')', ""},  {'"', ""},  {'\'', ""}, {'<', ""},
                {'>', ""},   {'.', ""},  {':', ""},  {';', ""},  {',', ""},  {'/', "_"},
                {'\\', "_"}, {'|', "_"}, {'#', "_"}, {'&', "_"}, {'{', "_"}, {'}', "_"},
                {'=', "_"},  {'+', "_"}, {'~', "_"}, {'%', "_"}, {'^', "_"}, {'@', "_at_"}};
    QString result = text;
    for (const auto &r : kMap) result.replace(QLatin1Char(r.from), QLatin1String(r.to));
    return result;
}

// The copies are separated by single spaces, with none at the end: 3 and "ab" give "ab ab ab". A
// count of zero or less gives an empty text.
QString Verbaro::Repeat(qint64 count, const QString &text) const {
    QStringList copies;
    for (qint64 i = 0; i < count; ++i) copies << text;
    return copies.join(QLatin1Char(' '));
}

// The whole family name must match, apart from letter case; a name that is only part of a family's
// does not count.
bool Verbaro::FontAvailable(const QString &fontName) const {
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families)
        if (family.compare(fontName, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString Verbaro::OpenRefusalText(platform::OpenRefusal refusal, const QUrl &url) const {
    switch (refusal) {
        case platform::OpenRefusal::InvalidAddress:
            return Msg_RaisonAdresseInvalide;
        case platform::OpenRefusal::FileNotFound:
            return Msg_RaisonFichierIntrouvable + url.toLocalFile();
        case platform::OpenRefusal::NoApplication:
            // Leaves the switch for the final return, which also serves any value outside the
            // listed cases.
            break;
    }
    return Msg_RaisonAucuneApplication + url.toString();
}

// The error text is written only on failure and only when the caller passed a place for it; after
// a success it keeps its earlier content.
bool Verbaro::OpenOnDesktop(const QUrl &url, QString *error) const {
    platform::OpenRefusal refusal{};
    if (platform::openWithDefaultApplication(url, &refusal)) return true;
    if (error) *error = OpenRefusalText(refusal, url);
    return false;
}
