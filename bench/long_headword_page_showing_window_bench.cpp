// Long pages of headwords shown in the real main window with the real viewer, the links between
// entries on: a definition of about a million characters of paragraphs of twelve headwords
// ("mmlong", its links past the bound of its page, so that it shows without them and says so),
// against the same length of paragraphs of words that are no headwords ("mmplain"), shown one
// after the other in each iteration so that both meet the same load ("x_plain", the ratio of
// their medians); each beside the viewer's own load of the same page from a file (its floor,
// "x_floor"). Then an entry whose definition, references and notes each hold about two million
// characters of headwords, against the viewer's own load of the page it shows.
#include <stdlib.h>

#include <QStringList>
#include <map>

#include "showing_window.h"

namespace {

const QStringList kHeadwords = {"acception",  "entrée",    "vedette", "lexique", "dictionnaire", "article",
                                "définition", "glossaire", "renvoi",  "notice",  "rubrique",     "synonyme"};
const QStringList kOtherWords = {"ceci",  "montre", "une",   "suite", "de",      "mots",
                                 "sans",  "aucun",  "lien", "vers", "d'autres", "pages"};
constexpr int kParagraphs = 8777;
constexpr qsizetype kLongField = 1'990'000;  // within the most a field shown may hold

QString paragraphs(const QStringList &words, qsizetype length) {
    QString text;
    const QString line = words.join(QLatin1Char(' '));
    for (int n = 1; text.size() < length; ++n) text += QStringLiteral("<p>%1. %2</p>").arg(n).arg(line);
    return text;
}

struct Window : bench::ShowingWindow {
    Window() {
        std::vector<dico::EntryValues> entries;
        for (const QString &headword : kHeadwords)
            entries.push_back(bench::ordinaryEntry(headword));
        const QString headwords = paragraphs(kHeadwords, 1'000'000);
        // The same length without a headword (the other words, cut to the length).
        QString plain = paragraphs(kOtherWords, headwords.size());
        entries.push_back({QStringLiteral("mmlong"), headwords, {}, {}});
        entries.push_back({QStringLiteral("mmplain"), plain, {}, {}});
        const QString rich = paragraphs(kHeadwords, kLongField - 200);
        entries.push_back({QStringLiteral("mmriche"), rich, rich, rich});
        entries.push_back(bench::ordinaryEntry(QStringLiteral("mot")));
        open(testsupport::makeDictionary(folder.path(), QStringLiteral("vedettes.dico"), entries));
        app.Dico_Hyperlien = true;
    }
};

Window &window() { return bench::showingWindow<Window>(); }

// The page the window shows of an entry, written to a file once.
const QString &floorFile(const char *headword) {
    static std::map<QString, QString> files;
    QString &file = files[QLatin1String(headword)];
    if (file.isEmpty())
        file = window().pageFile(window().idOf(QLatin1String(headword)),
                                 QStringLiteral("verbaro3temp_%1_floor.html").arg(QLatin1String(headword)));
    return file;
}

void BM_LongPageOfHeadwordsAgainstPlain(benchmark::State &state) {
    Window &win = window();
    const qint64 before = win.idOf(QStringLiteral("mot"));
    const qint64 headwords = win.idOf(QStringLiteral("mmlong")), plain = win.idOf(QStringLiteral("mmplain"));
    const QString &headwordsFloor = floorFile("mmlong");
    const QString &plainFloor = floorFile("mmplain");
    std::vector<double> shownHeadwords, shownPlain, floorHeadwords, floorPlain, handedHeadwords, handedPlain;
    for (auto _ : state) {
        win.show(before);
        floorHeadwords.push_back(win.loadFile(headwordsFloor) * 1000);
        win.show(before);
        shownHeadwords.push_back(win.show(headwords) * 1000);
        handedHeadwords.push_back(win.handedAfter * 1000);
        win.show(before);
        floorPlain.push_back(win.loadFile(plainFloor) * 1000);
        win.show(before);
        shownPlain.push_back(win.show(plain) * 1000);
        handedPlain.push_back(win.handedAfter * 1000);
        if (shownHeadwords.back() <= 0 || shownPlain.back() <= 0 || floorHeadwords.back() <= 0 ||
            floorPlain.back() <= 0)
            state.SkipWithError("a page did not load");
        state.SetIterationTime(shownHeadwords.back() / 1000);
    }
    double load[1] = {0};
    ::getloadavg(load, 1);
    state.counters["headwords_ms"] = bench::median(shownHeadwords);
    state.counters["plain_ms"] = bench::median(shownPlain);
    state.counters["x_plain"] = bench::median(shownHeadwords) / bench::median(shownPlain);
    state.counters["headwords_handed_ms"] = bench::median(handedHeadwords);
    state.counters["plain_handed_ms"] = bench::median(handedPlain);
    state.counters["headwords_x_floor"] = bench::median(shownHeadwords) / bench::median(floorHeadwords);
    state.counters["plain_x_floor"] = bench::median(shownPlain) / bench::median(floorPlain);
    state.counters["load"] = load[0];
}
BENCHMARK(BM_LongPageOfHeadwordsAgainstPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The entry of three long fields of headwords, each showing after a load of its floor.
void BM_LongFieldsOfHeadwordsAgainstFloor(benchmark::State &state) {
    Window &win = window();
    bench::showAgainstFloor(state, win, win.idOf(QStringLiteral("mmriche")), win.idOf(QStringLiteral("mot")),
                            floorFile("mmriche"));
}
BENCHMARK(BM_LongFieldsOfHeadwordsAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv) { return bench::runShowingBenchmarks(argc, argv); }
