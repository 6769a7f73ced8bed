// The walk before the first write into a file the program did not write last (the structure
// proof's quick_check on a connection of its own) and the whole check of a file (a copy's, a
// restore's), against the sqlcipher shell's quick_check of the same file, on the generated
// dictionary of 100,000 entries (and 1,000,000 with VERBARO_BENCH_LARGE=1). Three runs each, in
// milliseconds, each against the shell's time measured in the same run, then the ratio.
//   build/bench/structure_walk_bench
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#include "copy_floor.h"
#include "dictionary/file/integrity.h"
#include "dictionary/file/structure_proof.h"

namespace {

using bench::kRuns;

void measure(const QString &path, int entries) {
    std::printf("\n%d entries, %.0f MB: ms per run (program/shell's quick_check), then the ratio\n", entries,
                double(QFileInfo(path).size()) / 1e6);
    double walk[kRuns] = {}, whole[kRuns] = {}, floors[kRuns] = {};
    for (int i = 0; i < kRuns; ++i) {
        floors[i] = bench::shellMs(path, QStringLiteral("PRAGMA quick_check;"), 1);
        QElapsedTimer t;
        t.start();
        {
            dico::StructureWalkRun run(path, bench::kKey);
            if (run.result().outcome != dico::StructureWalk::Outcome::Whole) {
                std::fprintf(stderr, "the walk did not find the file whole\n");
                return;
            }
        }
        walk[i] = bench::elapsedMs(t);
        t.restart();
        if (!dico::checkDictionaryWhole(path, bench::kKey).whole()) {
            std::fprintf(stderr, "the check did not find the file whole\n");
            return;
        }
        whole[i] = bench::elapsedMs(t);
    }
    bench::printRow("the walk before the first write", walk, floors);
    bench::printRow("the whole check (a copy's, a restore's)", whole, floors);
    // The program's runs include their opening, the shell's timing does not.
    std::printf("the shell's opening (the key's derivation, the schema read): %.0f ms\n",
                bench::shellOpeningMs(path));
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    for (const int n : bench::entryCounts()) measure(bench::dictionaryPath(n), n);
    return 0;
}
