// The headword list of a damaged dictionary against the same dictionary whole, on 100,000
// entries (and 1,000,000 with VERBARO_BENCH_LARGE=1; its file takes minutes to build the first
// time): the first fill of the list on a new connection (the key's derivation at the opening
// left out), for the whole file, for one damaged leaf in the middle and for ten damaged pages
// spread over the file. Beside each, the readable IDs alone. The table at the end gives
// milliseconds and each damaged reading against the whole one. The damaged copies (as large as
// the file) are removed at the end; the whole file is kept.
//   build/bench/damaged_headword_list_bench
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cstdio>
#include <map>
#include <set>

#include "bench_dictionary.h"
#include "dictionary/entries/damaged_table.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"

namespace {

constexpr int kPage = 1024;

enum class Damage { None, MiddleLeaf, TenPages };

const char *nameOf(Damage damage) {
    switch (damage) {
        case Damage::None:
            return "whole";
        case Damage::MiddleLeaf:
            return "one_damaged_leaf";
        case Damage::TenPages:
            return "ten_damaged_pages";
    }
    return "";
}

std::set<QString> g_copies;  // the damaged copies made

// A copy of the n-entry dictionary with the damage made by bytes (four bytes of a page changed:
// the cipher refuses it). The pages past the first tenth hold the table's leaves.
QString damagedCopy(int n, Damage damage) {
    const QString whole = bench::dictionaryPath(n);
    if (damage == Damage::None) return whole;
    const QString path = QDir::temp().filePath(
        QStringLiteral("verbaro_damaged_bench_%1_%2.dico").arg(n).arg(QString::fromLatin1(nameOf(damage))));
    QFile::remove(path);
    g_copies.insert(path);
    QFile::copy(whole, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return {};
    const qint64 pages = file.size() / kPage;
    std::vector<qint64> damaged;
    if (damage == Damage::MiddleLeaf) damaged.push_back(pages / 2);
    if (damage == Damage::TenPages)
        for (int i = 1; i <= 10; ++i) damaged.push_back(pages * i / 11);
    for (const qint64 page : damaged) {
        const qint64 at = (page - 1) * kPage + 500;
        file.seek(at);
        QByteArray bytes = file.read(4);
        for (char &b : bytes) b = char(~b);
        file.seek(at);
        file.write(bytes);
    }
    return path;
}

std::map<std::string, double> g_ms;

platform::Database *opened(const QString &path) {
    auto *db = new platform::Database;
    db->open(path, bench::kKey, platform::Database::Mode::ReadOnly);
    dico::prepareConnection(*db);
    return db;
}

// The best of the runs of `read` on a new connection to the file (its opening left out).
template <typename Read>
void timeOnNewConnections(benchmark::State &state, const QString &path, const std::string &key, Read read) {
    double best = 1e18;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<platform::Database> db(opened(path));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const double count = read(*db);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        state.counters["rows"] = count;
    }
    g_ms[key] = best;
}

void BM_FirstFill(benchmark::State &state, int n, Damage damage) {
    timeOnNewConnections(state, damagedCopy(n, damage),
                         "fill/" + std::string(nameOf(damage)) + "/" + std::to_string(n),
                         [](platform::Database &db) {
                             dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
                             return index ? double(index->defaultOrder().size()) : 0.0;
                         });
}

void BM_ReadableIds(benchmark::State &state, int n, Damage damage) {
    timeOnNewConnections(state, damagedCopy(n, damage),
                         "ids/" + std::string(nameOf(damage)) + "/" + std::to_string(n),
                         [](platform::Database &db) { return double(dico::readableIds(db).size()); });
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<int> sizes{100000};
    if (qEnvironmentVariableIntValue("VERBARO_BENCH_LARGE") == 1) sizes.push_back(1000000);
    for (const int n : sizes)
        for (const Damage damage : {Damage::None, Damage::MiddleLeaf, Damage::TenPages}) {
            const std::string name = std::string(nameOf(damage)) + "/" + std::to_string(n);
            benchmark::RegisterBenchmark(("fill/" + name).c_str(), BM_FirstFill, n, damage)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            benchmark::RegisterBenchmark(("ids/" + name).c_str(), BM_ReadableIds, n, damage)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-40s %10s %10s\n", "best of 3 (ms)", "ms", "x whole");
    for (const int n : sizes)
        for (const char *what : {"fill", "ids"})
            for (const Damage damage : {Damage::None, Damage::MiddleLeaf, Damage::TenPages}) {
                const std::string key = std::string(what) + "/" + nameOf(damage) + "/" + std::to_string(n);
                const std::string whole = std::string("fill/whole/") + std::to_string(n);
                if (!g_ms.count(key)) continue;
                std::printf("%-40s %10.1f %10.2f\n", key.c_str(), g_ms[key],
                            g_ms.count(whole) ? g_ms[key] / g_ms[whole] : 0.0);
            }
    for (const QString &copy : g_copies) QFile::remove(copy);
    return 0;
}
