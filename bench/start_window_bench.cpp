// The program's start on a large dictionary that its settings open at start, in the real main
// window with the real viewer: the milliseconds until the window is first painted ("shown_ms",
// and whether its list was still empty then), until the start-up is over with the list filled
// and the first entry shown ("filled_ms"), against the sqlcipher shell's opening of the same
// file and its read of the columns the list takes, measured in the same run. On the generated
// dictionary of 100,000 entries, and 1,000,000 with VERBARO_BENCH_LARGE=1 (its file, 1 GB,
// takes a few minutes to build the first time). Three starts each.
//   build/bench/start_window_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <set>

#include "app/verbaro.h"
#include "bench_dictionary.h"
#include "copy_floor.h"
#include "mainwindow/frmmain.h"
#include "platform/resources_folder.h"
#include "support/test_support.h"

namespace {

// The first paint of the main window: when, and how many rows its list held then; and the
// percentages its progress bar was painted with.
struct FirstPaint : QObject {
    QElapsedTimer clock;
    double ms = -1;
    int rows = -1;
    std::set<int> percents;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto *w = qobject_cast<frmmain *>(static_cast<QWidget *>(watched)->window());
        if (!w) return false;
        if (ms < 0) {
            ms = bench::elapsedMs(clock);
            rows = w->listModel()->rowCount();
        }
        if (w->ProgressionBar()->isVisible()) percents.insert(w->ProgressionBar()->value());
        return false;
    }
};

void measure(const QString &path, int entries) {
    std::printf("\n%d entries, %.0f MB: ms per start (program/shell's opening and read)\n", entries,
                double(QFileInfo(path).size()) / 1e6);
    // Its first opening writes its properties back (after a walk of the file): done once before.
    { const bench::OpenDictionary first(path); }
    const QTemporaryDir program;  // no dictionary delivered beside the program
    frmmain::deliveredFolder() = program.path();
    double shown[bench::kRuns] = {}, filled[bench::kRuns] = {}, floors[bench::kRuns] = {};
    bool emptyWhenShown = true;
    for (int i = 0; i < bench::kRuns; ++i) {
        floors[i] =
            bench::shellOpeningMs(path, 1) +
            bench::shellMs(path, QStringLiteral("SELECT ID, mot, mot_ascii, tag, visible FROM Verbaro;"), 1);
        std::optional<Verbaro> app;
        app.emplace();
        Verbaro::ValeursParDefaut();
        app->OpenThisDico = true;
        app->ThisDicoPath = path;
        if (!Verbaro::WriteSettingsFile(Verbaro::SettingsFilePath())) std::abort();
        app->DicoKey = QStringLiteral("bench");
        FirstPaint paint;
        qApp->installEventFilter(&paint);
        paint.clock.start();
        frmmain *w = frmmain::instance();
        filled[i] = bench::elapsedMs(paint.clock);
        qApp->removeEventFilter(&paint);
        if (!w || w->listModel()->rowCount() < entries) {
            std::fprintf(stderr, "the dictionary was not listed\n");
            std::abort();
        }
        shown[i] = paint.ms;
        std::printf("start %d: the reading's progress painted at", i + 1);
        for (const int percent : paint.percents) std::printf(" %d%%", percent);
        std::printf("\n");
        emptyWhenShown = emptyWhenShown && paint.rows == 0;
        delete w;
        app.reset();
    }
    bench::printRow("the window shown", shown, floors);
    bench::printRow("the list filled, the first entry shown", filled, floors);
    std::printf("the list empty when the window was first painted: %s\n", emptyWhenShown ? "yes" : "no");
    frmmain::deliveredFolder().clear();
}

}  // namespace

int main(int argc, char **argv) {
    // The generated files are made (or found) in the temporary folder before the program's own
    // folders are set aside.
    std::vector<std::pair<QString, int>> files;
    for (const int n : bench::entryCounts()) files.emplace_back(bench::dictionaryPath(n), n);
    testsupport::prepareWidgetProgram();
    QApplication application(argc, argv);
    platform::setResourcesFolder(testsupport::binaryDir());
    for (const auto &[path, n] : files) measure(path, n);
    return 0;
}
