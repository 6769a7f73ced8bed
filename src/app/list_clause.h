#pragma once
// A list clause: the SQL put after the entry list's "SELECT * FROM Verbaro " (a WHERE test and
// an ORDER BY), with the values bound to its "?" placeholders. It travels whole, so that the
// values can never be paired with another clause's SQL.
#include <QString>
#include <QVariantList>
#include <optional>

#include "app/headword_filter.h"

namespace dico {

struct ListClause {
    QString sql;
    QVariantList args;
    // The same selection said for the headword list held in memory, when the clause tests only
    // the columns that list keeps; absent, the clause runs on the file.
    std::optional<HeadwordTest> headwords;

    ListClause() = default;
    // A clause; without values for a clause that has no placeholder (the whole list's).
    ListClause(QString sqlText, QVariantList values = {}, std::optional<HeadwordTest> test = std::nullopt)
        : sql(std::move(sqlText)), args(std::move(values)), headwords(std::move(test)) {}

    bool isEmpty() const { return sql.isEmpty(); }
    void clear() {
        sql.clear();
        args.clear();
        headwords.reset();
    }
    bool operator==(const ListClause &other) const = default;
};

}  // namespace dico
