/*
 * Counts and deletes entries by headword prefix, empties or compacts a dictionary, and deletes its
 * file. The count and the prefix deletion share one WHERE test, so the number announced and the
 * rows removed follow the same rule. Functions that can fail part-way return an outcome struct
 * instead of throwing; the two prefix functions let the engine's exception through. The deletions
 * by prefix and of all entries run in a transaction, and compaction runs after the commit because
 * SQLite refuses VACUUM inside one.
 */
#include "dictionary/maintenance.h"

#include <QFileInfo>
#include <filesystem>

#include "app/verbaro.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"
#include "platform/file_errors.h"

namespace fs = std::filesystem;

namespace dico {

namespace {

// ID 1 is the properties row, which no prefix may touch, not even an empty one, whose pattern is
// "%". The C++ literal '\\' reaches SQL as one backslash.
const QString kPrefixWhere = QStringLiteral(" FROM Verbaro WHERE ID <> 1 AND mot LIKE ? ESCAPE '\\'");

QVariantList prefixPattern(const QString &prefix) { return {escapeLike(prefix) + QLatin1Char('%')}; }

}  // namespace

int countEntriesByPrefix(platform::Database &db, const QString &prefix) {
    return db.scalar(QStringLiteral("SELECT count(*)") + kPrefixWhere, prefixPattern(prefix)).toInt();
}

int deleteEntriesByPrefix(platform::Database &db, const QString &prefix) {
    platform::Transaction transaction(db);
    const int deleted = db.execute(QStringLiteral("DELETE") + kPrefixWhere, prefixPattern(prefix));
    transaction.commit();
    return deleted;
}

platform::DatabaseError MaintenanceOutcome::failure() const { return platform::DatabaseError(error, code); }

namespace {

void noteFailure(MaintenanceOutcome &out, const platform::DatabaseError &e) {
    out.error = e.message();
    out.code = e.code();
}

// A function-local static is built on first use, so setting the hook does not depend on the
// initialisation order of other files.
std::function<void(CompactionStep)> &compactionHook() {
    static std::function<void(CompactionStep)> hook;
    return hook;
}

// Tells the hook that the compaction begins, and that it ended however it ends.
class CompactionSpan {
public:
    CompactionSpan() { tell(CompactionStep::Begins); }
    // The hook must not throw here: an exception leaving a destructor ends the program.
    ~CompactionSpan() { tell(CompactionStep::Ended); }
    CompactionSpan(const CompactionSpan &) = delete;
    CompactionSpan &operator=(const CompactionSpan &) = delete;

private:
    static void tell(CompactionStep step) {
        if (compactionHook()) compactionHook()(step);
    }
};

}  // namespace

void setEmptyingCompactionHook(std::function<void(CompactionStep)> hook) {
    compactionHook() = std::move(hook);
}

MaintenanceOutcome emptyDictionary(platform::Database &db) {
    MaintenanceOutcome out;
    try {
        platform::Transaction transaction(db);
        db.execute(QStringLiteral("Delete from Verbaro WHERE ID <> 1"), QVariantList{});
        db.execute(QStringLiteral("ANALYZE;"));
        transaction.commit();
        // Set between the commit and the compaction, so that the catch below can tell which half
        // failed.
        out.changed = true;
        const CompactionSpan compaction;
        db.execute(QStringLiteral("VACUUM;"));
    } catch (const platform::DatabaseError &e) {
        // A busy error before the commit is a failure, as nothing was deleted; after it, only the
        // compaction was refused. Other errors are noted in both cases.
        if (!out.changed || !e.isBusy()) noteFailure(out, e);
    }
    return out;
}

MaintenanceOutcome optimiseDictionary(platform::Database &db) {
    MaintenanceOutcome out;
    try {
        db.execute(QStringLiteral("ANALYZE;"));
        db.execute(QStringLiteral("VACUUM;"));
    } catch (const platform::DatabaseError &e) {
        noteFailure(out, e);
    }
    return out;
}

FileDeletion deleteDictionaryFile(Verbaro &app) {
    FileDeletion out;
    const QString path = app.DicoPathName;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        out.result = FileDeletion::Result::Missing;
        return out;
    }
    // Closed only once the file is known to exist; it stays closed if the removal then fails.
    if (app.DB) app.DB->close();
    std::error_code ec;
    fs::remove(fsPath(path), ec);
    if (ec) {
        out.errorCode = platform::fileErrorCode(ec.value(), platform::qPath(fsPath(path)));
        return out;
    }
    // Reached only when the file is gone, so a failed removal keeps the pictures.
    deleteEntireFolder(picturesFolderPath(path), true);
    out.result = FileDeletion::Result::Deleted;
    return out;
}

}  // namespace dico
