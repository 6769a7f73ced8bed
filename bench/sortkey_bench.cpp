// Cost of the sort key over a whole dictionary: one million headwords of one script, keyed
// in that script's language, beside QString::toLower over the same words (the yardstick).
//   build/bench/sortkey_bench --benchmark_filter=.
// Compare SortKey/<group> with ToLower/<group>: same words, same count.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>
#include <array>

#include "dictionary/entries/sortkey.h"

namespace {

constexpr int kWords = 1000000;

struct Group {
    const char *name;
    qint64 langue;
    const char16_t *letters;  // letters the words are drawn from, accents and ligatures included
};

const std::array<Group, 7> kGroups = {{
    {"French", 1, u"abcdefghijklmnopqrstuvwxyzéèêàâçîïôûùëœæ ABCDEÉ-'"},
    {"German", 3, u"abcdefghijklmnopqrstuvwxyzäöüßABCDEFÄÖÜ -"},
    {"Polish", 8, u"aąbcćdeęfghijklłmnńoóprsśtuwyzźżAĄBCĆŁŚŻ"},
    {"Russian", 9, u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВЁЖЯ -"},
    {"Greek", 13, u"αβγδεζηθικλμνξοπρσςτυφχψωάέήίόύώΑΒΓΣΩ "},
    {"Romanian", 17, u"aăâbcdefghiîjklmnoprsștțuvxzĂÂÎȘȚ "},
    {"Japanese", 19,
     u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんがぎっゃカ"
     u"タ漢字"},
}};

const QStringList &words(int g) {
    static std::array<QStringList, kGroups.size()> cache;
    QStringList &list = cache[size_t(g)];
    if (list.isEmpty()) {
        const QString letters = QString::fromUtf16(kGroups[size_t(g)].letters);
        QRandomGenerator rng(1234 + g);
        list.reserve(kWords);
        for (int i = 0; i < kWords; ++i) {
            const int len = rng.bounded(3, 14);
            QString w(len, Qt::Uninitialized);
            for (int k = 0; k < len; ++k) w[k] = letters.at(rng.bounded(letters.size()));
            list << w;
        }
    }
    return list;
}

void BM_SortKey(benchmark::State &state) {
    const int g = int(state.range(0));
    const QStringList &list = words(g);
    const qint64 langue = kGroups[size_t(g)].langue;
    dico::Assigne_ASCII(list.first(), langue);  // the language's table is built on first use
    for (auto _ : state)
        for (const QString &w : list) benchmark::DoNotOptimize(dico::Assigne_ASCII(w, langue));
    state.SetLabel(kGroups[size_t(g)].name);
    state.SetItemsProcessed(state.iterations() * list.size());
}

void BM_ToLower(benchmark::State &state) {
    const int g = int(state.range(0));
    const QStringList &list = words(g);
    for (auto _ : state)
        for (const QString &w : list) benchmark::DoNotOptimize(w.toLower());
    state.SetLabel(kGroups[size_t(g)].name);
    state.SetItemsProcessed(state.iterations() * list.size());
}

}  // namespace

BENCHMARK(BM_SortKey)->DenseRange(0, int(kGroups.size()) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToLower)->DenseRange(0, int(kGroups.size()) - 1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
