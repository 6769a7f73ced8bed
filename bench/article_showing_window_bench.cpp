// The sample dictionary's "article" entry (two paragraphs and a drawing of the pictures folder)
// shown in the real main window with the real viewer, as the list shows it after Down from the
// entry before it, against its floor measured in the same run: the same viewer loading the same
// page from a file, or given as text as the window hands it over ("x_floor", the floor loaded
// between showings). The sample is the one the
// build makes, copied with its pictures folder; its own options apply (links between entries
// among them).
#include <QDir>
#include <QFileInfo>

#include "showing_window.h"

namespace {

struct Window : bench::ShowingWindow {
    Window() {
        const QFileInfo sample(testsupport::builtSample());
        const QDir from = sample.dir();
        const QDir to(folder.path());
        QFile::copy(sample.filePath(), to.filePath(sample.fileName()));
        to.mkpath(QStringLiteral("Lexique_img"));
        for (const QString &name : QDir(from.filePath(QStringLiteral("Lexique_img"))).entryList(QDir::Files))
            QFile::copy(from.filePath(QStringLiteral("Lexique_img/") + name),
                        to.filePath(QStringLiteral("Lexique_img/") + name));
        open(to.filePath(sample.fileName()));
    }
    // The entry listed just before the one of `headword`.
    qint64 before(const QString &headword) {
        const int row = w->listModel()->rowOfId(idOf(headword));
        return row > 0 ? w->listModel()->idAt(row - 1) : 0;
    }
};

Window &window() { return bench::showingWindow<Window>(); }

// The page of "article", written to a file once.
const QString &floorFile() {
    static const QString file = window().pageFile(window().idOf(QStringLiteral("article")),
                                                  QStringLiteral("verbaro3temp_article_floor.html"));
    return file;
}

// Against the floor loaded from its file, and against the floor given as text, as the window
// hands a page of that size to the viewer.
void BM_ShowArticleAgainstFloor(benchmark::State &state, bench::FloorLoad load) {
    Window &win = window();
    if (!win.app.DB) {
        state.SkipWithError("the sample did not open");
        return;
    }
    bench::showAgainstFloor(state, win, win.idOf(QStringLiteral("article")),
                            win.before(QStringLiteral("article")), floorFile(), load);
}
BENCHMARK_CAPTURE(BM_ShowArticleAgainstFloor, from_file, bench::FloorLoad::File)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ShowArticleAgainstFloor, as_text, bench::FloorLoad::Text)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char **argv) { return bench::runShowingBenchmarks(argc, argv); }
