#include "editing/logic/field_cleanup.h"

#include <QRegularExpression>

namespace editing {

namespace {

const QString kStartMarker = QStringLiteral("<!--debut_entete-->");
const QString kMarkerPair = QStringLiteral("<!--debut_entete--><!--fin_entete-->");

bool isEmptyParagraph(const QString &text) {
    const QString t = text.trimmed();
    for (const char *empty : {"<p></p>", "<p>&nbsp;</p>", "<p><br /> &nbsp;</p>"})
        if (t.compare(QLatin1String(empty), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString replaceFirst(const QString &text, const QString &find, const QString &with) {
    const qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.left(at) + with + text.mid(at + find.size());
}

// What headerExpression() matches, found in one pass (the expression, run on a text with many
// start markers and no end marker, tries every start marker to the text's end): from the first
// start marker to the first end marker after it. No later start marker can match when the first
// one finds no end marker after it.
QString removeHeaderContent(const QString &text) {
    static const QString end = QStringLiteral("<!--fin_entete-->");
    const qsizetype start = text.indexOf(kStartMarker, 0, Qt::CaseInsensitive);
    if (start < 0) return text;
    const qsizetype from = start + kStartMarker.size();
    const qsizetype to = text.indexOf(end, from, Qt::CaseInsensitive);
    return to < 0 ? text : text.left(from) + text.mid(to);
}

QString breaksAsLineEnds(QString text) {
    return text.replace(QStringLiteral("<br />"), QStringLiteral("\n"), Qt::CaseInsensitive);
}

}  // namespace

// Letter case ignored; "." also matches line ends, and as few characters as possible are taken,
// so a header written over several lines goes whole and a second header is left alone.
QString headerExpression() { return QStringLiteral("(?is)(?<=<!--debut_entete-->).*?(?=<!--fin_entete-->)"); }

QString paneHtmlAsFieldText(const QString &html) {
    // The page's CR LF pairs go; so do line ends standing alone between two tags: the editor's
    // layout, not line breaks the user made.
    static const QRegularExpression between(QStringLiteral(">[\\r\\n]+<"));
    return QString(html).remove(QStringLiteral("\r\n")).replace(between, QStringLiteral("><"));
}

QString cleanFieldHtml(CleanedField field, const QString &text, const QString &ownHeader) {
    QString s = text;
    if (!ownHeader.isEmpty()) s.remove(ownHeader, Qt::CaseInsensitive);
    if (field == CleanedField::Definition) {
        if (isEmptyParagraph(s)) s.clear();
        s = replaceFirst(s, QStringLiteral("<p><p "), QStringLiteral("<p "));
        s = removeHeaderContent(s);
        s = replaceFirst(s, kMarkerPair, QString());
        return breaksAsLineEnds(s);
    }
    if (s.left(19).compare(kStartMarker, Qt::CaseInsensitive) == 0) {
        s = removeHeaderContent(s);
        s = replaceFirst(s, kMarkerPair, QString()).trimmed();
    }
    if (isEmptyParagraph(s)) s.clear();
    s = replaceFirst(s, QStringLiteral("<p><p "), QStringLiteral("<p "));
    return breaksAsLineEnds(s);
}

QString lineEndsAsBreaks(const QString &text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
    s.replace(QLatin1Char('\r'), QStringLiteral("<br />"));
    s.replace(QLatin1Char('\n'), QStringLiteral("<br />"));
    return s;
}

}  // namespace editing
