/*
 * Builds an entry's printable HTML in pieces meant to be joined in order. CSSforPrinting gives
 * everything up to an open body, and HTMLforPrinting gives one table to stand in it; neither
 * closes the body or the document. The two are tied only by the names idmot, iddef, idref, idnotes
 * and imgdef, so a name changed in the table loses its style unless the sheet changes too.
 * Captions come from rowCaptions as plain text and are escaped when the table is written. No state
 * is kept between calls.
 */
#include "pages/printable_page.h"

#include <QRegularExpression>

#include "app/verbaro.h"
#include "pages/nesting_bound.h"
#include "pages/picture_links.h"

namespace pages {

namespace {

// A font name goes into the style sheet as stored, without what could end its rule or sheet.
QString cssValue(QString v) {
    // For example, "Arial}</style>" comes out as "Arial/style".
    return v.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('}'));
}

// The element of that id, and the element of that class.
QString selector(const char *element, const char *name) {
    // selector("td", "idmot") gives "td#idmot, td.idmot".
    return QLatin1String(element) + QLatin1Char('#') + QLatin1String(name) + QStringLiteral(", ") +
           QLatin1String(element) + QLatin1Char('.') + QLatin1String(name);
}

// Declarations only, without braces: the caller opens the rule, may put its own declarations
// first, and must close it. A size of 14 in bold ends with "font-weight: bold; font-size:14px;".
QString fontRule(const pages::FieldStyle &style, const char *weight) {
    return QStringLiteral("color: black; font-family: ") + cssValue(style.fontName) +
           QStringLiteral(",Arial,Helvetica,sans-serif; font-weight: ") + QLatin1String(weight) +
           QStringLiteral("; font-size:") + QString::number(style.fontSize) + QStringLiteral("px;");
}

// Letter case is ignored, so "LEFT" counts as left; an empty or unknown value gives right.
QString floatSide(const QString &align) {
    return align.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0 ? QStringLiteral("left")
                                                                          : QStringLiteral("right");
}

}  // namespace

QString CSSforPrinting(const pages::PageOptions &o, const QString &pictureAlign, bool list) {
    QString s = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset='utf-8'><META HTTP-EQUIV='Pragma' CONTENT='no-cache'>"
        "<style type='text/css'>");
    s += QStringLiteral(
        "a {text-decoration: none; color : black;}a:hover {color : blue;}.tab {margin-left: 3em;}");
    // Pictures, rows and tables are not split across pages.
    s += QStringLiteral(
        "img { page-break-inside: avoid; } img { max-width: 100%  !important;} img {max-height: 100%  "
        "!important;}");
    // As a header group, thead is repeated on each printed page its table spans; as a plain row
    // group, tfoot is printed once, after the rows, instead of on each page.
    s += QStringLiteral(
        "thead { display: table-header-group; }tfoot { display: table-row-group; }tr { page-break-inside: "
        "avoid; }table, tr, td, th, tbody, thead, tfoot, td div {page-break-inside: avoid !important;}");
    // pictureAlign counts only here: in the list form the pictures do not float and the argument
    // is ignored.
    if (!list) {
        s += selector("img", "imgdef") +
             QStringLiteral(" {border: 0px; border-radius: 5px; padding: 3px; float: ") +
             floatSide(pictureAlign) + QStringLiteral("; padding-left: 8px}");
    } else {
        s += selector("hr", "hrmot") + QStringLiteral(" {page-break-inside: avoid;}") +
             selector("p", "motdef") + QStringLiteral(" {page-break-inside: avoid;}") +
             selector("img", "imgdef") +
             QStringLiteral(" {border: 0px; border-radius: 5px; padding: 3px; padding-left: 8px}") +
             QStringLiteral("table#idtitre {border: 3px solid grey;width:100%;height:29.7cm;}") +
             QStringLiteral("h1 {font-size:") + QString::number(o.mot.fontSize) + QStringLiteral("px;}");
    }
    s += selector("td", "idmot") + QStringLiteral(" {vertical-align: middle; ") + fontRule(o.mot, "bold") +
         QLatin1Char('}');
    s += selector("td", "iddef") +
         QStringLiteral(
             " {text-align: justify; margin-right: 10px; padding: 5px 5px 5px 5px; vertical-align: top; ") +
         fontRule(o.def, "normal") + QLatin1Char('}');
    s += selector("td", "idref") + QStringLiteral(" {padding: 5px 5px 5px 5px; vertical-align: top; ") +
         fontRule(o.ref, "normal") + QStringLiteral(" }");
    s += selector("td", "idnotes") + QStringLiteral(" {padding: 5px 5px 5px 5px; vertical-align: top; ") +
         fontRule(o.notes, "normal") + QLatin1Char('}');
    // A div of class breakafter forces a new printed page after it.
    return s + QStringLiteral("div.breakafter {page-break-after: always;}</style></head><body>");
}

RowCaptions rowCaptions(const Verbaro &app) {
    return {app.Dico_StrRef.isEmpty() ? app.Str_References : app.Dico_StrRef,
            Verbaro::Majuscule(app.Dico_StrNotes.isEmpty() ? app.Str_Notes : app.Dico_StrNotes)};
}

QString HTMLforPrinting(const PrintableEntry &e, const RowCaptions &captions, const QString &dicoPrefix,
                        FieldsBound fields) {
    // The bound is applied before the prefix, so the addresses are rewritten in the markup that is
    // really written. With FieldsBound::Yes the field is taken as already bounded and is not
    // parsed again.
    auto linked = [&](const QString &html) {
        return LiensImgEnAbsolu(fields == FieldsBound::Yes ? html : boundedDefinition(html).html, dicoPrefix);
    };
    // The headword is text and is escaped; the fields below are HTML and go in as markup.
    QString s = QStringLiteral("<table width='100%' height='100%'><tr><td id='idmot'>") +
                escapeHtml(e.headword) + QStringLiteral("<hr /></td></tr><tr><td id='iddef'><p>");
    // The picture stands ahead of the definition in the same paragraph, so that its float lets the
    // text run beside it. Its source does not go through linked: it stays a bare name, found
    // relative to the page's own address.
    if (!e.pictureFile.isEmpty())
        s += QStringLiteral("<img ") + e.pictureSize + QStringLiteral(" id='imgdef' src='") +
             escapeHtml(e.pictureFile) + QStringLiteral("' />");
    s += linked(e.definition) + QStringLiteral("</p><br /></td></tr>");
    // The row goes with its caption when the field is empty. Only an empty string counts: a field
    // holding nothing but tags still gets its row. The notes below follow the same rule.
    if (!e.references.isEmpty())
        s += QStringLiteral("<tr><td id='idref'><br />&sim;&nbsp;") + escapeHtml(captions.references) +
             QStringLiteral("&nbsp;&sim;<p>") + linked(e.references) + QStringLiteral("</p></td></tr>");
    if (!e.notes.isEmpty())
        s += QStringLiteral("<tr><td id='idnotes'><br />&equiv;&nbsp;") + escapeHtml(captions.notes) +
             QStringLiteral("&nbsp;&equiv;<p>") + linked(e.notes) + QStringLiteral("</p></td></tr>");
    s += QStringLiteral("</table>");
    // A local picture source written "file://" and a path without its leading slash gains the
    // third slash of a file address.
    static const QRegularExpression shortFileSource(QStringLiteral("src=([\"'])file://(?!/)"));
    return s.replace(shortFileSource, QStringLiteral("src=\\1file:///"));
}

}  // namespace pages
