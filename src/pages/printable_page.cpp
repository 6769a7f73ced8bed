#include "pages/printable_page.h"

namespace pages {

using pages::escapeHtml;

namespace {

QString cssValue(QString v) {
    return v.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('}'));
}

QString cellRule(const char *cell, const pages::FieldStyle &style, const char *weight) {
    // By id on the printed page; by class in the PDF body, where every entry has its own cells.
    return QStringLiteral("td#") + QLatin1String(cell) + QStringLiteral(", td.") + QLatin1String(cell) +
           QStringLiteral(" {vertical-align: top; color: #000000; font-family: ") + cssValue(style.fontName) +
           QStringLiteral(",Arial,Helvetica,sans-serif; font-weight: ") + QLatin1String(weight) +
           QStringLiteral("; font-size: ") + QString::number(style.fontSize) + QStringLiteral("px;}");
}

QString alignment(const QString &align) {
    return align.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0 ? QStringLiteral("left")
                                                                          : QStringLiteral("right");
}

}  // namespace

QString CSSforPrinting(const pages::PageOptions &o, const QString &pictureAlign, bool flag) {
    QString s = QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><title>") +
                escapeHtml(o.titre) + QStringLiteral("</title><style type='text/css'>") +
                QStringLiteral("body {color: #000000; background-color: #FFFFFF;}") +
                QStringLiteral("a {text-decoration: none; color: #000000;}") +
                QStringLiteral("table {width: 100%; border-collapse: collapse; page-break-inside: auto;}") +
                QStringLiteral("tr {page-break-inside: avoid; page-break-after: auto;}") +
                QStringLiteral("td {padding: 5px 5px 5px 5px;}") +
                QStringLiteral("td.caption {font-size: small; font-style: italic;}") +
                cellRule("idmot", o.mot, "bold") + cellRule("iddef", o.def, "normal") +
                cellRule("idref", o.ref, "normal") + cellRule("idnotes", o.notes, "normal");
    if (!flag)
        s += QStringLiteral("img#imgdef {float: ") + alignment(pictureAlign) +
             QStringLiteral("; margin: 5px 0 10px 15px; border: 0px;}");
    return s + QStringLiteral("</style></head><body>");
}

QString HTMLforPrinting(const pages::PageOptions &o, const PrintableEntry &e, bool flag,
                        const QString &referencesCaption, const QString &notesCaption) {
    QString s = QStringLiteral("<table><tr><td id='idmot'>") + escapeHtml(e.headword) +
                QStringLiteral("</td></tr><tr><td id='iddef'>");
    if (!e.pictureFile.isEmpty()) {
        s += QStringLiteral("<img id='imgdef' src='") + escapeHtml(e.pictureFile) + QStringLiteral("' ") +
             e.pictureSize;
        if (flag) s += QStringLiteral(" align='") + alignment(e.pictureAlign) + QLatin1Char('\'');
        s += QStringLiteral(" alt='' />");
    }
    if (e.id == 1)
        s += QStringLiteral("<big><strong>") + escapeHtml(o.titre) + QStringLiteral("</strong></big><br />") +
             e.definition + QStringLiteral("<br />") + o.strAuteur + QStringLiteral(" : ") +
             escapeHtml(o.auteur) + QStringLiteral("<br />") + escapeHtml(o.licence);
    else
        s += e.definition;
    s += QStringLiteral("</td></tr>");
    if (!e.references.isEmpty())
        s += QStringLiteral("<tr><td class='caption'>") + escapeHtml(referencesCaption) +
             QStringLiteral("</td></tr><tr><td id='idref'>") + e.references + QStringLiteral("</td></tr>");
    if (!e.notes.isEmpty() && e.id != 1)
        s += QStringLiteral("<tr><td class='caption'>") + escapeHtml(notesCaption) +
             QStringLiteral("</td></tr><tr><td id='idnotes'>") + e.notes + QStringLiteral("</td></tr>");
    return s + QStringLiteral("</table>");
}

}  // namespace pages
