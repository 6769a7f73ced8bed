// The interface-text table reader on any table; the input's first byte chooses the language
// code, the rest is the table.
#include "app/verbaro.h"
#include "fuzz_support.h"
#include "i18n/text_table.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const qint64 code = qint64(data[0] % 21);  // 1-19, and two codes outside them
    const QString table = fuzzsupport::utf8(data + 1, size - 1);
    Verbaro app;
    i18n::ApplyTextTable(app, table, code, QStringLiteral("/home/u/Dicos/"));
    return 0;
}
