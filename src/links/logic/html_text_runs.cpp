#include "links/logic/html_text_runs.h"

#include <QSet>
#include <algorithm>

namespace links {

namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Whether a "<" at i opens markup (a tag, a closing tag, a comment or a declaration); any
// other "<" is a character of the text.
bool opensMarkup(const QString &html, qsizetype i) {
    if (i + 1 >= html.size()) return false;
    const QChar c = html.at(i + 1);
    return isAsciiLetter(c) || c == u'/' || c == u'!' || c == u'?';
}

// The end (one past ">") of the tag that opens at i, quoted attribute values skipped (a quote
// opens a value only right after "=", blanks allowed between).
qsizetype tagEnd(const QString &html, qsizetype i) {
    QChar quote;
    QChar lastMark;  // the last character other than a blank
    for (qsizetype k = i + 1; k < html.size(); ++k) {
        const QChar c = html.at(k);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar(), lastMark = c;
            continue;
        }
        if ((c == u'"' || c == u'\'') && lastMark == u'=') {
            quote = c;
        } else if (c == u'>') {
            return k + 1;
        }
        if (!c.isSpace()) lastMark = c;
    }
    return html.size();
}

// The tag's name in lower case, and whether it closes.
QString tagName(const QString &html, qsizetype i, bool *closing) {
    qsizetype k = i + 1;
    *closing = k < html.size() && html.at(k) == u'/';
    if (*closing) ++k;
    const qsizetype from = k;
    while (k < html.size() && (isAsciiLetter(html.at(k)) || html.at(k).isDigit())) ++k;
    return html.mid(from, k - from).toLower();
}

bool selfClosing(const QString &html, qsizetype end) { return end >= 2 && html.at(end - 2) == u'/'; }

}  // namespace

QList<TextRun> textRuns(const QString &html, SkipLinks skipLinks) {
    static const QSet<QString> kRawText = {QStringLiteral("script"), QStringLiteral("style"),
                                           QStringLiteral("textarea"), QStringLiteral("title")};
    QList<TextRun> runs;
    int anchors = 0;
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        if (html.at(i) == u'<' && opensMarkup(html, i)) {
            if (QStringView(html).mid(i, 4) == u"<!--") {
                const qsizetype close = html.indexOf(QLatin1String("-->"), i + 4);
                i = close < 0 ? n : close + 3;
                continue;
            }
            bool closing = false;
            const QString name = tagName(html, i, &closing);
            const qsizetype end = tagEnd(html, i);
            if (name == u"a") {
                if (closing)
                    anchors = std::max(0, anchors - 1);
                else if (!selfClosing(html, end))
                    ++anchors;
            } else if (!closing && kRawText.contains(name)) {
                const qsizetype close = html.indexOf(QStringLiteral("</") + name, end, Qt::CaseInsensitive);
                i = close < 0 ? n : close;
                continue;
            }
            i = end;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && !(html.at(end) == u'<' && opensMarkup(html, end))) ++end;
        if (anchors == 0 || skipLinks == SkipLinks::No) runs.append({i, end});
        i = end;
    }
    return runs;
}

}  // namespace links
