#pragma once
// The reading of the entry table of a damaged file, so that a damaged page costs only the rows
// it holds: the IDs are read by ranges from the last one read, a range that fails is skipped by
// probing further IDs (one bad leaf costs its own rows, a loop in the tree ends), then each row
// is read by its ID.
#include <QString>
#include <functional>
#include <vector>

namespace platform {
class Database;
class Statement;
}  // namespace platform

namespace dico {

// The IDs of the entry table that can still be read, in increasing order. Throws
// platform::DatabaseError for a failure that is not damage.
std::vector<qint64> readableIds(platform::Database &db);

// Each row of the entry table of a damaged file, in ID order: `readRow(id)` reads the row (a
// damaged page throws the engine's damage) and gives false to stop the reading; a row whose
// ID is known but which cannot be read is handed to `unreadable(id, headword)`, with its
// headword where that still reads (else empty). Gives false when `readRow` stopped it. Throws
// platform::DatabaseError for a failure that is not damage.
bool readDamagedTable(platform::Database &db, const std::function<bool(qint64 id)> &readRow,
                      const std::function<void(qint64 id, const QString &headword)> &unreadable);

// Steps the statement (a row read in a damaged file): true when it gave a row. Throws the
// damage when a page it read was refused, though it ended without an error.
bool stepWhole(platform::Database &db, platform::Statement &st);

// The name an unreadable entry is told by: its headword, else "#" and its ID.
QString unreadableEntryName(qint64 id, const QString &headword);

}  // namespace dico
