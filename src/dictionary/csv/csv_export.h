#pragma once
// The export of the open dictionary's entries into the records of a CSV exchange file, with the
// entries that an import of the file would not give back exactly.
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class Database;
}

namespace dico {

// The number of entries an export holds: every entry but the properties row; hidden entries
// (visible other than 1) only when `withHidden`. Throws platform::DatabaseError.
qint64 exportCount(platform::Database &db, bool withHidden);

struct ExportCallbacks {
    // Polled once per entry; true when the user pressed Esc since the last poll.
    std::function<bool()> escPressed;
    // After Esc: true stops the export with `written` records made.
    std::function<bool(qint64 written)> confirmStop;
    // The whole percentage of entries written, called each time it grows.
    std::function<void(int percent)> progress;
};

struct ExportResult {
    bool stopped = false;
    QStringList records;     // one record text per entry, without line end, in ID order
    QStringList unfaithful;  // headwords of the entries an import would not give back exactly
    // In a damaged file, the entries that could not be read: their headwords, or "#ID" when
    // that could not be read either. The others are exported.
    QStringList unreadable;
};

// Reads the entries (`expected` of them, from exportCount) and makes their records. Throws
// platform::DatabaseError.
ExportResult exportEntries(platform::Database &db, bool withHidden, qint64 expected,
                           const ExportCallbacks &callbacks);

}  // namespace dico
