// The walk before the first write into a file the program did not write last (the structure
// proof's quick_check on a connection of its own), the same through the gate of the dictionary
// opened as the program opens it (what editor mode asks: the walk, the verdict remembered), and
// the whole check of a file (a copy's, a restore's), against the sqlcipher shell's quick_check
// of the same file, on the generated dictionary of 100,000 entries (and 1,000,000 with
// VERBARO_BENCH_LARGE=1). Three runs each, in milliseconds, each against the shell's time
// measured in the same run, then the ratio.
//   build/bench/structure_walk_bench
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "copy_floor.h"
#include "dictionary/file/integrity.h"
#include "dictionary/file/structure_proof.h"
#include "platform/database.h"

namespace {

using bench::kRuns;

void measure(const QString &path, int entries) {
    std::printf("\n%d entries, %.0f MB: ms per run (program/shell's quick_check), then the ratio\n", entries,
                double(QFileInfo(path).size()) / 1e6);
    double walk[kRuns] = {}, whole[kRuns] = {}, editor[kRuns] = {}, floors[kRuns] = {};
    // The generated file's properties are written back at its first opening, through the gate:
    // done once before the runs, so that each run's gate walks the file.
    { const bench::OpenDictionary first(path); }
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
        // The switch to editor mode on the dictionary opened as the program opens it: the gate
        // of its first write, with nothing remembered of the file.
        QFile::remove(dico::structureVerdictsPath());
        {
            bench::OpenDictionary opened(path);
            QString refusal;
            t.restart();
            if (!opened.app.DB->writesAdmitted(refusal)) {
                std::fprintf(stderr, "editor mode was refused: %s\n", qPrintable(refusal));
                return;
            }
            editor[i] = bench::elapsedMs(t);
        }
    }
    bench::printRow("the walk before the first write", walk, floors);
    bench::printRow("the whole check (a copy's, a restore's)", whole, floors);
    bench::printRow("editor mode's proof of the open dictionary", editor, floors);
    // The program's runs include their opening, the shell's timing does not.
    std::printf("the shell's opening (the key's derivation, the schema read): %.0f ms\n",
                bench::shellOpeningMs(path));
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // The verdicts and the records of the dictionaries opened go to a configuration folder of
    // the benchmark's own.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    for (const int n : bench::entryCounts()) measure(bench::dictionaryPath(n), n);
    return 0;
}
