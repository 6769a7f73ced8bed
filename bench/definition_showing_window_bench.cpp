// Showing an entry in the real main window with the real viewer, against its floor: the same
// viewer loading the same page from a file. A long ordinary definition (1 MB of short
// paragraphs), and Down through 200 ordinary entries of about a kilobyte, each shown as the list
// shows it. Each showing is timed from the selection to the viewer's loaded page; the long
// page's figure also gives its ratio to the floor ("x_floor", the floor loaded between showings).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "platform/resources_folder.h"
#include "platform/temp_folder.h"
#include "platform/widgets/htmlviewer.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"
#include "support/viewer_window.h"

namespace {

constexpr int kOrdinaryEntries = 200;

QString longDefinition() {
    QString def = QStringLiteral("<p>zztop</p>");
    while (def.size() < 1000 * 1000) def += QStringLiteral("<p class=\"x\">a b</p>");
    return def + QStringLiteral("<p>zzend</p>");
}

// An entry as a reader's dictionary holds them: a definition of two senses with a bold and an
// italic word and a short list, references and notes.
dico::EntryValues ordinaryEntry(int n) {
    const QString word = QStringLiteral("article%1").arg(n, 3, 10, QLatin1Char('0'));
    QString def;
    for (int sense = 1; sense <= 2; ++sense)
        def += QStringLiteral(
                   "<p><b>%1.</b> Mot employé dans une phrase d'exemple, avec <i>une précision</i> et une "
                   "suite de mots ordinaires qui disent ce que le mot veut dire dans cet usage.</p>"
                   "<ul><li>premier emploi</li><li>second emploi, plus rare</li></ul>")
                   .arg(sense);
    return {word, def, QStringLiteral("voir <b>article</b>"), QStringLiteral("<p>Une note.</p>")};
}

struct Window {
    Window() {
        std::vector<dico::EntryValues> entries{{QStringLiteral("zzlong"), longDefinition(), {}, {}}};
        for (int n = 0; n < kOrdinaryEntries; ++n) entries.push_back(ordinaryEntry(n));
        path = testsupport::makeDictionary(folder.path(), QStringLiteral("showing.dico"), entries);
        w = testsupport::windowOpening(path);
        app.Dico_Hyperlien = false;  // the page as it first shows, not its redrawing with links
    }
    qint64 idOf(const QString &headword) {
        return app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = ?", {headword}).toLongLong();
    }
    // Shows the entry as a selection in the list does; the seconds until its page is loaded.
    double show(qint64 id) {
        QSignalSpy loaded(w->HTMLDef(), &platform::HTMLViewer::documentComplete);
        QElapsedTimer clock;
        clock.start();
        testsupport::selectEntryRow(*w, id);
        w->AfficheDef();
        if (!loaded.wait(120000)) return -1;
        return double(clock.nsecsElapsed()) / 1e9;
    }

    testsupport::TempFolder folder;
    Verbaro app;
    QString path;
    std::unique_ptr<frmmain> w;
};

Window &window() {
    static Window w;
    return w;
}

// The page the window shows of the long entry, written to a file once.
const QString &floorFile() {
    static const QString file = [] {
        Window &win = window();
        win.show(win.idOf(QStringLiteral("zzlong")));
        const QString path = platform::tempFilePath(QStringLiteral("verbaro3temp_floor.html"));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) out.write(win.w->contenu.toUtf8());
        return path;
    }();
    return file;
}

// The floor: that page loaded by the same viewer from its file; the seconds until it is loaded.
double floorLoad() {
    Window &win = window();
    QSignalSpy loaded(win.w->HTMLDef(), &platform::HTMLViewer::documentComplete);
    QElapsedTimer clock;
    clock.start();
    win.w->HTMLDef()->loadFile(floorFile());
    if (!loaded.wait(120000)) return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_LongPageFromFile(benchmark::State &state) {
    for (auto _ : state) {
        const double seconds = floorLoad();
        if (seconds < 0) state.SkipWithError("the page did not load");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_LongPageFromFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Down through the ordinary entries, one showing after the other.
void BM_DownThroughOrdinaryEntries(benchmark::State &state) {
    Window &win = window();
    std::vector<qint64> ids;
    for (int n = 0; n < kOrdinaryEntries; ++n)
        ids.push_back(win.idOf(QStringLiteral("article%1").arg(n, 3, 10, QLatin1Char('0'))));
    for (auto _ : state) {
        double seconds = 0;
        for (qint64 id : ids) {
            const double one = win.show(id);
            if (one < 0) state.SkipWithError("a page did not load");
            seconds += one;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["s_per_entry"] =
        benchmark::Counter(double(kOrdinaryEntries) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DownThroughOrdinaryEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The long entry shown, each showing after a floor's load, for the ratio to the floor.
void BM_ShowLongEntryAgainstFloor(benchmark::State &state) {
    Window &win = window();
    const qint64 id = win.idOf(QStringLiteral("zzlong")), other = win.idOf(QStringLiteral("article000"));
    double shown = 0, floor = 0;
    for (auto _ : state) {
        floor += floorLoad();
        win.show(other);
        const double seconds = win.show(id);
        if (seconds < 0) state.SkipWithError("the page did not load");
        shown += seconds;
        state.SetIterationTime(seconds);
    }
    if (floor > 0) state.counters["x_floor"] = shown / floor;
}
BENCHMARK(BM_ShowLongEntryAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv) {
    testsupport::prepareWidgetProgram();
    QApplication app(argc, argv);
    platform::setResourcesFolder(testsupport::binaryDir());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
