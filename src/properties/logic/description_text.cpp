#include "properties/logic/description_text.h"

#include <QRegularExpression>

namespace properties {

namespace {
const QString kStart = QStringLiteral("<!--debut_entete-->");
const QString kEnd = QStringLiteral("<!--fin_entete-->");
}  // namespace

QString descriptionHeader(const QString &background, const QString &textColour, const QString &fontName,
                          qint64 fontSize) {
    return kStart + QStringLiteral("<style type=\"text/css\">body{background-color: ") + background +
           QStringLiteral("; color: ") + textColour + QStringLiteral("; font-family: ") + fontName +
           QStringLiteral(";} p {padding: 5px 5px 5px 5px; font-family: ") + fontName +
           QStringLiteral("; font-weight: normal; font-size: ") + QString::number(fontSize) +
           QStringLiteral("px;} a {text-decoration: none; } a:hover {color : red} </style>") + kEnd;
}

QString descriptionForEditor(const QString &text, const QString &header) {
    QString prepared;
    if (text.trimmed().isEmpty())
        prepared = header + QStringLiteral("<p></p>");
    else if (text.contains(kStart, Qt::CaseInsensitive))
        prepared = text;
    else
        prepared = header + text;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return prepared.replace(lineEnd, QStringLiteral("<br />"));
}

QString descriptionFromEditor(const QString &html, const QString &header) {
    QString text = html;
    if (!header.isEmpty()) text.remove(header, Qt::CaseInsensitive);
    if (text.trimmed().startsWith(kStart, Qt::CaseInsensitive)) {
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
