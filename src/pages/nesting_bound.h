#pragma once
// How deep a page's elements may stand in the trees this program builds from it. A definition
// is stored HTML of any shape; the parser behind the copies takes time that grows faster than
// the square of the nesting (minutes at 100,000 levels), and any walk of a deep tree must not
// lean on the call stack. Browsers keep their trees to a depth too (past 512 levels, new
// elements are put beside the deepest ones instead of inside them).
#include <QString>

namespace pages {

// The most levels of elements the program's parses of a page hold.
inline constexpr int kDeepestNesting = 512;

// The page with every start tag that would open an element deeper than about `deepest` levels
// left out, with its end tag: their text stays, where the level above them holds it. The page
// is read in one pass, as the HTML tokenizer reads it (tags, their quoted values, comments, the
// text of scripts, styles and the like), and the levels are reckoned as the tree builder opens
// and closes elements; where the reading could be taken two ways, it counts the deeper one, so
// that what the parser is then given is never deeper than about 4 x `deepest` levels. A page
// that stays within the bound is returned as it is.
QString withNestingBounded(const QString &html, int deepest = kDeepestNesting);

}  // namespace pages
