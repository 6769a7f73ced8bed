/*
 * Writes CSV records into the Verbaro table one by one, testing each headword against an in-memory
 * index when the options ask for it. Each record is checked, its duplicate settled, then inserted
 * or used to update an entry inside a transaction that the first write of a batch opens. The open
 * batch is committed when it is full, before the user is asked anything, and at the end of the
 * run. Beside the running outcome, a copy from the last successful commit is kept, so that a
 * refused commit can bring the counts back to what is really stored.
 */
#include "dictionary/csv/csv_import.h"

#include <QHash>

#include "dictionary/entries/entry_rows.h"
#include "platform/database.h"

namespace dico {

namespace {

using Outcome = ImportOutcome;

// The IDs of the entries by headword (the first entry for each), the properties row left out.
QHash<QString, qint64> headwordIndex(platform::Database &db) {
    QHash<QString, qint64> ids;
    auto st =
        db.prepare(QStringLiteral("SELECT ID, mot FROM Verbaro WHERE tag IS NOT 2147483647 ORDER BY ID"));
    while (st.step()) {
        const QString mot = st.text(1);
        // Rows come in ID order, so keeping the first one seen keeps the lowest ID of a repeated
        // headword.
        if (!ids.contains(mot)) ids.insert(mot, st.int64(0));
    }
    return ids;
}

// A field's stored form, or NULL (keep the stored value) when the field is absent or empty.
QVariant replacementText(const QStringList &fields, int index) {
    // A null QVariant binds as NULL, and the IFNULL of the update then leaves the column as it is.
    if (index >= fields.size() || fields[index].isEmpty()) return QVariant();
    return storedFieldForm(fields[index]);
}

class Run {
public:
    Run(platform::Database &db, const csvx::RecordList &records, const ImportOptions &options,
        const ImportCallbacks &callbacks)
        : db_(db),
          records_(records),
          options_(options),
          callbacks_(callbacks),
          inserter_(db, options.langue),
          update_(db.prepare(QStringLiteral("UPDATE Verbaro SET def = IFNULL(?, def), ref = IFNULL(?, ref), "
                                            "notes = IFNULL(?, notes), tag = IFNULL(?, tag) WHERE ID = ?"))) {
    }

    Outcome run() {
        // Under Unset a duplicate is simply added, so the index need not be read.
        const bool testDuplicates = !options_.identicalAllowed && options_.policy != DuplicatePolicy::Unset;
        if (testDuplicates) ids_ = headwordIndex(db_);
        const qsizetype count = records_.size();
        const int step = importProgressStep(count);
        int shown = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (callbacks_.escPressed && callbacks_.escPressed()) {
                // Stores the batch first, so that no transaction stays open while the user thinks
                // about the answer.
                if (!commit()) return finish();
                if (callbacks_.confirmStop && callbacks_.confirmStop(i)) return end(Outcome::End::Stopped, i);
            }
            const int percent = int(i * 100 / count);
            // With step 4 the calls come at 5, 10, 15 and so on, if no percentage is jumped over;
            // with step 0 at each rise. The last record gives less than 100, so 100 itself is not
            // reported.
            if (percent > shown + step) {
                shown = percent;
                if (callbacks_.progress) callbacks_.progress(percent);
            }
            if (!handle(i, testDuplicates)) return finish();
        }
        return finish();
    }

private:
    // False when the run ends at this record (outcome_ says how).
    bool handle(qsizetype i, bool testDuplicates) {
        const QStringList fields = csvx::recordFields(records_, i);
        // value(0) gives an empty string for a record without fields, which the field count test
        // below then rejects.
        QString headword = csvx::storedHeadword(fields.value(0));
        if (fields.size() != csvx::kFieldCount)
            return failed(FailedRecord::Reason::FieldCount, i, fields.size(), headword);
        if (headword.isEmpty())
            return failed(FailedRecord::Reason::EmptyHeadword, i, fields.size(), headword);

        qint64 target = 0;  // the entry to replace
        if (testDuplicates) {
            // A headword missing from the index gives 0, which stands for "no such entry" here and
            // in target.
            qint64 existing = ids_.value(headword);
            switch (options_.policy) {
                case DuplicatePolicy::AlwaysReplace:
                    target = options_.mayReplace ? existing : 0;
                    // The entry exists but may not be replaced, so the record is passed over
                    // instead of being added beside it.
                    if (existing && !target) return skip();
                    break;
                case DuplicatePolicy::NeverReplace:
                    if (existing) return skip();
                    break;
                case DuplicatePolicy::AskMe:
                    // Goes round again after each rename, since the new name may exist too. If "a"
                    // is renamed "b" and "b" is in the index, the question comes back about "b"; a
                    // free name gives 0, ends the loop and is inserted as a new entry.
                    while (existing) {
                        if (!commit()) return false;
                        const DuplicateChoice choice =
                            callbacks_.askDuplicate ? callbacks_.askDuplicate(headword, options_.mayReplace)
                                                    : DuplicateChoice{};
                        if (choice.kind == DuplicateChoice::Kind::Replace && options_.mayReplace) {
                            target = existing;
                            break;
                        }
                        if (choice.kind == DuplicateChoice::Kind::Rename) {
                            const QString renamed = csvx::storedHeadword(choice.newName);
                            if (!renamed.isEmpty()) headword = renamed;
                            existing = ids_.value(headword);
                            continue;
                        }
                        if (choice.kind == DuplicateChoice::Kind::Cancel) {
                            end(Outcome::End::Cancelled, i);
                            return false;
                        }
                        return skip();
                    }
                    break;
                case DuplicatePolicy::Unset:
                    break;
            }
        }
        return write(i, fields, headword, target);
    }

    bool write(qsizetype i, const QStringList &fields, const QString &headword, qint64 target) {
        try {
            if (!tx_) {
                // Opened at the first write, so skipped and failed records alone open no
                // transaction; batchStart_ is where the run is said to stop if this batch is lost.
                tx_.emplace(db_);
                batchStart_ = i;
            }
            if (target) {
                // An empty tag and one that tagValue cannot turn into a number both end as NULL,
                // which keeps the stored tag; an inserted entry gets 0 instead.
                const std::optional<qint64> tag =
                    fields[4].isEmpty() ? std::nullopt : csvx::tagValue(fields[4]);
                update_.bind(1, replacementText(fields, 1))
                    .bind(2, replacementText(fields, 2))
                    .bind(3, replacementText(fields, 3))
                    .bind(4, tag ? QVariant(*tag) : QVariant())
                    .bind(5, target);
                update_.step();
                update_.reset();
                ++outcome_.replaced;
                outcome_.lastWrittenId = target;
            } else {
                EntryValues entry;
                entry.mot = headword;
                entry.def = fields[1];
                entry.ref = fields[2];
                entry.notes = fields[3];
                entry.tag = csvx::tagValue(fields[4]).value_or(0);
                const qint64 id = inserter_.insert(entry);
                // Lets a later record of the same file meet this entry as a duplicate; an earlier
                // entry with the headword keeps its place.
                if (!ids_.contains(headword)) ids_.insert(headword, id);
                ++outcome_.added;
                outcome_.lastWrittenId = id;
            }
            if (++pending_ >= options_.batchSize && !commit()) return false;
        } catch (const platform::DatabaseError &e) {
            // The error is recorded before end() commits the writes that came before it; if that
            // commit fails as well, commit() keeps this first error.
            outcome_.databaseError = e.message();
            outcome_.databaseErrorCode = e.code();
            end(Outcome::End::DatabaseError, i);
            return false;
        }
        return true;
    }

    bool skip() {
        ++outcome_.skipped;
        return true;
    }

    bool failed(FailedRecord::Reason reason, qsizetype i, qsizetype fieldCount, const QString &headword) {
        FailedRecord f;
        f.reason = reason;
        f.number = i + 1;
        f.fieldCount = fieldCount;
        f.headword = headword;
        f.recordText = records_.records.value(i);
        outcome_.failures.append(f);
        // Also stores the failure in the committed copy, so a later lost batch does not erase it.
        if (!commit()) return false;
        if (callbacks_.goOnAfterFailure && callbacks_.goOnAfterFailure(f)) return true;
        // The failed record counts as handled, so the run stops before the next one: refusing
        // index 4 gives 5.
        end(Outcome::End::FailureRefused, i + 1);
        return false;
    }

    // Commits through finish(). When the caller then runs finish() a second time no batch is open,
    // so the outcome stays the same.
    Outcome end(Outcome::End how, qsizetype at) {
        outcome_.end = how;
        outcome_.stoppedAt = at;
        return finish();
    }

    // Commits the open batch; false when the engine refuses. The batch is then lost: the run
    // ends as a database error before the batch's first record, with the counts and failures
    // the last commit kept, and writes nothing more.
    bool commit() {
        if (!tx_) {
            committed_ = outcome_;  // everything counted so far is stored
            return true;
        }
        try {
            tx_->commit();
            tx_.reset();
            pending_ = 0;
            committed_ = outcome_;
            return true;
        } catch (const platform::DatabaseError &e) {
            tx_.reset();  // rolls back
            pending_ = 0;
            // A message already present comes from the write that failed earlier in this batch,
            // and it is the cause worth reporting.
            const bool first = outcome_.databaseError.isEmpty();
            const QString firstError = first ? e.message() : outcome_.databaseError;
            const int firstCode = first ? e.code() : outcome_.databaseErrorCode;
            // Takes back the counts of the lost batch. If 10000 inserts were committed and the
            // batch starting at index 10000 fails, added returns to 10000 and stoppedAt is 10000.
            outcome_ = committed_;
            outcome_.end = Outcome::End::DatabaseError;
            outcome_.databaseError = firstError;
            outcome_.databaseErrorCode = firstCode;
            outcome_.stoppedAt = batchStart_;
            return false;
        }
    }

    // A commit refused here replaces a stop, a cancel or a normal end by the database error;
    // otherwise the way the run ended is kept.
    Outcome finish() {
        const Outcome::End how = outcome_.end;
        const qsizetype at = outcome_.stoppedAt;
        commit();
        if (outcome_.end != Outcome::End::DatabaseError) {
            outcome_.end = how;
            outcome_.stoppedAt = at;
        }
        return outcome_;
    }

    platform::Database &db_;
    const csvx::RecordList &records_;
    const ImportOptions &options_;
    const ImportCallbacks &callbacks_;
    EntryInserter inserter_;
    platform::Statement update_;
    std::optional<platform::Transaction> tx_;
    int pending_ = 0;
    qsizetype batchStart_ = 0;  // the first record of the open batch
    QHash<QString, qint64> ids_;
    Outcome outcome_;
    // The outcome as of the last successful commit, the state that commit() falls back to.
    Outcome committed_;
};

}  // namespace

int importProgressStep(qsizetype count) { return count < 101 ? 0 : 4; }

ImportOutcome runImport(platform::Database &db, const csvx::RecordList &records, const ImportOptions &options,
                        const ImportCallbacks &callbacks) {
    try {
        Run run(db, records, options, callbacks);
        return run.run();
    } catch (const platform::DatabaseError &e) {
        // Reached when preparing the statements or reading the headword index fails, before any
        // record is handled; hence index 0 and no counts.
        ImportOutcome outcome;
        outcome.end = ImportOutcome::End::DatabaseError;
        outcome.databaseError = e.message();
        outcome.databaseErrorCode = e.code();
        outcome.stoppedAt = 0;
        return outcome;
    }
}

}  // namespace dico
