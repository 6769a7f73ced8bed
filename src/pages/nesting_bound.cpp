#include "pages/nesting_bound.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace pages {

namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// White space inside a tag, as the tokenizer reads it (a CR is a line end there).
bool isTagSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r'; }

struct Tag {
    QString name;  // in lower case
    bool closing = false;
    qsizetype end = 0;  // one past its ">", or the page's end
};

// The tag that opens at `at` ("<" and a letter, or "</" and a letter), read as the tokenizer
// reads it: its name up to a blank, "/" or ">", then attributes whose quoted values may hold
// ">". A tag that the page ends inside reaches the end.
Tag readTag(const QString &s, qsizetype at) {
    Tag t;
    const qsizetype n = s.size();
    qsizetype i = at + 1;
    if (s.at(i) == u'/') t.closing = true, ++i;
    const qsizetype from = i;
    while (i < n && !isTagSpace(s.at(i)) && s.at(i) != u'/' && s.at(i) != u'>') ++i;
    t.name = s.mid(from, i - from).toLower();
    enum { BeforeName, Name, AfterName, BeforeValue, Quoted, Unquoted, AfterQuoted } state = BeforeName;
    QChar quote;
    for (; i < n; ++i) {
        const QChar c = s.at(i);
        switch (state) {
            case BeforeName:
            case AfterName:
                if (c == u'>') return t.end = i + 1, t;
                if (c == u'=' && state == AfterName)
                    state = BeforeValue;
                else if (!isTagSpace(c) && c != u'/')
                    state = Name;
                break;
            case Name:
                if (c == u'>') return t.end = i + 1, t;
                if (c == u'=')
                    state = BeforeValue;
                else if (isTagSpace(c) || c == u'/')
                    state = AfterName;
                break;
            case BeforeValue:
                if (c == u'>') return t.end = i + 1, t;
                if (c == u'"' || c == u'\'')
                    quote = c, state = Quoted;
                else if (!isTagSpace(c))
                    state = Unquoted;
                break;
            case Quoted:
                if (c == quote) state = AfterQuoted;
                break;
            case Unquoted:
                if (c == u'>') return t.end = i + 1, t;
                if (isTagSpace(c)) state = BeforeName;
                break;
            case AfterQuoted:
                if (c == u'>') return t.end = i + 1, t;
                state = BeforeName;
                break;
        }
    }
    t.end = n;
    return t;
}

// The end of a comment or other markup declaration that opens at `at` ("<!" or "<?"), or of a
// "</" that no letter follows: one past the ">" that ends it, or the page's end.
qsizetype declarationEnd(const QString &s, qsizetype at) {
    const qsizetype n = s.size();
    if (QStringView(s).mid(at, 4) == u"<!--") {
        if (QStringView(s).mid(at + 4, 1) == u">") return at + 5;
        if (QStringView(s).mid(at + 4, 2) == u"->") return at + 6;
        qsizetype end = n;
        for (const QLatin1String close : {QLatin1String("-->"), QLatin1String("--!>")}) {
            const qsizetype found = s.indexOf(close, at + 4);
            if (found >= 0 && found + close.size() < end) end = found + close.size();
        }
        return end;
    }
    const qsizetype close = s.indexOf(u'>', at + 2);
    return close < 0 ? n : close + 1;
}

// Where the text of a raw-text element (a script, a style...) ends: at the first "</" and its
// name followed by a blank, "/" or ">" (the tokenizer may end it there, never before).
qsizetype rawTextEnd(const QString &s, qsizetype from, const QString &name) {
    const QString close = QStringLiteral("</") + name;
    for (qsizetype at = s.indexOf(close, from, Qt::CaseInsensitive); at >= 0;
         at = s.indexOf(close, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + close.size();
        if (after >= s.size() || isTagSpace(s.at(after)) || s.at(after) == u'/' || s.at(after) == u'>')
            return at;
    }
    return s.size();
}

QSet<QString> names(std::initializer_list<const char *> list) {
    QSet<QString> set;
    for (const char *name : list) set.insert(QString::fromLatin1(name));
    return set;
}

// Elements that hold nothing. Inside svg and math only those that leave them count so.
const QSet<QString> kVoid =
    names({"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img",
           "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
const QSet<QString> kVoidLeavingForeign = names({"br", "embed", "hr", "img", "meta"});
// Elements that the next of their kind closes (or that hold no kin of theirs), not counted: only
// another element between them (a list, a section, a table) nests them.
const QSet<QString> kClosedByKin =
    names({"li", "dd", "dt", "option", "optgroup", "rb", "rp", "rt", "rtc", "tr", "tbody", "thead", "tfoot",
           "colgroup", "html", "head", "body"});
// Formatting elements: closed with others around them, they stay listed, and the parser opens
// them again around the text that follows.
const QSet<QString> kFormatting =
    names({"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
// Elements past which an end tag looks for no element to close.
const QSet<QString> kScopeEdge =
    names({"applet", "button", "caption", "html", "table", "td", "th", "marquee", "object", "template", "mi",
           "mo", "mn", "ms", "mtext", "annotation-xml", "foreignobject", "desc", "title"});
// Elements whose text the tokenizer reads as text, in HTML; inside a select only the first
// three (the parser ignores the others' tags there, and then reads their text as markup).
const QSet<QString> kRawText =
    names({"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
const QSet<QString> kRawTextInSelect = names({"script", "style", "textarea"});
// Start tags that close an open p first.
const QSet<QString> kClosingP =
    names({"address", "article", "aside",    "blockquote", "center",    "details", "dialog",  "dir",
           "div",     "dl",      "fieldset", "figcaption", "figure",    "footer",  "header",  "hgroup",
           "main",    "menu",    "nav",      "ol",         "p",         "section", "summary", "ul",
           "h1",      "h2",      "h3",       "h4",         "h5",        "h6",      "pre",     "listing",
           "form",    "table",   "hr",       "xmp",        "plaintext", "li",      "dd",      "dt"});
const QSet<QString> kCellLevel = names({"td", "th", "caption", "tr", "tbody", "thead", "tfoot", "colgroup"});

class Bounder {
    struct Open {
        QString name;
        QString key;  // a formatting element's tag as written
    };

public:
    Bounder(const QString &html, int deepest) : s_(html), deepest_(deepest) {}

    QString run() {
        const qsizetype n = s_.size();
        qsizetype at = 0;
        while (at < n) {
            const qsizetype lt = s_.indexOf(u'<', at);
            if (lt != at && !listed_.empty()) reopenListed();
            if (lt < 0 || lt + 1 >= n) break;
            const QChar next = s_.at(lt + 1);
            if (next == u'!' || next == u'?' ||
                (next == u'/' && (lt + 2 >= n || !isAsciiLetter(s_.at(lt + 2))))) {
                at = declarationEnd(s_, lt);
                continue;
            }
            if (!isAsciiLetter(next) && next != u'/') {  // a "<" of the text
                reopenListed();
                at = lt + 1;
                continue;
            }
            const Tag tag = readTag(s_, lt);
            at = tag.end;
            const bool kept =
                tag.closing ? endTag(tag.name) : startTag(tag.name, QStringView(s_).mid(lt, tag.end - lt));
            if (!kept) leaveOut(lt, tag.end);
            if (kept && !tag.closing && rawTextFollows(tag.name)) {
                if (tag.name == u"plaintext") break;
                const qsizetype close = rawTextEnd(s_, at, tag.name);
                at = close < n ? readTag(s_, close).end : n;
            }
        }
        if (cuts_.empty()) return s_;
        QString out;
        out.reserve(s_.size());
        qsizetype from = 0;
        for (const auto &[start, end] : cuts_) {
            out += QStringView(s_).mid(from, start - from);
            // A "<" left before the tag would open a new one with what follows it.
            if (out.endsWith(u'<')) out += QLatin1String("<!---->");
            from = end;
        }
        out += QStringView(s_).mid(from);
        return out;
    }

private:
    qsizetype depth() const { return qsizetype(open_.size() + listed_.size()); }

    void leaveOut(qsizetype start, qsizetype end) { cuts_.push_back({start, end}); }

    bool rawTextFollows(const QString &name) {
        const bool inSelect = openCount_.value(QStringLiteral("select")) > 0;
        if (name == u"plaintext") return !maybeForeign_ && !inSelect;
        if (maybeForeign_ || !kRawText.contains(name)) return false;
        return !inSelect || kRawTextInSelect.contains(name);
    }

    // The nearest open element of that name, looking no further than the edge of its scope.
    qsizetype findOpen(const QString &name, bool pastEdges = false) const {
        if (openCount_.value(name) == 0) return -1;
        for (qsizetype k = qsizetype(open_.size()) - 1; k >= 0; --k) {
            if (open_[size_t(k)].name == name) return k;
            if (!pastEdges && kScopeEdge.contains(open_[size_t(k)].name)) return -1;
        }
        return -1;
    }

    void push(const QString &name, const QString &key) {
        open_.push_back({name, key});
        ++openCount_[name];
    }

    void erase(qsizetype k) {
        --openCount_[open_[size_t(k)].name];
        open_.erase(open_.begin() + k);
    }

    // A formatting element closed by another stays listed; of listed elements written alike,
    // the parser keeps the last three.
    void list(const Open &e) {
        qsizetype alike = 0, first = -1;
        for (qsizetype k = qsizetype(listed_.size()) - 1; k >= 0; --k)
            if (listed_[size_t(k)].key == e.key) ++alike, first = k;
        if (alike >= 3) listed_.erase(listed_.begin() + first);
        listed_.push_back(e);
    }

    void unlist(const QString &name) {
        for (qsizetype k = qsizetype(listed_.size()) - 1; k >= 0; --k)
            if (listed_[size_t(k)].name == name) {
                listed_.erase(listed_.begin() + k);
                return;
            }
    }

    // Text: the parser opens the listed elements again around it.
    void reopenListed() {
        for (const Open &e : listed_) push(e.name, e.key);
        listed_.clear();
    }

    // Closes the elements from k up; formatting elements among them stay listed when `listed`.
    void closeFrom(qsizetype k, bool listed) {
        while (qsizetype(open_.size()) > k) {
            if (listed && kFormatting.contains(open_.back().name) && qsizetype(open_.size()) - 1 > k)
                list(open_.back());
            erase(qsizetype(open_.size()) - 1);
        }
    }

    // A table's cell, row or section starts or ends: what the open cell held is closed.
    void closeCell() {
        const qsizetype table = findOpen(QStringLiteral("table"), true);
        if (table >= 0) closeFrom(table + 1, false);
    }

    bool startTag(const QString &name, QStringView source) {
        if (name == u"svg" || name == u"math") maybeForeign_ = true;
        if (maybeForeign_ ? kVoidLeavingForeign.contains(name) : kVoid.contains(name)) return true;
        const bool inTable = openCount_.value(QStringLiteral("table")) > 0;
        const bool cell = name == u"td" || name == u"th" || name == u"caption";
        // Elements that open a level (a cell only inside a table; the parser ignores it elsewhere;
        // a raw-text element holds no element).
        const bool opens = !kClosedByKin.contains(name) && (!cell || inTable) && !rawTextFollows(name);
        // A start tag left out closes nothing either.
        if (opens && depth() >= deepest_) {
            ++leftOut_[name];
            return false;
        }
        if (kCellLevel.contains(name) && inTable) closeCell();
        if (kClosingP.contains(name)) {
            const qsizetype p = findOpen(QStringLiteral("p"));
            if (p >= 0) closeFrom(p, true);
        }
        if (name == u"a") {
            const qsizetype open = findOpen(name);
            if (open >= 0) erase(open);
        }
        if (opens) push(name, kFormatting.contains(name) ? source.toString().toLower() : QString());
        return true;
    }

    bool endTag(const QString &name) {
        if (const auto left = leftOut_.find(name); left != leftOut_.end() && *left > 0) {
            --*left;
            return false;
        }
        if (name == u"table") {
            const qsizetype open = findOpen(name, true);
            if (open >= 0) closeFrom(open, true);
        } else if (kCellLevel.contains(name)) {
            closeCell();
        } else if (kFormatting.contains(name)) {
            const qsizetype open = findOpen(name);
            if (open >= 0)
                erase(open);
            else
                unlist(name);
        } else {
            const qsizetype open = findOpen(name);
            if (open >= 0) closeFrom(open, true);
        }
        return true;
    }

    const QString &s_;
    const qsizetype deepest_;
    std::vector<Open> open_;
    QHash<QString, qsizetype> openCount_;
    std::vector<Open> listed_;   // formatting elements closed by others that the parser keeps listed
    bool maybeForeign_ = false;  // once svg or math has opened, their rules may hold
    QHash<QString, qsizetype> leftOut_;
    std::vector<std::pair<qsizetype, qsizetype>> cuts_;
};

}  // namespace

QString withNestingBounded(const QString &html, int deepest) { return Bounder(html, deepest).run(); }

}  // namespace pages
