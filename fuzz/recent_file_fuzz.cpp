// The recent-dictionaries reader on any file content.
#include "app/verbaro.h"
#include "dictionary/file/recent_dictionaries.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The same path is truncated and rewritten for each input, so no bytes of a longer earlier one
    // remain.
    const QString path = fuzzsupport::inputFile(data, size, QStringLiteral("favoris.cfg"));
    Verbaro app;
    const dico::ReadResult read = dico::readRecentFile(path);
    QStringList list = read.lines;
    // Input that yields no lines skips the edits, since first() and last() require a non-empty
    // list.
    if (!list.isEmpty()) {
        dico::putFirst(list, list.last(), list.first());
        dico::removeLast(list, list.first());
    }
    return 0;
}
