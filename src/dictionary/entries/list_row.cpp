#include "dictionary/entries/list_row.h"

#include "dictionary/format/tables.h"
#include "platform/database.h"

namespace dico {

namespace {

// The list statement over the rows of the given IDs only.
platform::Statement statementOver(platform::Database &db, const QVariantList &ids, const QString &prefix,
                                  const dico::ListClause &clause) {
    QString sql = dico::listStatement(prefix, clause);
    QStringList marks;
    for (qsizetype i = 0; i < ids.size(); ++i) marks << QStringLiteral("?");
    const QString table = QStringLiteral("FROM Verbaro ");
    sql.replace(
        sql.indexOf(table), table.size(),
        QStringLiteral("FROM (SELECT * FROM Verbaro WHERE ID IN (%1)) AS Verbaro ").arg(marks.join(u',')));
    platform::Statement st = db.prepare(sql);
    int index = 1;
    for (const QVariant &id : ids) st.bind(index++, id);
    if (!prefix.isEmpty()) st.bind(index++, dico::escapeLike(prefix) + QLatin1Char('%'));
    for (const QVariant &v : clause.args) st.bind(index++, v);
    return st;
}

}  // namespace

std::optional<dico::Row> listedRow(platform::Database &db, qint64 id, const QString &prefix,
                                   const dico::ListClause &clause, bool editorMode) {
    if (id == kPropertiesRowId) return std::nullopt;
    platform::Statement st = statementOver(db, {id}, prefix, clause);
    if (!st.step()) return std::nullopt;
    dico::Row row{st.int64(0), st.text(1), st.int64(2), !st.isNull(3) && st.int64(3) == 1};
    // As the whole listing: rows bearing the properties row's tag and, outside editor mode,
    // hidden entries are not listed.
    if (row.tag == dico::kPropertiesRowTag || (!editorMode && !row.visible)) return std::nullopt;
    return row;
}

int listPosition(platform::Database &db, qint64 id, const std::function<qint64(int)> &idAt, int first,
                 int count, const QString &prefix, const dico::ListClause &clause) {
    // The entry comes before row r when the statement over the two lists it first.
    const auto before = [&](int r) {
        platform::Statement st = statementOver(db, {id, idAt(r)}, prefix, clause);
        return st.step() && st.int64(0) == id;
    };
    int low = first, high = first + count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (before(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

}  // namespace dico
