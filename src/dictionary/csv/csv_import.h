#pragma once
// The import of a CSV exchange file's records into the open dictionary: the record loop with
// its duplicate policy, the writes in batches inside transactions, and the records that could
// not be imported. The questions to the user are callbacks, so that the run needs no widget.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "dictionary/csv/csv_exchange.h"

namespace platform {
class Database;
}

namespace dico {

// What to do with a record whose headword is already in a dictionary that forbids identical
// headwords. Unset adds it again beside the existing entry.
enum class DuplicatePolicy { Unset = 0, AlwaysReplace = 1, AskMe = 2, NeverReplace = 3 };

struct ImportOptions {
    qint64 langue = 1;              // the dictionary language, for the sort keys
    bool identicalAllowed = false;  // Dico_EntreesIdentiques: no duplicate test at all
    DuplicatePolicy policy = DuplicatePolicy::Unset;
    bool mayReplace = true;  // replacing an existing entry is allowed
    int batchSize = 10000;   // records written per transaction
};

// The answer to the question asked for an existing headword under the ask-me policy.
struct DuplicateChoice {
    enum class Kind { Replace, Rename, Skip, Cancel };
    Kind kind = Kind::Skip;
    QString newName;  // for Rename; an empty name asks again about the same headword
};

// A record that was not imported, and why.
struct FailedRecord {
    enum class Reason { FieldCount, EmptyHeadword };
    Reason reason = Reason::FieldCount;
    qsizetype number = 0;  // the record's number in the file, from 1
    qsizetype fieldCount = 0;
    QString headword;    // as it stood when the record failed (trimmed field 0)
    QString recordText;  // the record as cut from the file
};

// What the run asks of its caller. Every callback may be left empty (then: no Esc, no
// progress, Skip, stop after a failure).
struct ImportCallbacks {
    // Polled once per record; true when the user pressed Esc since the last poll.
    std::function<bool()> escPressed;
    // After Esc: true stops the run before record `index`.
    std::function<bool(qsizetype index)> confirmStop;
    // An existing headword under the ask-me policy; `mayReplace` tells whether Replace is offered.
    std::function<DuplicateChoice(const QString &headword, bool mayReplace)> askDuplicate;
    // A failed record: true goes on with the next record, false stops the run.
    std::function<bool(const FailedRecord &)> goOnAfterFailure;
    // The percentage of records handled, called when it rose by more than the run's step.
    std::function<void(int percent)> progress;
};

struct ImportOutcome {
    enum class End { Finished, Stopped, Cancelled, FailureRefused, DatabaseError };
    End end = End::Finished;
    qint64 added = 0;
    qint64 replaced = 0;
    qint64 skipped = 0;            // existing headwords left as they were
    QList<FailedRecord> failures;  // in file order
    qsizetype stoppedAt = -1;      // index of the first record not handled, when the run ended early
    QString databaseError;         // the engine's message, for End::DatabaseError
    int databaseErrorCode = 0;     // the engine's code of that error (platform::DatabaseError::code)
    qint64 lastWrittenId = 0;      // the entry written last (inserted or replaced), 0 when none
    bool partial() const { return end != End::Finished; }
    // The run ended early or left records out: its summary says it was partial, and its report
    // is written with the note that says where.
    bool skipMark() const { return partial() || !failures.isEmpty(); }
    // The report is written when the run, partial, wrote entries or left records out.
    bool reportDue() const { return skipMark() && (added + replaced > 0 || !failures.isEmpty()); }
};

// Runs the import of every record of `records` into the dictionary open in `db`. Entries
// written before a stop, a cancel or a database failure stay; a database failure is reported
// in the outcome, never thrown.
ImportOutcome runImport(platform::Database &db, const csvx::RecordList &records, const ImportOptions &options,
                        const ImportCallbacks &callbacks);

// The progress step of a run of `count` records: the box is refreshed when the percentage
// rose by more than this.
int importProgressStep(qsizetype count);

}  // namespace dico
