// A page too long to show whole leaves out what the program added first (the links between
// entries), and only then the formatting of the entry's own fields; a line at its top says which.
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include "links/logic/entry_links.h"
#include "pages/definition_page.h"
#include "pages/nesting_bound.h"

using namespace pages;

namespace {

// The sample's headwords, twelve to a paragraph, as the long linked entries of a dictionary
// hold them.
const QStringList kHeadwords = {"acception",  "entrée",    "vedette", "lexique", "dictionnaire", "article",
                                "définition", "glossaire", "renvoi",  "notice",  "rubrique",     "synonyme"};

QString paragraphsOfHeadwords(int paragraphs) {
    QString def;
    const QString words = kHeadwords.join(QLatin1Char(' '));
    for (int n = 1; n <= paragraphs; ++n) def += QStringLiteral("<p>%1. %2</p>").arg(n).arg(words);
    return def;
}

// Markup of the entry's own past the bound: more bold words than the page may hold elements.
QString ownMarkupPastTheBound() { return QStringLiteral("<b>mot</b> ").repeated(kMostElements + 1000); }

// A field within the bound alone, but not with another like it in the same page.
QString halfTheBound() { return QStringLiteral("<i>mot</i> ").repeated(kMostElements / 2 + 1000); }

PageOptions options(bool links) {
    PageOptions o;
    o.hyperlien = links;
    o.msgLinksLeftOut = QStringLiteral("Links left out: too long.");
    o.msgFormattingLeftOut = QStringLiteral("Formatting left out: too long.");
    return o;
}

PageInput input(const QString &def, const QString &ref, bool links) {
    PageInput in;
    in.row.id = 2;
    in.row.mot = QStringLiteral("zzlong");
    in.row.def = def;
    in.row.ref = ref;
    in.values = pageValues(in.row, options(links));
    if (links) {
        QList<links::HeadwordRow> rows;
        qint64 id = 10;
        for (const QString &headword : kHeadwords) rows.append({id++, headword, 1});
        auto linker = std::make_shared<const links::EntryLinker>(rows, links::LinkRules{});
        in.entryLinks = [linker](const QString &html) { return linker->apply(html, 2); };
    }
    return in;
}

// The line at the top of the page: the first thing in its body.
QString topLine(const Page &page) {
    const QString start = QStringLiteral("<body><div id='idleftout'");
    if (!page.body.startsWith(start)) return {};
    const qsizetype from = page.body.indexOf(QLatin1Char('>'), start.size()) + 1;
    return page.body.mid(from, page.body.indexOf(QStringLiteral("</div>")) - from);
}

}  // namespace

TEST(PageLeftOut, ThePagesOwnMarkupGoesOnlyAfterItsLinks) {
    const struct {
        const char *name;
        QString def, ref;
        bool links;
        LeftOut leftOut;
        const char *line;  // the line at the top, none when empty
        bool linked;       // the page holds entry links
        bool ownMarkup;    // the definition's own markup is all in the page
        int linkPasses;    // the link passes its building ran
        int parses;        // the parses it made (0: more than one, of the page and of its fields)
    } cases[] = {
        {"a few linked paragraphs: all of it",
         paragraphsOfHeadwords(20),
         {},
         true,
         LeftOut::Nothing,
         "",
         true,
         true, 1, 1},
        {"links and its own markup past the bound: both left out",
         paragraphsOfHeadwords(300) + ownMarkupPastTheBound(),
         {},
         true,
         LeftOut::Formatting,
         "Formatting left out: too long.",
         false,
         false, 1, 0},
        {"links past the bound: the definition's own markup, its links left out",
         paragraphsOfHeadwords(8777),
         {},
         true,
         LeftOut::Links,
         "Links left out: too long.",
         false,
         true, 1, 1},
        {"the same without links: all of it",
         paragraphsOfHeadwords(8777),
         {},
         false,
         LeftOut::Nothing,
         "",
         false,
         true, 0, 1},
        {"its own markup past the bound, links on: the formatting left out in part",
         ownMarkupPastTheBound(),
         {},
         true,
         LeftOut::Formatting,
         "Formatting left out: too long.",
         false,
         false, 1, 0},
        {"its own markup past the bound, links off: the same",
         ownMarkupPastTheBound(),
         {},
         false,
         LeftOut::Formatting,
         "Formatting left out: too long.",
         false,
         false, 0, 0},
        {"two fields within the bound alone, past it together: their text", halfTheBound(), halfTheBound(),
         false, LeftOut::Formatting, "Formatting left out: too long.", false, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page page = buildPage(input(c.def, c.ref, c.links), options(c.links));
        EXPECT_EQ(page.leftOut, c.leftOut);
        EXPECT_EQ(topLine(page), QLatin1String(c.line));
        EXPECT_EQ(page.body.contains(QStringLiteral("<a id='idlink'")), c.linked);
        EXPECT_EQ(page.body.contains(c.def), c.ownMarkup && !c.linked);
        EXPECT_TRUE(pageWithinBound(page.html()));
        // Links are made once at most (a long page's while it is parsed, whatever its parse
        // finds), and kept only in a page whose own markup is within the bound; a page within it
        // is parsed once, without its links.
        EXPECT_EQ(page.work.linkPasses, c.linkPasses);
        if (c.parses > 0)
            EXPECT_EQ(page.work.parses, c.parses);
        else
            EXPECT_GT(page.work.parses, 1);
        // The copies are made of the fields as they are stored or bounded, never of the links.
        EXPECT_EQ(page.definition == c.def, c.ownMarkup);
        EXPECT_FALSE(page.definition.contains(QStringLiteral("idlink")));
        // Whatever is left out, every word stays.
        const QString text = textOfPage(page.body);
        for (const QString &field : {c.def, c.ref}) EXPECT_TRUE(text.contains(textOfPage(field)));
    }
}

// Without the texts (a page built for a copy, say), nothing is added to the page.
TEST(PageLeftOut, NoLineWithoutItsText) {
    PageOptions o = options(true);
    o.msgLinksLeftOut.clear();
    const Page page = buildPage(input(paragraphsOfHeadwords(8777), {}, true), o);
    EXPECT_EQ(page.leftOut, LeftOut::Links);
    EXPECT_TRUE(page.body.startsWith(QStringLiteral("<body><table")));
}

// The links take the room the page's tree leaves, as its parser builds it: a page whose links
// just fit, in elements or in depth, holds them, and one element or level more leaves them out.
TEST(PageLeftOut, TheLinksTakeTheRoomThePagesTreeLeaves) {
    constexpr int kLinks = 500;
    const QString words = QStringLiteral("lexique ").repeated(kLinks) + QStringLiteral("fin");
    // A definition of `extra` bold words and the words to link, nested in `levels` spans.
    const auto definition = [&](qsizetype extra, int levels) {
        return QStringLiteral("<span>").repeated(levels) + QStringLiteral("<b>x</b> ").repeated(extra) + words +
               QStringLiteral("</span>").repeated(levels);
    };
    const auto treeOf = [](const Page &page) {
        const std::optional<TreeSize> tree = pageTree(page.html());
        return tree ? *tree : TreeSize{};
    };
    // The trees of the page without links, with no bold word and no span, and with one span.
    const TreeSize bare = treeOf(buildPage(input(definition(0, 0), {}, false), options(false)));
    const TreeSize nested = treeOf(buildPage(input(definition(0, 1), {}, false), options(false)));
    ASSERT_GT(bare.elements, 0);
    const qsizetype fill = kMostElements - bare.elements - kLinks;  // bold words that leave room for the links
    const int levels = kDeepestNesting - 1 - (nested.deepest - 1);  // the text one level above the deepest
    const struct {
        const char *name;
        QString def;
        bool linked;
        TreeSize tree;  // of the page shown with links, when it has them
    } cases[] = {
        {"room for every link", definition(fill, 0), true, {0, kMostElements}},
        {"one element short", definition(fill + 1, 0), false, {}},
        {"a level left for the links", definition(0, levels), true, {kDeepestNesting, 0}},
        {"no level left", definition(0, levels + 1), false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page page = buildPage(input(c.def, {}, true), options(true));
        EXPECT_EQ(page.work.linkPasses, 1);
        EXPECT_EQ(page.work.parses, 1);
        EXPECT_EQ(page.body.count(QStringLiteral("<a id='idlink'")), c.linked ? kLinks : 0);
        EXPECT_EQ(page.leftOut, c.linked ? LeftOut::Nothing : LeftOut::Links);
        // The parser's own tree of the page shown: within the bound, at its edge with the links.
        const TreeSize tree = treeOf(page);
        EXPECT_TRUE(treeWithinBound(tree));
        if (c.tree.elements > 0) {
            EXPECT_EQ(tree.elements, c.tree.elements);
        }
        if (c.tree.deepest > 0) {
            EXPECT_EQ(tree.deepest, c.tree.deepest);
        }
    }
}
