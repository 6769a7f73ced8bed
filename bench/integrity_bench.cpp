// Cost of reading a dictionary whole (every page under the key: the check each backup copy
// gets when it is made, and the rotation gives the copies it keeps), for 10,000 to 1,000,000
// entries of 480-byte definitions. The file's size is given as a counter.
#include <benchmark/benchmark.h>

#include <QFileInfo>

#include "bench_dictionary.h"
#include "dictionary/file/integrity.h"

namespace {

void CheckDictionaryWhole(benchmark::State &state) {
    const QString path = bench::dictionaryPath(int(state.range(0)));
    for (auto _ : state) {
        const dico::Wholeness read = dico::checkDictionaryWhole(path, bench::kKey);
        if (!read.whole()) state.SkipWithError(read.reason.toUtf8().constData());
        benchmark::DoNotOptimize(read);
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(CheckDictionaryWhole)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
