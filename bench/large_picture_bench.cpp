// Showing an entry whose picture is a PNG of 8000 x 6000 pixels that weighs little (a drawing):
// the picture read from the row of a real encrypted dictionary, decoded for a 1920 x 1080
// screen and the page's picture file written (the first showing), or the picture read from that
// file (a later showing); then what Save picture adds, the whole picture decoded and written.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "app/verbaro.h"
#include "bench_dictionary.h"
#include "dictionary/attachments/attachment_files.h"
#include "platform/database.h"
#include "platform/temp_folder.h"

namespace {

const QByteArray kKey = "aes256:bench-key";
constexpr qint64 kId = 2;
const QSize kScreen(1920, 1080);

// A drawing: a plain ground with a grid of lines, which PNG packs into a little over 100 KB.
QByteArray drawing() {
    QImage picture(8000, 6000, QImage::Format_RGB32);
    picture.fill(QColor(240, 235, 220));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(40, 60, 120), 3));
    for (int x = 0; x < picture.width(); x += 250) painter.drawLine(x, 0, x, picture.height());
    for (int y = 0; y < picture.height(); y += 250) painter.drawLine(0, y, picture.width(), y);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

struct Fixture : bench::ScratchDictionary {
    Fixture() : ScratchDictionary(QStringLiteral("verbaro-large-picture-bench.dico"), kKey) {
        db.execute(
            "INSERT INTO Verbaro (ID, mot, def, img, imgname, visible) VALUES (?, 'plan', 'un plan', ?, "
            "'plan.png', 1)",
            {kId, drawing()});
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

QString pictureFile() { return Verbaro::AssigneTempName(QStringLiteral("jpg"), kId); }

// What showing the entry does with its picture.
void showPicture(Fixture &f) {
    const QByteArray stored = f.db.readBlob(QStringLiteral("Verbaro"), QStringLiteral("img"), kId);
    const QImage shown = dico::readShownPicture(stored, kScreen, pictureFile());
    const dico::CopyResult copy =
        dico::writeEntryPictureFile(stored, shown, pictureFile(), dico::PictureFile::ForShowing);
    if (copy.status == dico::Copy::Failed) throw std::runtime_error("the picture file was not written");
    benchmark::DoNotOptimize(shown.size());
}

void showings(benchmark::State &state, bool first) {
    Fixture &f = fixture();
    platform::removeTempFile(pictureFile());
    showPicture(f);
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            platform::removeTempFile(pictureFile());
            state.ResumeTiming();
        }
        showPicture(f);
    }
    platform::removeTempFile(pictureFile());
}

void BM_LargePngFirstShowing(benchmark::State &state) { showings(state, true); }
void BM_LargePngLaterShowing(benchmark::State &state) { showings(state, false); }
BENCHMARK(BM_LargePngFirstShowing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargePngLaterShowing)->Unit(benchmark::kMillisecond);

// Save picture's part: the page's file made whole from the stored picture.
void BM_LargePngMadeWhole(benchmark::State &state) {
    Fixture &f = fixture();
    const QByteArray stored = f.db.readBlob(QStringLiteral("Verbaro"), QStringLiteral("img"), kId);
    for (auto _ : state) {
        state.PauseTiming();
        platform::removeTempFile(pictureFile());
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            dico::writeEntryPictureFile(stored, QImage(), pictureFile(), dico::PictureFile::Whole).status);
    }
    platform::removeTempFile(pictureFile());
}
BENCHMARK(BM_LargePngMadeWhole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
