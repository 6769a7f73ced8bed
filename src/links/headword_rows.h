#pragma once
// The entries as links need them: ID, headword and visibility of every row, in the list's
// default order (the sort key, letter case ignored; equal keys by ID).
#include <QList>

#include "links/logic/entry_links.h"

namespace platform {
class Database;
}

namespace links {

// The statement run (shown with a database error).
QString headwordRowsStatement();

// Throws platform::DatabaseError.
QList<HeadwordRow> readHeadwordRows(platform::Database &db);

}  // namespace links
