#include "links/logic/entry_links.h"

#include <QSet>
#include <algorithm>
#include <map>

#include "app/verbaro.h"
#include "links/logic/html_text_runs.h"

namespace links {

namespace {

// What may stand before a linked word: a space, ">" (a tag) or the start of the text.
enum class Before { Space, Tag, Start, None };

Before before(const QString &html, qsizetype s) {
    if (s == 0) return Before::Start;
    const QChar c = html.at(s - 1);
    if (c == u' ') return Before::Space;
    if (c == u'>') return Before::Tag;
    return Before::None;
}

// What may stand after it, depending on what stands before.
bool endsWell(const QString &html, qsizetype e, Before b) {
    if (e >= html.size()) return b == Before::Space;  // a last word, after a space
    const QChar c = html.at(e);
    switch (b) {
        case Before::Space:
            return c == u' ' || c == u'.' || c == u',' || c == u':' || c == u'<';
        case Before::Tag:
            return c == u'<' || c == u' ' || c == u'.' || c == u',';
        case Before::Start:
            return c == u' ' || c == u'.' || c == u',';
        case Before::None:
            break;
    }
    return false;
}

qsizetype characterCount(const QString &text) {
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isLowSurrogate(); });
}

QString attributeEscaped(const QString &text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

struct Match {
    qsizetype start, end;
    int order;
    qint64 id;
};

}  // namespace

QString entryLinkAnchor(qint64 id, const QString &title, const QString &word) {
    return QStringLiteral("<a id='idlink' href='#") + QString::number(id) + QStringLiteral("' title='") +
           attributeEscaped(title) + QStringLiteral("'>") + word + QStringLiteral("</a>");
}

bool takesPart(const HeadwordRow &row, const LinkRules &rules) {
    const qint64 visible = row.visible.value_or(0);
    if (!(visible == 1 || (visible == 0 && rules.editorMode))) return false;
    if (row.id == 1) return false;
    return characterCount(row.mot) >= rules.minLength;
}

EntryLinker::EntryLinker(const QList<HeadwordRow> &rows, const LinkRules &rules) : title_(rules.title) {
    QSet<int> lengths;
    int order = 0;
    for (const HeadwordRow &row : rows) {
        ++order;
        if (!takesPart(row, rules) || row.mot.isEmpty()) continue;
        QStringList kinds = {Verbaro::Majuscule(row.mot), row.mot.toUpper(), row.mot.toLower()};
        kinds.removeDuplicates();
        for (const QString &form : std::as_const(kinds)) {
            forms_.insert(form.toLower(), Form{form, order, row.id});
            lengths.insert(int(form.size()));
        }
    }
    lengths_ = QList<int>(lengths.cbegin(), lengths.cend());
    std::sort(lengths_.begin(), lengths_.end());
}

QString EntryLinker::apply(const QString &html, qint64 shownId) const {
    if (forms_.isEmpty() || html.isEmpty()) return html;

    // Every place where a form stands with good edges, with the first row of its form.
    QList<Match> found;
    for (const TextRun &run : textRuns(html, SkipLinks::Yes)) {
        for (qsizetype s = run.start; s < run.end; ++s) {
            const Before b = before(html, s);
            if (b == Before::None) continue;
            for (int length : lengths_) {
                const qsizetype e = s + length;
                if (e > run.end) break;
                if (!endsWell(html, e, b)) continue;
                const QStringView word = QStringView(html).mid(s, length);
                const auto [first, last] = forms_.equal_range(word.toString().toLower());
                const Form *best = nullptr;
                for (auto it = first; it != last; ++it)
                    if (it->text == word && it->id != shownId && (!best || it->order < best->order))
                        best = &*it;
                if (best) found.append(Match{s, e, best->order, best->id});
            }
        }
    }
    if (found.isEmpty()) return html;

    // Headwords in list order: a place overlapping one already taken is left.
    std::stable_sort(found.begin(), found.end(), [](const Match &a, const Match &b) {
        return a.order != b.order ? a.order < b.order : a.start < b.start;
    });
    std::map<qsizetype, Match> taken;  // by start
    for (const Match &m : std::as_const(found)) {
        auto next = taken.lower_bound(m.start);
        if (next != taken.end() && next->first < m.end) continue;
        if (next != taken.begin() && std::prev(next)->second.end > m.start) continue;
        taken.emplace(m.start, m);
    }

    QString out;
    out.reserve(html.size() + qsizetype(taken.size()) * (80 + title_.size()));
    qsizetype at = 0;
    for (const auto &[start, m] : taken) {
        out += QStringView(html).mid(at, start - at);
        out += entryLinkAnchor(m.id, title_, html.mid(m.start, m.end - m.start));
        at = m.end;
    }
    out += QStringView(html).mid(at);
    return out;
}

QString insertEntryLinks(const QString &html, qint64 shownId, const QList<HeadwordRow> &rows,
                         const LinkRules &rules) {
    return EntryLinker(rows, rules).apply(html, shownId);
}

}  // namespace links
