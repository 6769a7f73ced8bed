// The page copies handed to other programs, written out from the parse of any text read as
// HTML: what comes out carries its policy once, and read again by the parser it holds no
// script element and no event attribute.
#include <gumbo.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "pages/script_free_copy.h"

namespace {

bool holdsScript(const GumboNode *node) {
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
        if (holdsScript(static_cast<const GumboNode *>(children->data[i]))) return true;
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
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    if (script) std::abort();
    const QString copy = pages::scriptFreeCopy(page, places);
    if (copy.count(QStringLiteral("http-equiv=\"Content-Security-Policy\"")) != 1) std::abort();
    return 0;
}
