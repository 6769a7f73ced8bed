#pragma once
// How deep, and how many, a page's elements may stand in the trees this program and its viewer
// build from it. A definition is stored HTML of any shape: a few kilobytes of it can make the
// parser nest elements without end, or open the same formatting elements again around every
// paragraph (millions of elements), and a parser's time grows with the depth. The bound is taken
// from the parser's own tree (a parse within its budget, see page_parse.h), never from an
// imitation of it: what goes beyond it is written out from that tree with the elements past the
// bound left out, their text kept.
#include <QString>
#include <optional>

#include "pages/page_parse.h"

namespace pages {

// The most levels of elements the program's parses of a page hold (browsers keep their trees to
// such a depth too), and the most elements of one page.
inline constexpr int kDeepestNesting = 512;
inline constexpr qsizetype kMostElements = 100'000;

struct NestingBound {
    int deepest = kDeepestNesting;
    qsizetype elements = kMostElements;
};

// A definition's HTML once bounded.
struct BoundedHtml {
    QString html;
    TreeSize given;         // the tree of the HTML given, when its parse kept within the budget
    qsizetype leftOut = 0;  // elements of that tree left out (their text kept)
    bool asText = false;    // the parse passed its budget: the HTML given is kept as its text only
    bool cut() const { return leftOut > 0 || asText; }
};

// One definition (or any field of a page) within the bound, as its parse in a page reads it: a
// definition whose tree is within it is returned as it is (unless `written`); otherwise it is
// written out anew from its tree, elements past `bound` left out with their end tags, their text
// kept, the rest written as the parser read it (scripts, styles, attributes and comments
// included). A parse that passes its budget (memory, or work) leaves the definition's text.
BoundedHtml boundedDefinition(const QString &html, const NestingBound &bound = {},
                              const ParseBudget &budget = {}, bool written = false);

// The tree of a whole page, as its parse reads it; nothing when the parse passed its budget.
std::optional<TreeSize> pageTree(const QString &page, const ParseBudget &budget = {});
// Whether a page's tree keeps within the bound.
bool treeWithinBound(const TreeSize &tree, const NestingBound &bound = {});
// Whether a whole page parses within the bound and its budget.
bool pageWithinBound(const QString &page, const NestingBound &bound = {}, const ParseBudget &budget = {});

// The text of a page with its tags, comments and the like taken out (character references are
// kept as they are): what shows of a page no parse can be afforded for.
QString textOfPage(const QString &html);

}  // namespace pages
