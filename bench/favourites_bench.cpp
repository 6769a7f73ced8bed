// Cost of opening a dictionary and reading its favourites: the ten favourites the program writes,
// beside a table another program filled with 2,000,000 rows, of which only the ten places are read.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/verbaro.h"
#include "dictionary/favourites.h"
#include "dictionary/file/dico_creation.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/properties_record.h"

namespace {

constexpr int kEntries = 1000;
constexpr int kCrowdedRows = 2000000;

// Two copies of one dictionary of 1,000 entries: one with ten favourites, one with a crowded table.
struct FavouritesDictionaries {
    QTemporaryDir dir;
    Verbaro app;
    QString plain, crowded;

    FavouritesDictionaries() {
        app.Str_MotAbout = QStringLiteral("! À PROPOS DE CE DICO...");
        app.Str_MotAboutAscii = QStringLiteral("! A PROPOS DE CE DICO...");
        app.DicosPath = dir.path();
        dico::resetOptions(app, 0);
        dico::AssigneProprietesDuDico(app);
        dico::NewDictionary request;
        request.fileName = QStringLiteral("Favoris.dico");
        request.settings = dico::DicoSettings::capture(app);
        plain = dico::createDictionary(app, request, false).path;
        {
            platform::Transaction tx(*app.DB);
            app.DB->execute(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                               "i < ?) INSERT INTO Verbaro (mot, def, tag, mot_ascii, visible) SELECT "
                               "'mot' || i, 'def', 0, 'mot' || i, 1 FROM n"),
                {kEntries});
            tx.commit();
        }
        for (qint64 id = 2; id <= 11; ++id) dico::placeFavourite(*app.DB, id, QStringLiteral("mot"));
        app.DB.reset();
        crowded = dir.filePath(QStringLiteral("Foule.dico"));
        QFile::copy(plain, crowded);
        platform::Database db;
        db.open(crowded, dico::keyText(app));
        platform::Transaction tx(db);
        db.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 11 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO favoris (id, position, entree, id_entree) SELECT i, i % 12 + 1, "
                           "'mot' || i, CASE WHEN i % 3 = 0 THEN '5' ELSE '99999999' END FROM n"),
            {kCrowdedRows});
        tx.commit();
    }
};

FavouritesDictionaries &dictionaries() {
    static FavouritesDictionaries d;
    return d;
}

// The opening with its favourites read, as the window's favourites menu reads them.
void openAndReadFavourites(benchmark::State &state, const QString &path) {
    FavouritesDictionaries &d = dictionaries();
    for (auto _ : state) {
        dico::Connection c = dico::connectDictionary(path, dico::keyText(d.app));
        if (c.status != dico::Connection::Status::Connected) state.SkipWithError("not opened");
        dico::installDictionary(d.app, path, std::move(c));
        benchmark::DoNotOptimize(dico::refreshFavourites(*d.app.DB).size());
        d.app.DB.reset();
    }
}

}  // namespace

static void BM_OpenWithTenFavourites(benchmark::State &state) {
    openAndReadFavourites(state, dictionaries().plain);
}
BENCHMARK(BM_OpenWithTenFavourites)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_OpenWithACrowdedFavouritesTable(benchmark::State &state) {
    openAndReadFavourites(state, dictionaries().crowded);
}
BENCHMARK(BM_OpenWithACrowdedFavouritesTable)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
