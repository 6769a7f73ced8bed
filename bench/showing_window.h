#pragma once
// What the benchmarks of a showing in the real main window share: the window over a dictionary
// file with the real viewer, an entry shown as a selection in the list shows it, timed from the
// selection to the viewer's loaded page, and its floor: the page the window showed of an entry,
// loaded by the same viewer from a file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/page_support.h"
#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "platform/resources_folder.h"
#include "platform/temp_folder.h"
#include "platform/widgets/htmlviewer.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"
#include "support/viewer_window.h"

namespace bench {

// An entry as a reader's dictionary holds them: a definition of two senses with a bold and an
// italic word and a short list, references and notes.
inline dico::EntryValues ordinaryEntry(const QString &word) {
    QString def;
    for (int sense = 1; sense <= 2; ++sense)
        def += QStringLiteral(
                   "<p><b>%1.</b> Mot employé dans une phrase d'exemple, avec <i>une précision</i> et une "
                   "suite de mots ordinaires qui disent ce que le mot veut dire dans cet usage.</p>"
                   "<ul><li>premier emploi</li><li>second emploi, plus rare</li></ul>")
                   .arg(sense);
    return {word, def, QStringLiteral("voir <b>article</b>"), QStringLiteral("<p>Une note.</p>")};
}

struct ShowingWindow {
    virtual ~ShowingWindow() = default;
    // Opens the dictionary file (made in `folder`) in the window.
    void open(const QString &path) { w = testsupport::windowOpening(path); }

    qint64 idOf(const QString &headword) {
        return app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = ?", {headword}).toLongLong();
    }
    // Shows the entry as a selection in the list does; the seconds until its page is loaded
    // (-1: it did not load). The viewer's load is counted from the page handed to it, so that
    // the end of a page loading before it is not taken for its own.
    double show(qint64 id) {
        QSignalSpy handed(w.get(), &frmmain::entryPageLoaded);
        std::optional<QSignalSpy> loaded;
        const QMetaObject::Connection watch = QObject::connect(w.get(), &frmmain::entryPageLoaded, [&] {
            if (!loaded) loaded.emplace(w->HTMLDef(), &platform::HTMLViewer::documentComplete);
        });
        const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });
        QElapsedTimer clock;
        clock.start();
        testsupport::selectEntryRow(*w, id);
        w->AfficheDef();
        if (handed.isEmpty() && !handed.wait(120000)) return -1;
        handedAfter = double(clock.nsecsElapsed()) / 1e9;
        if (!loaded || !loaded->wait(120000)) return -1;
        return double(clock.nsecsElapsed()) / 1e9;
    }
    // Of the last showing, the seconds until its page was handed to the viewer.
    double handedAfter = 0;
    // The page the window shows of the entry, written to a file of that name in the private
    // temporary folder, where the page's relative addresses resolve as they do in the window.
    QString pageFile(qint64 id, const QString &name) {
        show(id);
        const QString path = platform::tempFilePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) out.write(w->contenu.toUtf8());
        return path;
    }
    // The floor: that page loaded by the same viewer from its file, or given as text as the
    // window hands it over (a page past the viewer's largest text goes through a file then);
    // the seconds until it is loaded (-1: it did not load).
    double loadFile(const QString &path) {
        return timedLoad([&] { w->HTMLDef()->loadFile(path); });
    }
    double loadText(const QString &path) {
        const QString page = testsupport::fileText(path);
        return timedLoad([&] { w->HTMLDef()->loadHtml(page, pagesupport::pageBaseUrl()); });
    }
    double timedLoad(const std::function<void()> &load) {
        QSignalSpy loaded(w->HTMLDef(), &platform::HTMLViewer::documentComplete);
        QElapsedTimer clock;
        clock.start();
        load();
        if (!loaded.wait(120000)) return -1;
        return double(clock.nsecsElapsed()) / 1e9;
    }

    testsupport::TempFolder folder;
    Verbaro app;
    std::unique_ptr<frmmain> w;
};

// The window of the program's benchmarks, made at its first use; it is closed before the
// application object goes (a window left to the program's exit outlives it).
inline std::unique_ptr<ShowingWindow> &madeWindow() {
    static std::unique_ptr<ShowingWindow> made;
    return made;
}
template <class W>
W &showingWindow() {
    std::unique_ptr<ShowingWindow> &made = madeWindow();
    if (!made) made = std::make_unique<W>();
    return static_cast<W &>(*made);
}

// The entry `id` shown after `before`, each showing after a load of the floor `file` (from the
// file, or as text), itself loaded after `before` as the entry is: the showing's time per
// iteration, its ratio to the floor's ("x_floor", of the sums; "x_floor_median", the median of
// each showing's ratio to the floor's load just before it, which the viewer's swings from one
// load to the next move less), and the medians of the milliseconds until the page was handed
// to the viewer ("handed_ms"), of the viewer's part of the showing ("viewer_ms") and of the
// floor's ("floor_ms").
enum class FloorLoad { File, Text };
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
inline void showAgainstFloor(benchmark::State &state, ShowingWindow &win, qint64 id, qint64 before,
                             const QString &file, FloorLoad load = FloorLoad::File) {
    double shown = 0, floor = 0;
    std::vector<double> ratios, handed, floors, viewer;
    for (auto _ : state) {
        // The floor is loaded after the page shown before the entry, as the entry is.
        win.show(before);
        const double floorLoad = load == FloorLoad::File ? win.loadFile(file) : win.loadText(file);
        floor += floorLoad;
        win.show(before);
        const double seconds = win.show(id);
        if (seconds < 0 || floorLoad <= 0) state.SkipWithError("the page did not load");
        shown += seconds;
        ratios.push_back(seconds / floorLoad);
        handed.push_back(win.handedAfter * 1000);
        floors.push_back(floorLoad * 1000);
        viewer.push_back((seconds - win.handedAfter) * 1000);
        state.SetIterationTime(seconds);
    }
    if (floor > 0) state.counters["x_floor"] = shown / floor;
    state.counters["x_floor_median"] = median(ratios);
    state.counters["handed_ms"] = median(handed);
    state.counters["floor_ms"] = median(floors);
    state.counters["viewer_ms"] = median(viewer);
}

// The main of such a benchmark program.
inline int runShowingBenchmarks(int argc, char **argv) {
    testsupport::prepareWidgetProgram();
    QApplication app(argc, argv);
    platform::setResourcesFolder(testsupport::binaryDir());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    madeWindow().reset();
    return 0;
}

}  // namespace bench
