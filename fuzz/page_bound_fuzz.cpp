// The bound of a page's parse, against the parser's real tree: for any text read as HTML, the
// bound's idea of the deepest level and of the number of elements is the tree's own (the
// parser's ordinary run, its errors recorded and its memory its own); a definition is given back
// as it is only within the bound, and one written out anew keeps within it when read again. The
// bound is made small here, so that small inputs pass it.
#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "pages/nesting_bound.h"

namespace {

// The deepest element (the outermost at 1) and the number of elements of the parse.
pages::TreeSize realSize(const QByteArray &bytes) {
    GumboOutput *out =
        gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(), size_t(bytes.size()));
    pages::TreeSize size;
    std::vector<std::pair<const GumboNode *, int>> nodes{{out->document, 0}};
    while (!nodes.empty()) {
        const auto [node, depth] = nodes.back();
        nodes.pop_back();
        const GumboVector *children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            children = &node->v.element.children;
            ++size.elements;
            size.deepest = std::max(size.deepest, depth);
        }
        for (unsigned i = 0; children && i < children->length; ++i)
            nodes.push_back({static_cast<const GumboNode *>(children->data[i]), depth + 1});
    }
    // The library frees its tree by walking it on the call stack: only small inputs come here.
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    return size;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 64 * 1024) return 0;
    const pages::NestingBound bound{40, 80};
    const QString html = fuzzsupport::utf8(data, size);
    const pages::BoundedHtml bounded = pages::boundedDefinition(html, bound, pages::ParseBudget::unbounded());
    if (bounded.asText) std::abort();  // no small page passes the budget of memory
    const QByteArray doctype = QByteArrayLiteral("<!DOCTYPE html>");
    const pages::TreeSize real = realSize(doctype + html.toUtf8());
    if (bounded.given.deepest != real.deepest || bounded.given.elements != real.elements) std::abort();
    const pages::TreeSize shown = bounded.html == html ? real : realSize(doctype + bounded.html.toUtf8());
    if (shown.deepest > bound.deepest || shown.elements > bound.elements) std::abort();
    return 0;
}
