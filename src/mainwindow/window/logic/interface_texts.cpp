/*
 * Computes the main window's texts from a Verbaro object, reading its interface words and the open
 * dictionary's own field names. For each field, an empty Dico_Str... member selects the interface
 * word and a non-empty one replaces it; fieldCaptions and findReplaceTip make that choice
 * separately, so a change to the rule belongs in both. snippetRows uses the interface texts and
 * language but none of the dictionary's names. Nothing is kept between calls, so a caller asks
 * again after the language or the dictionary changes.
 */
#include "mainwindow/window/logic/interface_texts.h"

#include "app/verbaro.h"

namespace mainwindow::texts {
namespace {

// A name the dictionary gives is cut to four characters and a full stop beyond five.
QString shortName(const QString &name) {
    // The length is tested after Majuscule: five characters stay whole, while six become four and
    // a full stop, so the result has at most five characters.
    const QString capital = Verbaro::Majuscule(name);
    return capital.size() > 5 ? capital.left(4) + QLatin1Char('.') : capital;
}

// The interface words of the definition and references fields are always cut to three.
QString cutWord(const QString &word) { return Verbaro::Majuscule(word).left(3) + QLatin1Char('.'); }

// The label may be cut, while the help tag and the radio button get the whole name. The check box
// text starts from the name in lower case before Majuscule is applied.
FieldCaption ownName(const QString &name) {
    const QString capital = Verbaro::Majuscule(name);
    return {shortName(name), Verbaro::Tip(capital), capital, Verbaro::Majuscule(name.toLower())};
}

}  // namespace

std::array<FieldCaption, 4> fieldCaptions(const Verbaro &app) {
    std::array<FieldCaption, 4> captions;
    // The caller passes the label and the check box text ready made, because some words are cut
    // and others are shown whole; the help tag and the radio text come from the full word.
    const auto interfaceWord = [](const QString &word, QString label, QString check) {
        const QString capital = Verbaro::Majuscule(word);
        return FieldCaption{std::move(label), Verbaro::Tip(capital), capital, std::move(check)};
    };
    captions[Headword] = app.Dico_StrMot.isEmpty() ? interfaceWord(app.Str_Mot, app.Str_Mot, app.Str_Mots)
                                                   : ownName(app.Dico_StrMot);
    // Done after the choice above, so the trailing space and the empty radio text apply to a
    // dictionary's own name as well.
    captions[Headword].label += QLatin1Char(' ');
    captions[Headword].radio.clear();
    // Str_Definitions is also the caption of the top menu MnuDefinitions, where "&" marks an
    // access key, so it passes through EnleveEsperluette before it labels a check box.
    captions[Definition] = app.Dico_StrDef.isEmpty()
                               ? interfaceWord(app.Str_Definition, cutWord(app.Str_Definition),
                                               Verbaro::EnleveEsperluette(app.Str_Definitions))
                               : ownName(app.Dico_StrDef);
    captions[References] =
        app.Dico_StrRef.isEmpty()
            ? interfaceWord(app.Str_References, cutWord(app.Str_References), app.Str_References)
            : ownName(app.Dico_StrRef);
    captions[Notes] = app.Dico_StrNotes.isEmpty() ? interfaceWord(app.Str_Notes, app.Str_Notes, app.Str_Notes)
                                                  : ownName(app.Dico_StrNotes);
    return captions;
}

// A dictionary's own name is inserted exactly as stored. Among the interface words, those for
// references and notes are put in lower case and the other two are left as they are.
QString findReplaceTip(const Verbaro &app, const QString &verb, Field field) {
    QString name;
    switch (field) {
        case Definition:
            name = app.Dico_StrDef.isEmpty() ? app.Str_Definition : app.Dico_StrDef;
            break;
        case References:
            name = app.Dico_StrRef.isEmpty() ? app.Str_References.toLower() : app.Dico_StrRef;
            break;
        case Notes:
            name = app.Dico_StrNotes.isEmpty() ? app.Str_Notes.toLower() : app.Dico_StrNotes;
            break;
        case Headword:
            name = app.Dico_StrMot.isEmpty() ? app.Str_Mot : app.Dico_StrMot;
            break;
    }
    return verb + QLatin1Char(' ') + app.Str_Dans + QLatin1Char(' ') + name;
}

QStringList snippetRows(const Verbaro &app) {
    const QString encyclopedia = QStringLiteral("\u2192 <a href='https://") + Verbaro::CodeWeb(app.Langue) +
                                 QLatin1Char('.') + QLatin1StringView(kEncyclopediaHost) +
                                 QStringLiteral("/wiki/'> (Wikipedia)</a>");
    // The position of a row is its meaning: index 0 is the title, 1 to 3 are the commands, and the
    // snippets start at 4, with the encyclopedia link at 19. Inserting or removing a row shifts
    // those after it, so code that goes by index has to change with it.
    return {
        Verbaro::Tip(app.StrTip_BalisesHTML),
        app.Str_SupprimeLineFeed,
        app.Str_SupprimeBalisesHTML,
        app.Str_BaliseImageLocale,
        QStringLiteral("<a id='link' href='#'></a>"),
        QStringLiteral("<b>...</b>"),
        QStringLiteral("<i>...</i>"),
        QStringLiteral("<big>...</big>"),
        QStringLiteral("<small>...</small>"),
        QStringLiteral("<sup>...</sup>"),
        QStringLiteral("<sub>...</sub>"),
        QStringLiteral("<p align='center'>...</p>"),
        QStringLiteral("<hr />"),
        QStringLiteral("<font color='#...' >...</font>"),
        QStringLiteral("<img src='http://' alt='...' />"),
        QStringLiteral("<img src='https://' alt='...' />"),
        QStringLiteral("<img src='/...' alt='' title='' />"),
        QStringLiteral("<a href='http://...'></a>"),
        QStringLiteral("<a href='https://...'></a>"),
        encyclopedia,
        QStringLiteral("<a href='ext://...'></a>"),
        QStringLiteral("<a href='exts://...'></a>"),
        QStringLiteral("<dd>...</dd>"),
        QStringLiteral("<span class='tab'>...</span>"),
        QStringLiteral("<ul>\r\n<li>...</li>\r\n<li>...</li>\r\n</ul>"),
        QStringLiteral("<ol>\r\n<li>...</li>\r\n<li>...</li>\r\n</ol>"),
        QStringLiteral("<dl>\r\n<dt>...</dt>\r\n<dd>...</dd>\r\n<dt>...</dt>\r\n<dd>///</dd>\r\n</dl>"),
        QStringLiteral(
            "<table border='1'><caption>...</caption>\r\n<tr><th>...</th><th>...</th><th>...</th></tr>\r\n"
            "<tr><td>...</td><td>...</td><td>...</td></tr>\r\n"
            "<tr><td>...</td><td>...</td><td>...</td></tr>\r\n</table>"),
    };
}

}  // namespace mainwindow::texts
