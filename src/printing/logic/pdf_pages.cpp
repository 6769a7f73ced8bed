/*
 * Builds the HTML of the exported PDF as strings, for the cover and for the body that lists the
 * entries. The cover is made of its style sheet, which opens the document and leaves the body
 * open, followed by its content, which closes it. An entry is first gathered into pieces with its
 * heading escaped and its external links changed, then turned into table rows, where relative
 * picture links become absolute. The functions keep no state, so the caller joins the parts in the
 * right order.
 */
#include "printing/logic/pdf_pages.h"

#include <cmath>

#include "app/verbaro.h"
#include "pages/picture_links.h"
#include "pages/printable_page.h"
#include "platform/file_url.h"

namespace printing {
namespace {

// Weighs red, green and blue, read from positions 1, 3 and 5 of "#rrggbb"; the weights sum to 1,
// so the result runs from 0 to 255. "#ffff00" gives about 226 and is light, "#ff0000" gives about
// 76 and is dark. A component that is not hexadecimal counts as 0.
bool isLight(const QString &colour) {
    auto component = [&colour](int at) { return colour.mid(at, 2).toInt(nullptr, 16); };
    const double luminance = 0.299 * component(1) + 0.587 * component(3) + 0.114 * component(5);
    return luminance > 186;
}

// Style sheet sizes are written as whole pixels, halves rounded away from zero: a font size of 15
// times 1.5 is 22.5 and gives "23".
QString px(double size) { return QString::number(qint64(std::lround(size))); }

}  // namespace

// Makes the opposite choice to lightestColor for the same pair, so the two results together are
// always the two colours given, even when both are light or both are dark.
QString darkestColor(const QString &first, const QString &second) { return isLight(first) ? second : first; }

QString lightestColor(const QString &first, const QString &second) { return isLight(first) ? first : second; }

// The word style's background is the colour measured. With a background of "#ffffff" and a text
// colour of "#000080", the frame is white and the texts are dark blue; with the two exchanged the
// result is the same.
QString coverStyleSheet(const pages::PageOptions &o, const QString &width, const QString &height) {
    const QString dark = darkestColor(o.mot.background, o.mot.color);
    const QString light = lightestColor(o.mot.background, o.mot.color);
    const QString fonts = QStringLiteral(",Arial,Helvetica,sans-serif;");
    QString s = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset='utf-8'><META HTTP-EQUIV='Pragma' CONTENT='no-cache'>"
        "<style type='text/css'>a {text-decoration: none; color : #477B96;}");
    s += QStringLiteral("table#idtitre {width:") + width + QStringLiteral(";height:") + height +
         QStringLiteral("; border: 3px solid  ") + light + QStringLiteral("; }");
    // The rows' shares of the title table include their padding, so that the table keeps its
    // height and the whole title sheet, logo row included, stays on the first page.
    s += QStringLiteral("body {margin: 0;} table#idtitre td {box-sizing: border-box;}");
    // The cover's picture and description paragraph carry these ids.
    s += QStringLiteral("img#imgdef {border: 0px; border-radius: 5px; padding: 3px; padding-left: 8px;}");
    s += QStringLiteral("img#imglogo {border: 0px;}");
    // The four rows take 15%, 50%, 15% and 20% of the title table, 100% in all; a change to one
    // share has to be balanced in the others.
    s += QStringLiteral("td#idauteur {vertical-align: middle; text-align: center; height:15%;color: ") +
         dark + QStringLiteral(" ; font-family: ") + o.mot.fontName + fonts +
         QStringLiteral(" font-weight: bold; font-size:") + px(o.mot.fontSize * 1.5) + QStringLiteral("px;}");
    s +=
        QStringLiteral("td#idtitredico {vertical-align: middle; text-align: center; height : 50%; color:  ") +
        dark + QStringLiteral("; font-family: ") + o.mot.fontName + fonts +
        QStringLiteral(" font-weight: bold; font-size:") + px(o.mot.fontSize * 2.5) + QStringLiteral("px;}");
    s += QStringLiteral(
             "td#idlicence {vertical-align: middle; text-align: center; padding: 5px 5px 5px 5px; "
             "height: 15%; color: ") +
         dark + QStringLiteral("; font-family: ") + o.ref.fontName + fonts +
         QStringLiteral(" font-weight: normal; font-size:") + px(o.ref.fontSize) + QStringLiteral("px;}");
    s += QStringLiteral(
             "td#idlogo {vertical-align: bottom; text-align: center; height: 20%; padding-top: 15px; "
             "color: ") +
         dark + QStringLiteral("; font-family: ") + o.notes.fontName + fonts +
         QStringLiteral(" font-weight: normal; font-size: 8px;}");
    s += QStringLiteral("p#description {vertical-align: top; text-align: left; padding: 5px; color: ") +
         dark + QStringLiteral("; font-family: ") + o.def.fontName + fonts +
         QStringLiteral(" font-weight: normal; font-size:") + px(o.def.fontSize + 2) + QStringLiteral("px;}");
    s += QStringLiteral(
             "p#idinfo { vertical-align: top;  text-align: justify; padding: 5px; color: black; "
             "font-family: ") +
         o.def.fontName + fonts + QStringLiteral(" font-weight: normal; font-size:") + px(o.def.fontSize) +
         QStringLiteral("px;}");
    s += QStringLiteral("div.breakafter {page-break-after: always;}</style></head><body>");
    return s;
}

// The headword is plain text and is escaped here, while the three fields are stored HTML and must
// not be. The picture's file and size stay empty, so entryRows writes no picture unless the caller
// fills them in afterwards.
EntryPieces listedEntry(qint64 id, const QString &headword, const QString &definition,
                        const QString &references, const QString &notes, qint64 position) {
    EntryPieces e;
    e.id = id;
    e.heading = QStringLiteral("<h1>") + pages::escapeHtml(headword) + QStringLiteral("</h1>");
    e.pictureAlign = definition.isEmpty() ? QStringLiteral("left") : QStringLiteral("right");
    e.definition = Verbaro::ExtToHttp(definition);
    e.references = Verbaro::ExtToHttp(references);
    e.notes = Verbaro::ExtToHttp(notes);
    e.position = position;
    return e;
}

QString listBodyStart(const pages::PageOptions &options) {
    return pages::CSSforPrinting(options, QStringLiteral("right"), true);
}

QString entryTable(const QString &rows) {
    return QStringLiteral("<table width='100%' style='width: 100%; table-layout: fixed'>") + rows +
           QStringLiteral("</table>");
}

QString listBodyEnd() { return QStringLiteral("</body></html>"); }

// The heading goes in as it is, because listedEntry has already escaped it; escaping it again
// would show the entities as text. The first row is written even for an empty definition, while
// the references and notes rows appear only when they have content.
QString entryRows(const EntryPieces &e, const RowCaptions &captions, const QString &dicoPrefix) {
    auto linkPictures = [&dicoPrefix](const QString &html) {
        return pages::LiensImgEnAbsolu(html, dicoPrefix);
    };
    QString s = QStringLiteral("<tr><td class='idref'>");
    // The rule separates an entry from the one before it, so position 0 gets none.
    if (e.position > 0) s += QStringLiteral("<p class='motdef'><hr class='hrmot' />");
    s += e.heading + QStringLiteral("<br /><br />");
    if (!e.pictureFile.isEmpty()) {
        // The picture's name is bare and resolves beside the page; it does not go through
        // linkPictures, which serves the links inside the fields.
        s += QStringLiteral("<img ") + e.pictureSize + QStringLiteral(" class='imgdef' align='") +
             e.pictureAlign + QStringLiteral("' src='") + e.pictureFile + QStringLiteral("' />");
    }
    s += linkPictures(e.definition) + QStringLiteral("</p><br /></td></tr>");
    if (!e.references.isEmpty()) {
        s += QStringLiteral("<tr><td class='idref'><br />&sim;&nbsp;") +
             pages::escapeHtml(captions.references) + QStringLiteral("&nbsp;&sim;<p>") +
             linkPictures(e.references) + QStringLiteral("</p></td></tr>");
    }
    // The entry with id 1 gets no notes row, even when its notes are filled.
    if (e.id != 1 && !e.notes.isEmpty()) {
        s += QStringLiteral("<tr><td class='idnotes'><br />&equiv;&nbsp;") +
             pages::escapeHtml(captions.notes) + QStringLiteral("&nbsp;&equiv;<p>") + linkPictures(e.notes) +
             QStringLiteral("</p></td></tr>");
    }
    return s;
}

// Author, title and licence are texts and are escaped. The description, its heading and the "built
// with" line are inserted as they are, so they must arrive as HTML. The ids used here are those
// that coverStyleSheet styles, and have to change together with it.
QString coverBody(const CoverContent &c) {
    QString s = QStringLiteral("<table id='idtitre'><tr><td id='idauteur'>") + pages::escapeHtml(c.author) +
                QStringLiteral("</td></tr><tr><td id='idtitredico'>") + pages::escapeHtml(c.title);
    if (!c.pictureFile.isEmpty()) {
        s += QStringLiteral("<br /><br /><img ") + c.pictureSize +
             QStringLiteral(" id='imgdef' align='center' src='") + c.pictureFile + QStringLiteral("' />");
    }
    s += QStringLiteral("</td></tr><tr><td id='idlicence' align='center'>") + pages::escapeHtml(c.licence) +
         QStringLiteral("</td></tr><tr><td id='idlogo' align='center'><img id='imglogo' src='") +
         platform::fileUrl(c.logoPath) + QStringLiteral("' /><br />") + c.builtWith +
         QStringLiteral("</td></tr></table>");
    // The empty block forces the page break, so that the description starts on a page after the
    // title table.
    s += QStringLiteral("<div class='breakafter'></div><p id='description'>") + c.descriptionHeading +
         QStringLiteral("</p><p id='idinfo'>") + c.description + QStringLiteral("</p></body></html>");
    return s;
}

}  // namespace printing
