// Definition page of one entry with a 50 KB definition and a 500 KB picture, in a real
// encrypted dictionary: reading the row alone, then everything the display does for the page
// (row, picture read and decoded, sizes, page values, head and body, browser copy), at a later
// showing (picture copy already written) and at the first one (picture copy encoded and
// written), and the markup alone. Each page figure also gives its ratio to reading the row ("x_row_read").
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include "app/verbaro.h"
#include "bench_dictionary.h"
#include "dictionary/attachments/attachment_files.h"
#include "pages/definition_page.h"
#include "platform/database.h"
#include "platform/temp_folder.h"

namespace {

const QByteArray kKey = "aes256:bench-key";
constexpr qint64 kId = 2;

QByteArray noisyPicture(int targetBytes) {
    const int side = int(std::sqrt(targetBytes / 3.0));
    QImage picture(side, side, QImage::Format_RGB888);
    QRandomGenerator rng(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.setPixel(x, y, qRgb(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QString definitionOf(int bytes) {
    QString def = QStringLiteral(
        "<!--debut_entete--><style type=\"text/css\">p {font-family: Arial;}</style>"
        "<!--fin_entete-->");
    int n = 0;
    while (def.size() < bytes)
        def += QStringLiteral(
                   "<p>Sens %1 : <b>mot</b> employé dans une phrase d'exemple, avec "
                   "<i>une précision</i> et une suite de mots ordinaires.</p>")
                   .arg(++n);
    return def;
}

struct Fixture : bench::ScratchDictionary {
    Fixture() : ScratchDictionary(QStringLiteral("verbaro-definition-page-bench.dico"), kKey) {
        db.execute(
            "INSERT INTO Verbaro (ID, mot, def, ref, notes, tag, visible) VALUES (1, '! ABOUT', '', '', '', "
            "2147483647, 1)");
        db.execute(
            "INSERT INTO Verbaro (ID, mot, def, img, ref, notes, tag, imgname, visible) "
            "VALUES (?, 'exemple', ?, ?, 'voir aussi', 'une note', 7, 'exemple.png', 1)",
            {kId, definitionOf(50 * 1000), noisyPicture(500 * 1000)});
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

// The row as the display reads it: every text column and the sizes of the attachments.
pages::EntryRow readRow(platform::Database &db) {
    platform::Statement st = db.prepare(
        QStringLiteral("SELECT *, length(img), length(son), length(pdf) FROM Verbaro WHERE ID = ?"));
    st.bind(1, kId);
    st.step();
    pages::EntryRow r;
    r.id = kId;
    r.mot = st.text(st.columnIndex(QStringLiteral("mot")));
    r.def = st.text(st.columnIndex(QStringLiteral("def")));
    r.ref = st.text(st.columnIndex(QStringLiteral("ref")));
    r.notes = st.text(st.columnIndex(QStringLiteral("notes")));
    r.tag = st.int64(st.columnIndex(QStringLiteral("tag")));
    r.imgName = st.text(st.columnIndex(QStringLiteral("imgname")));
    benchmark::DoNotOptimize(st.int64(st.columnCount() - 3));
    return r;
}

pages::Page buildPage(Fixture &f, const pages::PageOptions &options) {
    pages::PageInput in;
    in.row = readRow(f.db);
    const QImage picture =
        QImage::fromData(f.db.readBlob(QStringLiteral("Verbaro"), QStringLiteral("img"), kId));
    const QString name = Verbaro::AssigneTempName(QStringLiteral("jpg"), kId);
    const dico::CopyResult copy = dico::savePictureToTempFile(picture, name);
    in.picture = pages::Picture{
        copy.path, dico::RetourneTailleImg(picture.size(), {1000, 700}, {580, 483}, 3), QString()};
    in.values = pages::pageValues(in.row, options);
    in.memoNotes = in.row.notes;
    in.windowWidth = 1000;
    in.listWidth = 220;
    return pages::buildPage(in, options);
}

double g_rowReadNs = 0;

void BM_ReadRow(benchmark::State &state) {
    Fixture &f = fixture();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) benchmark::DoNotOptimize(readRow(f.db));
    g_rowReadNs = double(timer.nsecsElapsed()) / double(state.iterations());
}
BENCHMARK(BM_ReadRow)->Unit(benchmark::kMicrosecond);

void pageBench(benchmark::State &state, bool firstShowing) {
    Fixture &f = fixture();
    const pages::PageOptions options = pages::PageOptions::fromApp(f.app);
    const QString jpg = Verbaro::AssigneTempName(QStringLiteral("jpg"), kId);
    buildPage(f, options);  // the picture copy exists for later showings
    qint64 measured = 0;
    for (auto _ : state) {
        if (firstShowing) {
            state.PauseTiming();
            platform::removeTempFile(jpg);
            state.ResumeTiming();
        }
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(buildPage(f, options));
        measured += timer.nsecsElapsed();
    }
    if (g_rowReadNs > 0)
        state.counters["x_row_read"] = double(measured) / double(state.iterations()) / g_rowReadNs;
    platform::removeTempFile(jpg);
}

void BM_PageLaterShowing(benchmark::State &state) { pageBench(state, false); }
void BM_PageFirstShowing(benchmark::State &state) { pageBench(state, true); }
BENCHMARK(BM_PageLaterShowing)->Unit(benchmark::kMillisecond);

// The markup alone (row already read, picture already sized): what the page builder costs.
void BM_PageMarkupOnly(benchmark::State &state) {
    Fixture &f = fixture();
    const pages::PageOptions options = pages::PageOptions::fromApp(f.app);
    pages::PageInput in;
    in.row = readRow(f.db);
    in.picture = pages::Picture{QStringLiteral("/tmp/x.jpg"), QStringLiteral("width=\"193px\""), QString()};
    in.values = pages::pageValues(in.row, options);
    in.windowWidth = 1000;
    in.listWidth = 220;
    for (auto _ : state) benchmark::DoNotOptimize(pages::buildPage(in, options));
}
BENCHMARK(BM_PageMarkupOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFirstShowing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
