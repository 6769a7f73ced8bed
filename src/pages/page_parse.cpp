#include "pages/page_parse.h"

#include <time.h>

#include <csetjmp>
#include <cstdlib>
#include <new>
#include <vector>

namespace pages {

struct PageParse::Block {
    Block *previous, *next;
    std::size_t size;
};

namespace {

// The header is kept as large as the strictest alignment, so that blocks stay aligned.
constexpr std::size_t kHeader = (sizeof(PageParse::Block) + alignof(std::max_align_t) - 1) /
                                alignof(std::max_align_t) * alignof(std::max_align_t);

struct Stop {
    std::jmp_buf to;
};

// The parse, from a frame that holds nothing to destroy: a parse past its budget leaves the
// parser's frames from the allocator (plain C, whose whole state is in blocks the parse owns)
// and comes back here with no tree.
GumboOutput *parseOrStop(Stop *stop, const GumboOptions *options, const char *text, std::size_t length) {
    if (setjmp(stop->to) != 0) return nullptr;
    return gumbo_parse_with_options(options, text, length);
}

}  // namespace

qint64 threadProcessorNs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 * 1000 * 1000 + t.tv_nsec;
}

void *PageParse::allocate(void *self, std::size_t size) {
    auto *parse = static_cast<PageParse *>(self);
    // The work is read every so many blocks: the parser asks for some at every token.
    if (++parse->sinceMeter_ % 64 == 0) {
        parse->work_ = parse->budget_.meter() - parse->start_;
        workGoesOn();
    }
    if (parse->budget_.passed(parse->held_ + size, parse->work_))
        std::longjmp(static_cast<Stop *>(parse->stop_)->to, 1);
    auto *block = static_cast<Block *>(std::malloc(kHeader + size));
    if (!block) std::longjmp(static_cast<Stop *>(parse->stop_)->to, 1);
    block->previous = nullptr;
    block->next = parse->blocks_;
    block->size = size;
    if (parse->blocks_) parse->blocks_->previous = block;
    parse->blocks_ = block;
    parse->held_ += size;
    if (parse->held_ > parse->peak_) parse->peak_ = parse->held_;
    return reinterpret_cast<char *>(block) + kHeader;
}

void PageParse::release(void *self, void *pointer) {
    if (!pointer) return;
    auto *parse = static_cast<PageParse *>(self);
    auto *block = reinterpret_cast<Block *>(static_cast<char *>(pointer) - kHeader);
    if (block->previous)
        block->previous->next = block->next;
    else
        parse->blocks_ = block->next;
    if (block->next) block->next->previous = block->previous;
    parse->held_ -= block->size;
    std::free(block);
}

PageParse::PageParse(const QByteArray &bytes, const ParseBudget &budget)
    : bytes_(bytes), budget_(budget), start_(budget.meter()) {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &PageParse::allocate;
    options.deallocator = &PageParse::release;
    options.userdata = this;
    options.max_errors = 0;
    Stop stop;
    stop_ = &stop;
    out_ = budget_.passed(0, 0) ? nullptr
                                : parseOrStop(&stop, &options, bytes_.constData(), size_t(bytes_.size()));
    stop_ = nullptr;
}

PageParse::~PageParse() {
    // The tree is freed with its blocks (the parser's own freeing walks it on the call stack).
    while (blocks_) {
        Block *next = blocks_->next;
        std::free(blocks_);
        blocks_ = next;
    }
}

void escapeInto(QString &out, QStringView text, bool attribute) {
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case 0xa0:
                out += QLatin1String("&nbsp;");
                break;
            case '"':
                if (attribute) {
                    out += QLatin1String("&quot;");
                    break;
                }
                [[fallthrough]];
            default:
                out += c;
        }
    }
}

TreeSize treeSize(const GumboNode *root) {
    TreeSize size;
    qsizetype visited = 0;
    std::vector<std::pair<const GumboNode *, int>> nodes{{root, 0}};
    while (!nodes.empty()) {
        const auto [node, depth] = nodes.back();
        nodes.pop_back();
        if (++visited % kNodesBetweenSigns == 0) workGoesOn();
        const GumboVector *children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) children = &node->v.document.children;
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            children = &node->v.element.children;
            ++size.elements;
            if (depth > size.deepest) size.deepest = depth;
        }
        for (unsigned i = 0; children && i < children->length; ++i)
            nodes.push_back({static_cast<const GumboNode *>(children->data[i]), depth + 1});
    }
    return size;
}

}  // namespace pages
