// The page copies handed to other programs, written out from the parse of any text read as
// HTML: what comes out carries its policy once, and written again from its own parse it holds
// no script.
#include <cstdlib>

#include "fuzz_support.h"
#include "pages/script_free_copy.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QTemporaryDir folder;
    static const pages::CopyPlaces places{{folder.path()}, folder.path()};
    const QString page = fuzzsupport::utf8(data, size);
    const QString cleared = pages::clearedPage(page, places);
    if (pages::clearedPage(cleared, places).contains(QStringLiteral("<script"), Qt::CaseInsensitive)) std::abort();
    const QString copy = pages::scriptFreeCopy(page, places);
    if (copy.count(QStringLiteral("http-equiv=\"Content-Security-Policy\"")) != 1) std::abort();
    return 0;
}
