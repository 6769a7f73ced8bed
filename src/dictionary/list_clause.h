#pragma once
// A list clause: the SQL put after the entry list's "SELECT * FROM Verbaro " (a WHERE test and
// an ORDER BY), with the values bound to its "?" placeholders. It travels whole, so that the
// values can never be paired with another clause's SQL.
#include <QString>
#include <QVariantList>

namespace dico {

struct ListClause {
    QString sql;
    QVariantList args;

    ListClause() = default;
    // A clause; without values for a clause that has no placeholder (the whole list's).
    ListClause(QString sqlText, QVariantList values = {})
        : sql(std::move(sqlText)), args(std::move(values)) {}

    bool isEmpty() const { return sql.isEmpty(); }
    void clear() {
        sql.clear();
        args.clear();
    }
    bool operator==(const ListClause &other) const = default;
};

}  // namespace dico
