// The page copies handed to other programs, written out from the parse of any text read as
// HTML: what comes out carries its policy once, and read again by the parser it holds no
// script element and no event attribute, and is nested no deeper than the copies' bound.
#include <gumbo.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "pages/nesting_bound.h"
#include "pages/script_free_copy.h"

namespace {

// Whether the parse holds a script element, an event attribute or foreign content, or is
// nested deeper than the copies' bound (walked with a stack of its own: the copies of any page
// stay within the bound, the page given may not).
bool holdsScript(const GumboNode *root) {
    std::vector<std::pair<const GumboNode *, int>> nodes{{root, 0}};
    while (!nodes.empty()) {
        const auto [node, depth] = nodes.back();
        nodes.pop_back();
        if (depth > pages::kDeepestNesting + 4) return true;
        const GumboVector *children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) children = &node->v.document.children;
        if (node->type == GUMBO_NODE_TEMPLATE) return true;
        if (node->type == GUMBO_NODE_ELEMENT) {
            const GumboElement &e = node->v.element;
            if (e.tag == GUMBO_TAG_SCRIPT || e.tag_namespace != GUMBO_NAMESPACE_HTML) return true;
            for (unsigned i = 0; i < e.attributes.length; ++i) {
                const char *name = static_cast<const GumboAttribute *>(e.attributes.data[i])->name;
                if ((name[0] == 'o' || name[0] == 'O') && (name[1] == 'n' || name[1] == 'N')) return true;
            }
            children = &e.children;
        }
        for (unsigned i = 0; children && i < children->length; ++i)
            nodes.push_back({static_cast<const GumboNode *>(children->data[i]), depth + 1});
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QTemporaryDir folder;
    static const pages::CopyPlaces places{{folder.path()}, folder.path()};
    const QString page = fuzzsupport::utf8(data, size);
    const QByteArray cleared = pages::clearedPage(page, places).toUtf8();
    GumboOutput *out =
        gumbo_parse_with_options(&kGumboDefaultOptions, cleared.constData(), size_t(cleared.size()));
    const bool script = holdsScript(out->document);
    // (the parse is freed by the library's own walk of the tree, on the call stack: within the
    // bound that is safe)
    if (!script) gumbo_destroy_output(&kGumboDefaultOptions, out);
    if (script) std::abort();
    const QString copy = pages::scriptFreeCopy(page, places);
    if (copy.count(QStringLiteral("http-equiv=\"Content-Security-Policy\"")) != 1) std::abort();
    return 0;
}
