#include "pages/script_free_copy.h"

#include <gumbo.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pages {

namespace {

using Range = std::pair<qsizetype, qsizetype>;  // [begin, end) in the page's UTF-8 bytes

// One parse of the page. The parser's memory is held here and freed as a whole with the parse:
// the parser drops some of what it allocates for tokens it ignores (a misplaced document type).
class Parse {
public:
    explicit Parse(const QByteArray &bytes) : bytes_(bytes) {
        GumboOptions options = kGumboDefaultOptions;
        options.allocator = [](void *self, size_t size) {
            void *block = std::malloc(size);
            if (block) static_cast<Parse *>(self)->blocks_.push_back(block);
            return block;
        };
        options.deallocator = [](void *, void *) {};
        options.userdata = this;
        out_ = gumbo_parse_with_options(&options, bytes.constData(), size_t(bytes.size()));
    }
    ~Parse() {
        for (void *block : blocks_) std::free(block);
    }
    Parse(const Parse &) = delete;
    Parse &operator=(const Parse &) = delete;

    const GumboOutput *output() const { return out_; }
    // The range of a piece of the page, or none for a piece the parser made up.
    std::optional<Range> rangeOf(const char *data, size_t length) const {
        const char *begin = bytes_.constData();
        if (!data || length == 0 || data < begin || data + length > begin + bytes_.size())
            return std::nullopt;
        return Range{data - begin, data - begin + qsizetype(length)};
    }

private:
    const QByteArray &bytes_;
    std::vector<void *> blocks_;
    GumboOutput *out_ = nullptr;
};

// An attribute value as the browser reads an address: character references already decoded by
// the parser, blanks and control characters dropped anywhere, letter case ignored.
QByteArray addressForm(const char *value) {
    QByteArray out;
    for (const char *p = value; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c > 0x20 && c != 0x7f) out += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return out;
}

bool scriptValue(const char *value) {
    const QByteArray v = addressForm(value);
    return v.contains("javascript:") || v.contains("vbscript:") || v.contains("livescript:") ||
           (v.startsWith("data:") && !v.startsWith("data:image/"));
}

bool scriptAttribute(const GumboAttribute *a) {
    const QByteArray name = QByteArray(a->name).toLower();
    if (name.startsWith("on") || name == "srcdoc") return true;
    return scriptValue(a->value);
}

// Elements removed with what they hold when their end tag is written (what they hold is script
// text, or markup the browser reads otherwise), else their tags alone.
bool removedWhole(GumboTag tag) {
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_NOSCRIPT || tag == GUMBO_TAG_IFRAME;
}

// Elements whose tags go (what they hold stays, as the page's fallback shows it).
bool tagRemoved(const GumboElement &e) {
    switch (e.tag) {
        case GUMBO_TAG_FRAME:
        case GUMBO_TAG_FRAMESET:
        case GUMBO_TAG_OBJECT:
        case GUMBO_TAG_EMBED:
        case GUMBO_TAG_APPLET:
        case GUMBO_TAG_BASE:
            return true;
        case GUMBO_TAG_META: {
            const GumboAttribute *equiv = gumbo_get_attribute(&e.attributes, "http-equiv");
            return equiv && addressForm(equiv->value) == "refresh";
        }
        default:
            return false;
    }
}

// Elements whose content the parser takes as text. Another parser's reading of the same bytes
// (newer rules for foreign content, scripting on or off) may take it as markup instead.
bool holdsText(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_XMP:
        case GUMBO_TAG_NOEMBED:
        case GUMBO_TAG_NOFRAMES:
        case GUMBO_TAG_TEXTAREA:
        case GUMBO_TAG_TITLE:
        case GUMBO_TAG_PLAINTEXT:
            return true;
        default:
            return false;
    }
}

bool holdsScript(const QByteArray &bytes, int depth);

class Collector {
public:
    explicit Collector(const Parse &parse, int depth = 0) : parse_(parse), depth_(depth) {}

    // False when something to remove has no place in the text (the parser made it up).
    // underForeign: inside an svg or math element.
    bool visit(const GumboNode *node, bool underForeign = false) {
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) {
            if (node->type == GUMBO_NODE_DOCUMENT) return children(node->v.document.children, false);
            return true;
        }
        const GumboElement &e = node->v.element;
        underForeign = underForeign || e.tag_namespace != GUMBO_NAMESPACE_HTML;
        const auto start = parse_.rangeOf(e.original_tag.data, e.original_tag.length);
        const auto end = parse_.rangeOf(e.original_end_tag.data, e.original_end_tag.length);
        if (removedWhole(e.tag) || tagRemoved(e)) {
            if (removedWhole(e.tag) && start && end && end->first >= start->second) {
                ranges_.push_back({start->first, end->second});
                return true;
            }
            // An element with no tag of its own in the text holds nothing that could run.
            if (start) ranges_.push_back(*start);
            if (end) ranges_.push_back(*end);
            if (!start && e.tag == GUMBO_TAG_SCRIPT && e.children.length > 0) return false;
            // A script left open to the end of the page: its text goes too.
            if (removedWhole(e.tag)) pushTexts(e.children, [](const QByteArray &) { return true; });
        }
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            if (!scriptAttribute(a)) continue;
            const auto name = parse_.rangeOf(a->original_name.data, a->original_name.length);
            if (!name) return false;
            const auto value = parse_.rangeOf(a->original_value.data, a->original_value.length);
            ranges_.push_back({name->first, value ? value->second : name->second});
        }
        // Inside svg and math the rules of which elements hold text changed over time: text that
        // would hold a script if read as markup is removed.
        if (underForeign && holdsText(e.tag))
            pushTexts(e.children, [this](const QByteArray &text) {
                return text.contains('<') && holdsScript(text, depth_ + 1);
            });
        return children(e.children, underForeign);
    }

    std::vector<Range> ranges() && { return std::move(ranges_); }

private:
    bool children(const GumboVector &list, bool underForeign) {
        for (unsigned i = 0; i < list.length; ++i)
            if (!visit(static_cast<const GumboNode *>(list.data[i]), underForeign)) return false;
        return true;
    }

    // Removes the text children that `removes`.
    void pushTexts(const GumboVector &list, const std::function<bool(const QByteArray &)> &removes) {
        for (unsigned i = 0; i < list.length; ++i) {
            const auto *child = static_cast<const GumboNode *>(list.data[i]);
            if (child->type != GUMBO_NODE_TEXT && child->type != GUMBO_NODE_WHITESPACE &&
                child->type != GUMBO_NODE_CDATA)
                continue;
            const GumboStringPiece &text = child->v.text.original_text;
            const auto range = parse_.rangeOf(text.data, text.length);
            if (!range) continue;
            if (removes(QByteArray(text.data, qsizetype(text.length)))) ranges_.push_back(*range);
        }
    }

    const Parse &parse_;
    const int depth_;
    std::vector<Range> ranges_;
};

bool holdsScript(const QByteArray &bytes, int depth) {
    if (depth > 4) return true;
    const Parse parse(bytes);
    Collector collector(parse, depth);
    return !collector.visit(parse.output()->document) || !std::move(collector).ranges().empty();
}

// Removes the ranges (overlapping ones merged); a removed attribute leaves a blank, so that the
// words on either side stay apart.
QByteArray removed(const QByteArray &bytes, std::vector<Range> ranges) {
    std::sort(ranges.begin(), ranges.end());
    QByteArray out;
    qsizetype at = 0;
    for (const Range &r : ranges) {
        if (r.second <= at) continue;
        if (r.first > at) out += bytes.mid(at, r.first - at);
        out += ' ';
        at = std::max(at, r.second);
    }
    out += bytes.mid(at);
    return out;
}

// Where the policy goes: just after the head's own start tag, else after the document type
// (before it the page would lose its standards mode), else first.
qsizetype policyPlace(const QByteArray &bytes) {
    const Parse parse(bytes);
    const GumboNode *root = parse.output()->root;
    for (unsigned i = 0; root && i < root->v.element.children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(root->v.element.children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_HEAD) {
            const GumboElement &head = child->v.element;
            if (const auto tag = parse.rangeOf(head.original_tag.data, head.original_tag.length))
                return tag->second;
        }
    }
    // A document type comes first, after blanks and comments; it ends at its first ">".
    qsizetype at = 0;
    while (true) {
        while (at < bytes.size() && bytes.at(at) != 0 && std::strchr(" \t\n\f\r", bytes.at(at))) ++at;
        if (!bytes.mid(at, 4).startsWith("<!--")) break;
        const qsizetype close = bytes.indexOf("-->", at + 4);
        if (close < 0) return 0;
        at = close + 3;
    }
    if (bytes.mid(at, 9).toLower() == "<!doctype") {
        const qsizetype close = bytes.indexOf('>', at);
        return close < 0 ? 0 : close + 1;
    }
    return 0;
}

}  // namespace

QString withoutScripts(const QString &html) {
    QByteArray bytes = html.toUtf8();
    // Each round removes bytes, so the rounds end; a page that still holds something after many
    // rounds is shown as text.
    for (int round = 0; round < 32; ++round) {
        std::vector<Range> ranges;
        {
            const Parse parse(bytes);
            Collector collector(parse);
            if (!collector.visit(parse.output()->document)) break;
            ranges = std::move(collector).ranges();
        }
        if (ranges.empty()) return QString::fromUtf8(bytes);
        bytes = removed(bytes, std::move(ranges));
    }
    return html.toHtmlEscaped();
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

QString scriptFreeCopy(const QString &html, const QString &ownScript) {
    const QByteArray bytes = withoutScripts(html).toUtf8();
    const qsizetype place = policyPlace(bytes);
    const QByteArray meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                            scriptFreePolicy(ownScript).toUtf8() + "\">";
    return QString::fromUtf8(bytes.left(place) + meta + bytes.mid(place));
}

}  // namespace pages
