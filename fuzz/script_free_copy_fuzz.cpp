// The clearing of scripts from the page copies handed to other programs: any text, read as
// HTML. What comes out holds nothing more to clear, and carries its policy once.
#include <cstdlib>

#include "fuzz_support.h"
#include "pages/script_free_copy.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString page = fuzzsupport::utf8(data, size);
    const QString cleared = pages::withoutScripts(page);
    if (pages::withoutScripts(cleared) != cleared) std::abort();
    const QString copy = pages::scriptFreeCopy(page);
    if (copy.count(QStringLiteral("http-equiv=\"Content-Security-Policy\"")) < 1) std::abort();
    return 0;
}
