#pragma once
// One parse of a page by the HTML parser, held within a budget of memory and time. The parser
// records no errors (the program reads none, and each would copy the stack of open elements),
// and its memory is the parse's own: counted, freed as the parser frees it, and freed whole with
// the parse. A page whose parse would pass the budget gives no tree.
#include <gumbo.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace pages {

// The most memory one parse may hold at once, and how long the parses of one page may take.
inline constexpr std::size_t kParseMemory = std::size_t(256) << 20;
inline constexpr int kParseMs = 1000;

class PageParse {
public:
    explicit PageParse(const QByteArray &bytes, QDeadlineTimer deadline = QDeadlineTimer(kParseMs),
                       std::size_t memory = kParseMemory);
    ~PageParse();
    PageParse(const PageParse &) = delete;
    PageParse &operator=(const PageParse &) = delete;

    // The parse, or null when it passed its budget.
    const GumboOutput *output() const { return out_; }
    // The most memory the parse held at once, in bytes.
    std::size_t peakBytes() const { return peak_; }

    struct Block;  // the header of each block handed to the parser

private:
    static void *allocate(void *self, std::size_t size);
    static void release(void *self, void *block);

    const QByteArray bytes_;   // the page parsed: the tree points into it
    Block *blocks_ = nullptr;  // every block not yet freed, the last first
    std::size_t held_ = 0, peak_ = 0, memory_;
    QDeadlineTimer deadline_;
    unsigned sinceClock_ = 0;
    void *stop_ = nullptr;  // where a parse past its budget goes back to
    GumboOutput *out_ = nullptr;
};

// How deep a tree is (elements within elements, the outermost at 1) and how many elements it
// holds; walked with a stack of its own.
struct TreeSize {
    int deepest = 0;
    qsizetype elements = 0;
};
TreeSize treeSize(const GumboNode *root);

// Writes out a parse's nodes with a stack of its own, so that no depth of the tree exhausts the
// program's: `top` is the first level (children, and the next of them to visit); `visit(node,
// level)` writes the node's start and may give the level of its own children, which are written
// next; once a level's children are all written, its end tag (none for an element written as
// its content) goes into `out`, one level of `depth` less.
template <class Level, class Visit>
void writeTree(Level top, Visit visit, QString &out, int &depth) {
    std::vector<Level> levels;
    levels.push_back(std::move(top));
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.next >= level.children->length) {
            if (!level.endTag.isEmpty()) {
                out += level.endTag;
                --depth;
            }
            levels.pop_back();
            continue;
        }
        const auto *node = static_cast<const GumboNode *>(level.children->data[level.next++]);
        if (std::optional<Level> inner = visit(node, level)) levels.push_back(std::move(*inner));
    }
}

}  // namespace pages
