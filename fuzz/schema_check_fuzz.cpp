// The schema check on crafted sqlite_master rows: one row a line, its fields (type, name,
// table name, statement) separated by tabs; a line of fewer than four fields has no statement.
#include "dictionary/file/schema_check.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QList<dico::SchemaRow> rows;
    for (const QString &line : fuzzsupport::utf8(data, size).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        dico::SchemaRow row;
        row.type = fields.value(0);
        row.name = fields.value(1);
        row.tableName = fields.value(2);
        row.sqlIsNull = fields.size() < 4;
        row.sql = fields.mid(3).join(QLatin1Char('\t'));
        rows.append(row);
    }
    const QStringList items = dico::unexpectedSchemaItems(rows);
    (void)dico::namesEntryTable(rows);
    // Every row the check lets through is one of the format's tables, once each.
    if (items.size() + 3 < rows.size()) __builtin_trap();
    return 0;
}
