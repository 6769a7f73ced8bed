// Speed of the CSV exchange on 100,000 entries: the import into an empty dictionary and into a
// dictionary of 100,000 other entries (duplicate test on), beside the floor of the raw bound
// insert of the same rows into the same kind of file; the export beside the sqlcipher shell's
// SELECT of the same columns.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/verbaro.h"
#include "dictionary/csv/csv_exchange.h"
#include "dictionary/csv/csv_export.h"
#include "dictionary/csv/csv_import.h"
#include "dictionary/entries/entry_rows.h"
#include "dictionary/file/dico_creation.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/properties_record.h"

namespace {

// The imported records, the other headwords, the raw rows, the check on added rows and the rates
// all use this count. Six-digit numbering fits it, since the last index is 99999.
constexpr int kEntries = 100000;

// Each call builds the same 507 characters (3 + 500 + 4), so callers make it once before their
// loops.
QString definition() { return QStringLiteral("<p>") + QString(500, QChar('d')) + QStringLiteral("</p>"); }

// A new dictionary in `folder`, left open in `app`.
QString newDictionary(Verbaro &app, const QString &folder, const QString &name) {
    // The options are reset and the properties assigned before capture reads them from app into
    // the request.
    app.Str_MotAbout = QStringLiteral("! À PROPOS DE CE DICO...");
    app.Str_MotAboutAscii = QStringLiteral("! A PROPOS DE CE DICO...");
    app.DicosPath = folder;
    dico::resetOptions(app, 0);
    dico::AssigneProprietesDuDico(app);
    dico::NewDictionary request;
    request.fileName = name;
    request.settings = dico::DicoSettings::capture(app);
    return dico::createDictionary(app, request, false).path;
}

// The exchange file of 100,000 entries "mot000000" ... and one dictionary holding
// 100,000 other headwords ("autre000000" ...), made once.
struct BenchFiles {
    // Owns the folder of the full dictionary, so that file lasts as long as this object.
    QTemporaryDir dir;
    QString csv;
    QString fullPath;
    BenchFiles() {
        QStringList records;
        const QString def = definition();
        // For example, i = 42 gives headword mot000042 with tag 42 % 9 = 6.
        for (int i = 0; i < kEntries; ++i)
            records << csvx::recordText(
                {QStringLiteral("mot%1").arg(i, 6, 10, QChar('0')), def, QString(), QString(), i % 9});
        csv = QString::fromUtf8(csvx::fileBytes(records));
        Verbaro app;
        fullPath = newDictionary(app, dir.path(), QStringLiteral("Plein.dico"));
        std::vector<dico::EntryValues> others;
        // The prefix differs from that of the exchange file, so no imported headword meets a
        // duplicate here.
        for (int i = 0; i < kEntries; ++i)
            others.push_back({QStringLiteral("autre%1").arg(i, 6, 10, QChar('0')), def, {}, {}, 0, 1});
        dico::insertEntries(*app.DB, others, 1);
    }
};

BenchFiles &files() {
    // Built on the first call. Callers ask for it ahead of their timed loops, which keeps the
    // construction out of their figures.
    static BenchFiles f;
    return f;
}

void importInto(benchmark::State &state, bool full) {
    BenchFiles &f = files();
    // Cutting the text into records happens once, outside the loop, so the import figures leave
    // parsing out.
    const csvx::RecordList records = csvx::cutRecords(f.csv);
    for (auto _ : state) {
        // The clock stays stopped while a fresh folder and dictionary are prepared, so each pass
        // imports into the same starting state.
        state.PauseTiming();
        QTemporaryDir dir;
        Verbaro app;
        QString path;
        if (full) {
            path = dir.filePath(QStringLiteral("Copie.dico"));
            // The import writes to a copy; the shared file keeps its own entries for the next pass
            // and for the export.
            QFile::copy(f.fullPath, path);
            app.DB = std::make_unique<platform::Database>();
            app.DB->open(path, dico::keyText(app));
        } else {
            path = newDictionary(app, dir.path(), QStringLiteral("Vide.dico"));
        }
        state.ResumeTiming();
        dico::ImportOptions options;
        options.policy = dico::DuplicatePolicy::NeverReplace;
        const dico::ImportOutcome out = dico::runImport(*app.DB, records, options, {});
        // Holds for both targets, because the headwords are distinct and absent from the full
        // dictionary. A lower count would mean the time covers less work than the rate claims.
        if (out.added != kEntries) state.SkipWithError("not every record was imported");
        state.PauseTiming();
        // The connection closes off the clock, and before the folder that holds its file is
        // removed.
        app.DB.reset();
        state.ResumeTiming();
    }
    // The count is multiplied by the iterations and divided by the elapsed time: two passes taking
    // 4 s in total give 100000 * 2 / 4 = 50000 records/s.
    state.counters["records/s"] = benchmark::Counter(kEntries, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

static void BM_ImportIntoEmpty(benchmark::State &state) { importInto(state, false); }
BENCHMARK(BM_ImportIntoEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

static void BM_ImportIntoFull(benchmark::State &state) { importInto(state, true); }
BENCHMARK(BM_ImportIntoFull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The floor: the same rows bound and inserted in one transaction, nothing else.
static void BM_RawBoundInsert(benchmark::State &state) {
    const QString def = definition();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        Verbaro app;
        newDictionary(app, dir.path(), QStringLiteral("Brut.dico"));
        state.ResumeTiming();
        // One transaction spans all the inserts, and its commit is timed too, so the cost of
        // writing to disk is counted.
        platform::Transaction tx(*app.DB);
        auto insert =
            app.DB->prepare(QStringLiteral("INSERT INTO Verbaro (mot, def, ref, notes, tag, mot_ascii, "
                                           "visible) VALUES (?, ?, '', '', ?, ?, 1)"));
        for (int i = 0; i < kEntries; ++i) {
            const QString word = QStringLiteral("mot%1").arg(i, 6, 10, QChar('0'));
            // The word also serves as mot_ascii: it is already plain lowercase letters and digits,
            // so no sort key is computed in the floor.
            insert.bind(1, word).bind(2, def).bind(3, i % 9).bind(4, word);
            insert.step();
            insert.reset();
        }
        tx.commit();
        state.PauseTiming();
        app.DB.reset();
        state.ResumeTiming();
    }
    state.counters["records/s"] = benchmark::Counter(kEntries, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RawBoundInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The export's reading and record making for the 100,000 other entries.
static void BM_Export(benchmark::State &state) {
    BenchFiles &f = files();
    Verbaro app;
    platform::Database db;
    db.open(f.fullPath, dico::keyText(app));
    for (auto _ : state) {
        const dico::ExportResult r = dico::exportEntries(db, true, dico::exportCount(db, true), {});
        // Turning the records into the file's bytes is part of the measure; nothing is written to
        // disk.
        benchmark::DoNotOptimize(csvx::fileBytes(r.records));
    }
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The sqlcipher shell's SELECT of the same columns of the same file.
static void BM_SqlcipherShellSelect(benchmark::State &state) {
    BenchFiles &f = files();
    Verbaro app;
    const QByteArray input =
        "PRAGMA key='" + dico::keyText(app) +
        "';\nSELECT mot, def, ref, notes, tag FROM Verbaro WHERE tag IS NOT 2147483647;\n";
    // Each pass times a whole process: its start, the keying, the query and the reading of its
    // output.
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("sqlcipher"), {f.fullPath});
        p.waitForStarted();
        p.write(input);
        // End of input makes the shell exit; without it the unlimited wait below would never
        // return.
        p.closeWriteChannel();
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
}
BENCHMARK(BM_SqlcipherShellSelect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
