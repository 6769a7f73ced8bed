#include "dictionary/entries/entry_list.h"

#include "dictionary/entries/damaged_table.h"
#include "platform/database.h"

namespace dico {

namespace {

// Ties are listed by ID, so that the order is the same on every run and from memory.
const QString kOrderTail = QStringLiteral(" COLLATE NOCASE ASC, ID");

struct FieldSql {
    const char *column;   // column of the row
    const char *matched;  // what a search compares: the headword as stored, the others as text
    bool wrapContaining;  // the containing term stands in parentheses
};

const FieldSql kFields[4] = {
    {"MOT", "mot", false},
    {"DEF", "verbaro_fieldtext(def)", true},
    {"REF", "verbaro_fieldtext(ref)", true},
    {"NOTES", "verbaro_fieldtext(notes)", true},
};

// The visible column of a listed row: anything but 1, NULL included, is hidden.
bool isVisible(const platform::Statement &st) { return !st.isNull(3) && st.value(3).toLongLong() == 1; }

}  // namespace

ListClause wholeListClause(const QString &order) {
    if (order == defaultClause()) return {order, {}, HeadwordTest{}};
    return {order, {}};
}

HeadwordTest::Column testColumn(const QString &column) {
    return column == QLatin1String("mot") ? HeadwordTest::Column::Mot : HeadwordTest::Column::MotAscii;
}

QString orderColumn(qint64 dicoLangue) {
    switch (dicoLangue) {
        case 3:
        case 4:
        case 8:
            return QStringLiteral("mot");
        default:
            return dicoLangue >= 10 && dicoLangue <= 19 ? QStringLiteral("mot") : QStringLiteral("mot_ascii");
    }
}

QString escapeLike(const QString &text) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

namespace {

// The engine refuses LIKE patterns longer than this many bytes ("pattern too complex").
constexpr qsizetype kLikePatternLimit = 50000;

// The searched text as a LIKE pattern body: NUL characters dropped (the engine would end the
// pattern there and match every row), wildcards escaped, and cut at a whole character so that,
// with the two wildcards a search may add, the pattern stays within the engine's limit.
QString searchPattern(const QString &text) {
    QString out;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull()) continue;
        QString piece(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            piece += text.at(++i);
        piece = escapeLike(piece);
        const qsizetype size = piece.toUtf8().size();
        if (bytes + size > kLikePatternLimit - 2) break;
        out += piece;
        bytes += size;
    }
    return out;
}

}  // namespace

std::optional<ListClause> textSearchClause(SearchMode mode, const SearchFields &fields, const QString &text,
                                           qint64 dicoLangue) {
    if (!fields.any()) return std::nullopt;
    const bool ticked[4] = {fields.words, fields.definitions, fields.references, fields.notes};
    const QString order = QStringLiteral(" ORDER BY ") + orderColumn(dicoLangue) + kOrderTail;
    const QString escaped = searchPattern(text);
    // A search of the headword alone tests only what the headword list keeps.
    const bool wordsOnly = fields.words && !fields.definitions && !fields.references && !fields.notes;
    const auto wordsTest = [&](const QString &pattern) {
        HeadwordTest test;
        test.anyOf.push_back({HeadwordTest::Column::Mot, pattern});
        test.order = testColumn(orderColumn(dicoLangue));
        return test;
    };
    ListClause clause;
    if (mode == SearchMode::StartingWith) {
        int f = 0;
        while (!ticked[f]) ++f;
        clause.sql = QStringLiteral("WHERE %1 IS NOT NULL AND %2 LIKE ? ESCAPE '\\'")
                         .arg(QLatin1String(kFields[f].column), QLatin1String(kFields[f].matched)) +
                     order;
        clause.args = {escaped + QLatin1Char('%')};
        if (f == 0) clause.headwords = wordsTest(escaped + QLatin1Char('%'));
        return clause;
    }
    const bool containing = mode == SearchMode::Containing;
    const QString pattern = containing ? QLatin1Char('%') + escaped + QLatin1Char('%') : escaped;
    QStringList terms;
    for (int f = 0; f < 4; ++f) {
        if (!ticked[f]) continue;
        QString term = QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(QLatin1String(kFields[f].matched));
        if (f > 0) {
            term = QStringLiteral("%1 IS NOT NULL AND ").arg(QLatin1String(kFields[f].column)) + term;
            if (containing && kFields[f].wrapContaining) term = QLatin1Char('(') + term + QLatin1Char(')');
        }
        terms << term;
        clause.args << pattern;
    }
    clause.sql = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" or ")) + order;
    if (wordsOnly) clause.headwords = wordsTest(pattern);
    return clause;
}

const QStringList &tagOperators() {
    static const QStringList ops = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                    QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral(">=")};
    return ops;
}

std::optional<ListClause> tagSearchClause(const QString &op, const QString &value) {
    const QString trimmedOp = op.trimmed();
    if (!tagOperators().contains(trimmedOp)) return std::nullopt;
    bool ok = false;
    const qint64 n = value.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    ListClause clause;
    clause.sql =
        QStringLiteral("WHERE tag IS NOT NULL AND tag <> '' AND tag %1 ? ").arg(trimmedOp) + defaultClause();
    clause.args = {n};
    HeadwordTest test;
    test.tag = HeadwordTest::Tag{trimmedOp, n};
    clause.headwords = test;
    return clause;
}

ListClause visibilityClause(bool hidden, qint64 dicoLangue) {
    const QString column = dicoLangue == 19 ? QStringLiteral("mot") : QStringLiteral("mot_ascii");
    // Anything but 1, NULL included, is hidden.
    const QString shown =
        hidden ? QStringLiteral("(visible IS NULL OR visible <> 1)") : QStringLiteral("visible = 1");
    HeadwordTest test;
    test.shown = hidden ? HeadwordTest::Shown::Hidden : HeadwordTest::Shown::Visible;
    test.order = testColumn(column);
    return {QStringLiteral("Where (tag IS NULL OR tag <> 2147483647) and %1 ORDER BY %2").arg(shown, column) +
                kOrderTail,
            {},
            test};
}

namespace {

// The list statement over `rows` (the entry table, or a selection of its rows named Verbaro).
QString listStatementOver(const QString &rows, const QString &prefix, const ListClause &clause) {
    QString sql = QStringLiteral("SELECT ID, mot, tag, visible FROM ") + rows + QLatin1Char(' ');
    if (prefix == QLatin1String("!"))
        sql += QStringLiteral("WHERE mot LIKE ? ESCAPE '\\' ");
    else if (!prefix.isEmpty())
        sql += QStringLiteral("WHERE mot_ascii LIKE ? ESCAPE '\\' ");
    return sql + clause.sql;
}

// Binds the prefix and the clause's values after `first` values already bound.
void bindList(platform::Statement &st, int first, const QString &prefix, const ListClause &clause) {
    int index = first + 1;
    if (!prefix.isEmpty()) st.bind(index++, escapeLike(prefix) + QLatin1Char('%'));
    for (const QVariant &v : clause.args) st.bind(index++, v);
}

Listing readListing(platform::Statement &st, const QString &prefix, bool editorMode) {
    static const QString propertiesTag = QString::number(kPropertiesRowTag);
    Listing listing;
    std::optional<Row> properties;  // listed first wherever it sorts, known by its ID
    while (st.step()) {
        const bool isProperties = st.text(2) == propertiesTag;
        if (isProperties && prefix.isEmpty() && !properties && st.int64(0) == kPropertiesRowId) {
            properties = Row{st.int64(0), st.text(1).mid(2), st.int64(2), isVisible(st)};
            continue;
        }
        if (isProperties) continue;
        const bool visible = isVisible(st);
        if (!editorMode && !visible) continue;
        listing.rows.push_back({st.int64(0), st.text(1), st.int64(2), visible});
    }
    if (properties) {
        listing.rows.insert(listing.rows.begin(), std::move(*properties));
        listing.propertiesRowListed = true;
    }
    return listing;
}

// A damaged file: the rows that can be read, by runs of IDs through the same statement; the
// rows it lists are then listed together, in its order, and those that cannot be read are left
// out. Where a row read with its run reads but not with the others (the engine reading a
// damaged page of it only then), the rows are listed as read by runs, by ID.
Listing queryReadableRows(platform::Database &db, const QString &prefix, const ListClause &clause,
                          bool editorMode) {
    const QString ofRange = listStatementOver(rowsOfRange(), prefix, clause);
    QStringList readable;
    qsizetype readableBefore = 0;
    Listing alone;
    std::size_t rowsBefore = 0;
    DamagedTableReading reading;
    reading.readRange = [&](const IdRange &range) {
        readableBefore = readable.size();
        rowsBefore = alone.rows.size();
        platform::Statement st = db.prepare(ofRange);
        bindRange(st, 0, range);
        bindList(st, 3, prefix, clause);
        Listing rows = readListing(st, prefix, editorMode);
        for (const qint64 id : range.ids) readable << QString::number(id);
        alone.propertiesRowListed = alone.propertiesRowListed || rows.propertiesRowListed;
        for (Row &r : rows.rows) alone.rows.push_back(std::move(r));
        return true;
    };
    reading.dropRange = [&] {
        readable.resize(readableBefore);
        alone.rows.resize(rowsBefore);
    };
    readDamagedTable(db, reading);
    try {
        platform::Statement st = db.prepare(listStatementOver(
            // Each row by its ID (the IDs drive the join), never a scan of the table.
            QStringLiteral(
                "(SELECT Verbaro.* FROM json_each(?) AS readable CROSS JOIN Verbaro ON Verbaro.ID = "
                "readable.value) AS Verbaro"),
            prefix, clause));
        st.bind(1, QLatin1Char('[') + readable.join(QLatin1Char(',')) + QLatin1Char(']'));
        bindList(st, 1, prefix, clause);
        Listing listing = readListing(st, prefix, editorMode);
        db.checkPagesRead();
        return listing;
    } catch (const platform::DatabaseError &e) {
        if (!e.isDamage()) throw;
    }
    return alone;
}

}  // namespace

QString listStatement(const QString &prefix, const ListClause &clause) {
    return listStatementOver(QStringLiteral("Verbaro"), prefix, clause);
}

Listing queryRows(platform::Database &db, const QString &prefix, const ListClause &clause, bool editorMode) {
    try {
        platform::Statement st = db.prepare(listStatement(prefix, clause));
        bindList(st, 0, prefix, clause);
        return readListing(st, prefix, editorMode);
    } catch (const platform::DatabaseError &e) {
        if (!e.isDamage()) throw;
    }
    return queryReadableRows(db, prefix, clause, editorMode);
}

QString countHeading(int rowCount, int skip, bool narrowed, qint64 wholeListCount, const QString &strEntree,
                     const QString &strEntrees) {
    const QString spaces(5, QLatin1Char(' '));
    const int n = rowCount - skip;
    QString heading =
        spaces + QString::number(n) + QLatin1Char(' ') + (skip < rowCount - 1 ? strEntrees : strEntree);
    if (narrowed) heading = spaces + heading + QStringLiteral(" / ") + QString::number(wholeListCount);
    return heading;
}

}  // namespace dico
