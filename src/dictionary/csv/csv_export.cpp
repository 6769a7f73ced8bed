/*
 * Turns the rows of the Verbaro table into CSV record texts, with one ordered query as long as the
 * database file can be read through. Both ways of reading feed the same Exporter, which gathers
 * the records, notes the headwords that would not read back exactly and reports progress. When the
 * query fails on damage, the partial result is thrown away and the table is read again by ranges
 * of rows. Errors other than damage go up to the caller.
 */
#include "dictionary/csv/csv_export.h"

#include "dictionary/csv/csv_exchange.h"
#include "dictionary/entries/damaged_table.h"
#include "platform/database.h"

namespace dico {

namespace {

// Rows with a NULL tag are entries too: "IS NOT" keeps them where "<>" would drop them.
QString exportCondition(bool withHidden) {
    return withHidden ? QStringLiteral(" WHERE tag IS NOT 2147483647")
                      : QStringLiteral(" WHERE tag IS NOT 2147483647 AND visible = 1");
}

}  // namespace

qint64 exportCount(platform::Database &db, bool withHidden) {
    try {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Verbaro") + exportCondition(withHidden))
            .toLongLong();
    } catch (const platform::DatabaseError &e) {
        if (!e.isDamage()) throw;
        // The rows that can be read, which needs none of their columns.
        return qint64(readableIds(db).size());
    }
}

namespace {

class Exporter {
public:
    // The total is at least 1 because progress() divides by it; the callbacks are held by
    // reference and must outlive the exporter.
    Exporter(bool withHidden, qint64 expected, const ExportCallbacks &callbacks)
        : withHidden_(withHidden), total_(qMax<qint64>(expected, 1)), callbacks_(callbacks) {}

    // False when the user stopped the export.
    bool add(const platform::Statement &st) {
        // Asked before the current row is added, so the number passed is exactly the records
        // already made.
        if (callbacks_.escPressed && callbacks_.escPressed() && callbacks_.confirmStop &&
            callbacks_.confirmStop(result.records.size())) {
            result.stopped = true;
            return false;
        }
        const csvx::Entry entry{st.text(0), st.text(1), st.text(2), st.text(3), st.int64(4)};
        result.records << csvx::recordText(entry);
        if (!csvx::readsBack(entry)) result.unfaithful << entry.mot;
        progress(result.records.size() + result.unreadable.size());
        return true;
    }
    void progress(qint64 done) {
        // With 8 expected, 3 done gives 300 / 8 = 37; the cap at 100 covers a table that yields
        // more rows than expected.
        const int percent = int(qMin<qint64>(100, done * 100 / total_));
        if (percent > shown_) {
            shown_ = percent;
            if (callbacks_.progress) callbacks_.progress(percent);
        }
    }
    bool withHidden() const { return withHidden_; }
    // What was added up to now, and the forgetting of what was added since.
    struct Mark {
        qsizetype records = 0, unfaithful = 0;
    };
    Mark mark() const { return {result.records.size(), result.unfaithful.size()}; }
    // Cuts back records and unfaithful headwords; the unreadable entries and the percentage
    // already shown stay.
    void dropTo(const Mark &mark) {
        result.records.resize(mark.records);
        result.unfaithful.resize(mark.unfaithful);
    }
    ExportResult result;

private:
    bool withHidden_;
    qint64 total_;
    const ExportCallbacks &callbacks_;
    int shown_ = 0;
};

const QString kColumns = QStringLiteral("SELECT mot, def, ref, notes, tag FROM Verbaro");

// A damaged file, by runs of rows: each row that can be read, in ID order; the others are named.
void exportRowByRow(platform::Database &db, Exporter &exporter) {
    const QString ofRange = QStringLiteral("SELECT mot, def, ref, notes, tag FROM ") + rowsOfRange() +
                            exportCondition(exporter.withHidden());
    Exporter::Mark before;
    DamagedTableReading reading;
    reading.readRange = [&](const IdRange &range) {
        // Marked before the first row, so that dropRange can remove what a partly read range has
        // added.
        before = exporter.mark();
        platform::Statement st = db.prepare(ofRange);
        bindRange(st, 0, range);
        while (st.step())
            if (!exporter.add(st)) return false;
        return true;
    };
    reading.dropRange = [&] { exporter.dropTo(before); };
    reading.unreadable = [&](qint64 id, const QString &headword) {
        exporter.result.unreadable << unreadableEntryName(id, headword);
    };
    readDamagedTable(db, reading);
}

}  // namespace

ExportResult exportEntries(platform::Database &db, bool withHidden, qint64 expected,
                           const ExportCallbacks &callbacks) {
    Exporter exporter(withHidden, expected, callbacks);
    try {
        auto st = db.prepare(kColumns + exportCondition(withHidden) + QStringLiteral(" ORDER BY ID"));
        while (st.step())
            if (!exporter.add(st)) return exporter.result;
    } catch (const platform::DatabaseError &e) {
        if (!e.isDamage()) throw;
        // Starts from nothing, else the rows read before the error would be exported twice; the
        // exporter keeps its shown percentage, so progress does not run backwards.
        exporter.result = ExportResult{};
        exportRowByRow(db, exporter);
    }
    return exporter.result;
}

}  // namespace dico
