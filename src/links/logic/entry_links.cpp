/*
 * Finds headwords in a page's text and wraps them in anchors. Each row adds up to three spellings
 * to a hash table; rows with the same spelling hang in a chain from one table entry, and the texts
 * lie packed in a single string. apply() collects the candidates with acceptable edges, settles
 * overlaps by place in the list and rebuilds the text from left to right. It looks places up by
 * row number, so setPlaces() must follow any add() or remove() before apply() runs.
 */
#include "links/logic/entry_links.h"

#include <QHashFunctions>
#include <algorithm>
#include <map>

#include "app/verbaro.h"
#include "links/logic/html_text_runs.h"
#include "pages/field_limits.h"

namespace links {

namespace {

// What may stand before a linked word: a space, ">" (a tag) or the start of the text.
enum class Before { Space, Tag, Start, None };

// The start is tested first, which keeps s - 1 in range. A line break, quote or bracket before the
// word gives None, so no link starts there.
Before before(const QString &html, qsizetype s) {
    if (s == 0) return Before::Start;
    const QChar c = html.at(s - 1);
    if (c == u' ') return Before::Space;
    if (c == u'>') return Before::Tag;
    return Before::None;
}

// What may stand after it, depending on what stands before.
bool endsWell(const QString &html, qsizetype e, Before b) {
    // A text that is nothing but "chat" gets no link, while the last word of "un chat" does.
    if (e >= html.size()) return b == Before::Space;  // a last word, after a space
    const QChar c = html.at(e);
    switch (b) {
        case Before::Space:
            // The colon counts only after a space: "le chat:" can link, but the same word and
            // colon right after a tag cannot.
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

// A character stored as a surrogate pair counts once, so one such character followed by "a" has
// size 3 but count 2.
qsizetype characterCount(const QString &text) {
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isLowSurrogate(); });
}

QString attributeEscaped(const QString &text) {
    // toHtmlEscaped() leaves the apostrophe alone, and it would end the title attribute, which is
    // in single quotes.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

// A candidate link over html[start, end); order is the row's place in the list, and the lowest
// wins.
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

Visibility visibilityOf(const std::optional<qint64> &visible) {
    const qint64 value = visible.value_or(0);
    return value == 1 ? Visibility::Shown : value == 0 ? Visibility::Hidden : Visibility::Neither;
}

EntryLinker::EntryLinker(const LinkRules &rules) : rules_(rules) {}

EntryLinker::EntryLinker(const QList<HeadwordRow> &rows, const LinkRules &rules) : rules_(rules) {
    reserve(rows.size());
    std::vector<int> places(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The skipped row keeps place 0, which is not read because the row has no forms.
        if (pages::headwordTooLarge(rows[i].mot)) continue;  // too long to be shown: links nothing
        add(quint32(i), rows[i].id, rows[i].mot, visibilityOf(rows[i].visible));
        places[std::size_t(i)] = int(i + 1);
    }
    setPlaces(std::move(places));
}

bool EntryLinker::admits(qint64 id, Visibility visibility) const {
    if (!(visibility == Visibility::Shown || (visibility == Visibility::Hidden && rules_.editorMode)))
        return false;
    return id != 1;
}

void EntryLinker::reserve(qsizetype rows) {
    // Three forms a row at most, the table at most half full.
    forms_.reserve(std::size_t(rows) * 3);
    text_.reserve(rows * 24);
    // For 1000 rows, 6000 entries are wanted and the size doubles from 64 to 8192. A power of two
    // lets a mask stand in for the modulo when probing.
    std::size_t size = 64;
    while (size < std::size_t(rows) * 6) size *= 2;
    if (size > table_.size()) resizeTable(size);
}

void EntryLinker::add(quint32 row, qint64 id, const QString &mot, Visibility visibility) {
    // Done before the tests below, so a row that no longer qualifies loses its old forms too.
    remove(row);
    if (!admits(id, visibility) || mot.isEmpty() || characterCount(mot) < rules_.minLength) return;
    // The three forms, each once: the first character in title case, all in upper case, all
    // in lower case.
    QString titled = mot;
    const QChar first = mot.front();
    const char32_t title = QChar::toTitleCase(char32_t(first.unicode()));
    // A single QChar cannot hold the title case of a surrogate pair, so that case goes to
    // Majuscule. Otherwise only the first unit changes. Title case may differ from upper case:
    // U+01C6 becomes U+01C5 here but U+01C4 in upper.
    if (first.isSurrogate() || title > 0xFFFF || QChar::isSurrogate(title))
        titled = Verbaro::Majuscule(mot);
    else if (title != first.unicode())
        titled[0] = QChar(char16_t(title));
    // Case mapping can change the length: "straße" has 6 characters and its upper case "STRASSE"
    // has 7. Each form therefore records its own length.
    const QString upper = mot.toUpper();
    const QString lower = mot.toLower();
    if (rowForms_.size() <= row) rowForms_.resize(std::size_t(row) + 1, 0);
    // Noted before the first addForm(), which appends exactly one Form per call; remove() relies
    // on the row's forms being adjacent from here. Counting from 1 leaves 0 to mean no forms.
    rowForms_[row] = quint32(forms_.size() + 1);
    addForm(titled, id, row);
    // "chat" gives Chat, CHAT and chat; "a" gives only A and a; "42" gives one form.
    if (upper != titled) addForm(upper, id, row);
    if (lower != titled && lower != upper) addForm(lower, id, row);
}

void EntryLinker::remove(quint32 row) {
    if (row >= rowForms_.size() || !rowForms_[row]) return;
    // The row's forms were added one after the other.
    for (std::size_t i = rowForms_[row] - 1; i < forms_.size() && forms_[i].row == row; ++i) {
        // Only marked, not erased: chains and table entries refer to forms by index, and erasing
        // would shift them. The text and its length stay as well, and apply() passes over the
        // marked forms.
        forms_[i].row = kRemoved;
        ++removed_;
    }
    rowForms_[row] = 0;
}

void EntryLinker::setPlaces(std::vector<int> places) { places_ = std::move(places); }

void EntryLinker::addForm(QStringView form, qint64 id, quint32 row) {
    const int length = int(form.size());
    const auto at = std::lower_bound(lengths_.begin(), lengths_.end(), length);
    // Kept ascending so that apply() can stop at the first length that overruns the run.
    if (at == lengths_.end() || *at != length) lengths_.insert(at, length);

    // Must come before the probe, since resizing moves the entries. It also makes the first table,
    // and keeps at least half the entries free so that each probe ends at an empty one.
    if ((texts_ + 1) * 2 > table_.size()) resizeTable(std::max<std::size_t>(64, table_.size() * 2));
    const quint32 hash = quint32(qHash(form));
    const std::size_t mask = table_.size() - 1;
    std::size_t pos = hash & mask;
    for (; table_[pos].form; pos = (pos + 1) & mask) {
        if (table_[pos].hash != hash) continue;
        const Form &same = forms_[table_[pos].form - 1];
        if (textOf(same) == form) {
            // The new form becomes the head of the chain and shares the stored text. If form 1
            // holds "Chat" and form 10 repeats it, the entry points to 10 and form 10's next is 1.
            forms_.push_back(Form{id, same.offset, same.length, table_[pos].form, row});
            table_[pos].form = quint32(forms_.size());
            return;
        }
    }
    forms_.push_back(Form{id, quint32(text_.size()), quint32(length), 0, row});
    text_ += form;
    table_[pos] = Entry{hash, quint32(forms_.size())};
    ++texts_;
}

void EntryLinker::resizeTable(std::size_t size) {
    std::vector<Entry> old(size, Entry{0, 0});
    old.swap(table_);
    const std::size_t mask = table_.size() - 1;
    for (const Entry &entry : old) {
        if (!entry.form) continue;
        // The texts in the table are all different, so the stored hash is enough to place them
        // again without comparing texts.
        std::size_t pos = entry.hash & mask;
        while (table_[pos].form) pos = (pos + 1) & mask;
        table_[pos] = entry;
    }
}

quint32 EntryLinker::find(QStringView text, quint32 hash) const {
    // With no table the mask would wrap round to the largest value and the probe would read past
    // the end.
    if (table_.empty()) return 0;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t pos = hash & mask; table_[pos].form; pos = (pos + 1) & mask)
        if (table_[pos].hash == hash && textOf(forms_[table_[pos].form - 1]) == text) return table_[pos].form;
    return 0;
}

std::size_t EntryLinker::memoryBytes() const {
    return forms_.capacity() * sizeof(Form) + table_.capacity() * sizeof(Entry) +
           std::size_t(text_.capacity()) * sizeof(QChar) + lengths_.capacity() * sizeof(int) +
           rowForms_.capacity() * sizeof(quint32) + places_.capacity() * sizeof(int);
}

QString EntryLinker::apply(const QString &html, qint64 shownId) const {
    // Also true when every form held has been taken out.
    if (forms_.size() == removed_ || html.isEmpty()) return html;

    // Every place where a form stands with good edges, with the first row of its form.
    QList<Match> found;
    for (const TextRun &run : textRuns(html, SkipLinks::Yes)) {
        for (qsizetype s = run.start; s < run.end; ++s) {
            const Before b = before(html, s);
            if (b == Before::None) continue;
            for (int length : lengths_) {
                const qsizetype e = s + length;
                // The lengths ascend, so the longer ones would overrun too. A word broken by a tag
                // lies across two runs and is not linked.
                if (e > run.end) break;
                if (!endsWell(html, e, b)) continue;
                const QStringView word = QStringView(html).mid(s, length);
                const Form *best = nullptr;
                int bestPlace = 0;
                // The chain runs from the form added last, not in list order, so it is walked to
                // its end to find the lowest place.
                for (quint32 i = find(word, quint32(qHash(word))); i; i = forms_[i - 1].next) {
                    const Form &form = forms_[i - 1];
                    // Skipping the shown entry lets a namesake take the word: if entries 5 and 9
                    // share a headword, the page of 5 links to 9.
                    if (form.row == kRemoved || form.id == shownId) continue;
                    Q_ASSERT(form.row < places_.size());
                    const int place = places_[form.row];
                    if (!best || place < bestPlace) {
                        best = &form;
                        bestPlace = place;
                    }
                }
                if (best) found.append(Match{s, e, bestPlace, best->id});
            }
        }
    }
    if (found.isEmpty()) return html;

    // Headwords in list order: a place overlapping one already taken is left.
    std::stable_sort(found.begin(), found.end(), [](const Match &a, const Match &b) {
        // In "une pomme de terre.", with "pomme" at place 40 and "pomme de terre" at 41, the
        // shorter match [4, 9) goes first and shuts out [4, 18). Within one headword the leftmost
        // comes first.
        return a.order != b.order ? a.order < b.order : a.start < b.start;
    });
    std::map<qsizetype, Match> taken;  // by start
    for (const Match &m : std::as_const(found)) {
        auto next = taken.lower_bound(m.start);
        // The ranges taken never overlap, so only the neighbour on each side needs testing. Ranges
        // that merely touch are both kept.
        if (next != taken.end() && next->first < m.end) continue;
        if (next != taken.begin() && std::prev(next)->second.end > m.start) continue;
        taken.emplace(m.start, m);
    }

    QString out;
    out.reserve(html.size() + qsizetype(taken.size()) * (80 + rules_.title.size()));
    qsizetype at = 0;
    // The map yields the matches by start, so each stretch between links is copied once, and the
    // linked word keeps the page's own spelling.
    for (const auto &[start, m] : taken) {
        out += QStringView(html).mid(at, start - at);
        out += entryLinkAnchor(m.id, rules_.title, html.mid(m.start, m.end - m.start));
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
