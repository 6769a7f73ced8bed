#pragma once
// The entries as links need them: ID, headword and visibility of every row, in the list's
// default order (the sort key, letter case ignored; equal keys by ID).
#include <QList>
#include <memory>

#include "links/logic/entry_links.h"

namespace platform {
class Database;
}

namespace links {

// The statement run (shown with a database error).
QString headwordRowsStatement();

// Throws platform::DatabaseError.
QList<HeadwordRow> readHeadwordRows(platform::Database &db);

// The linker of the dictionary's rows as they stand: made from the headword list in memory,
// or from the rows read from the file while that list cannot answer (inside a transaction, or
// values of other types in its columns). Throws platform::DatabaseError.
std::shared_ptr<const EntryLinker> makeEntryLinker(platform::Database &db, const LinkRules &rules);

}  // namespace links
