#include "dictionary/file/schema_check.h"

#include <sqlite3.h>

#include <optional>


namespace dico {

namespace {

// A piece of a statement as the engine's tokenizer cuts it. A bare word is kept in small
// letters; a quoted name without its quotes.
struct Token {
    enum class Kind { Word, Name, Literal, Mark };
    Kind kind;
    QString text;
};

// The statement's tokens, comments and white space left out; nullopt when a quote or a comment
// is left open.
std::optional<QList<Token>> statementTokens(const QString &sql) {
    QList<Token> tokens;
    const auto isWordPart = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_' || c == u'$' || c.unicode() >= 0x80;
    };
    // The text up to the closing mark, a doubled mark standing for itself; -1 when it never closes.
    const auto quoted = [&](qsizetype start, QChar close, QString &text) -> qsizetype {
        for (qsizetype i = start + 1; i < sql.size(); ++i) {
            if (sql.at(i) != close) {
                text += sql.at(i);
            } else if (close != u']' && i + 1 < sql.size() && sql.at(i + 1) == close) {
                text += close;
                ++i;
            } else {
                return i + 1;
            }
        }
        return -1;
    };
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r') {
            ++i;
        } else if (c == u'-' && next == u'-') {
            while (i < sql.size() && sql.at(i) != u'\n') ++i;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) return std::nullopt;
            i = end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            QString text;
            i = quoted(i, c == u'[' ? QChar(u']') : c, text);
            if (i < 0) return std::nullopt;
            tokens.append({c == u'\'' ? Token::Kind::Literal : Token::Kind::Name, text});
        } else if ((c >= u'0' && c <= u'9') || (c == u'.' && next.isDigit())) {
            const qsizetype start = i;
            while (i < sql.size() && (isWordPart(sql.at(i)) || sql.at(i) == u'.' ||
                                      ((sql.at(i) == u'+' || sql.at(i) == u'-') &&
                                       (sql.at(i - 1) == u'e' || sql.at(i - 1) == u'E'))))
                ++i;
            tokens.append({Token::Kind::Literal, sql.mid(start, i - start)});
        } else if (isWordPart(c)) {
            const qsizetype start = i;
            while (i < sql.size() && isWordPart(sql.at(i))) ++i;
            tokens.append({Token::Kind::Word, sql.mid(start, i - start).toLower()});
        } else {
            tokens.append({Token::Kind::Mark, QString(c)});
            ++i;
        }
    }
    return tokens;
}

struct FormatColumn {
    const char *name;
    const char *type;
    bool notNull = false;
    bool key = false;  // the table's INTEGER key: the row's own ID
};

struct FormatTable {
    QString name;
    QList<FormatColumn> columns;
};

// The tables a dictionary may hold, as the statements that make them define them
// (createTableStatement, favouritesTableStatement, and ANALYZE's own).
const QList<FormatTable> &formatTables() {
    static const QList<FormatTable> tables = {
        {QStringLiteral("verbaro"),
         {{"ID", "INTEGER", true, true},
          {"mot", "TEXT"},
          {"def", "TEXT"},
          {"img", "BLOB"},
          {"son", "BLOB"},
          {"pdf", "BLOB"},
          {"ref", "TEXT"},
          {"notes", "TEXT"},
          {"tag", "INTEGER"},
          {"mot_ascii", "TEXT"},
          {"imgname", "TEXT"},
          {"sonname", "TEXT"},
          {"pdfname", "TEXT"},
          {"visible", "INTEGER"}}},
        {QStringLiteral("favoris"),
         {{"id", "INTEGER", true, true}, {"position", "INTEGER"}, {"entree", "TEXT"}, {"id_entree", "TEXT"}}},
        {QStringLiteral("sqlite_stat1"), {{"tbl", ""}, {"idx", ""}, {"stat", ""}}},
    };
    return tables;
}

// The format's table a row of the schema stands for, by its kind and name.
const FormatTable *formatTableOf(const SchemaRow &row) {
    if (row.type != QLatin1String("table") || row.sqlIsNull) return nullptr;
    const QString name = row.name.toLower();
    if (row.tableName.toLower() != name) return nullptr;
    for (const FormatTable &table : formatTables())
        if (table.name == name) return &table;
    return nullptr;
}

// An item is named by its name alone: the kind would be the engine's English word. What differs
// in a table of the format follows its name, in the engine's own words (SQL).
QString itemOf(const SchemaRow &row) { return row.name; }
QString itemOf(const SchemaRow &row, const QString &what) { return row.name + QStringLiteral(" : ") + what; }

// What the table's statement holds that the engine does not report of its columns: a CHECK
// constraint, a conflict clause, table options after its columns. The row's name alone when the
// statement is not "CREATE TABLE <its name> (...)".
QStringList statementItems(const SchemaRow &row) {
    const std::optional<QList<Token>> tokens = statementTokens(row.sql);
    const auto isWord = [&](qsizetype i, const char *word) {
        return i < tokens->size() && tokens->at(i).kind == Token::Kind::Word &&
               tokens->at(i).text == QLatin1String(word);
    };
    const auto isMark = [&](qsizetype i, char mark) {
        return i < tokens->size() && tokens->at(i).kind == Token::Kind::Mark &&
               tokens->at(i).text == QChar(mark);
    };
    if (!tokens || !isWord(0, "create") || !isWord(1, "table") || tokens->size() < 4 ||
        (tokens->at(2).kind != Token::Kind::Word && tokens->at(2).kind != Token::Kind::Name) ||
        tokens->at(2).text.compare(row.name, Qt::CaseInsensitive) != 0 || !isMark(3, '('))
        return {itemOf(row)};
    QStringList items;
    int depth = 0;
    qsizetype i = 3;
    for (; i < tokens->size(); ++i) {
        if (isMark(i, '(')) ++depth;
        if (isMark(i, ')') && --depth == 0) break;
        if (isWord(i, "check") && !items.contains(itemOf(row, QStringLiteral("CHECK"))))
            items << itemOf(row, QStringLiteral("CHECK"));
        if (isWord(i, "conflict") && !items.contains(itemOf(row, QStringLiteral("ON CONFLICT"))))
            items << itemOf(row, QStringLiteral("ON CONFLICT"));
    }
    if (i >= tokens->size()) return {itemOf(row)};
    QStringList options;
    for (++i; i < tokens->size(); ++i)
        if (!isMark(i, ';')) options << tokens->at(i).text.toUpper();
    if (!options.isEmpty())
        items << itemOf(row, options.join(u' ').replace(QStringLiteral(" ,"), QStringLiteral(",")));
    return items;
}

// A column as the engine defines it, in SQL words: its declared type, then its constraints.
struct ColumnShape {
    QString name;
    QString words;
};

QString shapeWords(const QString &type, bool notNull, bool key) {
    QStringList words;
    if (!type.isEmpty()) words << type.toUpper();
    if (notNull) words << QStringLiteral("NOT NULL");
    if (key) words << QStringLiteral("PRIMARY KEY");
    return words.join(u' ');
}

// The table's columns as the engine reads its definition.
QList<ColumnShape> engineShape(platform::Database &db, const QString &table) {
    QList<ColumnShape> columns;
    QList<QStringList> more;
    {
        platform::Statement st =
            db.prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM "
                                      "pragma_table_xinfo(?) ORDER BY cid"));
        st.bind(1, table);
        while (st.step()) {
            QStringList extra;
            if (!st.isNull(3)) extra << QStringLiteral("DEFAULT ") + st.text(3);
            if (st.int64(5) == 1) extra << QStringLiteral("HIDDEN");
            if (st.int64(5) >= 2) extra << QStringLiteral("GENERATED");
            const QString name = st.text(0);
            const char *collation = nullptr;
            int autoIncrement = 0;
            if (sqlite3_table_column_metadata(db.handle(), "main", table.toUtf8().constData(),
                                              name.toUtf8().constData(), nullptr, &collation, nullptr,
                                              nullptr, &autoIncrement) == SQLITE_OK) {
                if (collation && qstricmp(collation, "BINARY") != 0)
                    extra << QStringLiteral("COLLATE ") + QString::fromUtf8(collation);
                if (autoIncrement) extra << QStringLiteral("AUTOINCREMENT");
            }
            columns.append({name, shapeWords(st.text(1), st.int64(2) != 0, st.int64(4) != 0)});
            more.append(extra);
        }
    }
    platform::Statement keys =
        db.prepare(QStringLiteral("SELECT \"from\", \"table\" FROM pragma_foreign_key_list(?)"));
    keys.bind(1, table);
    while (keys.step())
        for (qsizetype c = 0; c < columns.size(); ++c)
            if (columns.at(c).name.compare(keys.text(0), Qt::CaseInsensitive) == 0)
                more[c] << QStringLiteral("REFERENCES ") + keys.text(1);
    for (qsizetype c = 0; c < columns.size(); ++c)
        columns[c].words = (QStringList{columns.at(c).words} + more.at(c)).join(u' ').trimmed();
    return columns;
}

// What differs between the file's table and the format's: a column whose definition differs,
// "found ≠ expected", a column the format has not or lacks ("—"), a column out of its place,
// and an index of the table (the engine makes one for a key that is not the row's own ID, and
// for UNIQUE).
QStringList tableDifferences(platform::Database &db, const SchemaRow &row, const FormatTable &format) {
    static const QString kNone = QStringLiteral("—");
    const QString differs = QStringLiteral(" ≠ ");
    const QList<ColumnShape> found = engineShape(db, row.name);
    QStringList items;
    const auto indexOf = [](const QList<ColumnShape> &columns, const QString &name) {
        for (qsizetype c = 0; c < columns.size(); ++c)
            if (columns.at(c).name.compare(name, Qt::CaseInsensitive) == 0) return c;
        return qsizetype(-1);
    };
    const auto columnItem = [&](const QString &column, const QString &what) {
        return row.name + QLatin1Char('.') + column + QStringLiteral(" : ") + what;
    };
    QList<ColumnShape> expected;
    for (const FormatColumn &column : format.columns)
        expected.append({QString::fromLatin1(column.name),
                         shapeWords(QString::fromLatin1(column.type), column.notNull, column.key)});
    bool sameNames = found.size() == expected.size();
    for (const ColumnShape &column : expected) {
        const qsizetype at = indexOf(found, column.name);
        if (at < 0) {
            items << columnItem(column.name, kNone + differs + column.words);
            sameNames = false;
        } else if (found.at(at).words != column.words) {
            items << columnItem(found.at(at).name, found.at(at).words + differs + column.words);
        }
    }
    for (const ColumnShape &column : found)
        if (indexOf(expected, column.name) < 0)
            items << columnItem(column.name, column.words + differs + kNone);
    if (sameNames)
        for (qsizetype c = 0; c < expected.size(); ++c) {
            const qsizetype at = indexOf(found, expected.at(c).name);
            if (at != c)
                items << columnItem(found.at(at).name,
                                    QString::number(at + 1) + differs + QString::number(c + 1));
        }
    platform::Statement indexes = db.prepare(QStringLiteral("SELECT name FROM pragma_index_list(?)"));
    indexes.bind(1, row.name);
    while (indexes.step()) items << itemOf(row, indexes.text(0));
    return items;
}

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
        items << statementItems(row);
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
    // The engine's own reading of each table against the format's.
    for (const SchemaRow &row : rows) items << tableDifferences(db, row, *formatTableOf(row));
    return items;
}

}  // namespace dico
