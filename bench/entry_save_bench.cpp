// Cost of saving one entry and bringing the entry list up to date, on dictionaries of 100,000
// and 1,000,000 entries: the update of one row through dico::updateEntry (one transaction),
// then the list's one-row update (is the row listed, and where), beside the bare UPDATE run by
// the sqlcipher command-line shell on the same file (its own ".timer", warm cache).
//   build/bench/entry_save_bench
// The files are built once in the temporary folder and kept for later runs.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "bench_dictionary.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/entry_save.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/entries/list_row.h"
#include "dictionary/entries/sortkey.h"
#include "platform/database.h"

namespace {

using bench::dictionaryPath;
using bench::kKey;

constexpr qint64 kRow = 1234;

// One save of row kRow and the list's one-row update, with the whole list held in memory as
// the window holds it.
void BM_SaveAndListRow(benchmark::State &state) {
    platform::Database db;
    db.open(dictionaryPath(int(state.range(0))), kKey);
    const dico::ListClause clause{dico::defaultClause(), {}};
    std::vector<qint64> ids;
    for (const auto &r : dico::queryRows(db, QString(), clause, false).rows) ids.push_back(r.id);
    int n = 0;
    for (auto _ : state) {
        dico::EntryDraft draft;
        draft.headword = QStringLiteral("mot%1").arg(n++ % 50);
        draft.def = QStringLiteral("<p>new text</p>");
        const dico::SaveOutcome out = dico::updateEntry(db, kRow, draft, 1);
        if (!out.stored()) {
            state.SkipWithError("the save failed");
            return;
        }
        std::erase(ids, kRow);
        if (dico::listedRow(db, kRow, QString(), clause, false)) {
            const int at = dico::listPosition(
                db, kRow, [&](int r) { return ids[size_t(r)]; }, 1, int(ids.size()) - 1, QString(), clause);
            ids.insert(ids.begin() + at, kRow);
        }
    }
    state.counters["entries"] = double(state.range(0));
}

// The same save with the list answered by the headword list in memory, as the window now does:
// the copy re-reads the saved row, then the row is placed by the list's order.
void BM_SaveAndListRowInMemory(benchmark::State &state) {
    platform::Database db;
    db.open(dictionaryPath(int(state.range(0))), kKey);
    const dico::ListClause clause = dico::wholeListClause(dico::defaultClause());
    std::vector<quint32> listed = dico::listRows(db, QString(), clause, false).memory.listed;
    int n = 0;
    for (auto _ : state) {
        dico::EntryDraft draft;
        draft.headword = QStringLiteral("mot%1").arg(n++ % 50);
        draft.def = QStringLiteral("<p>new text</p>");
        if (!dico::updateEntry(db, kRow, draft, 1).stored()) {
            state.SkipWithError("the save failed");
            return;
        }
        dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
        const auto slot = index->slotOf(kRow);
        std::erase(listed, *slot);
        if (index->lists(*slot, *clause.headwords, QString(), false)) {
            const auto at = std::upper_bound(
                listed.begin() + 1, listed.end(), *slot,
                [&](quint32 a, quint32 b) { return index->before(a, b, clause.headwords->order); });
            listed.insert(at, *slot);
        }
    }
    state.counters["entries"] = double(state.range(0));
}

void BM_SqlcipherShellUpdate(benchmark::State &state) {
    const QString path = dictionaryPath(int(state.range(0)));
    const QString statement =
        QStringLiteral(
            "UPDATE Verbaro SET mot = 'motx', mot_ascii = 'motx', def = '<p>new text</p>', "
            "ref = '', notes = '', tag = 0 WHERE ID = %1;")
            .arg(kRow);
    for (auto _ : state) {
        const QString script = QStringLiteral(
                                   "PRAGMA key='%1';\nSELECT count(*) FROM Verbaro WHERE ID = %3;\n"
                                   ".timer on\n%2\n")
                                   .arg(QString::fromLatin1(kKey), statement)
                                   .arg(kRow);
        QString error;
        const double seconds = bench::shellSeconds(path, script, &error);
        if (seconds < 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

}  // namespace

BENCHMARK(BM_SaveAndListRow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SaveAndListRowInMemory)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_SqlcipherShellUpdate)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

BENCHMARK_MAIN();
