// The CSV exchange reader on any file: decoding, cutting into records and fields, and the
// headword and tag rules an import applies to each record.
#include "dictionary/csv/csv_exchange.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> text = csvx::decodeFile(bytes);
    if (!text) return 0;
    const csvx::RecordList list = csvx::cutRecords(*text);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QStringList fields = csvx::recordFields(list, i);
        if (fields.isEmpty()) continue;
        csvx::storedHeadword(fields.first());
        if (fields.size() >= csvx::kFieldCount) csvx::tagValue(fields.at(csvx::kFieldCount - 1));
    }
    return 0;
}
