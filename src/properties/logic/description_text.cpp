/*
 * Carries a description to the rich-text editor and back. The header put in front on the way in
 * has to be taken off on the way out, so both conversions expect the same header string; if the
 * editor has altered it, the two marker comments still let it be cut out. Line ends and break tags
 * are swapped in opposite directions by the two.
 */
#include "properties/logic/description_text.h"

#include <QRegularExpression>

#include "dictionary/entries/field_css_header.h"

namespace properties {

namespace {
const QString kStart = QStringLiteral("<!--debut_entete-->");
}  // namespace

QString descriptionHeader(const Verbaro &app) {
    return dico::fieldCssHeader(app, dico::StyledField::Definition, true);
}

QString descriptionForEditor(const QString &text, const QString &header) {
    QString prepared;
    if (text.trimmed().isEmpty())
        prepared = header + QStringLiteral("<p></p>");
    else if (text.contains(kStart, Qt::CaseInsensitive))
        prepared = text;
    else
        prepared = header + text;
    // CRLF comes first in the alternation, so "a\r\nb" gets one break and not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return prepared.replace(lineEnd, QStringLiteral("<br />"));
}

QString descriptionFromEditor(const QString &html, const QString &header) {
    QString text = html;
    if (!header.isEmpty()) text.remove(header, Qt::CaseInsensitive);
    if (text.trimmed().startsWith(kStart, Qt::CaseInsensitive)) {
        // Inverted greediness makes .* stop at the first end marker; a greedy match would run on
        // to the last one and take any text between them.
        static const QRegularExpression whole(QStringLiteral("<!--debut_entete-->.*<!--fin_entete-->"),
                                              QRegularExpression::DotMatchesEverythingOption |
                                                  QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::InvertedGreedinessOption);
        text.remove(whole);
        text.remove(QStringLiteral("<p>&nbsp;</p>"), Qt::CaseInsensitive);
        text = text.trimmed();
    }
    static const QStringList emptyParagraphs = {QStringLiteral("<p></p>"), QStringLiteral("<p>&nbsp;</p>"),
                                                QStringLiteral("<p><br /> &nbsp;</p>")};
    if (emptyParagraphs.contains(text.trimmed(), Qt::CaseInsensitive)) text.clear();
    text.replace(QStringLiteral("<br />"), QStringLiteral("\n"));
    return text;
}

}  // namespace properties
