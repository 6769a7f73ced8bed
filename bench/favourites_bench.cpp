// Cost of opening a dictionary and reading its favourites: the ten favourites the program writes,
// beside a table another program filled with 2,000,000 rows, of which only the ten places are read.
#include <benchmark/benchmark.h>

#include <QFile>

#include "bench_dictionary.h"
#include "dictionary/favourites.h"
#include "dictionary/file/dico_file.h"

namespace {

constexpr int kCrowdedRows = 2000000;

// A copy of the generated dictionary of 1,000 entries under `name`, with ten favourites, and
// `crowd` more rows in the favourites table as another program could write them.
QString withFavourites(const QString &name, int crowd) {
    const QString path = QDir::temp().filePath(name);
    QFile::remove(path);
    QFile::copy(bench::dictionaryPath(1000), path);
    platform::Database db;
    db.open(path, bench::kKey);
    for (qint64 id = 2; id <= 11; ++id) dico::placeFavourite(db, id, QStringLiteral("mot"));
    platform::Transaction tx(db);
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 11 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO favoris (id, position, entree, id_entree) SELECT i, i % 12 + 1, "
                              "'mot' || i, CASE WHEN i % 3 = 0 THEN '5' ELSE '99999999' END FROM n"),
               {10 + crowd});
    tx.commit();
    return path;
}

// The opening with its favourites read, as the window's favourites menu reads them.
void openAndReadFavourites(benchmark::State &state, const QString &path) {
    for (auto _ : state) {
        dico::Connection c = dico::connectDictionary(path, bench::kKey);
        if (c.status != dico::Connection::Status::Connected) state.SkipWithError("not opened");
        benchmark::DoNotOptimize(dico::refreshFavourites(*c.db).size());
    }
    QFile::remove(path);
}

}  // namespace

static void BM_OpenWithTenFavourites(benchmark::State &state) {
    openAndReadFavourites(state, withFavourites(QStringLiteral("verbaro_favourites_bench.dico"), 0));
}
BENCHMARK(BM_OpenWithTenFavourites)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_OpenWithACrowdedFavouritesTable(benchmark::State &state) {
    openAndReadFavourites(
        state, withFavourites(QStringLiteral("verbaro_favourites_bench_crowded.dico"), kCrowdedRows));
}
BENCHMARK(BM_OpenWithACrowdedFavouritesTable)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
