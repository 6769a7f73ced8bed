#pragma once
// The keys that divide a table's tree, read from its interior pages through the engine
// (sqlite_dbpage: every page read through the cipher and checked). The rows between two
// neighbouring keys lie on one leaf, or under one interior page that could not be read.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace platform {

class Database;

// Of the table named `table` (a rowid table): sorted, each once; empty when its root page is a leaf or cannot
// be read. Throws platform::DatabaseError for a failure that is not damage.
std::vector<qint64> tableTreeKeys(Database &db, const QString &table);

// The IDs above `id` of the leaf where `id` lies, as its cells name them (a cell that points
// past its page is left out), in increasing order: empty when a page on the way cannot be read.
// Throws platform::DatabaseError for a failure that is not damage.
std::vector<qint64> leafIdsAbove(Database &db, const QString &table, qint64 id);
// The IDs from `first` to `last` of the leaf where `first` lies, as its cells name them, in the
// same way.
std::vector<qint64> leafIdsWithin(Database &db, const QString &table, qint64 first, qint64 last);

}  // namespace platform
