#pragma once
// One parse of a page by the HTML parser, held within a budget of memory and time. The parser
// records no errors (the program reads none, and each would copy the stack of open elements),
// and its memory is the parse's own: counted, freed as the parser frees it, and freed whole with
// the parse. A page whose parse would pass the budget gives no tree.
#include <gumbo.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <cstddef>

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

}  // namespace pages
