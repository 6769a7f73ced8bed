// Cost of the alphabet bar's filter on a dictionary of one million entries: the segment's
// clause run through our database layer (statement prepared, values bound, the list's columns
// read from every row), beside the same statement, values written in, run by the sqlcipher
// command-line shell on the same file (its own ".timer", warm cache, output discarded).
//   build/bench/alphabet_filter_bench
// The file is built once in the temporary folder and kept for later runs.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <array>

#include "bench_dictionary.h"
#include "dictionary/entries/sortkey.h"
#include "mainwindow/list/logic/alphabet_filter.h"
#include "platform/database.h"

namespace {

constexpr int kEntries = 1000000;
using bench::kKey;

struct Segment {
    const char *name;
    qint64 langue;
    int index;
    const char *title;
};

// One segment of each kind of clause.
const std::array<Segment, 4> kSegments = {{
    {"KeyPrefix (German B)", 3, 1, "B"},
    {"LetterClauseOnKey (French E)", 1, 4, "E"},
    {"LetterClauseOnHeadword (Polish O)", 8, 19, "O"},
    {"HeadwordPrefix (English section sign)", 2, 27, "§"},
}};

QString dictionaryPath() {
    bench::DictionarySpec spec;
    spec.name = QStringLiteral("verbaro_alphabet_filter_bench.dico");
    spec.entries = kEntries;
    spec.letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPRSTUVWZÄÖÜ");
    spec.defLength = 120;
    spec.langue = 3;
    spec.markerEvery = 500;
    spec.marker = QStringLiteral("§");
    return bench::dictionaryPath(spec);
}

const QString kColumns = QStringLiteral("SELECT ID, mot, tag, visible FROM Verbaro ");

mainwindow::alphabet::SegmentFilter filterOf(const Segment &s) {
    return mainwindow::alphabet::segmentFilter(s.langue, s.index, QString::fromUtf8(s.title));
}

void BM_Filter(benchmark::State &state) {
    const Segment &s = kSegments[size_t(state.range(0))];
    platform::Database db;
    db.open(dictionaryPath(), kKey);
    const mainwindow::alphabet::SegmentFilter f = filterOf(s);
    qint64 rows = 0;
    for (auto _ : state) {
        auto st = db.prepare(kColumns + f.sql);
        st.bindAll(f.args);
        rows = 0;
        while (st.step()) {
            benchmark::DoNotOptimize(st.int64(0));
            benchmark::DoNotOptimize(st.text(1));
            benchmark::DoNotOptimize(st.text(2));
            benchmark::DoNotOptimize(st.value(3));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
    state.SetLabel(s.name);
}

// The statement with its values written in as SQL literals, for the shell.
QString literalStatement(const mainwindow::alphabet::SegmentFilter &f) {
    QString sql = kColumns + f.sql;
    for (const QVariant &v : f.args) {
        QString literal = v.toString();
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + literal + QLatin1Char('\''));
    }
    return sql + QLatin1Char(';');
}

void BM_SqlcipherShell(benchmark::State &state) {
    const Segment &s = kSegments[size_t(state.range(0))];
    const QString path = dictionaryPath();
    const QString statement = literalStatement(filterOf(s));
    for (auto _ : state) {
        // The key and a first run warm the cache; the second run is timed.
        const QString script = QStringLiteral("PRAGMA key='%1';\n.output /dev/null\n%2\n.timer on\n%2\n")
                                   .arg(QString::fromLatin1(kKey), statement);
        QString error;
        const double seconds = bench::shellSeconds(path, script, &error);
        if (seconds < 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(s.name);
}

}  // namespace

BENCHMARK(BM_Filter)->DenseRange(0, int(kSegments.size()) - 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SqlcipherShell)
    ->DenseRange(0, int(kSegments.size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

BENCHMARK_MAIN();
