#include "pages/script_free_copy.h"

#include <gumbo.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QSet>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "pages/nesting_bound.h"
#include "pages/parse_child.h"
#include "pages/picture_links.h"

namespace pages {

namespace {

// The elements a definition page needs, written with their tags.
bool writtenElement(GumboTag tag) {
    static const QSet<int> tags{
        GUMBO_TAG_HTML,    GUMBO_TAG_HEAD,       GUMBO_TAG_BODY,       GUMBO_TAG_TITLE,    GUMBO_TAG_STYLE,
        GUMBO_TAG_A,       GUMBO_TAG_ABBR,       GUMBO_TAG_ACRONYM,    GUMBO_TAG_ADDRESS,  GUMBO_TAG_AREA,
        GUMBO_TAG_ARTICLE, GUMBO_TAG_ASIDE,      GUMBO_TAG_B,          GUMBO_TAG_BDI,      GUMBO_TAG_BDO,
        GUMBO_TAG_BIG,     GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_BR,         GUMBO_TAG_CAPTION,  GUMBO_TAG_CENTER,
        GUMBO_TAG_CITE,    GUMBO_TAG_CODE,       GUMBO_TAG_COL,        GUMBO_TAG_COLGROUP, GUMBO_TAG_DD,
        GUMBO_TAG_DEL,     GUMBO_TAG_DETAILS,    GUMBO_TAG_DFN,        GUMBO_TAG_DIV,      GUMBO_TAG_DL,
        GUMBO_TAG_DT,      GUMBO_TAG_EM,         GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,   GUMBO_TAG_FONT,
        GUMBO_TAG_FOOTER,  GUMBO_TAG_H1,         GUMBO_TAG_H2,         GUMBO_TAG_H3,       GUMBO_TAG_H4,
        GUMBO_TAG_H5,      GUMBO_TAG_H6,         GUMBO_TAG_HEADER,     GUMBO_TAG_HGROUP,   GUMBO_TAG_HR,
        GUMBO_TAG_I,       GUMBO_TAG_IMG,        GUMBO_TAG_INS,        GUMBO_TAG_KBD,      GUMBO_TAG_LI,
        GUMBO_TAG_MAIN,    GUMBO_TAG_MAP,        GUMBO_TAG_MARK,       GUMBO_TAG_NAV,      GUMBO_TAG_NOBR,
        GUMBO_TAG_OL,      GUMBO_TAG_P,          GUMBO_TAG_PRE,        GUMBO_TAG_Q,        GUMBO_TAG_RP,
        GUMBO_TAG_RT,      GUMBO_TAG_RUBY,       GUMBO_TAG_S,          GUMBO_TAG_SAMP,     GUMBO_TAG_SECTION,
        GUMBO_TAG_SMALL,   GUMBO_TAG_SPAN,       GUMBO_TAG_STRIKE,     GUMBO_TAG_STRONG,   GUMBO_TAG_SUB,
        GUMBO_TAG_SUMMARY, GUMBO_TAG_SUP,        GUMBO_TAG_TABLE,      GUMBO_TAG_TBODY,    GUMBO_TAG_TD,
        GUMBO_TAG_TFOOT,   GUMBO_TAG_TH,         GUMBO_TAG_THEAD,      GUMBO_TAG_TIME,     GUMBO_TAG_TR,
        GUMBO_TAG_TT,      GUMBO_TAG_U,          GUMBO_TAG_UL,         GUMBO_TAG_VAR,      GUMBO_TAG_WBR};
    return tags.contains(tag);
}

// Elements that go with all they hold: scripts, what is read as a document or a script elsewhere,
// form fields (their text is no text of the page), and the tags of the head that act (meta,
// base, link: refresh, other addresses, name lookups and connections ahead of a click).
bool removedWhole(GumboTag tag) {
    static const QSet<int> tags{GUMBO_TAG_SCRIPT, GUMBO_TAG_NOSCRIPT, GUMBO_TAG_TEMPLATE, GUMBO_TAG_IFRAME,
                                GUMBO_TAG_FRAME,  GUMBO_TAG_FRAMESET, GUMBO_TAG_NOFRAMES, GUMBO_TAG_NOEMBED,
                                GUMBO_TAG_EMBED,  GUMBO_TAG_APPLET,   GUMBO_TAG_PARAM,    GUMBO_TAG_TEXTAREA,
                                GUMBO_TAG_SELECT, GUMBO_TAG_OPTION,   GUMBO_TAG_OPTGROUP, GUMBO_TAG_DATALIST,
                                GUMBO_TAG_INPUT,  GUMBO_TAG_KEYGEN,   GUMBO_TAG_META,     GUMBO_TAG_BASE,
                                GUMBO_TAG_LINK,   GUMBO_TAG_BGSOUND,  GUMBO_TAG_SOURCE,   GUMBO_TAG_TRACK};
    return tags.contains(tag);
}

// Elements written without an end tag.
bool isVoid(GumboTag tag) {
    static const QSet<int> tags{GUMBO_TAG_AREA, GUMBO_TAG_BR,  GUMBO_TAG_COL,
                                GUMBO_TAG_HR,   GUMBO_TAG_IMG, GUMBO_TAG_WBR};
    return tags.contains(tag);
}

enum class Kind { Plain, Fetched, Link, Css, Srcset, Fragment };

// The attributes kept, with what their value is.
Kind attributeKind(const QByteArray &name, GumboTag tag, bool *kept) {
    static const QSet<QByteArray> plain{
        "abbr",        "align",     "alink",    "alt",      "axis",  "bgcolor", "border",  "cellpadding",
        "cellspacing", "char",      "charoff",  "class",    "clear", "color",   "cols",    "colspan",
        "compact",     "coords",    "datetime", "dir",      "face",  "frame",   "headers", "height",
        "hidden",      "hspace",    "id",       "ismap",    "lang",  "link",    "media",   "name",
        "noshade",     "nowrap",    "open",     "reversed", "rows",  "rowspan", "rules",   "scope",
        "shape",       "size",      "sizes",    "span",     "start", "summary", "target",  "text",
        "title",       "translate", "type",     "valign",   "value", "vlink",   "vspace",  "width"};
    *kept = true;
    if (name == "style") return Kind::Css;
    if (name == "src" && tag == GUMBO_TAG_IMG) return Kind::Fetched;
    if (name == "srcset" && tag == GUMBO_TAG_IMG) return Kind::Srcset;
    if (name == "background") return Kind::Fetched;
    if (name == "href" && (tag == GUMBO_TAG_A || tag == GUMBO_TAG_AREA)) return Kind::Link;
    if (name == "usemap") return Kind::Fragment;
    if (plain.contains(name)) return Kind::Plain;
    *kept = false;
    return Kind::Plain;
}

bool cssNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool isHex(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// CSS text as the browser's tokenizer reads it: CR LF, CR and FF each end a line as LF does,
// and NUL is U+FFFD. The judge reads this text, and the copies carry it.
QString cssPreprocessed(QStringView css) {
    QString out;
    out.reserve(css.size());
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css.at(i);
        if (c == u'\r') {
            if (i + 1 < css.size() && css.at(i + 1) == u'\n') ++i;
            out += u'\n';
        } else if (c == u'\f') {
            out += u'\n';
        } else if (c.unicode() == 0) {
            out += QChar(0xfffd);
        } else {
            out += c;
        }
    }
    return out;
}

// White space as CSS has it, once its text is read as above.
bool isCssSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Style text with every address judged: a url() or a string standing for an address (in
// image-set(), src() and the like) that may not be fetched becomes none or an empty string;
// @import and the functions that bring values from elsewhere into a declaration (var, env,
// attr) are put out of use. Escapes are read as CSS reads them, so that no spelling of a name
// passes for another.
class CssJudge {
public:
    CssJudge(QStringView css, const CopyPlaces &places)
        : text_(cssPreprocessed(css)), s_(text_), places_(places) {}

    QString run() {
        while (at_ < s_.size()) step();
        return out_;
    }

private:
    bool fetchable(const QString &address) const {
        return copyMayFetch(address, places_.readable, places_.folder);
    }

    // An escape at at_ (a backslash): the character it stands for; at_ moves past it.
    QString escape() {
        ++at_;
        if (at_ >= s_.size()) return QString(QChar(0xfffd));
        if (isHex(s_.at(at_))) {
            qsizetype end = at_;
            while (end < s_.size() && end - at_ < 6 && isHex(s_.at(end))) ++end;
            bool ok = false;
            const uint code = s_.mid(at_, end - at_).toString().toUInt(&ok, 16);
            at_ = end;
            if (at_ < s_.size() && isCssSpace(s_.at(at_))) ++at_;
            if (!ok || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return QString(QChar(0xfffd));
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        if (s_.at(at_) == QLatin1Char('\n')) {  // a line continued (in a string only)
            ++at_;
            return {};
        }
        return QString(s_.at(at_++));
    }

    // A name (an identifier's letters and escapes) from at_, decoded, in lower case.
    QString name() {
        QString n;
        while (at_ < s_.size()) {
            const QChar c = s_.at(at_);
            if (c == QLatin1Char('\\') && at_ + 1 < s_.size() && s_.at(at_ + 1) != QLatin1Char('\n')) {
                n += escape();
            } else if (cssNameChar(c)) {
                n += c;
                ++at_;
            } else {
                break;
            }
        }
        return n.toLower();
    }

    bool nameStarts(qsizetype i) const {
        if (i >= s_.size()) return false;
        const QChar c = s_.at(i);
        if (cssNameChar(c)) return true;
        return c == QLatin1Char('\\') && i + 1 < s_.size() && s_.at(i + 1) != QLatin1Char('\n');
    }

    // A quoted string from at_: its value decoded; at_ past its end.
    QString string() {
        const QChar quote = s_.at(at_++);
        QString value;
        while (at_ < s_.size()) {
            const QChar c = s_.at(at_);
            if (c == quote) {
                ++at_;
                break;
            }
            if (c == QLatin1Char('\n')) break;  // a bad string ends at the line
            if (c == QLatin1Char('\\')) {
                value += escape();
                continue;
            }
            value += c;
            ++at_;
        }
        return value;
    }

    // Whether a string met now stands for an address: inside a function whose strings are
    // addresses (url, src, image, image-set and its prefixed forms, cross-fade), however deep.
    bool stringIsAddress() const {
        if (importing_ || customValue_) return true;
        static const QSet<QString> addressed{QStringLiteral("url"), QStringLiteral("src"),
                                             QStringLiteral("image"), QStringLiteral("element")};
        for (const QString &f : functions_)
            if (addressed.contains(f) || f.endsWith(QLatin1String("image-set")) ||
                f.endsWith(QLatin1String("cross-fade")))
                return true;
        return false;
    }

    void step() {
        const QChar c = s_.at(at_);
        const qsizetype from = at_;
        if (c == QLatin1Char('/') && at_ + 1 < s_.size() && s_.at(at_ + 1) == QLatin1Char('*')) {
            const qsizetype end = s_.indexOf(QLatin1String("*/"), at_ + 2);
            at_ = end < 0 ? s_.size() : end + 2;
            out_ += s_.mid(from, at_ - from);
            return;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const QString value = string();
            if (stringIsAddress() && !fetchable(value))
                out_ += QLatin1String("\"\"");
            else
                out_ += s_.mid(from, at_ - from);
            return;
        }
        if (c == QLatin1Char('@') && nameStarts(at_ + 1)) {
            ++at_;
            const QString keyword = name();
            if (keyword == QLatin1String("import")) {
                out_ += QLatin1String("@x-import");
                importing_ = true;
            } else
                out_ += s_.mid(from, at_ - from);
            return;
        }
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            importing_ = customValue_ = false;
            out_ += c;
            ++at_;
            return;
        }
        if (c == QLatin1Char('(')) {
            functions_.push_back(QString());
            out_ += c;
            ++at_;
            return;
        }
        if (c == QLatin1Char(')')) {
            if (!functions_.empty()) functions_.pop_back();
            out_ += c;
            ++at_;
            return;
        }
        if (nameStarts(at_)) {
            const QString word = name();
            const qsizetype nameEnd = at_;
            if (at_ < s_.size() && s_.at(at_) == QLatin1Char('(')) {
                ++at_;
                if (word == QLatin1String("url")) {
                    qsizetype i = at_;
                    while (i < s_.size() && s_.at(i).isSpace()) ++i;
                    if (i >= s_.size() || (s_.at(i) != QLatin1Char('"') && s_.at(i) != QLatin1Char('\''))) {
                        urlToken(from);
                        return;
                    }
                    // url("..."): its string is an address.
                    functions_.push_back(word);
                    out_ += s_.mid(from, at_ - from);
                    return;
                }
                functions_.push_back(word);
                if (word == QLatin1String("var") || word == QLatin1String("env") ||
                    word == QLatin1String("attr"))
                    out_ += QLatin1String("x-") + word + QLatin1Char('(');
                else
                    out_ += s_.mid(from, at_ - from);
                return;
            }
            // A custom property's value is brought into other declarations: its strings count
            // as addresses.
            if (word.startsWith(QLatin1String("--")) && functions_.empty()) {
                qsizetype i = at_;
                while (i < s_.size() && s_.at(i).isSpace()) ++i;
                if (i < s_.size() && s_.at(i) == QLatin1Char(':')) customValue_ = true;
            }
            out_ += s_.mid(from, nameEnd - from);
            return;
        }
        if (c == QLatin1Char('\\')) {  // an escape outside a name: one character
            escape();
            out_ += s_.mid(from, at_ - from);
            return;
        }
        out_ += c;
        ++at_;
    }

    // An unquoted url( from its name at `from`, at_ just past "(": the address up to ")".
    void urlToken(qsizetype from) {
        QString value;
        while (at_ < s_.size() && s_.at(at_) != QLatin1Char(')')) {
            if (s_.at(at_) == QLatin1Char('\\')) {
                value += escape();
                continue;
            }
            value += s_.at(at_++);
        }
        if (at_ < s_.size()) ++at_;
        if (fetchable(value.trimmed()))
            out_ += s_.mid(from, at_ - from);
        else
            out_ += QLatin1String("none");
    }

    const QString text_;
    QStringView s_;
    const CopyPlaces &places_;
    qsizetype at_ = 0;
    QString out_;
    std::vector<QString> functions_;
    bool importing_ = false;    // after @import, to the end of its rule
    bool customValue_ = false;  // in a custom property's value
};

QString judgedCss(QStringView css, const CopyPlaces &places) { return CssJudge(css, places).run(); }

// A srcset with only the candidates that may be fetched; empty when none may.
QString judgedSrcset(const QString &value, const CopyPlaces &places) {
    QStringList kept;
    qsizetype at = 0;
    const qsizetype n = value.size();
    auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
               c == QLatin1Char('\f') || c == QLatin1Char('\r');
    };
    while (at < n) {
        while (at < n && (blank(value.at(at)) || value.at(at) == QLatin1Char(','))) ++at;
        if (at >= n) break;
        const qsizetype start = at;
        while (at < n && !blank(value.at(at))) ++at;
        QString address = value.mid(start, at - start);
        QString descriptor;
        if (address.endsWith(QLatin1Char(','))) {
            while (address.endsWith(QLatin1Char(','))) address.chop(1);
        } else {
            const qsizetype d = at;
            int depth = 0;
            while (at < n && !(depth == 0 && value.at(at) == QLatin1Char(','))) {
                if (value.at(at) == QLatin1Char('(')) ++depth;
                if (value.at(at) == QLatin1Char(')') && depth > 0) --depth;
                ++at;
            }
            descriptor = value.mid(d, at - d).simplified();
        }
        if (!address.isEmpty() && copyMayFetch(address, places.readable, places.folder))
            kept << (descriptor.isEmpty() ? address : address + QLatin1Char(' ') + descriptor);
    }
    return kept.join(QStringLiteral(", "));
}

class Writer {
public:
    Writer(const CopyPlaces &places, const QString &headStart) : places_(places), headStart_(headStart) {}

    void document(const GumboNode *doc) {
        const GumboDocument &d = doc->v.document;
        if (d.has_doctype) {
            auto clean = [](const char *text) {
                QString t = QString::fromUtf8(text ? text : "");
                return t.remove(QLatin1Char('"')).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
            };
            const QString name = clean(d.name).remove(QLatin1Char(' '));
            out_ += QLatin1String("<!DOCTYPE ") + (name.isEmpty() ? QStringLiteral("html") : name);
            const QString publicId = clean(d.public_identifier), systemId = clean(d.system_identifier);
            if (*d.public_identifier)
                out_ +=
                    QLatin1String(" PUBLIC \"") + publicId + QLatin1Char('"') +
                    (*d.system_identifier ? QLatin1String(" \"") + systemId + QLatin1Char('"') : QString());
            else if (*d.system_identifier)
                out_ += QLatin1String(" SYSTEM \"") + systemId + QLatin1Char('"');
            out_ += QLatin1Char('>');
        }
        children(d.children);
    }

    QString result() && { return std::move(out_); }

private:
    // Past kDeepestNesting written levels, elements are written as their content; comments and
    // templates go.
    void children(const GumboVector &list) {
        writeNodes(
            list, OtherNodes::TextOnly,
            [this](const GumboNode *n, const WrittenLevel &level) { return element(n, level.foreign); }, out_,
            writtenDepth_);
    }

    // Writes the element's start (and what it holds, when that is no tree); the level of its
    // children when they are still to be written.
    std::optional<WrittenLevel> element(const GumboNode *n, bool foreign) {
        const GumboElement &e = n->v.element;
        if (removedWhole(e.tag)) return std::nullopt;
        foreign = foreign || e.tag_namespace != GUMBO_NAMESPACE_HTML;
        // Inside svg and math only text is kept: their styles, scripts and titles go whole.
        if (foreign) {
            if (e.tag == GUMBO_TAG_STYLE || e.tag == GUMBO_TAG_TITLE) return std::nullopt;
            return WrittenLevel{&e.children, 0, false, true, {}};
        }
        const bool holdsTree = !isVoid(e.tag) && e.tag != GUMBO_TAG_STYLE;
        if (!writtenElement(e.tag) || (holdsTree && writtenDepth_ >= kDeepestNesting) ||
            writtenElements_ >= kMostElements)
            return WrittenLevel{&e.children, 0, false, false, {}};
        ++writtenElements_;
        const QString name = QString::fromLatin1(gumbo_normalized_tagname(e.tag));
        out_ += QLatin1Char('<') + name;
        attributes(e);
        out_ += QLatin1Char('>');
        if (e.tag == GUMBO_TAG_HEAD) out_ += QLatin1String("<meta charset=\"utf-8\">") + headStart_;
        if (isVoid(e.tag)) return std::nullopt;
        const QString endTag = QLatin1String("</") + name + QLatin1Char('>');
        if (e.tag == GUMBO_TAG_STYLE) {
            QString css;
            for (unsigned i = 0; i < e.children.length; ++i) {
                const auto *child = static_cast<const GumboNode *>(e.children.data[i]);
                if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
                    css += QString::fromUtf8(child->v.text.text);
            }
            // The style's text is written as it is: nothing in it may end the element.
            out_ += judgedCss(css, places_).replace(QLatin1String("</"), QLatin1String("<\\/"));
            out_ += endTag;
            return std::nullopt;
        }
        // A line end right after the start tag of pre is dropped by a parse: one is written
        // ahead of a text that starts with one.
        if (e.tag == GUMBO_TAG_PRE && e.children.length > 0) {
            const auto *first = static_cast<const GumboNode *>(e.children.data[0]);
            if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) &&
                first->v.text.text[0] == '\n')
                out_ += QLatin1Char('\n');
        }
        ++writtenDepth_;
        return WrittenLevel{&e.children, 0, false, false, endTag};
    }

    void attributes(const GumboElement &e) {
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            if (a->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE) continue;
            const QByteArray name = QByteArray(a->name).toLower();
            bool kept = false;
            const Kind kind = attributeKind(name, e.tag, &kept);
            if (!kept) continue;
            QString value = QString::fromUtf8(a->value);
            switch (kind) {
                case Kind::Plain:
                    break;
                case Kind::Fetched:
                    if (!copyMayFetch(value, places_.readable, places_.folder)) continue;
                    break;
                case Kind::Link:
                    if (!copyMayLink(value, places_.readable, places_.folder)) continue;
                    break;
                case Kind::Fragment:
                    if (!value.startsWith(QLatin1Char('#'))) continue;
                    break;
                case Kind::Css:
                    value = judgedCss(value, places_);
                    break;
                case Kind::Srcset:
                    value = judgedSrcset(value, places_);
                    if (value.isEmpty()) continue;
                    break;
            }
            out_ += QLatin1Char(' ') + QString::fromLatin1(name) + QLatin1String("=\"");
            escapeInto(out_, value, true);
            out_ += QLatin1Char('"');
        }
    }

    const CopyPlaces &places_;
    const QString headStart_;
    QString out_;
    int writtenDepth_ = 0;  // elements written with their tags around the one being written
    qsizetype writtenElements_ = 0;
};

QString written(const QString &html, const CopyPlaces &places, const QString &headStart, FieldsBound fields) {
    // The copy is written from the parser's own tree, within the bound of depth and elements;
    // a page whose parse passes its budget is written from its text.
    // A large page is bounded first where its parse can be ended (see boundedDefinition); what
    // comes back parses within the bound, in a moment. So does a page made of parts already
    // bounded.
    const QString page =
        fields == FieldsBound::No && html.size() > kParsedInProcess ? boundedDefinition(html).html : html;
    std::optional<PageParse> parse(std::in_place, page.toUtf8());
    if (!parse->output()) parse.emplace(textOfPage(html).toUtf8(), ParseBudget::unbounded());
    Writer writer(places, headStart);
    if (parse->output()) writer.document(parse->output()->document);
    return std::move(writer).result();
}

}  // namespace

QString clearedPage(const QString &html, const CopyPlaces &places, FieldsBound fields) {
    return written(html, places, {}, fields);
}

QString scriptFreePolicy(const QString &ownScript) {
    QString scripts = QStringLiteral("'none'");
    if (!ownScript.isEmpty())
        scripts =
            QStringLiteral("'sha256-%1'")
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(ownScript.toUtf8(), QCryptographicHash::Sha256).toBase64()));
    return QStringLiteral(
               "default-src 'none'; script-src %1; script-src-attr 'none'; connect-src 'none'; "
               "object-src 'none'; frame-src 'none'; child-src 'none'; worker-src 'none'; "
               "form-action 'none'; base-uri 'none'; img-src file: data:; media-src file: data:; "
               "font-src file: data:; style-src 'unsafe-inline' file: data:")
        .arg(scripts);
}

QString scriptFreeCopy(const QString &html, const CopyPlaces &places, const QString &ownScript,
                       FieldsBound fields) {
    const QString head = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"") +
                         scriptFreePolicy(ownScript) +
                         QStringLiteral("\"><meta http-equiv=\"x-dns-prefetch-control\" content=\"off\">");
    return written(html, places, head, fields);
}

}  // namespace pages
