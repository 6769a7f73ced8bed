#pragma once
// The reading of the entry table of a damaged file, so that a damaged page costs only the rows
// it holds: the IDs are read in order from the smallest, by runs of at most a thousand; where a
// read fails, the keys of the tree's interior pages tell where the damaged leaf (or subtree)
// ends, and the reading goes on from there. The rows of each run are read right after it, with
// one statement, the cipher checked once; a run that meets a refused page is read again by
// halves, down to the row.
#include <QString>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace platform {
class Database;
class Statement;
}  // namespace platform

namespace dico {

// The IDs of the entry table that can still be read, in increasing order. Throws
// platform::DatabaseError for a failure that is not damage.
std::vector<qint64> readableIds(platform::Database &db);

// IDs that read, in increasing order, to be read with one statement.
struct IdRange {
    std::span<const qint64> ids;
    qint64 first() const { return ids.front(); }
    qint64 last() const { return ids.back(); }
};

// The rows of a range, in place of the entry table in a statement: "(...) AS Verbaro", with
// three values bound by bindRange. Its reading ends on the range's last row, never stepping
// past it into the next (damaged) page.
QString rowsOfRange();
// Binds the range's values after `before` values already bound.
void bindRange(platform::Statement &st, int before, const IdRange &range);

struct DamagedTableReading {
    // Reads the rows of the range with one statement (a damaged page throws the engine's
    // damage); false stops the reading.
    std::function<bool(const IdRange &range)> readRange;
    // Forgets what the last readRange gave: a page it read was refused, its values not the file's.
    std::function<void()> dropRange;
    // A row whose ID is known but which cannot be read, with its headword where that still
    // reads (else empty): an ID that reads, or one that the cells of a leaf the engine refuses
    // name. Not told for the properties row, which is no entry.
    std::function<void(qint64 id, const QString &headword)> unreadable;
};

// Each row of the entry table of a damaged file from ID `from` on, in ID order, through
// `reading`. Gives false when readRange stopped it. Throws platform::DatabaseError for a failure
// that is not damage.
bool readDamagedTable(platform::Database &db, const DamagedTableReading &reading,
                      qint64 from = std::numeric_limits<qint64>::min());

// The name an unreadable entry is told by: its headword, else "#" and its ID.
QString unreadableEntryName(qint64 id, const QString &headword);

}  // namespace dico
