#pragma once
// Upkeep of a dictionary: deleting entries by headword prefix, emptying and optimising it,
// deleting its file. (Deleting a folder is in copies/file_copy.h, rotating the backup copies in
// copies/backup.h, saving under another name in copies/save_as.h.)
#include <QString>

class Verbaro;

namespace platform {
class Database;
}

namespace dico {

// The number of entries other than the properties row whose headword starts with `prefix`
// (LIKE: the letters A to Z in either case; "%", "_" and "\" in `prefix` match themselves).
// Throws platform::DatabaseError.
int countEntriesByPrefix(platform::Database &db, const QString &prefix);

// Deletes those entries in one transaction and returns how many went. On any failure nothing
// is deleted and platform::DatabaseError is thrown.
int deleteEntriesByPrefix(platform::Database &db, const QString &prefix);

struct MaintenanceOutcome {
    bool changed = false;  // entries were deleted
    QString error;         // the engine's message of the first failure
    bool ok() const { return error.isEmpty(); }
};

// Deletes every entry but the properties row, then compacts the file and refreshes the
// statistics. `changed` tells whether the deletion ran, even when a later step failed.
MaintenanceOutcome emptyDictionary(platform::Database &db);

// Compacts the file ("VACUUM") and refreshes the query planner's statistics ("ANALYZE").
MaintenanceOutcome optimiseDictionary(platform::Database &db);

struct FileDeletion {
    enum class Result { Deleted, Missing, Failed };
    Result result = Result::Failed;
    qint64 errorCode = 0;  // when Failed
};

// Closes the open dictionary's connection (app.DB) and deletes its file (app.DicoPathName) and
// its pictures folder; nothing else. A missing file leaves the connection open.
FileDeletion deleteDictionaryFile(Verbaro &app);

}  // namespace dico
