#pragma once
// Upkeep of a dictionary: deleting entries by headword prefix, emptying and optimising it,
// deleting its file. (Deleting a folder is in copies/file_copy.h, rotating the backup copies in
// copies/backup.h, saving under another name in copies/save_as.h.)
#include <QString>
#include <functional>

#include "platform/database.h"

class Verbaro;

namespace dico {

// The number of entries other than the properties row whose headword starts with `prefix`
// (LIKE: the letters A to Z in either case; "%", "_" and "\" in `prefix` match themselves).
// Throws platform::DatabaseError.
int countEntriesByPrefix(platform::Database &db, const QString &prefix);

// Deletes those entries in one transaction and returns how many went. On any failure nothing
// is deleted and platform::DatabaseError is thrown.
int deleteEntriesByPrefix(platform::Database &db, const QString &prefix);

struct MaintenanceOutcome {
    bool changed = false;  // entries were deleted (committed, even when what follows failed)
    QString error;         // the engine's message of the first failure
    int code = 0;          // the engine's code of that failure (platform::DatabaseError::code)
    bool ok() const { return error.isEmpty(); }
    // The first failure, as the engine gave it.
    platform::DatabaseError failure() const;
};

// Deletes every entry but the properties row and refreshes the statistics in one transaction,
// which first takes the file's write lock: another program's hold that outlasts the wait
// changes nothing. Then compacts the file; a compaction that another program's hold refused
// once the deletion was committed leaves the file as large as it was and is no failure (an
// optimisation compacts it later). `changed` tells whether the deletion was committed, even
// when the compaction then failed.
MaintenanceOutcome emptyDictionary(platform::Database &db);

// Called by emptyDictionary once the deletion is committed, as the compaction begins and once
// it has ended (failed or not). Tests set it to make the compaction, and only it, meet a
// failure of the system. Empty by default.
enum class CompactionStep { Begins, Ended };
void setEmptyingCompactionHook(std::function<void(CompactionStep)> hook);

// Refreshes the query planner's statistics ("ANALYZE") and compacts the file ("VACUUM"): one
// refused by another program's hold leaves the entries as they were.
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
