// Down through entries in the real main window with the real viewer, as a reader holds the key:
// entries whose references and notes hold about two million characters each (the most a field
// shown may hold), entries whose definition, references and notes all do, against ordinary
// entries of about a kilobyte, the links between entries on.
// Each step is Down in the list (the entry shown as the selection moves), up to the viewer's
// loaded page; what is measured is the window thread's own processor time
// (CLOCK_THREAD_CPUTIME_ID of this, the program's main thread): of the whole step ("cpu_ms", its
// events while the page is prepared and loaded included) and of the key's handling alone
// ("key_cpu_ms", the time the window could answer nothing else). The kinds of entries are gone
// through in each iteration, one after the other, so that both meet the same load; the medians
// of each and their differences ("over_ordinary_ms", "three_over_ordinary_ms") are given, with
// the machine's load.
#include <stdlib.h>
#include <time.h>

#include "showing_window.h"

namespace {

constexpr int kEntriesOfEachKind = 8;
constexpr qsizetype kLongField = 1'990'000;  // within the most a field shown may hold

QString longField(const QString &mark) {
    QString text = QStringLiteral("<p>") + mark + QStringLiteral("</p>");
    const QString paragraph = QStringLiteral("<p class=\"x\">un mot et un autre</p>");
    while (text.size() + paragraph.size() < kLongField) text += paragraph;
    return text;
}

QString headword(const char *kind, int n) {
    return QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(n, 2, 10, QLatin1Char('0'));
}

struct Window : bench::ShowingWindow {
    Window() {
        std::vector<dico::EntryValues> entries;
        for (int n = 0; n < kEntriesOfEachKind; ++n) {
            dico::EntryValues e = bench::ordinaryEntry(headword("long", n));
            e.ref = longField(QStringLiteral("ref%1").arg(n));
            e.notes = longField(QStringLiteral("notes%1").arg(n));
            entries.push_back(e);
            e.mot = headword("trois", n);
            e.def = longField(QStringLiteral("def%1").arg(n));
            entries.push_back(e);
            entries.push_back(bench::ordinaryEntry(headword("mot", n)));
        }
        open(testsupport::makeDictionary(folder.path(), QStringLiteral("longues.dico"), entries));
        app.Dico_Hyperlien = true;
        app.ChoixDefSansClic = true;  // the entry is shown as the selection moves
    }
};

Window &window() { return bench::showingWindow<Window>(); }

double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Step {
    double cpuMs = 0, keyCpuMs = 0;
    bool shown = false;
};

// Down once in the list, up to the loaded page of the entry it selects.
Step down(Window &win) {
    frmmain &w = *win.w;
    QSignalSpy handed(&w, &frmmain::entryPageLoaded);
    std::optional<QSignalSpy> loaded;
    const QMetaObject::Connection watch = QObject::connect(&w, &frmmain::entryPageLoaded, [&] {
        if (!loaded) loaded.emplace(w.HTMLDef(), &platform::HTMLViewer::documentComplete);
    });
    const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });
    Step step;
    const double start = threadCpuMs();
    QTest::keyClick(w.ListeMots(), Qt::Key_Down);
    step.keyCpuMs = threadCpuMs() - start;
    step.shown = (!handed.isEmpty() || handed.wait(120000)) && loaded && loaded->wait(120000);
    step.cpuMs = threadCpuMs() - start;
    return step;
}

// From the first entry of a kind, Down through the others of that kind.
bool downThrough(Window &win, const char *kind, std::vector<double> &cpu, std::vector<double> &key) {
    if (win.show(win.idOf(headword(kind, 0))) < 0) return false;
    win.w->ListeMots()->setFocus();
    for (int n = 1; n < kEntriesOfEachKind; ++n) {
        const Step step = down(win);
        if (!step.shown || win.app.CurrentNom != headword(kind, n)) return false;
        cpu.push_back(step.cpuMs);
        key.push_back(step.keyCpuMs);
    }
    return true;
}

void BM_DownThroughLongReferencesAndNotes(benchmark::State &state) {
    Window &win = window();
    std::vector<double> ordinaryCpu, ordinaryKey, longCpu, longKey, threeCpu, threeKey;
    for (auto _ : state) {
        const double before = threadCpuMs();
        if (!downThrough(win, "mot", ordinaryCpu, ordinaryKey) || !downThrough(win, "long", longCpu, longKey) ||
            !downThrough(win, "trois", threeCpu, threeKey))
            state.SkipWithError("an entry did not show");
        state.SetIterationTime((threadCpuMs() - before) / 1e3);
    }
    double load[1] = {0};
    ::getloadavg(load, 1);
    state.counters["ordinary_cpu_ms"] = bench::median(ordinaryCpu);
    state.counters["ordinary_key_cpu_ms"] = bench::median(ordinaryKey);
    state.counters["long_cpu_ms"] = bench::median(longCpu);
    state.counters["long_key_cpu_ms"] = bench::median(longKey);
    state.counters["over_ordinary_ms"] = bench::median(longCpu) - bench::median(ordinaryCpu);
    state.counters["three_cpu_ms"] = bench::median(threeCpu);
    state.counters["three_key_cpu_ms"] = bench::median(threeKey);
    state.counters["three_over_ordinary_ms"] = bench::median(threeCpu) - bench::median(ordinaryCpu);
    state.counters["load"] = load[0];
}
BENCHMARK(BM_DownThroughLongReferencesAndNotes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) { return bench::runShowingBenchmarks(argc, argv); }
