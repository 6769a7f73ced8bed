/*
 * Keeps stored HTML within a depth and a number of elements by measuring the tree its parse gives.
 * A field whose tree fits comes back unchanged, unless a rewrite is asked for; otherwise Writer
 * walks the tree and writes it out again, and a field with no usable parse falls back to
 * textOfPage, which needs no parser. Whole pages are only measured, never rewritten. Input longer
 * than kParsedInProcess does the same work in a child process, and the result comes back as a byte
 * stream whose fields must be read in the order they were written. The tree belongs to its
 * PageParse, so it is measured and written while that object lives.
 */
#include "pages/nesting_bound.h"

#include <QDataStream>
#include <cstring>
#include <optional>
#include <vector>

#include "pages/parse_child.h"

namespace pages {

namespace {

// Levels a page puts around a field of its own (the document, its body, the table cell and
// paragraph the field stands in, and a few to spare).
constexpr int kPageFrame = 16;

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Changes A to Z only, as HTML does for tag names; other letters stay as written.
QString asciiLower(QString s) {
    for (QChar &c : s)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return s;
}

// For child lists only: an attribute list holds GumboAttribute pointers in the same untyped
// vector.
const GumboNode *nodeAt(const GumboVector &v, unsigned i) {
    return static_cast<const GumboNode *>(v.data[i]);
}

// The HTML elements whose text the parser reads as it is, and those that hold nothing.
bool rawText(GumboTag tag) {
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_XMP ||
           tag == GUMBO_TAG_IFRAME || tag == GUMBO_TAG_NOEMBED || tag == GUMBO_TAG_NOFRAMES;
}
// These get no end tag and open no level, so the depth limit does not apply to them.
bool isVoid(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_AREA:
        case GUMBO_TAG_BASE:
        case GUMBO_TAG_BASEFONT:
        case GUMBO_TAG_BGSOUND:
        case GUMBO_TAG_BR:
        case GUMBO_TAG_COL:
        case GUMBO_TAG_EMBED:
        case GUMBO_TAG_FRAME:
        case GUMBO_TAG_HR:
        case GUMBO_TAG_IMG:
        case GUMBO_TAG_INPUT:
        case GUMBO_TAG_KEYGEN:
        case GUMBO_TAG_LINK:
        case GUMBO_TAG_META:
        case GUMBO_TAG_PARAM:
        case GUMBO_TAG_SOURCE:
        case GUMBO_TAG_TRACK:
        case GUMBO_TAG_WBR:
            return true;
        default:
            return false;
    }
}

// The element's name as a page writes it.
QString elementName(const GumboElement &e) {
    QString name;
    if (e.tag != GUMBO_TAG_UNKNOWN) {
        name = QString::fromLatin1(gumbo_normalized_tagname(e.tag));
    } else {
        // The name as the start tag wrote it, up to a blank, "/" or ">".
        const GumboStringPiece &tag = e.original_tag;
        // An empty name makes element() leave the tags out and keep the content.
        if (!tag.data || tag.length < 2 || tag.data[0] != '<') return {};
        // For "<My-Tag a=1>" the scan stops at index 7, which gives "my-tag". The text points into
        // the parsed bytes, so the parse must still be alive.
        size_t end = 1;
        while (end < tag.length && !std::strchr(" \t\n\f\r/>", tag.data[end])) ++end;
        name = asciiLower(QString::fromUtf8(tag.data + 1, qsizetype(end - 1)));
    }
    // SVG has mixed-case names: "foreignobject" becomes "foreignObject". A name the parser's table
    // does not hold stays as it is.
    if (e.tag_namespace == GUMBO_NAMESPACE_SVG) {
        const QByteArray lower = name.toUtf8();
        const GumboStringPiece piece{lower.constData(), size_t(lower.size())};
        if (const char *svg = gumbo_normalize_svg_tagname(&piece)) name = QString::fromLatin1(svg);
    }
    return name;
}

// Writes a tree out again as the parser read it, bounded: past `deepest` written levels or
// `most` written elements, elements are written as their content (scripts, styles and templates
// not at all), with neither start nor end tag.
class Writer {
public:
    Writer(int deepest, qsizetype most) : deepest_(deepest), most_(most) {}

    // Head content is written before body content, with nothing to mark where one ends. Comments
    // standing outside head and body are not written.
    void document(const GumboNode *doc) {
        const GumboVector &top = doc->v.document.children;
        for (unsigned i = 0; i < top.length; ++i) {
            const GumboNode *n = nodeAt(top, i);
            if (n->type != GUMBO_NODE_ELEMENT || n->v.element.tag != GUMBO_TAG_HTML) continue;
            // The document's own elements (html, head, body) are a page's: their content is the field.
            const GumboVector &parts = n->v.element.children;
            for (unsigned k = 0; k < parts.length; ++k) {
                const GumboNode *part = nodeAt(parts, k);
                if (part->type == GUMBO_NODE_ELEMENT) children(part->v.element.children);
            }
        }
    }

    QString result() && { return std::move(out_); }
    qsizetype leftOut() const { return leftOut_; }

private:
    // element() only raises depth_ and nothing in this class lowers it, so depth_ is handed to
    // writeNodes together with the output.
    void children(const GumboVector &list) {
        writeNodes(
            list, OtherNodes::AsParsed,
            [this](const GumboNode *n, const WrittenLevel &level) { return element(n, level.raw); }, out_,
            depth_);
    }

    // Writes a start tag and returns the level holding the element's children and end tag, or
    // nothing when there is no content to go into.
    std::optional<WrittenLevel> element(const GumboNode *n, bool inRaw) {
        const GumboElement &e = n->v.element;
        const bool html = e.tag_namespace == GUMBO_NAMESPACE_HTML;
        const QString name = elementName(e);
        const bool holds = !(html && isVoid(e.tag));
        if (name.isEmpty() || (html && e.tag == GUMBO_TAG_PLAINTEXT) || written_ >= most_ ||
            (holds && depth_ >= deepest_)) {
            // The children stay at the parent's depth, so at the limit each nested element that
            // can hold content is left out in turn while its text is kept. Raw text and templates
            // go whole, since their content would otherwise turn into ordinary page content.
            ++leftOut_;
            if (html && (rawText(e.tag) || e.tag == GUMBO_TAG_TEMPLATE)) return std::nullopt;
            return WrittenLevel{&e.children, 0, inRaw, false, {}};
        }
        ++written_;
        out_ += QLatin1Char('<') + name;
        // The parser splits the prefix off a foreign attribute: xlink:href is held as "href" in
        // the XLink namespace, so the prefix is put back. A plain xmlns has none to restore.
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            out_ += QLatin1Char(' ');
            switch (a->attr_namespace) {
                case GUMBO_ATTR_NAMESPACE_XLINK:
                    out_ += QLatin1String("xlink:");
                    break;
                case GUMBO_ATTR_NAMESPACE_XML:
                    out_ += QLatin1String("xml:");
                    break;
                case GUMBO_ATTR_NAMESPACE_XMLNS:
                    if (qstrcmp(a->name, "xmlns") != 0) out_ += QLatin1String("xmlns:");
                    break;
                default:
                    break;
            }
            out_ += QString::fromUtf8(a->name) + QLatin1String("=\"");
            // The value is put between double quotes whatever the source used, so a quote inside
            // it must become &quot;.
            escapeInto(out_, QString::fromUtf8(a->value), true);
            out_ += QLatin1Char('"');
        }
        out_ += QLatin1Char('>');
        if (!holds) return std::nullopt;
        // A line end right after the start tag of these is dropped by a parse.
        if (html && (e.tag == GUMBO_TAG_PRE || e.tag == GUMBO_TAG_TEXTAREA || e.tag == GUMBO_TAG_LISTING) &&
            e.children.length > 0) {
            // For a pre whose tree text is "\nx", writing that text alone would parse back as "x";
            // the extra line end is the one the parse drops.
            const GumboNode *first = nodeAt(e.children, 0);
            if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) &&
                first->v.text.text[0] == '\n')
                out_ += QLatin1Char('\n');
        }
        ++depth_;
        // Only HTML elements count as raw: a style inside SVG is parsed as ordinary markup, so its
        // text needs escaping.
        return WrittenLevel{&e.children, 0, html && rawText(e.tag), false,
                            QLatin1String("</") + name + QLatin1Char('>')};
    }

    const int deepest_;
    const qsizetype most_;
    int depth_ = 0;
    // Void elements count in written_ too, though they never raise depth_.
    qsizetype written_ = 0, leftOut_ = 0;
    QString out_;
};

// A field as a page parses it: as the body of a document of today's HTML.
QByteArray asDocument(const QString &field) { return QByteArrayLiteral("<!DOCTYPE html>") + field.toUtf8(); }

// The frame is room kept for the page around a field: with the default bound and a frame of 16, a
// field may reach depth 496 and 99,984 elements.
bool within(const TreeSize &size, const NestingBound &bound, int frame) {
    return size.deepest <= bound.deepest - frame && size.elements <= bound.elements - frame;
}

}  // namespace

// One forward pass: "a<b>c</b> < d" gives "ac &lt; d". No "<" or ">" from the input is copied
// bare, so the result holds no tags. Text between script tags stays as text.
QString textOfPage(const QString &html) {
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = html.at(i);
        if (c != u'<') {
            out += c == u'>' ? QStringLiteral("&gt;") : QString(c);
            continue;
        }
        const QChar next = i + 1 < n ? html.at(i + 1) : QChar();
        if (isAsciiLetter(next) || next == u'/' || next == u'!' || next == u'?') {
            const qsizetype close = html.indexOf(u'>', i + 1);
            // A tag that is never closed takes the rest of the input with it.
            if (close < 0) break;
            i = close;
            continue;
        }
        out += QLatin1String("&lt;");
    }
    return out;
}

namespace {

BoundedHtml boundedHere(const QString &html, const NestingBound &bound, const ParseBudget &budget,
                        bool written) {
    BoundedHtml result;
    const PageParse parse(asDocument(html), budget);
    if (!parse.output()) {
        result.html = textOfPage(html);
        result.asText = true;
        return result;
    }
    result.given = treeSize(parse.output()->document);
    if (!written && within(result.given, bound, kPageFrame)) {
        result.html = html;
        return result;
    }
    // The tree counts html and body as levels 1 and 2, which Writer does not write. With the
    // default bound it may therefore open 494 levels, the last of them at depth 496, the limit
    // within() applies.
    Writer writer(bound.deepest - kPageFrame - 2, bound.elements - kPageFrame);
    writer.document(parse.output()->document);
    result.leftOut = writer.leftOut();
    result.html = std::move(writer).result();
    return result;
}

}  // namespace

BoundedHtml boundedDefinition(const QString &html, const NestingBound &bound, const ParseBudget &budget,
                              bool written) {
    if (html.size() <= kParsedInProcess) return boundedHere(html, bound, budget, written);
    // A larger page is bounded in a child process, so that no fault of the parser's holds the
    // program; the parse ends there by its own budget of work.
    const std::optional<QByteArray> answer = inParsingChild(
        [&] {
            const BoundedHtml b = boundedHere(html, bound, budget, written);
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Fixed-width types, in the order the parent reads them below; change both sides
            // together.
            out << b.asText << qint32(b.given.deepest) << qint64(b.given.elements) << qint64(b.leftOut)
                << b.html;
            return bytes;
        },
        budget.workBounded());
    BoundedHtml result;
    if (answer) {
        QDataStream in(*answer);
        qint32 deepest = 0;
        qint64 elements = 0, leftOut = 0;
        in >> result.asText >> deepest >> elements >> leftOut >> result.html;
        result.given = {deepest, elements};
        result.leftOut = leftOut;
        if (in.status() == QDataStream::Ok) return result;
    }
    // Reached when the child gave no answer or one that could not be read. A partial read may have
    // filled some values, so all are reset before the text is made here.
    result = {};
    result.html = textOfPage(html);
    result.asText = true;
    return result;
}

std::optional<TreeSize> pageTree(const QString &page, const ParseBudget &budget) {
    // The page is parsed as it stands, with no document type added, unlike a field.
    const auto here = [&]() -> std::optional<TreeSize> {
        const PageParse parse(page.toUtf8(), budget);
        if (!parse.output()) return std::nullopt;
        return treeSize(parse.output()->document);
    };
    if (page.size() <= kParsedInProcess) return here();
    const std::optional<QByteArray> answer = inParsingChild(
        [&] {
            const std::optional<TreeSize> tree = here();
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // A parse without a tree is sent as false and two zeros, so the stream has the same
            // layout either way.
            out << bool(tree) << qint32(tree ? tree->deepest : 0) << qint64(tree ? tree->elements : 0);
            return bytes;
        },
        budget.workBounded());
    if (!answer) return std::nullopt;
    QDataStream in(*answer);
    bool parsed = false;
    qint32 deepest = 0;
    qint64 elements = 0;
    in >> parsed >> deepest >> elements;
    // A failed read and a parse past its budget both give no tree, and pageWithinBound then
    // answers false.
    if (in.status() != QDataStream::Ok || !parsed) return std::nullopt;
    return TreeSize{deepest, elements};
}

// No frame is taken off, because a whole page's tree already includes its own outer levels: depth
// 512 passes the default bound and 513 does not.
bool treeWithinBound(const TreeSize &tree, const NestingBound &bound) { return within(tree, bound, 0); }

bool pageWithinBound(const QString &page, const NestingBound &bound, const ParseBudget &budget) {
    const std::optional<TreeSize> tree = pageTree(page, budget);
    return tree && treeWithinBound(*tree, bound);
}

}  // namespace pages
