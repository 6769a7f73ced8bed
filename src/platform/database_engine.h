#pragma once
// What the files of the connection (database*.cpp) share of the engine: the settings of every
// engine connection, the hook that tells the row observer, the test of statements that write.
#include <sqlite3.h>

#include <QByteArray>

namespace platform::engine {

// The settings of every engine connection: a file's schema is its author's to write.
int applySafeguards(sqlite3 *db);
// On a read-only engine connection, lets the engine read a file shorter than its header's page
// count as the pages the file holds (database_header.cpp).
int readPastHeaderCount(sqlite3 *db);
// A new engine connection to `file`, opened with `flags`, keyed with the keys of `keyedFrom`
// (none when null) and set up as every connection is, reading past the header's page count when
// `cutShort` (readPastHeaderCount); null when any of it fails.
sqlite3 *connectAlike(const QByteArray &file, int flags, sqlite3 *keyedFrom, bool cutShort = false);
void rowChangedHook(void *observer, int, const char *, const char *table, sqlite3_int64 rowid);
// Whether any of the statements of `sql` writes; one that does not compile counts as a write.
bool writesAny(sqlite3 *db, const QByteArray &sql);
// Counts the engine's steps while a work bound is set, in steps of kStepsPerCall.
constexpr int kStepsPerCall = 100;

}  // namespace platform::engine
