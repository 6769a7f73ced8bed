// Cost of saving a NEW entry on dictionaries of 100,000 and 1,000,000 entries, as the window
// saves one: the duplicate-headword check (dico::checkEntry with dico::headwordExists), the
// insert in its transaction (dico::insertEntry), and the headword list held in memory brought up
// to date with the new row; beside the same INSERT run by the sqlcipher command-line shell on
// the same file (its own ".timer", warm cache). The table at the end gives each against the
// shell's, and the difference (goal: within 100 ms).
//   build/bench/new_entry_save_bench
// The files are those of entry_save_bench, built once in the temporary folder (TMPDIR) and kept;
// the rows a run adds are deleted again at its end.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cstdio>
#include <map>

#include "bench_dictionary.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/entry_save.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"

namespace {

std::map<int, double> g_saveMs, g_checkMs;

void BM_NewEntrySave(benchmark::State &state) {
    const int n = int(state.range(0));
    platform::Database db;
    db.open(bench::dictionaryPath(n), bench::kKey);
    dico::prepareConnection(db);
    const qint64 lastId = db.scalar(QStringLiteral("SELECT max(ID) FROM Verbaro")).toLongLong();
    // The list is held in memory, as the window holds it once the dictionary is open.
    dico::listRows(db, QString(), dico::wholeListClause(dico::defaultClause()), false);
    double total = 0, check = 0;
    int runs = 0;
    for (auto _ : state) {
        dico::EntryDraft draft;
        draft.headword = QStringLiteral("nouveaumot%1").arg(runs);
        draft.def = QStringLiteral("<p>new text</p>");
        QElapsedTimer t;
        t.start();
        dico::SaveCheckInput in;
        in.headword = dico::normalisedHeadword(draft.headword);
        in.reservedHeadword = QStringLiteral("! A PROPOS DE CE DICO...");
        const dico::SaveCheck verdict =
            dico::checkEntry(in, [&](const QString &h) { return dico::headwordExists(db, h); });
        const qint64 checked = t.nsecsElapsed();
        if (verdict != dico::SaveCheck::Passed) {
            state.SkipWithError("the new headword was taken for a duplicate");
            break;
        }
        if (!dico::insertEntry(db, draft, 1).stored()) {
            state.SkipWithError("the save failed");
            break;
        }
        // The list learns the new row, as the window's list update asks it.
        if (dico::HeadwordIndex *index = dico::HeadwordIndex::of(db))
            benchmark::DoNotOptimize(index->slotOf(db.lastInsertId()));
        total += double(t.nsecsElapsed()) / 1e6;
        check += double(checked) / 1e6;
        ++runs;
    }
    db.execute(QStringLiteral("DELETE FROM Verbaro WHERE ID > ?"), {lastId});
    if (runs > 0) {
        g_saveMs[n] = total / runs;
        g_checkMs[n] = check / runs;
    }
    state.counters["entries"] = double(n);
}

// The shell's INSERT of the same row (the row deleted again after the timed statement).
double shellInsertMs(int n) {
    const QString script =
        QStringLiteral(
            "PRAGMA key='%1';\nSELECT count(*) FROM Verbaro;\n.timer on\n"
            "INSERT INTO Verbaro (mot, mot_ascii, def, ref, notes, tag, visible) VALUES ('shellmot', "
            "'shellmot', '<p>new text</p>', '', '', 0, 1);\n.timer off\n"
            "DELETE FROM Verbaro WHERE mot = 'shellmot';\n")
            .arg(QString::fromLatin1(bench::kKey));
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        const double seconds = bench::shellSeconds(bench::dictionaryPath(n), script);
        if (seconds >= 0 && (best < 0 || seconds * 1000 < best)) best = seconds * 1000;
    }
    return best;
}

}  // namespace

int main(int argc, char **argv) {
    const int sizes[] = {100000, 1000000};
    for (const int n : sizes) {
        bench::dictionaryPath(n);
        benchmark::RegisterBenchmark("new_entry_save", BM_NewEntrySave)
            ->Arg(n)
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-26s %10s %10s %10s %12s\n", "save", "check ms", "save ms", "shell ms", "save-shell");
    for (const int n : sizes) {
        if (!g_saveMs.count(n)) continue;
        const double shell = shellInsertMs(n);
        std::printf("%-26s %10.1f %10.1f %10.1f %12.1f\n", ("new_entry/" + std::to_string(n)).c_str(),
                    g_checkMs[n], g_saveMs[n], shell, g_saveMs[n] - shell);
    }
    return 0;
}
