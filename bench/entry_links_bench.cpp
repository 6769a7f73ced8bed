// Cost of the links between entries made for one shown page: a dictionary of 100,000 headwords
// (a tenth of them of two words) linked into definitions of 2 KB and 50 KB of marked-up text
// whose words are often headwords. The linker is built for each page, as the window does.
//   build/bench/entry_links_bench --benchmark_filter=.
// Baseline: QString::indexOf of every headword in the definition (what a search of each
// headword in the text would cost), over the same words and text.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include "links/logic/entry_links.h"

namespace {

constexpr int kHeadwords = 100000;

const QList<links::HeadwordRow> &rows() {
    static QList<links::HeadwordRow> list;
    if (list.isEmpty()) {
        QRandomGenerator rng(77);
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzéèàç");
        auto word = [&] {
            QString w(rng.bounded(3, 11), Qt::Uninitialized);
            for (QChar &c : w) c = letters.at(rng.bounded(letters.size()));
            return w;
        };
        list.reserve(kHeadwords);
        for (int i = 0; i < kHeadwords; ++i)
            list.append({i + 2, i % 10 == 0 ? word() + QLatin1Char(' ') + word() : word(), 1});
    }
    return list;
}

// Paragraphs of words, half of them headwords, with bold words, punctuation and an entry link.
QString definition(int bytes) {
    QRandomGenerator rng(5);
    QString text;
    while (text.size() < bytes) {
        text += QStringLiteral("<p>");
        for (int i = 0; i < 40; ++i) {
            const QString &w = rows().at(rng.bounded(kHeadwords)).mot;
            const QString shown = rng.bounded(2) ? w : w + QStringLiteral("x");
            text += i % 7 == 0 ? QStringLiteral("<b>") + shown + QStringLiteral("</b>") : shown;
            text += i % 9 == 8 ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        text += QStringLiteral("<a href='https://example.org/'>lien</a>.</p>");
    }
    return text;
}

links::LinkRules rules() {
    links::LinkRules r;
    r.shownId = 2;
    r.minLength = 4;
    r.title = QStringLiteral("Cliquez sur le mot pour afficher la définition associée");
    return r;
}

void LinkPage(benchmark::State &state) {
    const QString html = definition(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(links::insertEntryLinks(html, rows(), rules()));
    state.SetLabel("bytes " + std::to_string(html.size()));
}
BENCHMARK(LinkPage)->Arg(2 * 1024)->Arg(50 * 1024)->Unit(benchmark::kMillisecond);

void SearchEveryHeadword(benchmark::State &state) {
    const QString html = definition(int(state.range(0)));
    for (auto _ : state) {
        int found = 0;
        for (const links::HeadwordRow &r : rows()) found += html.indexOf(r.mot, 0, Qt::CaseInsensitive) >= 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(SearchEveryHeadword)->Arg(2 * 1024)->Arg(50 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
