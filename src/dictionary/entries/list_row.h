#pragma once
// One row of the entry list brought up to date after a save, without reading the whole table:
// whether the list statement of a clause lists that entry, and where the clause's order puts
// it among the rows already listed. Each question is answered by the list statement itself,
// run over the one or two rows concerned (found by ID), so the answers are those of a refill.
#include <QString>
#include <functional>
#include <optional>

#include "dictionary/entries/entry_list.h"

namespace platform {
class Database;
}

namespace dico {

// The entry's list row when the list statement (prefix, clause, editor mode) lists it; nullopt
// otherwise. The properties row is never answered here. Throws platform::DatabaseError.
std::optional<dico::Row> listedRow(platform::Database &db, qint64 id, const QString &prefix,
                                   const dico::ListClause &clause, bool editorMode);

// The row before which entry `id` goes among the listed rows first..first+count-1, which are in
// the clause's order (idAt gives a row's entry ID): the first row that the clause puts after
// the entry. Throws platform::DatabaseError.
int listPosition(platform::Database &db, qint64 id, const std::function<qint64(int)> &idAt, int first,
                 int count, const QString &prefix, const dico::ListClause &clause);

}  // namespace dico
