// Definitions nested to any depth, through every walk of a page the program makes: the copies
// for the browser, the printer and the PDF converter, the page itself, the links between
// entries, the marks of a search and the clean-up of a field. Nothing runs out of stack, and
// the trees the copies are parsed into stay within their bound, whatever the markup tries.
#include <gtest/gtest.h>
#include <signal.h>
#include <gumbo.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <vector>

#include "app/print_qstring.h"
#include "editing/logic/field_cleanup.h"
#include "links/logic/entry_links.h"
#include "links/logic/find_marks.h"
#include "links/logic/html_text_runs.h"
#include "pages/definition_page.h"
#include "pages/nesting_bound.h"
#include "pages/parse_child.h"
#include "pages/printable_page.h"
#include "pages/script_free_copy.h"
#include "printing/logic/pdf_pages.h"
#include "support/pathological_pages.h"
#include "support/test_support.h"

using namespace pages;

namespace {

QString repeated(const char *piece, int times) { return QString::fromUtf8(piece).repeated(times); }

// The size of the page's parse, its errors not recorded.
TreeSize parsedSize(const QString &html) {
    const PageParse parse(html.toUtf8(), ParseBudget::unbounded());
    return parse.output() ? treeSize(parse.output()->document) : TreeSize{-1, -1};
}

// The deepest element of the page's parse, walked with a stack of its own.
int parsedDepth(const QString &html) {
    const QByteArray bytes = html.toUtf8();
    GumboOutput *out =
        gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(), size_t(bytes.size()));
    int deepest = 0;
    std::vector<std::pair<const GumboNode *, int>> nodes{{out->document, 0}};
    while (!nodes.empty()) {
        const auto [node, depth] = nodes.back();
        nodes.pop_back();
        deepest = std::max(deepest, depth);
        const GumboVector *children = node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children
                                      : node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE
                                          ? &node->v.element.children
                                          : nullptr;
        for (unsigned i = 0; children && i < children->length; ++i)
            nodes.push_back({static_cast<const GumboNode *>(children->data[i]), depth + 1});
    }
    // The library frees the tree by walking it on the call stack: a tree far past the bound (which
    // fails the test) is left to the process.
    if (deepest <= 8 * kDeepestNesting) gumbo_destroy_output(&kGumboDefaultOptions, out);
    return deepest;
}

// Markup that nests without bound, each in its own way of reaching depth past a count of
// opened and closed tags.
const struct Nesting {
    const char *name, *before, *piece, *after;
} kNestings[] = {
    {"blocks", "<p>nested</p>", "<div>", ""},
    {"formatting", "", "<b>", ""},
    {"formatting, each its own", "", "<i class=x>", ""},
    {"links", "", "<span><a href='#x'>", ""},
    {"tables", "", "<table><tr><td>", ""},
    {"list items in sections", "<ul>", "<li><section>", ""},
    {"blocks closed as empty", "", "<div/>", ""},
    {"formatting opened again after each paragraph", "", "<p><b id=1><b id=2><b id=3></p>x", ""},
    {"formatting closed by blocks", "", "<div><u></div>", ""},
    {"a quote that reads as part of a name", "<a =\"", "<div>", "\">"},
    {"a tag made of what surrounds a left-out one", "", "<<div>div>", ""},
    {"a raw text element that a select ignores", "<select><xmp><textarea></textarea>", "<div>", ""},
    {"a style read as markup inside svg", "<svg><foreignObject><div></svg></div></foreignObject><style>",
     "<g>", ""},
    {"svg elements named as empty HTML ones", "<svg>", "<area>", ""},
    {"a comment that ends at once", "<!-->", "<div>", "-->"},
    {"end tags past a table", "<div><table>", "<div></div></table>", ""},
};

}  // namespace

// The copies of a page of 100,000 and 1,000,000 levels are written whole, their text kept, and
// read again they are no deeper than the bound.
TEST(DeepNesting, CopiesOfAnyDepthKeepTheirTextWithinTheBound) {
    testsupport::TempFolder folder;
    const CopyPlaces places{{folder.path()}, folder.path()};
    for (const int levels : {100'000, 1'000'000}) {
        const QString page =
            "<p>nested</p>" + repeated("<div>", levels) + "deep" + repeated("</div>", levels);
        for (const QString &copy : {scriptFreeCopy(page, places), clearedPage(page, places)}) {
            EXPECT_TRUE(copy.contains("nested")) << levels;
            EXPECT_TRUE(copy.contains("deep")) << levels;
            EXPECT_LE(parsedDepth(copy), kDeepestNesting + 4) << levels;
        }
    }
}

// Each way of nesting, given to the parser through the bound: the tree stays within a few times
// the bound, and the copy within it.
TEST(DeepNesting, EveryWayOfNestingStaysWithinTheBound) {
    testsupport::TempFolder folder;
    const CopyPlaces places{{folder.path()}, folder.path()};
    for (const Nesting &n : kNestings) {
        const QString page = QString::fromUtf8(n.before) + repeated(n.piece, 30'000) + "deep" + n.after;
        const QString bounded = boundedDefinition(page).html;
        EXPECT_LE(parsedDepth(bounded), kDeepestNesting) << n.name;
        EXPECT_TRUE(bounded.contains("deep")) << n.name;
        const QString copy = clearedPage(page, places);
        EXPECT_LE(parsedDepth(copy), kDeepestNesting + 4) << n.name;
    }
}

// Pages within the bound reach the parser as they are, however many elements they hold.
TEST(DeepNesting, PagesWithinTheBoundAreLeftAsTheyAre) {
    const QString pages[] = {
        repeated("<div>", 480) + "x" + repeated("</div>", 480),
        "<table>" + repeated("<tr><td><b>cell", 20'000) + "</table>",
        repeated("<p>paragraph <b>left open", 3'000),
        "<ul>" + repeated("<li><a name=x>item", 3'000) + "</ul>",
        repeated("<p><font color=red>text</font><br><img src=x.png></p>", 3'000),
        "<svg>" + repeated("<path d='M0 0'/>", 400) + "</svg>" + repeated("<span>x</span>", 3'000),
        "<script>for (i = 0; i<n; i++) a<b;</script>" + repeated("<div>x</div>", 3'000),
        "<style>p::after{content:'<div><div>'}</style><textarea><div><div></textarea>" +
            repeated("<i>x</i>", 900),
    };
    for (const QString &page : pages)
        EXPECT_TRUE(boundedDefinition(page, {}, ParseBudget::unbounded()).html == page)
            << qPrintable(page.left(80));
}

// The other walks of a page's text, given the same pages, answer as for any page.
TEST(DeepNesting, EveryWalkOfTheTextTakesAnyDepth) {
    testsupport::TempFolder folder;
    for (const int levels : {100'000, 1'000'000}) {
        const QString def = "<p>nested</p>" + repeated("<div>", levels) + "deep word </div>";
        const QString formatted = repeated("<b>", levels) + "deep word</b>";

        for (const QString &html : {def, formatted}) {
            const QList<links::TextRun> runs = links::textRuns(html, links::SkipLinks::Yes);
            ASSERT_FALSE(runs.isEmpty());
            EXPECT_EQ(html.mid(runs.last().start, runs.last().end - runs.last().start).left(4), "deep");
            EXPECT_TRUE(
                links::markFoundText(html, "word").contains(links::kFindMarkOpen + QString("word</span>")));
            EXPECT_TRUE(links::insertEntryLinks(html, 1, {{2, "word", 1}}, {}).contains(">word</a>"));
            EXPECT_EQ(editing::cleanFieldHtml(editing::CleanedField::Definition, html, {}), html);
        }

        EntryRow row;
        row.id = 2;
        row.mot = "zznest";
        row.def = def;
        PageInput in;
        in.row = row;
        PageOptions options;
        in.values = pageValues(row, options);
        const Page page = buildPage(in, options);
        EXPECT_TRUE(page.html().contains("deep word"));
        EXPECT_LE(parsedDepth(page.html()), 4 * kDeepestNesting);  // the viewer's engine parses it too
        EXPECT_TRUE(scriptFreeCopy(page.browserCopy, {{folder.path()}, folder.path()}).contains("deep word"));

        const QString notes = "<i>" + repeated("<b>", levels) + "deep word";
        const QString printable =
            HTMLforPrinting({{}, "zznest", {}, def, "ref", notes}, {"ref", "notes"}, {});
        const QString pdf = scriptFreeCopy(printable, {{folder.path()}, folder.path()});
        EXPECT_EQ(pdf.count("deep word"), 2);
        EXPECT_LE(parsedDepth(pdf), kDeepestNesting + 4);
        const QString listed = printing::entryRows(printing::listedEntry(2, "zznest", def, "ref", notes, 1),
                                                   {"ref", "notes"}, {});
        EXPECT_EQ(scriptFreeCopy(listed, {{folder.path()}, folder.path()}).count("deep word"), 2);
    }
}

// A field holding many header start marks and no end mark is cleaned at once.
TEST(DeepNesting, FieldCleanUpOfManyHeaderMarksTakesOnePass) {
    const QString marks = repeated("<!--debut_entete-->", 200'000) + "<p>a</p>";
    EXPECT_EQ(editing::cleanFieldHtml(editing::CleanedField::Notes, marks, {}), marks);
    EXPECT_EQ(
        editing::cleanFieldHtml(editing::CleanedField::Definition,
                                "<p>x</p><!--debut_entete--><style>h{}</style><!--fin_entete--><p>a</p>", {}),
        "<p>x</p><p>a</p>");
}

// Every shape of the markup that nests without end or builds millions of elements, 100,000 times
// over: the definition bounded, the page shown and its copies stay within the bound of depth and
// elements as the parser itself reads them, their first and last text kept, and the program's
// memory grows by no more than a few hundred MB.
TEST(PageBound, EveryShapeStaysWithinTheBoundOfTheParsersOwnTree) {
    testsupport::TempFolder folder;
    const CopyPlaces places{{folder.path()}, folder.path()};
    for (const pathological::Definition &d : pathological::definitions()) {
        ASSERT_TRUE(pathological::resetPeakMemory());
        const qint64 before = pathological::memoryKb("VmRSS");

        const BoundedHtml bounded = boundedDefinition(d.html);
        EXPECT_TRUE(bounded.cut()) << d.name;
        const TreeSize size = parsedSize(bounded.html);
        EXPECT_LE(size.deepest, kDeepestNesting) << d.name;
        EXPECT_LE(size.elements, kMostElements) << d.name;
        EXPECT_TRUE(bounded.html.contains("top") && bounded.html.contains("deep")) << d.name;

        EntryRow row;
        row.id = 2;
        row.mot = "zzbound";
        row.def = d.html;
        row.notes = d.html;
        PageInput in;
        in.row = row;
        PageOptions options;
        in.values = pageValues(row, options);
        const Page page = buildPage(in, options);
        const QString printable =
            HTMLforPrinting({{}, "zzbound", {}, d.html, {}, d.html}, {"ref", "notes"}, {});
        // The page keeps its fields as it holds them, within the bound: the window's copies are
        // made of them with no bounding of their own.
        for (const QString *field : {&page.definition, &page.notes}) {
            const TreeSize fieldSize = parsedSize(*field);
            EXPECT_LE(fieldSize.deepest, kDeepestNesting) << d.name;
            EXPECT_LE(fieldSize.elements, kMostElements) << d.name;
        }
        const QString keptPrintable = HTMLforPrinting({{}, "zzbound", {}, page.definition, {}, page.notes},
                                                      {"ref", "notes"}, {}, FieldsBound::Yes);
        for (const QString &shown :
             {page.html(), scriptFreeCopy(page.browserCopy, places), scriptFreeCopy(printable, places),
              clearedPage(d.html, places), scriptFreeCopy(page.browserCopy, places, {}, FieldsBound::Yes),
              scriptFreeCopy(keptPrintable, places, {}, FieldsBound::Yes)}) {
            const TreeSize shownSize = parsedSize(shown);
            EXPECT_GT(shownSize.elements, 0) << d.name;
            EXPECT_LE(shownSize.deepest, kDeepestNesting + 8) << d.name;
            EXPECT_LE(shownSize.elements, kMostElements + 64) << d.name;
            // (the copies leave out form fields with their text)
            if (shown == page.html() || !d.html.contains("<optgroup>")) {
                EXPECT_TRUE(shown.contains("deep")) << d.name;
            }
        }
        EXPECT_LE(pathological::memoryKb("VmHWM") - before, 600 * 1024) << d.name;
    }
}

// Elements past the bound go with both their tags: their text stays where the deepest written
// element holds it, and what follows their end tags stands where it stood.
TEST(PageBound, ElementsLeftOutGoWithTheirEndTags) {
    const QString deep = QString("<div>").repeated(2'000) + "deep" + QString("</div>").repeated(2'000);
    const QString many = QString("<span>x</span>").repeated(200'000);
    for (const QString &inner : {deep, many}) {
        const QString html = "<div id=a><p>top</p>" + inner + "<i>after</i></div><p id=z>z</p>";
        // (with no bound of work: the test is about what is left out, not about a machine's speed)
        const BoundedHtml bounded = boundedDefinition(html, {}, ParseBudget::unbounded());
        EXPECT_GT(bounded.leftOut, 0);
        EXPECT_FALSE(bounded.asText);
        for (const char *name : {"div", "span", "p", "i"})
            EXPECT_EQ(bounded.html.count(QString("<%1").arg(name)),
                      bounded.html.count(QString("</%1>").arg(name)))
                << name;
        EXPECT_TRUE(
            bounded.html.endsWith(inner == deep ? "<i>after</i></div><p id=\"z\">z</p>" : "xafter</div>z"))
            << qPrintable(bounded.html.right(80));
        EXPECT_TRUE(bounded.html.contains("deep") || inner == many);
        const TreeSize size = parsedSize(bounded.html);
        EXPECT_LE(size.deepest, kDeepestNesting);
        EXPECT_LE(size.elements, kMostElements);
    }
}

// Markup that nests nothing alone but builds rows of the page's own table in its cell: the page
// keeps within the bound all the same, all its parses (the page, then its fields, then the page
// again) made in one child of the program's.
TEST(PageBound, AFieldReadInThePagesCellKeepsWithinTheBound) {
    for (const char *piece : {"<tr>", "<td>", "</td><td>", "</table><div>"}) {
        EntryRow row;
        row.id = 2;
        row.mot = "zzcell";
        row.def = "top" + QString::fromLatin1(piece).repeated(150'000) + "deep";
        PageInput in;
        in.row = row;
        PageOptions options;
        in.values = pageValues(row, options);
        const qint64 before = childrenStarted();
        const Page page = buildPage(in, options);
        EXPECT_EQ(childrenStarted() - before, 1) << piece;
        // Asked within such a child, the same page is built there, all its parses in it: no
        // child of its own.
        const std::optional<QByteArray> inAChild = inChildProcess(
            [&] {
                const qint64 there = childrenStarted();
                const QString html = buildPage(in, options).html();
                return QByteArray::number(childrenStarted() - there) + ' ' + html.toUtf8();
            },
            true);
        ASSERT_TRUE(inAChild.has_value()) << piece;
        EXPECT_EQ(inAChild->left(inAChild->indexOf(' ')), "0") << piece;
        EXPECT_TRUE(inAChild->mid(inAChild->indexOf(' ') + 1) == page.html().toUtf8()) << piece;
        const TreeSize size = parsedSize(page.html());
        EXPECT_LE(size.elements, kMostElements) << piece;
        EXPECT_LE(size.deepest, kDeepestNesting) << piece;
        EXPECT_TRUE(page.html().contains("deep")) << piece;
    }
}

// A parse past its budget of memory or time gives no tree, and holds no more than its budget;
// the definition then keeps its text.
TEST(PageBound, AParsePastItsBudgetGivesNoTreeAndTheTextStays) {
    const QByteArray reopened = pathological::reopenedFormatting().toUtf8();
    ParseBudget memory = ParseBudget::unbounded();
    memory.memory = std::size_t(32) << 20;
    const PageParse capped(reopened, memory);
    EXPECT_EQ(capped.output(), nullptr);
    EXPECT_LE(capped.peakBytes(), std::size_t(32) << 20);
    ParseBudget none = ParseBudget::unbounded();
    none.work = -1;
    const PageParse late(reopened, none);
    EXPECT_EQ(late.output(), nullptr);
    const PageParse small(QByteArrayLiteral("<p>a<b>b</b></p>"));
    ASSERT_NE(small.output(), nullptr);
    EXPECT_EQ(treeSize(small.output()->document).elements, 5);  // html, head, body, p, b

    const BoundedHtml text = boundedDefinition("<p>top</p><b>a &amp; b</b> < c<!-- x -->", {}, none);
    EXPECT_TRUE(text.asText);
    EXPECT_EQ(text.html, "topa &amp; b &lt; c");
}

// The memory budget counts what the parser asks for, never what keeping it costs: held to just
// the most it asked for at once, a parse gives the same tree as one held to nothing; a byte
// less, and it gives none. The page asks for small blocks and larger ones (long texts).
TEST(PageBound, AParsesMemoryBudgetCountsWhatTheParserAsksFor) {
    QByteArray page = "<!DOCTYPE html>";
    for (int i = 0; i < 2000; ++i) page += "<p class=\"x\">a <b>b</b></p><div>" + QByteArray(600, 'c') + "</div>";
    const PageParse free(page, ParseBudget::unbounded());
    ASSERT_NE(free.output(), nullptr);
    const TreeSize tree = treeSize(free.output()->document);
    EXPECT_EQ(tree.elements, 3 + 3 * 2000);
    ParseBudget exact = ParseBudget::unbounded();
    exact.memory = free.peakBytes();
    const PageParse held(page, exact);
    ASSERT_NE(held.output(), nullptr);
    EXPECT_EQ(held.peakBytes(), free.peakBytes());
    EXPECT_EQ(treeSize(held.output()->document).elements, tree.elements);
    EXPECT_EQ(treeSize(held.output()->document).deepest, tree.deepest);
    exact.memory = free.peakBytes() - 1;
    EXPECT_EQ(PageParse(page, exact).output(), nullptr);
}

namespace {

// A meter of work that grows by one each time the parse reads it: like the parse's processor
// time, only the parse's own work moves it, and it moves the same way at every parse of a page.
qint64 readings = 0;
qint64 countedWork() { return ++readings; }

qint64 processorNs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 * 1000 * 1000 + t.tv_nsec;
}

// The same count in a child that is slow at its work, as on a busy or slow machine: there, each
// reading takes a third of a millisecond of processor time more, over a second in all.
const pid_t testProcess = ::getpid();
qint64 slowlyCountedWork() {
    if (::getpid() != testProcess) {
        const qint64 until = processorNs() + 1000 * 1000 / 3;
        while (processorNs() < until) {
        }
    }
    return ++readings;
}

}  // namespace

// The parse's budget is its own work, never the time that passes: the same page gives the same
// result at every parse, whatever else the machine does. A page whose work reaches the budget
// parses, and one unit more of work than the budget does not, in the program's process and in
// the child a long page is parsed in.
TEST(PageBound, ThePagesOwnWorkDecidesItsParse) {
    const QString marquees = "<p>top</p>" + repeated("<marquee>", 50'000) + "deep";
    ASSERT_GT(marquees.size(), kParsedInProcess);
    ParseBudget counted = ParseBudget::unbounded();
    counted.meter = &countedWork;
    const qint64 work = PageParse(QByteArrayLiteral("<!DOCTYPE html>") + marquees.toUtf8(), counted).work();
    ASSERT_GT(work, 1);
    for (int time = 0; time < 3; ++time) {
        SCOPED_TRACE(time);
        counted.work = work;
        EXPECT_NE(PageParse(QByteArrayLiteral("<!DOCTYPE html>") + marquees.toUtf8(), counted).output(),
                  nullptr);
        const BoundedHtml within = boundedDefinition(marquees, {}, counted);
        EXPECT_FALSE(within.asText);
        EXPECT_GT(within.leftOut, 0);
        EXPECT_TRUE(within.html.contains("deep"));
        counted.work = work - 1;
        EXPECT_EQ(PageParse(QByteArrayLiteral("<!DOCTYPE html>") + marquees.toUtf8(), counted).output(),
                  nullptr);
        EXPECT_TRUE(boundedDefinition(marquees, {}, counted).asText);
    }
    // Nor does the child's own pace decide: a child slower at the work than the budget's time
    // parses the same.
    counted.work = work;
    counted.meter = &slowlyCountedWork;
    const BoundedHtml slow = boundedDefinition(marquees, {}, counted);
    EXPECT_FALSE(slow.asText);
    EXPECT_GT(slow.leftOut, 0);
    EXPECT_TRUE(slow.html.contains("deep"));

    // Within the program's own budget of work, the page shows formatted, bounded.
    const BoundedHtml shown = boundedDefinition(marquees);
    EXPECT_FALSE(shown.asText);
    EXPECT_GT(shown.leftOut, 0);
}

// A child whose work gives no sign that it goes on (a loop of the parser's that neither asks for
// memory nor reads its meter) is ended, and gives no answer; while its work goes on, it lives.
TEST(PageBound, AChildIsEndedOnlyWhenItsWorkStopsGoingOn) {
    const std::optional<QByteArray> stuck = inChildProcess(
        [] {
            volatile bool spinning = true;
            while (spinning) {
            }
            return QByteArray("answered");
        },
        true);
    EXPECT_FALSE(stuck.has_value());
    const std::optional<QByteArray> going = inChildProcess(
        [] {
            while (processorNs() < qint64(kChildIdleSeconds + 2) * 1000 * 1000 * 1000) workGoesOn();
            return QByteArray("answered");
        },
        true);
    EXPECT_EQ(going, QByteArray("answered"));
}

// A child that does not run at all (stopped, or waiting on something its fork left it) is ended
// once it has not run for the stalled time, and gives no answer; a busy machine only slows a
// child that runs.
TEST(PageBound, AChildThatDoesNotRunIsEnded) {
    const std::optional<QByteArray> stopped = inChildProcess(
        [] {
            ::raise(SIGSTOP);
            return QByteArray("answered");
        },
        false, 1);
    EXPECT_FALSE(stopped.has_value());
}

// A parse records no errors: a page of a million of them (end tags that close nothing, each one
// an error the parser would record with a copy of its stack of open elements) parses within a
// budget of memory its errors alone would pass many times.
TEST(PageBound, AParseRecordsNoErrors) {
    const QByteArray errors = "<div><p>a" + QByteArray("</x>").repeated(1'000'000);
    ParseBudget small = ParseBudget::unbounded();
    small.memory = std::size_t(8) << 20;
    const PageParse parse(errors, small);
    ASSERT_NE(parse.output(), nullptr);
    EXPECT_EQ(treeSize(parse.output()->document).elements, 5);  // html, head, body, div, p
    EXPECT_LT(parse.peakBytes(), std::size_t(1) << 20);
}
