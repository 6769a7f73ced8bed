// The program's memory under long ordinary use, in the real main window with the real viewer:
// entries shown one after the other as a reader goes down the list (each showing waited for
// with the event loop running, as the program's does between keys), then the dictionary closed
// and reopened again and again. Printed every so often: the process's resident memory and the
// allocator's live heap (mallinfo2's in-use bytes), in MB, and the times the heap's free memory
// was given back; at the end, the live heap each reopening kept of the one before. 1,200 showings
// and 60 reopenings; ten times as many with VERBARO_BENCH_LARGE=1.
//   build/bench/long_use_memory_window_bench
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "platform/heap_steps.h"
#include "showing_window.h"

namespace {

double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLong() * ::sysconf(_SC_PAGESIZE)) / 1e6 : -1;
}

void printLine(const char *what, int done) {
    std::printf("%-12s %6d   resident %7.1f MB   live heap %7.1f MB   given back %d times\n", what, done,
                residentMb(), double(::mallinfo2().uordblks) / 1e6, platform::freedHeapReturns());
    std::fflush(stdout);
}

struct Window : bench::ShowingWindow {
    static constexpr int kEntries = 2000;
    QString path;
    Window() {
        std::vector<dico::EntryValues> entries;
        for (int n = 0; n < kEntries; ++n)
            entries.push_back(bench::ordinaryEntry(QStringLiteral("mot%1").arg(n, 4, 10, QLatin1Char('0'))));
        path = testsupport::makeDictionary(folder.path(), QStringLiteral("usage.dico"), entries);
        app.BackupAuto = false;
        app.Dico_Hyperlien = true;
        open(path);
    }
};

void run() {
    const int scale = qEnvironmentVariableIntValue("VERBARO_BENCH_LARGE") == 1 ? 10 : 1;
    Window &win = bench::showingWindow<Window>();
    const int showings = 1200 * scale, reopenings = 60 * scale;
    printLine("opened", 0);
    for (int i = 1; i <= showings; ++i) {
        if (win.show(win.w->listModel()->idAt(1 + i % (Window::kEntries - 1))) < 0) {
            std::fprintf(stderr, "the page did not load\n");
            return;
        }
        if (i % (showings / 6) == 0) printLine("showings", i);
    }
    // The live heap after the first sixth of the reopenings (the caches they fill, filled), and
    // after the last: what each reopening keeps of the one before.
    double heapAfterFirstSixth = 0;
    for (int i = 1; i <= reopenings; ++i) {
        win.w->FermeDico();
        win.w->OpenThisOne(win.path, QString(), false);
        if (!testsupport::waitForShownPage(*win.w)) {
            std::fprintf(stderr, "the first page did not come\n");
            return;
        }
        win.show(win.w->listModel()->idAt(1));
        if (i % (reopenings / 6) == 0) printLine("reopenings", i);
        if (i == reopenings / 6) heapAfterFirstSixth = double(::mallinfo2().uordblks);
    }
    std::printf("kept per reopening: %.1f KB of live heap\n",
                (double(::mallinfo2().uordblks) - heapAfterFirstSixth) / 1e3 / (reopenings - reopenings / 6));
}

}  // namespace

int main(int argc, char **argv) {
    testsupport::prepareWidgetProgram();
    QApplication application(argc, argv);
    platform::setResourcesFolder(testsupport::binaryDir());
    run();
    bench::madeWindow().reset();
    return 0;
}
