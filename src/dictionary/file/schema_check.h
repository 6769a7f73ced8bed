#pragma once
// The check of a dictionary file's schema at every opening. A dictionary holds the entry table
// `Verbaro`, the favourites table `favoris` once favourites were set, and the planner's
// statistics table once the file was analysed: each a plain table with exactly the columns the
// program creates. Anything else a file's author put in (a trigger, a view, an index, a virtual
// table, another table, other columns, a constraint) refuses the file before any of it is used,
// and so does a table whose root page is not its own: each table is the b-tree at its row's
// root page, which must lie within the file, past the schema's own page 1, and be no other
// table's. A table of the format is judged by what the engine reads of it (its columns' names,
// declared types, NOT NULL, key, default, collation, hidden or generated, references, the
// table's indexes) and by the words of its statement the engine does not report (CHECK, ON
// CONFLICT, table options), not by its spelling: quoted names, letter case, the key written
// inline and comments are the same table. What differs is named after the table's name.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/database.h"

namespace dico {

// One row of the file's sqlite_master.
struct SchemaRow {
    QString type;
    QString name;
    QString tableName;
    QString sql;
    bool sqlIsNull = false;
    qint64 rootPage = 0;
};

// What the rows hold beyond the format, one item per row, named by the author's own name (a
// name is unique among the rows of every kind), and what a format table's statement holds that
// its columns do not say ("Verbaro : CHECK"): empty when the rows can be a dictionary's.
QStringList unexpectedSchemaItems(const QList<SchemaRow> &rows);

// The tables whose root page is not their own in a file of `pageCount` pages: one that is 1 or
// less or past the file's last page, or that another row also names. Empty when every table
// has a root of its own.
QStringList misplacedRoots(const QList<SchemaRow> &rows, qint64 pageCount);

// Whether the rows name an entry table `Verbaro` of any kind at all.
bool namesEntryTable(const QList<SchemaRow> &rows);

// The rows of the file's sqlite_master. Throws platform::DatabaseError.
QList<SchemaRow> readSchema(platform::Database &db);

// What the open file holds beyond the format: the rows' check, the tables' root pages, then the
// engine's own view of each table against the format's, each difference named as "table.column
// : found ≠ expected" ("—" for a column one side lacks, a number for a column out of its place)
// or "table : index" for an index the engine keeps of the table. Throws platform::DatabaseError.
QStringList unexpectedSchemaItems(platform::Database &db, const QList<SchemaRow> &rows);

}  // namespace dico
