/*
 * Copies a page body and wraps the accepted occurrences of a word in a highlighting span. textRuns
 * supplies the stretches to search; a candidate must match without regard to case and then pass
 * wellBounded. `copied` tells how much of the body is already in the output, so the tags and text
 * between marks go over untouched.
 */
#include "links/logic/find_marks.h"

#include "links/logic/html_text_runs.h"

namespace links {

namespace {

// Whether the occurrence [s, e) of the run stands between good edges.
bool wellBounded(const QString &html, const TextRun &run, qsizetype s, qsizetype e) {
    const qsizetype n = html.size();
    const bool afterTag = s == run.start || html.at(s - 1) == u'>';
    const bool afterSpace = s > run.start && html.at(s - 1) == u' ';
    if (!afterTag && !afterSpace) return false;
    // An occurrence that ends the body has no next character to judge; refusing it also keeps
    // html.at(e) in range.
    if (e >= n) return false;
    const QChar next = html.at(e);
    if (next == u' ') return true;
    if (afterSpace) {
        if (next == u'.' || next == u',' || next == u'<') return true;
        const bool spaced = e + 1 < n && html.at(e + 1) == u' ';
        return spaced && (next == u';' || next == u'!' || next == u'?' || next == u':');
    }
    if (next == u'&') return true;
    // After a tag, "cat</b>" counts but "cat<b>" does not.
    return e == run.end && e + 1 < n && html.at(e + 1) == u'/';
}

}  // namespace

QString markFoundText(const QString &body, const QString &word) {
    if (word.isEmpty()) return body;
    const qsizetype length = word.size();
    QString out;
    qsizetype copied = 0;
    for (const TextRun &run : textRuns(body, SkipLinks::No)) {
        qsizetype s = run.start;
        while (s + length <= run.end) {
            const qsizetype e = s + length;
            if (QStringView(body).mid(s, length).compare(word, Qt::CaseInsensitive) == 0 &&
                wellBounded(body, run, s, e)) {
                if (out.isEmpty()) out.reserve(body.size() + 256);
                out += QStringView(body).mid(copied, s - copied);
                out += QLatin1String(kFindMarkOpen);
                out += QStringView(body).mid(s, length);
                out += QLatin1String("</span>");
                copied = e;
                s = e;
            } else {
                ++s;
            }
        }
    }
    // A mark moves `copied` to at least `length`, which is 1 or more, so 0 means nothing was
    // marked.
    if (copied == 0) return body;
    out += QStringView(body).mid(copied);
    return out;
}

}  // namespace links
