#include "dictionary/file/schema_check.h"

#include <optional>

#include "dictionary/file/dico_file.h"
#include "dictionary/format/tables.h"

namespace dico {

namespace {

// The statement's words and its three punctuation marks, words in small letters; nullopt
// when it holds anything else (a quote, a comment, a number, an operator, a non-ASCII
// character). On what it accepts this reads the statement as the engine does.
std::optional<QStringList> formatTokens(const QString &sql) {
    QStringList tokens;
    const auto isWordStart = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    const auto isWordPart = [&](QChar c) { return isWordStart(c) || (c >= u'0' && c <= u'9'); };
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            ++i;
        } else if (c == u'(' || c == u')' || c == u',') {
            tokens << QString(c);
            ++i;
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < sql.size() && isWordPart(sql.at(i))) ++i;
            tokens << sql.mid(start, i - start).toLower();
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

struct FormatTable {
    QString name;
    QString statement;
    int columns;
};

// The tables a dictionary may hold, with the statements that make them.
const QList<FormatTable> &formatTables() {
    static const QList<FormatTable> tables = {
        {QStringLiteral("verbaro"), createTableStatement(), 14},
        {QStringLiteral("favoris"), favouritesTableStatement(), 4},
        // Written by ANALYZE (the maintenance command).
        {QStringLiteral("sqlite_stat1"), QStringLiteral("CREATE TABLE sqlite_stat1(tbl,idx,stat)"), 3},
    };
    return tables;
}

const FormatTable *formatTableOf(const SchemaRow &row) {
    if (row.type != QLatin1String("table") || row.sqlIsNull) return nullptr;
    const QString name = row.name.toLower();
    if (row.tableName.toLower() != name) return nullptr;
    for (const FormatTable &table : formatTables()) {
        if (table.name != name) continue;
        // The engine keeps a table's statement without its closing semicolon.
        QString statement = table.statement;
        if (statement.endsWith(u';')) statement.chop(1);
        const auto stored = formatTokens(row.sql);
        const auto expected = formatTokens(statement);
        return stored && expected && *stored == *expected ? &table : nullptr;
    }
    return nullptr;
}

// An item is named by its name alone: the kind would be the engine's English word.
QString itemOf(const SchemaRow &row) { return row.name; }

}  // namespace

QStringList unexpectedSchemaItems(const QList<SchemaRow> &rows) {
    QStringList items;
    QStringList seen;
    for (const SchemaRow &row : rows) {
        const FormatTable *table = formatTableOf(row);
        if (!table || seen.contains(table->name)) {
            items << itemOf(row);
            continue;
        }
        seen << table->name;
    }
    return items;
}

QStringList misplacedRoots(const QList<SchemaRow> &rows, qint64 pageCount) {
    QStringList items;
    for (const SchemaRow &row : rows) {
        bool shared = false;
        for (const SchemaRow &other : rows)
            shared = shared || (&other != &row && other.rootPage == row.rootPage);
        if (row.rootPage <= 1 || row.rootPage > pageCount || shared) items << itemOf(row);
    }
    return items;
}

bool namesEntryTable(const QList<SchemaRow> &rows) {
    for (const SchemaRow &row : rows)
        if (row.name.compare(QLatin1String("Verbaro"), Qt::CaseInsensitive) == 0 ||
            row.tableName.compare(QLatin1String("Verbaro"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<SchemaRow> readSchema(platform::Database &db) {
    QList<SchemaRow> rows;
    platform::Statement st =
        db.prepare(QStringLiteral("SELECT type, name, tbl_name, sql, rootpage FROM sqlite_master"));
    while (st.step()) {
        // A root page that is no whole number counts as none.
        const qint64 root = st.type(4) == platform::Statement::Type::Integer ? st.int64(4) : 0;
        rows.append({st.text(0), st.text(1), st.text(2), st.text(3), st.isNull(3), root});
    }
    return rows;
}

QStringList unexpectedSchemaItems(platform::Database &db, const QList<SchemaRow> &rows) {
    QStringList items = unexpectedSchemaItems(rows);
    if (!items.isEmpty()) return items;
    items = misplacedRoots(rows, db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong());
    if (!items.isEmpty()) return items;
    // The engine's own reading of each table: every column a plain stored one.
    for (const SchemaRow &row : rows) {
        const FormatTable *table = formatTableOf(row);
        platform::Statement st = db.prepare(QStringLiteral("SELECT hidden FROM pragma_table_xinfo(?)"));
        st.bind(1, row.name);
        int columns = 0;
        bool hidden = false;
        while (st.step()) {
            ++columns;
            hidden = hidden || st.int64(0) != 0;
        }
        if (hidden || columns != table->columns) items << itemOf(row);
    }
    return items;
}

}  // namespace dico
