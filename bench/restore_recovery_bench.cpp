// Cost of the look for a restore cut short that every opening of a dictionary makes, when there
// is none, in a dictionaries folder of 10 to 10,000 files.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dictionary/copies/restore.h"

namespace {

void RecoveryWithoutMarker(benchmark::State &state) {
    QTemporaryDir dir;
    for (int i = 0; i < state.range(0); ++i) {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("dico%1.dico").arg(i)));
        if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write the folder");
    }
    const QString path = QDir(dir.path()).filePath(QStringLiteral("dico0.dico"));
    for (auto _ : state) benchmark::DoNotOptimize(dico::recoverInterruptedRestore(path));
}
BENCHMARK(RecoveryWithoutMarker)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
