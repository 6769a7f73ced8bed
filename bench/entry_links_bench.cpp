// Cost of the links between entries made for one shown page: a dictionary of 100,000 headwords
// (a tenth of them of two words) linked into definitions of 2 KB and 50 KB of marked-up text
// whose words are often headwords.
//   LinkPage: the linker built for the page from the listed rows, and the page linked;
//   LinkPageKeptLinker: the linker kept between pages (what every other page costs);
//   BuildLinker: the building alone;
//   LinkPageFromFile: a page from a generated dictionary file, the linker built for the page
//   from the rows read from the file (what the first page after a change cost before the
//   headword list in memory served it) or kept; ReadHeadwordRows: the reading alone;
//   FirstPageAfterSave: the first page after one entry of that file was saved (what every
//   save costs the next page: the kept linker brought up to date with the saved row);
//   MakeLinkerFromMemory: the linker made whole from the headword list in memory (what a
//   change of rules or a whole reading of the list costs), with the memory it holds.
//   build/bench/entry_links_bench --benchmark_filter=.
// Baseline: QString::indexOf of every headword in the definition (what a search of each
// headword in the text would cost), over the same words and text.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "bench_dictionary.h"
#include "dictionary/entries/entry_save.h"
#include "dictionary/entries/headword_index.h"
#include "links/headword_rows.h"
#include "links/kept_linker.h"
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
QString definition(int bytes, const QList<links::HeadwordRow> &headwords = rows()) {
    QRandomGenerator rng(5);
    QString text;
    while (text.size() < bytes) {
        text += QStringLiteral("<p>");
        for (int i = 0; i < 40; ++i) {
            const QString &w = headwords.at(1 + rng.bounded(int(headwords.size()) - 1)).mot;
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
    r.minLength = 4;
    r.title = QStringLiteral("Cliquez sur le mot pour afficher la définition associée");
    return r;
}

void LinkPage(benchmark::State &state) {
    const QString html = definition(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(links::insertEntryLinks(html, 2, rows(), rules()));
    state.SetLabel("bytes " + std::to_string(html.size()));
}
BENCHMARK(LinkPage)->Arg(2 * 1024)->Arg(50 * 1024)->Unit(benchmark::kMillisecond);

void LinkPageKeptLinker(benchmark::State &state) {
    const QString html = definition(int(state.range(0)));
    const links::EntryLinker linker(rows(), rules());
    qint64 shown = 2;
    for (auto _ : state) benchmark::DoNotOptimize(linker.apply(html, shown++));
    state.SetLabel("bytes " + std::to_string(html.size()));
}
BENCHMARK(LinkPageKeptLinker)->Arg(2 * 1024)->Arg(50 * 1024)->Unit(benchmark::kMillisecond);

void BuildLinker(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(links::EntryLinker(rows(), rules()));
}
BENCHMARK(BuildLinker)->Unit(benchmark::kMillisecond);

// A generated dictionary file of kHeadwords entries.
QString dictionaryFile() {
    bench::DictionarySpec spec;
    spec.name = QStringLiteral("verbaro_entry_links_bench_%1.dico").arg(kHeadwords);
    spec.entries = kHeadwords;
    return bench::dictionaryPath(spec);
}

void openDictionary(platform::Database &db) { db.open(dictionaryFile(), bench::kKey); }

// The same from a dictionary file of 100,000 entries: the rows read and the linker built again
// for every page (range 1 = 0), or the window's kept linker (range 1 = 1).
void LinkPageFromFile(benchmark::State &state) {
    platform::Database db;
    openDictionary(db);
    const QString html = definition(int(state.range(0)), links::readHeadwordRows(db));
    const bool keep = state.range(1) != 0;
    links::KeptLinker kept;
    if (keep) kept.linker(db, rules());  // built before the first page
    qint64 shown = 2;
    for (auto _ : state) {
        if (keep)
            benchmark::DoNotOptimize(kept.linker(db, rules())->apply(html, shown++));
        else
            benchmark::DoNotOptimize(
                links::EntryLinker(links::readHeadwordRows(db), rules()).apply(html, shown++));
    }
    state.SetLabel(std::string(keep ? "kept" : "rebuilt") + ", bytes " + std::to_string(html.size()));
}
BENCHMARK(LinkPageFromFile)
    ->Args({2 * 1024, 0})
    ->Args({50 * 1024, 0})
    ->Args({2 * 1024, 1})
    ->Args({50 * 1024, 1})
    ->Unit(benchmark::kMillisecond);

// Reading the rows the linker is built from, out of the same file.
void ReadHeadwordRows(benchmark::State &state) {
    platform::Database db;
    openDictionary(db);
    for (auto _ : state) benchmark::DoNotOptimize(links::readHeadwordRows(db));
}
BENCHMARK(ReadHeadwordRows)->Unit(benchmark::kMillisecond);

// The first page after a save: the headword of one entry changed (the save itself not timed),
// then one page linked by the kept linker, as the window shows it next. On a copy of the file,
// so the others keep their rows.
void FirstPageAfterSave(benchmark::State &state) {
    const QString copy = QDir::temp().filePath(QStringLiteral("verbaro_entry_links_bench_saved.dico"));
    QFile::remove(copy);
    if (!QFile::copy(dictionaryFile(), copy)) {
        state.SkipWithError("the file could not be copied");
        return;
    }
    {
        platform::Database db;
        db.open(copy, bench::kKey);
        const QString html = definition(int(state.range(0)), links::readHeadwordRows(db));
        links::KeptLinker kept;
        kept.linker(db, rules());  // the page before the save
        constexpr qint64 kSaved = 1234;
        int n = 0;
        qint64 shown = 2;
        for (auto _ : state) {
            state.PauseTiming();
            dico::EntryDraft draft;
            draft.headword = QStringLiteral("mot%1").arg(n++ % 50);
            draft.def = QStringLiteral("<p>new text</p>");
            draft.tag = QStringLiteral("0");
            const bool saved = dico::updateEntry(db, kSaved, draft, 1).stored();
            state.ResumeTiming();
            if (!saved) {
                state.SkipWithError("the save failed");
                break;
            }
            benchmark::DoNotOptimize(kept.linker(db, rules())->apply(html, shown++));
        }
        state.counters["builds"] = kept.builds();
        state.counters["updates"] = kept.updates();
        state.SetLabel("bytes " + std::to_string(html.size()));
    }
    QFile::remove(copy);
}
BENCHMARK(FirstPageAfterSave)->Arg(2 * 1024)->Arg(50 * 1024)->Unit(benchmark::kMillisecond);

// Making the linker from the headword list in memory, the list already read.
void MakeLinkerFromMemory(benchmark::State &state) {
    platform::Database db;
    openDictionary(db);
    if (!dico::HeadwordIndex::of(db)) {
        state.SkipWithError("no headword list in memory");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::shared_ptr<const links::EntryLinker> linker = links::makeEntryLinker(db, rules());
        bytes = linker->memoryBytes();
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(MakeLinkerFromMemory)->Unit(benchmark::kMillisecond);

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
