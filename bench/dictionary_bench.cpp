// Cost of opening a dictionary of 100,000 entries and of backing it up with its pictures,
// each beside the same work done by the sqlcipher shell and by cp -r.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "app/verbaro.h"
#include "dictionary/copies/backup.h"
#include "dictionary/file/dico_creation.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/properties_record.h"

namespace {

constexpr int kEntries = 100000;
constexpr int kPictures = 200;

// One dictionary of 100,000 entries with a pictures folder of 200 files, made once.
struct BenchDictionary {
    // Members are destroyed in reverse order, so app goes before this folder is removed from under
    // its database.
    QTemporaryDir dir;
    Verbaro app;
    QString path;
    QString pictures;

    // Runs in a fixed order: the options and properties are set on app first, because the creation
    // request captures its settings from app, and the rows go in through app.DB once
    // createDictionary has made the file.
    BenchDictionary() {
        app.Str_MotAbout = QStringLiteral("! À PROPOS DE CE DICO...");
        app.Str_MotAboutAscii = QStringLiteral("! A PROPOS DE CE DICO...");
        app.DicosPath = dir.path();
        dico::resetOptions(app, 0);
        dico::AssigneProprietesDuDico(app);
        dico::NewDictionary request;
        request.fileName = QStringLiteral("Grand.dico");
        request.settings = dico::DicoSettings::capture(app);
        path = dico::createDictionary(app, request, false).path;
        // 507 characters with the tags, so the 100,000 rows carry about 50 MB of definition text.
        const QString def = QStringLiteral("<p>") + QString(500, QChar('d')) + QStringLiteral("</p>");
        {
            // One transaction spans all the inserts; without it SQLite would commit after each
            // row, and the build would take far longer.
            platform::Transaction tx(*app.DB);
            auto insert = app.DB->prepare(
                QStringLiteral("INSERT INTO Verbaro (mot, def, ref, notes, tag, mot_ascii, visible) "
                               "VALUES (?, ?, '', '', 0, ?, 1)"));
            for (int i = 0; i < kEntries; ++i) {
                // Zero-padded to six digits, so 42 gives mot000042 and the last row is mot099999.
                // The words are plain ASCII, which lets the same text serve as mot_ascii.
                const QString word = QStringLiteral("mot%1").arg(i, 6, 10, QChar('0'));
                insert.bind(1, word).bind(2, def).bind(3, word);
                insert.step();
                insert.reset();
            }
            tx.commit();
        }
        pictures = dico::picturesFolderPath(path);
        QDir().mkpath(pictures);
        // Left uninitialized because each picture overwrites all of it: 51,200 bytes are exactly
        // 12,800 quint32 values, with no remainder.
        QByteArray bytes(50 * 1024, Qt::Uninitialized);
        for (int i = 0; i < kPictures; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                                  bytes.size() / 4);
            QFile f(QDir(pictures).filePath(QStringLiteral("image%1.png").arg(i)));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
    }
};

BenchDictionary &dictionary() {
    // Built by the first benchmark that asks for it, then shared by the rest, so whatever one
    // benchmark leaves in app is seen by the next.
    static BenchDictionary d;
    return d;
}

void runShell(const QString &program, const QStringList &args, const QByteArray &input = {}) {
    QProcess p;
    p.start(program, args);
    p.waitForStarted();
    if (!input.isEmpty()) p.write(input);
    // The end of input tells the shell that its script is over. Without it the shell would wait
    // for more, and the unlimited wait below would never return.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    benchmark::DoNotOptimize(p.readAllStandardOutput());
}

}  // namespace

// The key derivation alone: connecting with the key and reading the schema.
static void BM_KeyDerivationOnly(benchmark::State &state) {
    // Fetched before the loop, so building the dictionary is not timed.
    BenchDictionary &d = dictionary();
    for (auto _ : state) {
        platform::Database db;
        db.open(d.path, dico::keyText(d.app));
    }
}
BENCHMARK(BM_KeyDerivationOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole opening: connection, page size, properties-row check, record reading.
static void BM_OpenDictionary(benchmark::State &state) {
    BenchDictionary &d = dictionary();
    for (auto _ : state) {
        dico::Connection c = dico::connectDictionary(d.path, dico::keyText(d.app));
        if (c.status != dico::Connection::Status::Connected) state.SkipWithError("not opened");
        dico::installDictionary(d.app, d.path, std::move(c));
        // Closing the connection is part of the timed round, and lets the next one start with no
        // open dictionary.
        d.app.DB.reset();
    }
}
BENCHMARK(BM_OpenDictionary)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sqlcipher shell opening the same file and reading row 1.
static void BM_SqlcipherShellReadsRow1(benchmark::State &state) {
    BenchDictionary &d = dictionary();
    // SQLCipher derives the key only when the file is first read, so the SELECT is what makes the
    // shell pay for opening.
    const QByteArray input =
        "PRAGMA key='" + dico::keyText(d.app) + "';\nSELECT notes FROM Verbaro WHERE ID = 1;\n";
    for (auto _ : state) runShell(QStringLiteral("sqlcipher"), {d.path}, input);
}
// Real time matters here: the work is done in a child process, whose CPU time is not counted in
// this one's.
BENCHMARK(BM_SqlcipherShellReadsRow1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A backup copy of the open dictionary and its pictures folder.
static void BM_BackupDico(benchmark::State &state) {
    BenchDictionary &d = dictionary();
    dico::Connection c = dico::connectDictionary(d.path, dico::keyText(d.app));
    dico::installDictionary(d.app, d.path, std::move(c));
    for (auto _ : state) {
        // A new empty folder each round, so no copy meets the files of the one before.
        QTemporaryDir target;
        d.app.BackupPath = target.path();
        if (!dico::makeBackupCopy(d.app).ok()) state.SkipWithError("backup failed");
        state.PauseTiming();
        // Removed by hand while the clock is stopped; left to the destructor, the deletion would
        // be timed.
        target.remove();
        state.ResumeTiming();
    }
    d.app.DB.reset();
    // In millions of bytes: the pictures add 200 × 51,200, or 10.24 MB, to the size of the
    // dictionary file.
    state.counters["MB"] = double(QFileInfo(d.path).size() + kPictures * 50 * 1024) / 1e6;
}
BENCHMARK(BM_BackupDico)->Unit(benchmark::kMillisecond)->UseRealTime();

// cp -r of the same file and pictures folder.
static void BM_CpR(benchmark::State &state) {
    BenchDictionary &d = dictionary();
    for (auto _ : state) {
        QTemporaryDir target;
        runShell(QStringLiteral("cp"), {QStringLiteral("-r"), d.path, d.pictures, target.path()});
        state.PauseTiming();
        target.remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CpR)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
