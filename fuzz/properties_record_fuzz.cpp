// The properties-record reader on any stored record; the input's first line stands for the
// description (`def` of the properties row), the rest for the record.
#include "app/verbaro.h"
#include "dictionary/file/properties_record.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = fuzzsupport::utf8(data, size);
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    const QString description = cut < 0 ? QString() : text.left(cut);
    const QString record = cut < 0 ? text : text.mid(cut + 1);
    Verbaro app;
    dico::splitPropertiesRecord(record);
    dico::readPropertiesRecord(app, record, description);
    dico::buildPropertiesRecord(app);  // what was read is written back after a reset
    return 0;
}
