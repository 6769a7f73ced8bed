/*
 * Reads the entries of a dictionary in ID order and turns each into the text of a CSV record, held
 * in memory for the caller. The count and the export share one condition, so a count taken with
 * the same `withHidden` fits as `expected`, which only scales the progress.
 */
#include "dictionary/csv_export.h"

#include "dictionary/csv_exchange.h"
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
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Verbaro") + exportCondition(withHidden))
        .toLongLong();
}

ExportResult exportEntries(platform::Database &db, bool withHidden, qint64 expected,
                           const ExportCallbacks &callbacks) {
    ExportResult result;
    auto st = db.prepare(QStringLiteral("SELECT mot, def, ref, notes, tag FROM Verbaro") +
                         exportCondition(withHidden) + QStringLiteral(" ORDER BY ID"));
    const qint64 total = qMax<qint64>(expected, 1);
    int shown = 0;
    while (st.step()) {
        // Asked before the current row is added, so a stopped export keeps just the records
        // already gathered. Without both callbacks the export cannot be stopped.
        if (callbacks.escPressed && callbacks.escPressed() && callbacks.confirmStop &&
            callbacks.confirmStop(result.records.size())) {
            result.stopped = true;
            return result;
        }
        const csvx::Entry entry{st.text(0), st.text(1), st.text(2), st.text(3), st.int64(4)};
        result.records << csvx::recordText(entry);
        if (!csvx::readsBack(entry)) result.unfaithful << entry.mot;
        // With 3 expected, the first record gives 100 / 3 = 33. The cap holds if more rows come
        // than expected.
        const int percent = int(qMin<qint64>(100, result.records.size() * 100 / total));
        if (percent > shown) {
            shown = percent;
            if (callbacks.progress) callbacks.progress(percent);
        }
    }
    return result;
}

}  // namespace dico
