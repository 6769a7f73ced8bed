#pragma once
// One parse of a page by the HTML parser, held within a budget of memory and work. The parser
// records no errors (the program reads none, and each would copy the stack of open elements),
// and its memory is the parse's own: counted, taken back as the parser frees it, and freed whole
// with the parse. A page whose parse would pass the budget gives no tree.
#include <gumbo.h>

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "pages/parse_child.h"

namespace pages {

// The most memory one parse may hold at once, and the most work it may do: the processor time
// of the thread that parses, in nanoseconds. Work is the parse's own, never the time that passes
// meanwhile: a page parses within its budget, or not, whatever else the machine is doing.
inline constexpr std::size_t kParseMemory = std::size_t(256) << 20;
inline constexpr qint64 kParseWork = qint64(1000) * 1000 * 1000;

// The processor time the calling thread has used, in nanoseconds.
qint64 threadProcessorNs();

// How many parses the calling thread has made (PageParse), those of the children it waited for
// (inParsingChild) included: what building a page cost in parses.
qint64 parsesMade();
// inChildProcess for work that parses: the parses its child made are counted as this thread's.
std::optional<QByteArray> inParsingChild(const std::function<QByteArray()> &work, bool guarded,
                                         const std::function<void()> &meanwhile = {});

struct ParseBudget {
    std::size_t memory = kParseMemory;
    qint64 work = kParseWork;
    // What the parse's work is read from: a count that only the parse's own work makes grow.
    qint64 (*meter)() = &threadProcessorNs;

    // A parse that may hold what it needs and take the time it takes.
    static ParseBudget unbounded() { return {std::size_t(-1), std::numeric_limits<qint64>::max()}; }
    // Whether the parse's work is held to a budget.
    bool workBounded() const { return work < std::numeric_limits<qint64>::max(); }
    // Whether a parse that would hold `held` bytes, having done `done` of work, passes the budget.
    bool passed(std::size_t held, qint64 done) const { return held > memory || done > work; }
};

class PageParse {
public:
    explicit PageParse(const QByteArray &bytes, const ParseBudget &budget = {});
    ~PageParse();
    PageParse(const PageParse &) = delete;
    PageParse &operator=(const PageParse &) = delete;

    // The parse, or null when it passed its budget.
    const GumboOutput *output() const { return out_; }
    // The most memory the parse held at once, in bytes.
    std::size_t peakBytes() const { return peak_; }
    // The work the parse had done when its meter was last read (it is looked at every so many
    // blocks the parser asks for, the thread's processor time at most every quarter of a
    // millisecond, and the budget is judged there), in the budget's measure.
    qint64 work() const { return work_; }

    struct Block;   // the header of each block handed to the parser
    struct Linked;  // the links of a block of its own, in front of its header
    struct Chunk;   // the head of a stretch of memory the small blocks are cut from

    // Small blocks (most of what the parser asks for: nodes, vectors, short texts) are cut from
    // the parse's own stretches of memory in sizes of so many bytes, and one freed is taken
    // again for a block of its size; larger ones, and small ones once the stretches hold as much
    // as the budget, are blocks of their own.
    static constexpr std::size_t kSizeStep = 16;
    static constexpr std::size_t kSizes = 32;

private:
    static void *allocate(void *self, std::size_t size);
    static void release(void *self, void *block);
    // Whether the meter is to be read now (see allocate).
    bool meterDue();
    // A small block of size class `step` (step + 1 times kSizeStep bytes), or null when the
    // stretches may not grow.
    void *smallBlock(std::size_t step);

    const QByteArray bytes_;                 // the page parsed: the tree points into it
    Linked *blocks_ = nullptr;               // every block of its own not yet freed, the last first
    Chunk *chunks_ = nullptr;                // the stretches, the last first
    char *free_ = nullptr, *end_ = nullptr;  // what the last stretch has left
    std::size_t chunked_ = 0;                // the bytes of all stretches
    void *freed_[kSizes] = {};               // the small blocks freed, by size
    std::size_t held_ = 0, peak_ = 0;
    const ParseBudget budget_;
    qint64 start_ = 0, work_ = 0, readAt_ = 0;
    unsigned sinceMeter_ = 0;
    void *stop_ = nullptr;  // where a parse past its budget goes back to
    GumboOutput *out_ = nullptr;
};

// Text or an attribute's value (quoted with ") written into markup that a parse reads back as
// the same characters: "&", "<", ">" and the no-break space as references, and in an attribute
// the quote too.
void escapeInto(QString &out, QStringView text, bool attribute);

// How deep a tree is (elements within elements, the outermost at 1) and how many elements it
// holds; walked with a stack of its own.
struct TreeSize {
    int deepest = 0;
    qsizetype elements = 0;
};
TreeSize treeSize(const GumboNode *root);

// How many nodes a walk of a tree visits between two signs that its work goes on (workGoesOn).
inline constexpr qsizetype kNodesBetweenSigns = 4096;

// A level of a tree being written: the children of an element (or of the document) from `next`
// on, how their text is written, and the end tag that follows them (none for an element written
// as its content only).
struct WrittenLevel {
    const GumboVector *children = nullptr;
    unsigned next = 0;
    bool raw = false;      // its text is written as it is (the content of a script or a style)
    bool foreign = false;  // inside svg or math
    QString endTag;
};

// What is written of a tree's nodes that are neither text nor elements: all of them as the parse
// read them (comments, CDATA sections, templates), or, in a copy handed to another program, only
// the text of CDATA sections.
enum class OtherNodes { AsParsed, TextOnly };

// Writes out the nodes of `list` with a stack of its own, so that no depth of the tree exhausts
// the program's: text escaped (as it is in a raw level); `element(node, level)` writes an
// element's start and may give the level of its own children, which are written next; once a
// level's children are all written, its end tag goes into `out`, one level of `depth` less.
template <class Element>
void writeNodes(const GumboVector &list, OtherNodes others, Element element, QString &out, int &depth) {
    const bool asParsed = others == OtherNodes::AsParsed;
    std::vector<WrittenLevel> levels;
    levels.push_back(WrittenLevel{&list, 0, false, false, {}});
    qsizetype visited = 0;
    while (!levels.empty()) {
        if (++visited % kNodesBetweenSigns == 0) workGoesOn();
        const WrittenLevel &level = levels.back();
        if (level.next >= level.children->length) {
            if (!level.endTag.isEmpty()) {
                out += level.endTag;
                --depth;
            }
            levels.pop_back();
            continue;
        }
        const auto *node = static_cast<const GumboNode *>(level.children->data[levels.back().next++]);
        std::optional<WrittenLevel> inner;
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
                if (level.raw)
                    out += QString::fromUtf8(node->v.text.text);
                else
                    escapeInto(out, QString::fromUtf8(node->v.text.text), false);
                break;
            case GUMBO_NODE_CDATA:
                if (asParsed)
                    out += QLatin1String("<![CDATA[") + QString::fromUtf8(node->v.text.text) +
                           QLatin1String("]]>");
                else
                    escapeInto(out, QString::fromUtf8(node->v.text.text), false);
                break;
            case GUMBO_NODE_COMMENT:
                if (asParsed)
                    out +=
                        QLatin1String("<!--") + QString::fromUtf8(node->v.text.text) + QLatin1String("-->");
                break;
            case GUMBO_NODE_TEMPLATE:
                if (asParsed) inner = element(node, level);
                break;
            case GUMBO_NODE_ELEMENT:
                inner = element(node, level);
                break;
            default:
                break;
        }
        if (inner) levels.push_back(std::move(*inner));
    }
}

}  // namespace pages
