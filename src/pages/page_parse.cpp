#include "pages/page_parse.h"

// A sanitizer build watches the parse's blocks as it watches the heap's: one freed, or not yet
// handed out, may not be touched.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(at, bytes) ((void)(at), (void)(bytes))
#define ASAN_UNPOISON_MEMORY_REGION(at, bytes) ((void)(at), (void)(bytes))
#endif

#include <sys/mman.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace pages {

struct PageParse::Block {
    std::size_t size;  // the bytes asked for
    std::size_t step;  // the size class of a small block, or kSizes for a block of its own
};
struct PageParse::Linked {
    Linked *previous, *next;
};
struct PageParse::Chunk {
    Chunk *next;
    std::size_t bytes;  // mapped whole when kMappedChunk or more, else from the heap
};

namespace {

// The headers are kept as large as the strictest alignment, so that blocks stay aligned.
constexpr std::size_t aligned(std::size_t n) {
    return (n + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}
constexpr std::size_t kHeader = aligned(sizeof(PageParse::Block));
constexpr std::size_t kLinks = aligned(sizeof(PageParse::Linked));
constexpr std::size_t kChunkHead = aligned(sizeof(PageParse::Chunk));
static_assert(PageParse::kSizeStep % alignof(std::max_align_t) == 0);
static_assert(PageParse::kSizeStep >= sizeof(void *));  // a freed block holds the link to the next

// The stretches grow from the first to the largest, so that a short page's parse takes little.
// The first ones come from the heap, whose memory the parses before took already; the larger
// ones are mapped, taken at once: that costs the system less than a page of them at a time.
constexpr std::size_t kFirstChunk = std::size_t(64) << 10;
constexpr std::size_t kMappedChunk = std::size_t(256) << 10;
constexpr std::size_t kLargestChunk = std::size_t(2) << 20;

// The meter (the thread's processor time, read from the system) is read at most once in this
// many nanoseconds of the monotonic clock, which costs next to nothing: a thread's processor
// time grows no faster than that clock, so the work the parse is judged on is never more than
// that behind.
constexpr qint64 kMeterSpacingNs = 250 * 1000;

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

bool PageParse::meterDue() {
    // Another meter is read each time: it counts what it counts.
    if (budget_.meter != &threadProcessorNs) return true;
    const qint64 now = monotonicNs();
    if (now - readAt_ < kMeterSpacingNs) return false;
    readAt_ = now;
    return true;
}

void *PageParse::smallBlock(std::size_t step) {
    const std::size_t bytes = kHeader + (step + 1) * kSizeStep;
    if (void *block = freed_[step]) {
        ASAN_UNPOISON_MEMORY_REGION(static_cast<char *>(block) - kHeader, bytes);
        std::memcpy(&freed_[step], block, sizeof(void *));
        return block;
    }
    if (std::size_t(end_ - free_) < bytes) {
        // A new stretch, while the stretches hold less than the budget allows the parse.
        const std::size_t most = std::min(budget_.memory, kParseMemory);
        const std::size_t size = std::clamp(chunked_, kFirstChunk, kLargestChunk);
        if (chunked_ + size > most) return nullptr;
        void *memory = size < kMappedChunk ? std::malloc(size)
                                           : ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (!memory || memory == MAP_FAILED) return nullptr;
        auto *chunk = static_cast<Chunk *>(memory);
        chunk->next = chunks_;
        chunk->bytes = size;
        chunks_ = chunk;
        chunked_ += size;
        free_ = static_cast<char *>(memory) + kChunkHead;
        end_ = static_cast<char *>(memory) + size;
        ASAN_POISON_MEMORY_REGION(free_, size - kChunkHead);
    }
    char *block = free_;
    free_ += bytes;
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
    return block + kHeader;
}

void *PageParse::allocate(void *self, std::size_t size) {
    auto *parse = static_cast<PageParse *>(self);
    // The work is judged every so many blocks: the parser asks for some at every token.
    if (++parse->sinceMeter_ % 64 == 0) {
        if (parse->meterDue()) parse->work_ = parse->budget_.meter() - parse->start_;
        workGoesOn();
    }
    if (parse->budget_.passed(parse->held_ + size, parse->work_))
        std::longjmp(static_cast<Stop *>(parse->stop_)->to, 1);
    const std::size_t step = size == 0 ? 0 : (size - 1) / kSizeStep;
    void *pointer = step < kSizes ? parse->smallBlock(step) : nullptr;
    Block *block = nullptr;
    if (pointer) {
        block = reinterpret_cast<Block *>(static_cast<char *>(pointer) - kHeader);
        block->step = step;
    } else {
        auto *links = static_cast<Linked *>(std::malloc(kLinks + kHeader + size));
        if (!links) std::longjmp(static_cast<Stop *>(parse->stop_)->to, 1);
        links->previous = nullptr;
        links->next = parse->blocks_;
        if (parse->blocks_) parse->blocks_->previous = links;
        parse->blocks_ = links;
        block = reinterpret_cast<Block *>(reinterpret_cast<char *>(links) + kLinks);
        block->step = kSizes;
        pointer = reinterpret_cast<char *>(block) + kHeader;
    }
    block->size = size;
    parse->held_ += size;
    if (parse->held_ > parse->peak_) parse->peak_ = parse->held_;
    return pointer;
}

void PageParse::release(void *self, void *pointer) {
    if (!pointer) return;
    auto *parse = static_cast<PageParse *>(self);
    auto *block = reinterpret_cast<Block *>(static_cast<char *>(pointer) - kHeader);
    parse->held_ -= block->size;
    if (block->step < kSizes) {
        std::memcpy(pointer, &parse->freed_[block->step], sizeof(void *));
        parse->freed_[block->step] = pointer;
        ASAN_POISON_MEMORY_REGION(block, kHeader + (block->step + 1) * kSizeStep);
        return;
    }
    auto *links = reinterpret_cast<Linked *>(reinterpret_cast<char *>(block) - kLinks);
    if (links->previous)
        links->previous->next = links->next;
    else
        parse->blocks_ = links->next;
    if (links->next) links->next->previous = links->previous;
    std::free(links);
}

namespace {
thread_local qint64 t_parsesMade = 0;
}  // namespace

qint64 parsesMade() { return t_parsesMade; }

std::optional<QByteArray> inParsingChild(const std::function<QByteArray()> &work, bool guarded,
                                         const std::function<void()> &meanwhile) {
    const qint64 before = t_parsesMade;
    std::optional<QByteArray> answer = inChildProcess(
        [&] {
            // The answer ends with the parses the work made.
            QByteArray bytes = work();
            const qint64 made = t_parsesMade - before;
            bytes.append(reinterpret_cast<const char *>(&made), sizeof made);
            return bytes;
        },
        guarded, kChildStalledSeconds, meanwhile);
    qint64 made = 0;
    if (answer && answer->size() >= qsizetype(sizeof made)) {
        std::memcpy(&made, answer->constData() + answer->size() - sizeof made, sizeof made);
        answer->chop(sizeof made);
    } else {
        answer.reset();  // nothing is known of a child that did not answer
    }
    // Work run here (a child asking for more work) counted its parses as it made them.
    if (t_parsesMade == before) t_parsesMade += made;
    return answer;
}

PageParse::PageParse(const QByteArray &bytes, const ParseBudget &budget)
    : bytes_(bytes), budget_(budget), start_(budget.meter()) {
    ++t_parsesMade;
    if (budget_.meter == &threadProcessorNs) readAt_ = monotonicNs();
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
    // The tree is freed with the parse's memory (the parser's own freeing walks it on the call
    // stack).
    while (blocks_) {
        Linked *next = blocks_->next;
        std::free(blocks_);
        blocks_ = next;
    }
    while (chunks_) {
        Chunk *next = chunks_->next;
        const std::size_t bytes = chunks_->bytes;
        ASAN_UNPOISON_MEMORY_REGION(chunks_, bytes);
        if (bytes < kMappedChunk)
            std::free(chunks_);
        else
            ::munmap(chunks_, bytes);
        chunks_ = next;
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
