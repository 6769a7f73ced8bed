// The rich-text editor page's title messages: the input is a run of titles, one per line,
// decoded in order by one decoder (contents in parts, lost or repeated parts, bad encodings).
#include "controls/logic/editor_page.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    quillet::TitleDecoder decoder;
    const QStringList titles = fuzzsupport::utf8(data, size).split(QLatin1Char('\n'));
    for (const QString &title : titles) decoder.decode(title);
    return 0;
}
