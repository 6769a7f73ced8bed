// The headword list held in memory against the statements it stands for, on dictionaries of
// 100,000 entries (and 1,000,000 with VERBARO_BENCH_LARGE=1; its file takes minutes to build
// the first time): the first fill when a dictionary opens (beside the shell's read of the same
// columns and its opening), the entry linker made in the background after it, then the whole list, an
// alphabet letter, the headword searches, a search by tag and a search of the definitions, each with the list
// model filled and the count heading written; and the type-ahead over the whole list. Beside each, the same
// listing run as SQL on the file (100,000 entries) and the sqlcipher shell's time for the statement. The
// table at the end gives milliseconds and the memory the list holds.
//   build/bench/headword_list_bench
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cstdio>
#include <ctime>
#include <map>

#include "bench_dictionary.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "links/kept_linker.h"
#include "links/logic/entry_links.h"
#include "mainwindow/list/logic/alphabet_filter.h"
#include "mainwindow/list/logic/entry_list_model.h"
#include "platform/database.h"

namespace {

struct Listing {
    const char *name;
    dico::ListClause clause;
    QString shellSql;  // the statement the listing stands for, as the shell runs it
};

std::vector<Listing> listings() {
    using namespace dico;
    const QString select = QStringLiteral("SELECT ID, mot, tag, visible FROM Verbaro ");
    const mainwindow::alphabet::SegmentFilter letterB =
        mainwindow::alphabet::segmentFilter(1, 1, QStringLiteral("B"));
    return {
        {"whole_list", wholeListClause(defaultClause()), select + defaultClause()},
        {"alphabet_letter_B", letterB.clause(),
         select +
             "WHERE mot_ascii LIKE 'b%' OR mot_ascii LIKE 'B%' ORDER BY mot_ascii COLLATE NOCASE ASC, ID"},
        {"headword_starting_with", *textSearchClause(SearchMode::StartingWith, {}, "ba", 1),
         select + "WHERE MOT IS NOT NULL AND mot LIKE 'ba%' " + defaultClause()},
        {"headword_identical", *textSearchClause(SearchMode::Identical, {}, "bacd", 1),
         select + "WHERE mot LIKE 'bacd' " + defaultClause()},
        {"headword_containing", *textSearchClause(SearchMode::Containing, {}, "kau", 1),
         select + "WHERE mot LIKE '%kau%' " + defaultClause()},
        {"tag_equal_0_all", *tagSearchClause("=", "0"),
         select + "WHERE tag IS NOT NULL AND tag <> '' AND tag = 0 " + defaultClause()},
        {"tag_greater_3_none", *tagSearchClause(">", "3"),
         select + "WHERE tag IS NOT NULL AND tag <> '' AND tag > 3 " + defaultClause()},
        {"definition_containing",
         *textSearchClause(SearchMode::Containing, {false, true, false, false}, "kau", 1),
         select + "WHERE (DEF IS NOT NULL AND def LIKE '%kau%') " + defaultClause()},
    };
}

std::map<std::string, double> g_ms;
std::map<int, std::pair<double, double>> g_memory;  // bytes per entry, headword bytes per entry

void record(const std::string &key, double ms) { g_ms[key] = ms; }

platform::Database &connection(int n) {
    static std::map<int, std::unique_ptr<platform::Database>> open;
    auto &db = open[n];
    if (!db) {
        db = std::make_unique<platform::Database>();
        db->open(bench::dictionaryPath(n), bench::kKey);
        dico::prepareConnection(*db);
    }
    return *db;
}

// CPU time of this thread, milliseconds: on a loaded machine it tells more than the clock.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Opening: the connection (key derivation included) and the first fill, which reads the list.
void BM_OpenAndFirstFill(benchmark::State &state) {
    const int n = int(state.range(0));
    const QString path = bench::dictionaryPath(n);
    double fill = 0, total = 0, fillCpu = 0, totalCpu = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double cpuStart = threadCpuMs();
        // As the program opens a dictionary: its checks, then the list, within the opening's
        // work bound.
        dico::Connection connection = dico::connectDictionary(path, bench::kKey);
        if (connection.status != dico::Connection::Status::Connected) {
            state.SkipWithError("the dictionary does not open");
            return;
        }
        platform::Database &db = *connection.db;
        db.setWorkBound(dico::kOpeningWorkBound, QStringLiteral("stopped"));
        const qint64 opened = t.nsecsElapsed();
        const double cpuOpened = threadCpuMs();
        dico::ListedRows rows =
            dico::listRows(db, QString(), dico::wholeListClause(dico::defaultClause()), false);
        mainwindow::EntryListModel model;
        model.setListing(std::move(rows.memory.store), std::move(rows.memory.listed),
                         rows.memory.propertiesRowListed);
        model.setHeading(1, dico::countHeading(model.rowCount(), 1, false, 0, "entry", "entries"));
        total += double(t.nsecsElapsed()) / 1e6;
        fill += double(t.nsecsElapsed() - opened) / 1e6;
        totalCpu += threadCpuMs() - cpuStart;
        fillCpu += threadCpuMs() - cpuOpened;
        ++runs;
        if (dico::HeadwordIndex *index = dico::HeadwordIndex::of(db)) {
            qint64 textBytes = 0;
            const dico::HeadwordStore &store = *index->store();
            for (int s = 0; s < store.slotCount(); ++s) textBytes += store.motBytes(quint32(s)).size();
            g_memory[n] = {double(index->memoryBytes()) / n, double(textBytes) / n};
        }
    }
    record("open_first_fill/" + std::to_string(n), fill / runs);
    record("open_total/" + std::to_string(n), total / runs);
    record("open_first_fill_cpu/" + std::to_string(n), fillCpu / runs);
    record("open_total_cpu/" + std::to_string(n), totalCpu / runs);
}

// The entry linker of the list after opening, made in the background: what the shown page pays
// (the copy of the list's rows handed to the thread) and the time until the linker is ready.
void BM_LinkerInBackground(benchmark::State &state) {
    const int n = int(state.range(0));
    platform::Database &db = connection(n);
    dico::listRows(db, QString(), dico::wholeListClause(dico::defaultClause()), false);
    links::LinkRules rules;
    rules.title = QStringLiteral("Cliquez sur le mot");
    double handOff = 0, ready = 0;
    int runs = 0;
    for (auto _ : state) {
        links::KeptLinker kept;
        kept.setBackgroundFrom(0);
        QElapsedTimer t;
        t.start();
        const bool none = !kept.readyLinker(db, rules);
        const qint64 handed = t.nsecsElapsed();
        const std::shared_ptr<const links::EntryLinker> linker = kept.linker(db, rules);
        ready += double(t.nsecsElapsed()) / 1e6;
        handOff += double(handed) / 1e6;
        ++runs;
        if (!none || !linker) state.SkipWithError("the linker was not made in the background");
    }
    record("linker_hand_off/" + std::to_string(n), handOff / runs);
    record("linker_ready/" + std::to_string(n), ready / runs);
}

// One listing from memory (fromMemory) or by its statement, the model filled, the heading written.
void BM_Listing(benchmark::State &state, int n, Listing listing, bool memory) {
    platform::Database &db = connection(n);
    mainwindow::EntryListModel model;
    // The list is read, and the orders the listing needs are made (once per opened dictionary).
    dico::listRows(db, QString(), dico::wholeListClause(dico::defaultClause()), false);
    if (memory) dico::listRows(db, QString(), listing.clause, false);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        dico::ListedRows rows;
        if (memory)
            rows = dico::listRows(db, QString(), listing.clause, false);
        else
            rows.sql = dico::queryRows(db, QString(), listing.clause, false);
        if (rows.fromMemory()) {
            model.setListing(std::move(rows.memory.store), std::move(rows.memory.listed),
                             rows.memory.propertiesRowListed);
        } else {
            std::vector<mainwindow::EntryRow> out;
            out.reserve(rows.sql.rows.size());
            for (dico::Row &r : rows.sql.rows) out.push_back({r.id, std::move(r.mot), r.tag, r.visible});
            model.setRows(std::move(out));
        }
        model.setHeading(1, dico::countHeading(model.rowCount(), rows.propertiesRowListed() ? 1 : 0, true, n,
                                               "entry", "entries"));
        total += double(t.nsecsElapsed()) / 1e6;
        ++runs;
    }
    state.counters["rows"] = double(model.rowCount());
    record(std::string(listing.name) + (memory ? "/memory/" : "/sql/") + std::to_string(n), total / runs);
}

// The type-ahead over the whole list in memory: a text no headword begins with (every row
// passed over), one whose first letter is not ASCII, and one the first rows of a letter match.
const char *const kTyped[] = {"zzzzq", "\xc3\xa7\xc3\xa7q", "m"};

void BM_TypeAhead(benchmark::State &state, int n, QString typed) {
    platform::Database &db = connection(n);
    dico::ListedRows rows =
        dico::listRows(db, QString(), dico::wholeListClause(dico::defaultClause()), false);
    mainwindow::EntryListModel model;
    model.setListing(std::move(rows.memory.store), std::move(rows.memory.listed),
                     rows.memory.propertiesRowListed);
    int found = 0;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        found = model.firstRowStartingWith(typed);
        benchmark::DoNotOptimize(found);
        total += double(t.nsecsElapsed()) / 1e6;
        ++runs;
    }
    state.counters["row"] = found;
    record("type_ahead_" + typed.toStdString() + "/memory/" + std::to_string(n), total / runs);
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<int> sizes = {100000};
    if (qEnvironmentVariableIsSet("VERBARO_BENCH_LARGE")) sizes.push_back(1000000);
    for (const int n : sizes) {
        bench::dictionaryPath(n);
        benchmark::RegisterBenchmark("open_and_first_fill", BM_OpenAndFirstFill)
            ->Arg(n)
            ->Iterations(n > 100000 ? 2 : 5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("linker_in_background", BM_LinkerInBackground)
            ->Arg(n)
            ->Iterations(n > 100000 ? 2 : 5)
            ->Unit(benchmark::kMillisecond);
        for (const Listing &l : listings()) {
            const std::string name = std::string(l.name) + "/" + std::to_string(n);
            benchmark::RegisterBenchmark(("memory/" + name).c_str(), BM_Listing, n, l, true)
                ->Iterations(l.clause.headwords ? 20 : 2)
                ->Unit(benchmark::kMillisecond);
            if (n <= 100000)
                benchmark::RegisterBenchmark(("sql/" + name).c_str(), BM_Listing, n, l, false)
                    ->Iterations(3)
                    ->Unit(benchmark::kMillisecond);
        }
        for (const char *typed : kTyped)
            benchmark::RegisterBenchmark(
                ("memory/type_ahead_" + std::string(typed) + "/" + std::to_string(n)).c_str(), BM_TypeAhead,
                n, QString::fromUtf8(typed))
                ->Iterations(20)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-34s %10s %10s %10s %12s\n", "listing", "memory ms", "sql ms", "shell ms",
                "memory/shell");
    for (const int n : sizes) {
        const QString path = bench::dictionaryPath(n);
        const std::string size = "/" + std::to_string(n);
        // The shell's full read of the columns the list takes, and its opening (key derivation
        // and schema), against the program's first list and its opening with the first list.
        if (g_ms.count("open_first_fill" + size)) {
            double shellReadCpu = -1, shellOpenCpu = -1;
            const double shellRead =
                bench::shellMs(path, QStringLiteral("SELECT ID, mot, mot_ascii, tag, visible FROM Verbaro;"),
                               n > 100000 ? 1 : 2, bench::kKey, &shellReadCpu);
            const double shellOpen = bench::shellOpeningMs(path, 3, bench::kKey, &shellOpenCpu);
            const double fill = g_ms["open_first_fill" + size];
            const double opening = g_ms["open_total" + size];
            std::printf("%-34s %10.1f %10s %10.1f %12.2f\n", ("first_fill" + size).c_str(), fill, "-",
                        shellRead, fill / shellRead);
            std::printf("%-34s %10.1f %10s %10.1f %12.2f\n", ("open_and_first_list" + size).c_str(), opening,
                        "-", shellOpen + shellRead, opening / (shellOpen + shellRead));
            // The same in CPU time (the shell's user and system time).
            const double fillCpu = g_ms["open_first_fill_cpu" + size];
            const double openingCpu = g_ms["open_total_cpu" + size];
            std::printf("%-34s %10.1f %10s %10.1f %12.2f\n", ("first_fill_cpu" + size).c_str(), fillCpu, "-",
                        shellReadCpu, fillCpu / shellReadCpu);
            std::printf("%-34s %10.1f %10s %10.1f %12.2f\n", ("open_and_first_list_cpu" + size).c_str(),
                        openingCpu, "-", shellOpenCpu + shellReadCpu,
                        openingCpu / (shellOpenCpu + shellReadCpu));
        }
        if (g_ms.count("linker_ready" + size)) {
            std::printf("%-34s %10.1f %10s %10s %12s\n", ("linker_hand_off" + size).c_str(),
                        g_ms["linker_hand_off" + size], "-", "-", "-");
            std::printf("%-34s %10.1f %10s %10s %12s\n", ("linker_ready" + size).c_str(),
                        g_ms["linker_ready" + size], "-", "-", "-");
        }
        for (const Listing &l : listings()) {
            const std::string key = std::string(l.name);
            if (!g_ms.count(key + "/memory" + size) && !g_ms.count(key + "/sql" + size))
                continue;  // filtered out
            const double mem = g_ms.count(key + "/memory" + size) ? g_ms[key + "/memory" + size] : -1;
            const double sql = g_ms.count(key + "/sql" + size) ? g_ms[key + "/sql" + size] : -1;
            const double shell = bench::shellMs(path, l.shellSql + QStringLiteral(";"), n > 100000 ? 1 : 2);
            std::printf("%-34s %10.1f %10.1f %10.1f %12.3f\n", (key + size).c_str(), mem, sql, shell,
                        mem / shell);
        }
        for (const char *typed : kTyped) {
            const std::string key = "type_ahead_" + std::string(typed) + "/memory" + size;
            std::printf("%-34s %10.1f %10s %10s %12s\n", ("type_ahead_" + std::string(typed) + size).c_str(),
                        g_ms.count(key) ? g_ms[key] : -1, "-", "-", "-");
        }
        std::printf("memory held: %.1f bytes per entry, of which headword bytes %.1f\n", g_memory[n].first,
                    g_memory[n].second);
    }
    return 0;
}
