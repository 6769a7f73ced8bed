// Showing an entry in the real main window with the real viewer, against its floor: the same
// viewer loading the same page from a file. A long ordinary definition (1 MB of short
// paragraphs), and Down through 200 ordinary entries of about a kilobyte, each shown as the list
// shows it. Each showing is timed from the selection to the viewer's loaded page; the long
// page's figure also gives its ratio to the floor ("x_floor", the floor loaded between showings).
#include "showing_window.h"

namespace {

constexpr int kOrdinaryEntries = 200;

QString longDefinition() {
    QString def = QStringLiteral("<p>zztop</p>");
    while (def.size() < 1000 * 1000) def += QStringLiteral("<p class=\"x\">a b</p>");
    return def + QStringLiteral("<p>zzend</p>");
}

struct Window : bench::ShowingWindow {
    Window() {
        std::vector<dico::EntryValues> entries{{QStringLiteral("zzlong"), longDefinition(), {}, {}}};
        for (int n = 0; n < kOrdinaryEntries; ++n)
            entries.push_back(
                bench::ordinaryEntry(QStringLiteral("article%1").arg(n, 3, 10, QLatin1Char('0'))));
        open(testsupport::makeDictionary(folder.path(), QStringLiteral("showing.dico"), entries));
        app.Dico_Hyperlien = false;  // the page as it first shows, not its redrawing with links
    }
};

Window &window() { return bench::showingWindow<Window>(); }

// The page the window shows of the long entry, written to a file once.
const QString &floorFile() {
    static const QString file = [] {
        Window &win = window();
        return win.pageFile(win.idOf(QStringLiteral("zzlong")), QStringLiteral("verbaro3temp_floor.html"));
    }();
    return file;
}

// The floor: that page loaded by the same viewer from its file.
double floorLoad() { return window().loadFile(floorFile()); }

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
    bench::showAgainstFloor(state, win, win.idOf(QStringLiteral("zzlong")),
                            win.idOf(QStringLiteral("article000")), floorFile());
}
BENCHMARK(BM_ShowLongEntryAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char **argv) { return bench::runShowingBenchmarks(argc, argv); }
