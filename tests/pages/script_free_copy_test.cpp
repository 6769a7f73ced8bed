// The copies handed to other programs, written out anew from the page's parse: read again, they
// hold only what a definition page needs and no address to fetch outside the readable folders.
#include "pages/script_free_copy.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <QCryptographicHash>
#include <QDir>
#include <QSet>
#include <functional>
#include <vector>

#include "app/print_qstring.h"
#include "pages/hostile_pages.h"
#include "pages/nesting_bound.h"
#include "platform/file_url.h"
#include "support/test_support.h"

using namespace pages;

namespace {

// Gives a set of small hostile or ordinary pages to clearedPage and scriptFreeCopy and checks the
// text that comes back. Some checks compare that text directly; others hand it to Reading, which
// parses it again with Gumbo and gathers a fault for whatever a copy may not hold. This fixture
// supplies the folders those copies are judged against: a pictures folder and a copies folder that
// count as readable, and a file beside the pictures that does not. The last tests look at the
// policy in the head and at the escaping that both tree writers share.
class ClearedCopies : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::writeFile(pictures + "/own.png", "picture");
        testsupport::writeFile(copies.file("page.png"), "picture");
        // This file really exists, one level above the pictures folder. A copy that leaves it out
        // therefore does so because of where it lies, not because it is missing.
        testsupport::writeFile(dico.file("secret.png"), "beside the dictionary");
    }
    // These two must stay declared before the constants below. Members are initialised in the
    // order of declaration, and pictures, places and own all take their paths from these folders.
    testsupport::TempFolder dico, copies;
    const QString pictures = dico.file("essai_img");
    // The inner list holds the readable folders. The copies folder is given a second time, alone,
    // as the place of the copy itself. The dictionary folder is left out on purpose: only its
    // pictures subfolder may be read.
    const CopyPlaces places{{pictures, copies.path()}, copies.path()};
    const QString own = platform::fileUrl(pictures + "/own.png");
};

// What a written copy may hold, read again by the parser: the elements and attributes of a
// definition page, and no address to fetch but data: pictures and files of the readable folders.
struct Reading {
    // Grows during a walk and is not cleared by read, so each page gets a Reading of its own. An
    // empty list is a pass; the tests join it into one string so that a failure prints every fault
    // at once.
    QStringList faults;

    // The caller decides what counts as a forbidden value: outside returns true for an attribute
    // value or style text that must not be in the copy. The element and attribute lists are the
    // same for all callers.
    void read(const QString &html, const std::function<bool(const QString &)> &outside) {
        const QByteArray bytes = html.toUtf8();
        // Gumbo's tree keeps pointers into the bytes it parsed, so the UTF-8 buffer has a name and
        // lives until the tree is destroyed. The options used to destroy it must be those used to
        // parse it, since they carry the allocator.
        GumboOutput *out =
            gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(), size_t(bytes.size()));
        visit(out->document, outside);
        gumbo_destroy_output(&kGumboDefaultOptions, out);
    }

    // Walks depth first with one call per level of nesting, which suits the short pages of these
    // tests. It does not stop at a fault, so one bad element can add several: its name, its
    // attributes and whatever lies inside it.
    void visit(const GumboNode *node, const std::function<bool(const QString &)> &outside) {
        // A list of what is allowed, not of what is forbidden: script, link, base, iframe or svg
        // fail simply by being absent. An element Gumbo does not know has an empty normalized
        // name, which is absent too. Being static, the set is built once, not at every node.
        static const QSet<QString> elements{
            "html",     "head",   "body",       "title",   "style",   "meta",   "a",     "abbr",  "address",
            "b",        "big",    "blockquote", "br",      "caption", "center", "cite",  "code",  "col",
            "colgroup", "dd",     "del",        "details", "div",     "dl",     "dt",    "em",    "font",
            "h1",       "h2",     "h3",         "h4",      "h5",      "h6",     "hr",    "i",     "img",
            "ins",      "kbd",    "li",         "ol",      "p",       "pre",    "q",     "s",     "small",
            "span",     "strike", "strong",     "sub",     "summary", "sup",    "table", "tbody", "td",
            "tfoot",    "th",     "thead",      "tr",      "tt",      "u",      "ul",    "var",   "wbr",
            "nobr",     "figure"};
        // Event handlers, ping, cite, longdesc, poster and action fail by absence, whatever their
        // value. Attributes that can name a picture, such as src, srcset, background and style,
        // are allowed here and have their values judged below.
        static const QSet<QString> attributes{
            "align",   "alt",        "bgcolor", "border", "cellpadding", "cellspacing", "class",
            "color",   "colspan",    "dir",     "face",   "height",      "id",          "lang",
            "name",    "rowspan",    "size",    "src",    "srcset",      "style",       "title",
            "valign",  "width",      "href",    "open",   "target",      "charset",     "http-equiv",
            "content", "background", "type",    "hspace", "vspace",      "nowrap"};
        if (node->type == GUMBO_NODE_DOCUMENT) {
            for (unsigned i = 0; i < node->v.document.children.length; ++i)
                visit(static_cast<const GumboNode *>(node->v.document.children.data[i]), outside);
            return;
        }
        // Text and comments end the walk without a fault: an address that is only shown as text is
        // not fetched. Gumbo gives a template its own node type, so the element check would never
        // see it and it has to be reported here.
        if (node->type != GUMBO_NODE_ELEMENT) {
            if (node->type == GUMBO_NODE_TEMPLATE || node->type == GUMBO_NODE_CDATA)
                faults << "template or cdata";
            return;
        }
        const GumboElement &e = node->v.element;
        const QString tag = QString::fromLatin1(gumbo_normalized_tagname(e.tag));
        // The namespace is checked as well as the name, because SVG has elements called a, style
        // and title that would otherwise pass as their HTML namesakes.
        if (e.tag_namespace != GUMBO_NAMESPACE_HTML || !elements.contains(tag)) faults << "element " + tag;
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            const QString name = QString::fromUtf8(a->name), value = QString::fromUtf8(a->value);
            if (!attributes.contains(name)) faults << "attribute " + name;
            // Of the http-equiv values only the two that a copy writes itself may appear, so a
            // refresh is reported as "meta refresh". The value is lowered first because the copy
            // writes "Content-Security-Policy" with capitals.
            if (tag == "meta" && name == "http-equiv" &&
                !QSet<QString>{"content-security-policy", "x-dns-prefetch-control"}.contains(value.toLower()))
                faults << "meta " + value;
            // The target of an a element is fetched only when the reader follows it, so web links
            // may stay. An href on any other element goes through outside like the rest.
            const bool link = name == "href" && tag == "a";
            if (!link && outside(value)) faults << name + "=" + value;
        }
        // The rules of a style element are a text child, and the walk returns from text without
        // reading it. They must therefore be judged here, while the parent is known.
        if (tag == "style")
            for (unsigned i = 0; i < e.children.length; ++i) {
                const auto *t = static_cast<const GumboNode *>(e.children.data[i]);
                if (t->type == GUMBO_NODE_TEXT && outside(QString::fromUtf8(t->v.text.text)))
                    faults << "style " + QString::fromUtf8(t->v.text.text);
            }
        for (unsigned i = 0; i < e.children.length; ++i)
            visit(static_cast<const GumboNode *>(e.children.data[i]), outside);
    }
};

}  // namespace

TEST_F(ClearedCopies, HostileDefinitionsLoseTheirScriptsAndKeepWhatTheyShow) {
    for (const hostile::Page &page : hostile::kPages) {
        const QString out = clearedPage(QString::fromUtf8(page.html), places);
        // An empty gone means that nothing is named to look for. The guard is needed because a
        // QString contains the empty string, so the expectation would fail for such a page.
        if (*page.gone) {
            EXPECT_FALSE(out.contains(QLatin1String(page.gone), Qt::CaseInsensitive))
                << page.name << ": " << qPrintable(out);
        }
        EXPECT_TRUE(out.contains(QLatin1String(page.kept))) << page.name << ": " << qPrintable(out);
        // Clearing a copy again must change nothing. This fails if the first pass wrote something
        // that parses differently from the tree it was written from, or that a second pass would
        // still remove.
        EXPECT_EQ(clearedPage(out, places), out) << page.name;
        Reading reading;
        reading.read(out, [](const QString &v) { return v.contains("javascript", Qt::CaseInsensitive); });
        EXPECT_EQ(reading.faults.join(" | "), QString()) << page.name << ": " << qPrintable(out);
    }
}

// What the parser drops or never looks at, and every road to an address a reader fetches: the
// written copy, read again, holds none of it.
TEST_F(ClearedCopies, NoCopyHoldsAnAddressToFetchOutside) {
    // Each page tries another way to an address. Nothing has to listen there, since only the
    // written text is examined. Some hide the address behind CSS escapes: in u\72l the hexadecimal
    // 72 is the letter r, so CSS reads url, and a plain search for "url(" would miss it.
    const char *pages[] = {
        "<select><meta http-equiv=refresh content=\"0;url=http://127.0.0.1:9/stage1\"></select>kept",
        "<meta http-equiv=refresh content=\"0;url=http://127.0.0.1:9/stage1\">kept",
        "<base href=\"http://127.0.0.1:9/\"><img src=\"own.png\">kept",
        "<link rel=dns-prefetch href=\"//127.0.0.1:9\"><link rel=preconnect href=\"http://127.0.0.1:9\">kept",
        "<link rel=prefetch href=\"http://127.0.0.1:9/p\"><link rel=prerender "
        "href=\"http://127.0.0.1:9/r\">kept",
        "<link rel=stylesheet href=\"http://127.0.0.1:9/s.css\">kept",
        "<img src=\"http://127.0.0.1:9/a.png\"><img src=\"//127.0.0.1:9/b.png\">kept",
        "<img srcset=\"http://127.0.0.1:9/c.png 1x, data:image/png;base64,AAAA 2x\">kept",
        "<img src=\"data:image/png;base64,AAAA\" srcset=\"http://127.0.0.1:9/d.png\">kept",
        "<picture><source srcset=\"http://127.0.0.1:9/e.png\"><img "
        "src=\"data:image/png;base64,AAAA\"></picture>kept",
        "<video poster=\"http://127.0.0.1:9/f.png\" src=\"http://127.0.0.1:9/f.webm\"></video>kept",
        "<audio src=\"http://127.0.0.1:9/g.ogg\"></audio><bgsound src=\"http://127.0.0.1:9/g.wav\">kept",
        "<div style=\"background:url(http://127.0.0.1:9/h.png)\">kept</div>",
        "<div style=\"background:URL( 'http://127.0.0.1:9/i.png' )\">kept</div>",
        "<div style=\"background:u\\72l(http://127.0.0.1:9/j.png)\">kept</div>",
        "<div style=\"background:url(http\\3a //127.0.0.1:9/k.png)\">kept</div>",
        "<div style=\"background-image:image-set('http://127.0.0.1:9/l.png' 1x)\">kept</div>",
        "<div style=\"background-image:-webkit-image-set(url(http://127.0.0.1:9/m.png) 1x)\">kept</div>",
        "<style>@import 'http://127.0.0.1:9/n.css';</style>kept",
        "<style>@\\69mport url(http://127.0.0.1:9/o.css);</style>kept",
        "<style>p{--x:'http://127.0.0.1:9/p.png';background:image-set(var(--x) 1x)}</style>kept",
        "<style>@font-face{font-family:f;src:url(http://127.0.0.1:9/q.woff)}</style>kept",
        "<style>p{cursor:url(http://127.0.0.1:9/r.cur),auto;list-style:url(\"http://127.0.0.1:9/r.png\")}</"
        "style>kept",
        "<body background=\"http://127.0.0.1:9/s.png\"><table background=\"http://127.0.0.1:9/s.png\"><tr>"
        "<td background=\"http://127.0.0.1:9/s.png\">kept</td></tr></table>",
        "<input type=image src=\"http://127.0.0.1:9/t.png\"><object "
        "data=\"http://127.0.0.1:9/t\">kept</object>",
        "<embed src=\"http://127.0.0.1:9/u\"><iframe src=\"http://127.0.0.1:9/u\"></iframe>kept",
        "<frameset><frame src=\"http://127.0.0.1:9/v\"></frameset>",
        "<blockquote cite=\"http://127.0.0.1:9/w\">kept</blockquote><img longdesc=\"http://127.0.0.1:9/w\">",
        "<a ping=\"http://127.0.0.1:9/x\" href=\"#here\">kept</a><a href=\"http://127.0.0.1:9/x\" "
        "download>y</a>",
        "<form action=\"http://127.0.0.1:9/y\"><button "
        "formaction=\"http://127.0.0.1:9/y\">kept</button></form>",
        "<img src=\"file:///etc/passwd\"><img src=\"../secret.png\">kept",
        "<svg><image href=\"http://127.0.0.1:9/z.png\"/><use href=\"http://127.0.0.1:9/z.svg#a\"/></svg>kept",
        "<math><mtext><table><mglyph><style><img src=\"http://127.0.0.1:9/z1.png\">",
        "<noscript><img src=\"http://127.0.0.1:9/z2.png\"></noscript><template><img "
        "src=\"http://127.0.0.1:9/z2.png\">"
        "</template>kept",
        "<style>p{background:url(\"http://127.0.0.1:9/z3.png\")}</style><p style=\"color:red\">kept</p>",
        "<div style=\"background:url('http:\\2f\\2f 127.0.0.1:9/z4.png')\">kept</div>",
        "<table><tr><td>kept<style>td{background:url(http://127.0.0.1:9/z5.png)}</style></td></tr></table>",
        "<xmp><img src=\"http://127.0.0.1:9/z6.png\"></xmp>kept",
        // A string of CSS ends at a line end, and CSS reads FF, CR and CR LF as line ends.
        "<div style=\"content:'x\f;background:url(http://127.0.0.1:9/ff1.png);\">kept</div>",
        "<div style=\"content:'x&#12;;background:url(http://127.0.0.1:9/ff2.png);\">kept</div>",
        "<div style=\"content:'x&#13;;background:url(http://127.0.0.1:9/cr1.png);\">kept</div>",
        "<div style=\"content:'x&#13;&#10;;background:url(http://127.0.0.1:9/cr2.png);\">kept</div>",
        "<style>p{content:'x\f;background:url(http://127.0.0.1:9/ff3.png);}</style>kept",
        "<style>p{content:'x\r;background:url(http://127.0.0.1:9/cr3.png);}</style>kept",
        "<style>p{content:\"x\f}@import 'http://127.0.0.1:9/ff4.css';</style>kept",
    };
    const QString secret = dico.file("secret.png");
    for (const char *page : pages) {
        const QString out = scriptFreeCopy(QString::fromUtf8(page), places);
        // Only pages that contain the word must still show it. The frameset page, for one, has no
        // text to keep and is checked for its addresses alone.
        if (QByteArray(page).contains("kept")) {
            EXPECT_TRUE(out.contains("kept")) << page << "\n" << qPrintable(out);
        }
        Reading reading;
        // The dictionary's path counts as outside here, and the pictures folder lies under it. A
        // page added to this table should not show own, or its allowed picture would be reported
        // as well.
        reading.read(out, [&](const QString &v) {
            return v.contains("127.0.0.1") || v.contains("passwd") || v.contains("secret") ||
                   v.contains(dico.path());
        });
        EXPECT_EQ(reading.faults.join(" | "), QString()) << page << "\n" << qPrintable(out);
    }
}

// What a page shows stays as it reads: its text and references, attributes with their values
// escaped, its styles, its own pictures and data: pictures, its links.
TEST_F(ClearedCopies, WhatThePageShowsIsWrittenAsItReads) {
    // Each page stands beside the body its copy must have, and some differences come from the
    // parser: a tbody is added, and crossed b and i tags are nested properly. HTML drops one line
    // end right after pre, so "\n\nligne" is held as "\nligne" and must be written with two again.
    // In a style, "</p>" becomes "<\/p>", which CSS reads as the same string. Unknown elements
    // lose their tags but keep their text.
    const struct {
        QString page, copy;
    } cases[] = {
        {"<p>D&eacute;f &amp; &lt;b&gt; &sim;&nbsp;x</p>", "<p>Déf &amp; &lt;b&gt; ∼&nbsp;x</p>"},
        {"<p title='a \"b\" &amp; <c>'>x</p>", "<p title=\"a &quot;b&quot; &amp; &lt;c&gt;\">x</p>"},
        {"<TABLE width=100% border=1><tr><td id=idmot colspan=2>mot<hr /></td></tr></TABLE>",
         "<table width=\"100%\" border=\"1\"><tbody><tr><td id=\"idmot\" "
         "colspan=\"2\">mot<hr></td></tr></tbody>"
         "</table>"},
        {"<img src='" + own + "' alt='Schéma' align='right'>",
         "<img src=\"" + own + "\" alt=\"Schéma\" align=\"right\">"},
        {"<img src='page.png'><img src='data:image/png;base64,AAAA'>",
         "<img src=\"page.png\"><img src=\"data:image/png;base64,AAAA\">"},
        {"<img srcset='page.png 1x, http://127.0.0.1:9/a.png 2x'>", "<img srcset=\"page.png 1x\">"},
        {"<a href='#12'>lien</a> <a href='https://example.org/?a=1&amp;b=2'>web</a> <a "
         "href='ext:https://example.org/'>e</a>",
         "<a href=\"#12\">lien</a> <a href=\"https://example.org/?a=1&amp;b=2\">web</a> <a "
         "href=\"ext:https://example.org/\">e</a>"},
        {"<a href='" + platform::fileUrl(dico.file("secret.png")) + "'>x</a>", "<a>x</a>"},
        {"<font face='Arial' color='#ff0000' size=3><b><i>x</b></i></font>",
         "<font face=\"Arial\" color=\"#ff0000\" size=\"3\"><b><i>x</i></b></font>"},
        {"<style type='text/css'>td#idmot::after {content: '</p>'; background: url(page.png)} "
         "a{color:red}</style>",
         "<style type=\"text/css\">td#idmot::after {content: '<\\/p>'; background: url(page.png)} "
         "a{color:red}</style>"},
        {"<div style=\"background: url('" + own + "') no-repeat; font-family: 'Times New Roman'\">x</div>",
         "<div style=\"background: url('" + own + "') no-repeat; font-family: 'Times New Roman'\">x</div>"},
        {"<div style='background:url(http://127.0.0.1:9/a.png) red'>x</div>",
         "<div style=\"background:none red\">x</div>"},
        {"<pre>\n\nligne</pre><ul><li>a<li>b</ul>", "<pre>\n\nligne</pre><ul><li>a</li><li>b</li></ul>"},
        {"<p>un<!-- note -->deux<span class=x>trois</span></p>",
         "<p>undeux<span class=\"x\">trois</span></p>"},
        {"<custom-tag>texte</custom-tag><button>bouton</button>", "textebouton"},
    };
    for (const auto &c : cases) {
        const QString out = clearedPage(c.page, places);
        // Takes what lies between the first body tag and the first closing one, so the head a copy
        // adds does not have to be repeated in every case.
        const QString body = out.section("<body>", 1).section("</body>", 0, 0);
        const QString &copy = c.copy;
        // The parser puts a style that opens the page into the head, outside the body cut out
        // above, so these cases are looked for in the whole copy.
        if (c.page.startsWith("<style"))
            EXPECT_TRUE(out.contains(copy)) << qPrintable(c.page) << "\n" << qPrintable(out);
        else
            EXPECT_EQ(body, copy) << qPrintable(c.page);
    }
    // The document type is kept as it was, for the page's mode; the head starts with its charset.
    EXPECT_TRUE(clearedPage("<!DOCTYPE html><p>x", places)
                    .startsWith("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"));
    // Without a document type none is added, since adding one would move the page from quirks to
    // standards mode. The head closes right after the charset: clearedPage adds no policy, which
    // is why other tests can use it to judge the clearing alone.
    EXPECT_TRUE(clearedPage("<p>x", places).startsWith("<html><head><meta charset=\"utf-8\"></head>"));
    // The parser lowers the name, so HTML comes back as html, while the public identifier keeps
    // its exact text because browsers choose the mode from it.
    EXPECT_TRUE(clearedPage("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><p>x", places)
                    .startsWith("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html>"));
}

// A policy given in a meta element governs only what follows it in the document, so it has to
// stand before anything of the page that could load or run.
TEST_F(ClearedCopies, ThePolicyComesFirstInTheHeadAndAllowsOnlyTheCopysOwnScript) {
    // Ends inside the open content attribute, so the cases fix where the policy stands without
    // repeating its rules, which are checked further down.
    const QString metas =
        QStringLiteral("<meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" content=\"");
    const QString dns = QStringLiteral("<meta http-equiv=\"x-dns-prefetch-control\" content=\"off\">");
    // The second member is all that may precede the two meta elements. A comment before the
    // document type is not carried over, a head is made where the page has none, and neither a
    // script nor a second head tag in the page's own head may push the policy back.
    struct Case {
        const char *page, *before;
    } cases[] = {
        {"<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>x</body></html>",
         "<!DOCTYPE html><html><head>"},
        {"<!-- c -->\n<!doctype html><p>x", "<!DOCTYPE html><html><head>"},
        {"<p>x</p>", "<html><head>"},
        {"<html><head><script>top.ran=1</script><HEAD id=h><title>t</title></head>", "<html><head>"},
    };
    for (const Case &c : cases) {
        const QString out = scriptFreeCopy(QString::fromUtf8(c.page), places);
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.before) + metas)) << qPrintable(out);
        EXPECT_EQ(out.count("http-equiv=\"Content-Security-Policy\""), 1) << qPrintable(out);
        EXPECT_EQ(out.count(dns), 1) << qPrintable(out);
        // indexOf gives -1 for a missing text, which would pass this comparison. The count above
        // is what proves that the element is there.
        EXPECT_LT(out.indexOf(dns), out.indexOf("</head>")) << qPrintable(out);
    }
    // With no script given, the policy refuses every script. Inline styles stay allowed because
    // copies keep the page's style elements and attributes, and pictures may come only from files
    // or data: addresses, the same kinds the clearing keeps.
    const QString none = scriptFreePolicy();
    for (const char *rule : {"default-src 'none'", "script-src 'none'", "connect-src 'none'",
                             "object-src 'none'", "frame-src 'none'", "form-action 'none'", "base-uri 'none'",
                             "img-src file: data:", "style-src 'unsafe-inline' file: data:"})
        EXPECT_TRUE(none.contains(QLatin1String(rule))) << rule;
    const QString print = scriptFreePolicy(QStringLiteral("window.print();"));
    // A browser hashes the exact text of an inline script and compares the base64 form with the
    // policy. One changed character, even a space, gives another hash and the script does not run.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash("window.print();", QCryptographicHash::Sha256).toBase64());
    // The closing quote and semicolon are part of the match: they show that the hash is the only
    // source script-src allows.
    EXPECT_TRUE(print.contains(QStringLiteral("script-src 'sha256-") + hash + QStringLiteral("';")))
        << qPrintable(print);
}

namespace {

// The first element of that tag in the page's parse, walked with a stack of its own.
const GumboNode *firstElement(const GumboNode *root, GumboTag tag) {
    // The stack lives on the heap, so the depth of the page does not use up the call stack. root
    // must not be null, since its type is read as soon as it is popped.
    std::vector<const GumboNode *> nodes{root};
    while (!nodes.empty()) {
        const GumboNode *node = nodes.back();
        nodes.pop_back();
        // Only the document and ordinary elements are entered. Any other node, a template
        // included, leaves this null and adds nothing to the stack.
        const GumboVector *children = node->type == GUMBO_NODE_DOCUMENT  ? &node->v.document.children
                                      : node->type == GUMBO_NODE_ELEMENT ? &node->v.element.children
                                                                         : nullptr;
        if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag) return node;
        // Children are pushed from last to first so that the first is popped next, which makes the
        // search follow document order. The test comes before the decrement: a length of 3 gives
        // 2, 1, 0, and a length of 0 ends at once although i is unsigned.
        for (unsigned i = children ? children->length : 0; i-- > 0;)
            nodes.push_back(static_cast<const GumboNode *>(children->data[i]));
    }
    return nullptr;
}

}  // namespace

// Both writers of a parsed tree (a field written within the bound, and a copy) escape its text
// and attribute values by one rule, so that what they write parses back to the characters the
// tree held: "&", "<", ">" and the no-break space as references everywhere, the quote within
// an attribute.
TEST_F(ClearedCopies, TreeWritersWriteTextAndValuesThatParseBackAsTheyWere) {
    // The same characters appear with and without the attribute flag because only the double quote
    // depends on it: it stays plain in text and becomes &quot; in a value. The single quote stays
    // as it is in both, so values have to be written between double quotes.
    const struct {
        const char *given;
        bool attribute;
        const char *written;
    } cases[] = {
        {"a & b", false, "a &amp; b"},      {"a < b > c", false, "a &lt; b &gt; c"},
        {"\"q\" 'a'", false, "\"q\" 'a'"},  {"x\u00a0y", false, "x&nbsp;y"},
        {"a & b", true, "a &amp; b"},       {"<\"q\"> 'a'", true, "&lt;&quot;q&quot;&gt; 'a'"},
        {"x\u00a0y é", true, "x&nbsp;y é"}, {"", true, ""},
    };
    for (const auto &c : cases) {
        // Starting from text that is already there shows that escapeInto appends and does not
        // replace. For the empty value, "kept:" must come back unchanged.
        QString out = "kept:";
        escapeInto(out, QString::fromUtf8(c.given), c.attribute);
        EXPECT_EQ(out, "kept:" + QString::fromUtf8(c.written)) << c.given << " " << c.attribute;
    }
    // The end of the text, "&amp;lt;", stands for the four characters "&lt;". A writer that left
    // that ampersand bare would have it read back as "<", so this catches a missing escape that
    // simpler text would not.
    const QString field =
        "<p title='&lt;&quot;x&quot; &amp; y&gt;&nbsp;'>a &lt; b &amp; c &gt; \"d\"&nbsp;&amp;lt;</p>";
    // Both writers get the same field and are compared by what parses back, not by their markup,
    // so they may differ in everything around the paragraph.
    const QString written[] = {boundedDefinition(field, {}, {}, true).html, clearedPage(field, places)};
    for (const QString &html : written) {
        // Adds the markup being read to any failure below, which tells which of the two writers
        // produced it.
        SCOPED_TRACE(qPrintable(html));
        // The nodes and attributes used below point into this parse's tree, so it is kept in a
        // variable until the last check. The null checks are ASSERTs because the lines after them
        // read through those pointers; a failure ends the whole test, not just this round.
        const PageParse parse(html.toUtf8());
        ASSERT_NE(parse.output(), nullptr);
        const GumboNode *p = firstElement(parse.output()->document, GUMBO_TAG_P);
        ASSERT_NE(p, nullptr);
        const GumboAttribute *title = gumbo_get_attribute(&p->v.element.attributes, "title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(QString::fromUtf8(title->value), QString::fromUtf8("<\"x\" & y>\u00a0"));
        // A single child means that the text with all its references came back as one text node.
        // It also makes reading the first child below valid.
        ASSERT_EQ(p->v.element.children.length, 1u);
        const auto *text = static_cast<const GumboNode *>(p->v.element.children.data[0]);
        EXPECT_EQ(QString::fromUtf8(text->v.text.text), QString::fromUtf8("a < b & c > \"d\"\u00a0&lt;"));
    }
}
