// The headword list of a damaged dictionary against the same dictionary whole, on 100,000
// entries (and 1,000,000 with VERBARO_BENCH_LARGE=1; its file takes minutes to build the first
// time): the first fill of the list on a new connection (the key's derivation at the opening
// left out), for the whole file, for one damaged leaf in the middle and for ten damaged pages
// spread over the file. Beside each, the readable IDs alone. The table at the end gives
// milliseconds and each damaged reading against the whole one.
// Then the opening, as the program opens a dictionary, to its filled list (the connection with
// its key derivation and checks, the settings read, the headword list read into the list's
// model), of a copy whose properties row holds a new dictionary's record, whole and with the
// entry table's first leaf (the properties row's) damaged: that dictionary opens with a new
// dictionary's settings and lists its other entries through the damaged reader. The two are
// timed one after the other, round after round; the table gives each round, the best of each
// and the damaged against the whole, the median of the rounds' ratios, the same for the
// process's processor time, and the parts of the best openings.
// The damaged copies (as large as the file) are removed at the end; the whole file is kept.
//   build/bench/damaged_headword_list_bench
//   build/bench/damaged_headword_list_bench --benchmark_filter=opening
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "bench_dictionary.h"
#include "dictionary/entries/damaged_table.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/open_state.h"
#include "dictionary/file/properties_record.h"
#include "mainwindow/list/logic/entry_list_model.h"
#include "platform/database.h"

namespace {

constexpr int kPage = 1024;

enum class Damage { None, MiddleLeaf, TenPages, FirstLeaf };

const char *nameOf(Damage damage) {
    switch (damage) {
        case Damage::None:
            return "whole";
        case Damage::MiddleLeaf:
            return "one_damaged_leaf";
        case Damage::TenPages:
            return "ten_damaged_pages";
        case Damage::FirstLeaf:
            return "first_leaf_damaged";
    }
    return "";
}

std::set<QString> g_copies;  // the damaged copies made

// The entry table's first leaf (the one that holds the properties row): the left-most child
// from the table's root down, read through the cipher.
qint64 firstLeaf(const QString &path) {
    platform::Database db;
    db.open(path, bench::kKey, platform::Database::Mode::FileAlone);
    qint64 page =
        db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Verbaro'")).toLongLong();
    for (int depth = 0; depth < 10; ++depth) {
        const QByteArray data =
            db.scalar(QStringLiteral("SELECT data FROM sqlite_dbpage WHERE pgno = ?"), {page}).toByteArray();
        const int header = page == 1 ? 100 : 0;
        if (data.size() < header + 16) return 0;
        const auto *bytes = reinterpret_cast<const uchar *>(data.constData()) + header;
        if (bytes[0] == 0x0d) return page;
        if (bytes[0] != 0x05) return 0;
        const int firstCell = qFromBigEndian<quint16>(bytes + 12);
        page = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(data.constData()) + firstCell);
    }
    return 0;
}

// A copy of the dictionary `whole` (of n entries) with the damage made by bytes (four bytes of a
// page changed: the cipher refuses it). The pages past the first tenth hold the table's leaves.
QString damagedCopy(const QString &whole, int n, Damage damage, const char *kind = "") {
    if (damage == Damage::None) return whole;
    const QString path = QDir::temp().filePath(QStringLiteral("verbaro_damaged_bench_%1%2_%3.dico")
                                                   .arg(n)
                                                   .arg(QString::fromLatin1(kind))
                                                   .arg(QString::fromLatin1(nameOf(damage))));
    QFile::remove(path);
    g_copies.insert(path);
    QFile::copy(whole, path);
    const qint64 leaf = damage == Damage::FirstLeaf ? firstLeaf(path) : 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return {};
    const qint64 pages = file.size() / kPage;
    std::vector<qint64> damaged;
    if (damage == Damage::MiddleLeaf) damaged.push_back(pages / 2);
    if (damage == Damage::TenPages)
        for (int i = 1; i <= 10; ++i) damaged.push_back(pages * i / 11);
    if (damage == Damage::FirstLeaf) {
        if (leaf < 2) return {};
        damaged.push_back(leaf);
    }
    for (const qint64 page : damaged) {
        const qint64 at = (page - 1) * kPage + 500;
        file.seek(at);
        QByteArray bytes = file.read(4);
        for (char &b : bytes) b = char(~b);
        file.seek(at);
        file.write(bytes);
    }
    return path;
}

QString damagedCopy(int n, Damage damage) { return damagedCopy(bench::dictionaryPath(n), n, damage); }

std::map<std::string, double> g_ms;

platform::Database *opened(const QString &path) {
    auto *db = new platform::Database;
    db->open(path, bench::kKey, platform::Database::Mode::ReadOnly);
    dico::prepareConnection(*db);
    return db;
}

// The best of the runs of `read` on a new connection to the file (its opening left out).
template <typename Read>
void timeOnNewConnections(benchmark::State &state, const QString &path, const std::string &key, Read read) {
    double best = 1e18;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<platform::Database> db(opened(path));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const double count = read(*db);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        state.counters["rows"] = count;
    }
    g_ms[key] = best;
}

void BM_FirstFill(benchmark::State &state, int n, Damage damage) {
    timeOnNewConnections(state, damagedCopy(n, damage),
                         "fill/" + std::string(nameOf(damage)) + "/" + std::to_string(n),
                         [](platform::Database &db) {
                             dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
                             return index ? double(index->defaultOrder().size()) : 0.0;
                         });
}

void BM_ReadableIds(benchmark::State &state, int n, Damage damage) {
    timeOnNewConnections(state, damagedCopy(n, damage),
                         "ids/" + std::string(nameOf(damage)) + "/" + std::to_string(n),
                         [](platform::Database &db) { return double(dico::readableIds(db).size()); });
}

// ---- The opening to the filled list ------------------------------------------------------

constexpr int kOpeningRounds = 5;

// A copy of the n-entry dictionary whose properties row holds the record and the description a
// new dictionary is given, as every dictionary the program made holds them: the whole file of
// the opening.
QString recordedCopy(int n) {
    const QString path =
        QDir::temp().filePath(QStringLiteral("verbaro_damaged_bench_%1_recorded.dico").arg(n));
    QFile::remove(path);
    g_copies.insert(path);
    QFile::copy(bench::dictionaryPath(n), path);
    Verbaro app;
    dico::resetOptions(app, 0);
    app.Dico_Titre = QStringLiteral("Lexique");
    dico::AssigneProprietesDuDico(app);
    platform::Database db;
    db.open(path, bench::kKey);
    dico::writePropertiesRecord(db, app.ProprietesDico);
    db.execute(QStringLiteral("UPDATE Verbaro SET def = ? WHERE ID = ?"),
               {QStringLiteral("<p>Un lexique</p>"), dico::kPropertiesRowId});
    return path;
}

// The files of the opening: the recorded copy whole, and that copy with its first leaf damaged.
const QString &openingFile(int n, Damage damage) {
    static std::map<std::pair<int, Damage>, QString> files;
    auto found = files.find({n, damage});
    if (found == files.end()) {
        const QString whole = damage == Damage::None ? recordedCopy(n) : openingFile(n, Damage::None);
        found = files.emplace(std::make_pair(n, damage), damagedCopy(whole, n, damage, "_recorded")).first;
    }
    return found->second;
}

// The parts of one opening, in milliseconds.
struct OpeningTimes {
    double connect = 0, install = 0, list = 0, total = 0;
    double cpu = 0;  // the process's processor time
    double rows = 0;
    bool settingsUnread = false;
};
std::map<std::pair<int, Damage>, std::vector<OpeningTimes>> g_openings;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One opening as the program's: the connection (the key derived, the schema and the properties
// row checked) within the opening's work bound, the settings read into the application object,
// then the whole list read into the list's model; the dictionary closed after.
void BM_Opening(benchmark::State &state, int n, Damage damage) {
    const QString &path = openingFile(n, damage);
    for (auto _ : state) {
        Verbaro app;
        app.DicoKey = QString::fromLatin1(bench::kKey.mid(int(sizeof("aes256:") - 1)));
        OpeningTimes times;
        QElapsedTimer t;
        t.start();
        const double cpuStart = processCpuMs();
        dico::Connection connection = dico::connectDictionary(path, dico::keyText(app));
        if (connection.status != dico::Connection::Status::Connected) {
            state.SkipWithError("the dictionary does not open");
            return;
        }
        connection.db->setWorkBound(dico::kOpeningWorkBound, QStringLiteral("stopped"));
        times.connect = t.nsecsElapsed() / 1e6;
        dico::installDictionary(app, path, std::move(connection));
        times.install = t.nsecsElapsed() / 1e6 - times.connect;
        dico::ListedRows rows =
            dico::listRows(*app.DB, QString(), dico::wholeListClause(dico::defaultClause()), false);
        mainwindow::EntryListModel model;
        model.setListing(std::move(rows.memory.store), std::move(rows.memory.listed),
                         rows.memory.propertiesRowListed);
        times.total = t.nsecsElapsed() / 1e6;
        times.cpu = processCpuMs() - cpuStart;
        times.list = times.total - times.connect - times.install;
        times.rows = model.rowCount();
        times.settingsUnread = dico::settingsUnread(app);
        state.PauseTiming();
        app.DB.reset();
        state.ResumeTiming();
        state.counters["rows"] = times.rows;
        state.counters["settings_unread"] = times.settingsUnread ? 1 : 0;
        g_openings[{n, damage}].push_back(times);
    }
}

const OpeningTimes &best(const std::vector<OpeningTimes> &runs) {
    return *std::min_element(runs.begin(), runs.end(),
                             [](const OpeningTimes &a, const OpeningTimes &b) { return a.total < b.total; });
}

const OpeningTimes &leastCpu(const std::vector<OpeningTimes> &runs) {
    return *std::min_element(runs.begin(), runs.end(),
                             [](const OpeningTimes &a, const OpeningTimes &b) { return a.cpu < b.cpu; });
}

void printOpenings(const std::vector<int> &sizes) {
    for (const int n : sizes) {
        const auto whole = g_openings.find({n, Damage::None});
        const auto damaged = g_openings.find({n, Damage::FirstLeaf});
        if (whole == g_openings.end() || damaged == g_openings.end()) continue;
        const std::vector<OpeningTimes> &w = whole->second, &d = damaged->second;
        std::printf("\nopening to the filled list, %d entries (ms; cpu: the process's processor time)\n", n);
        std::printf("%-8s %10s %12s %10s %10s %12s %10s\n", "round", "whole", "first_leaf", "x whole",
                    "whole cpu", "first_leaf cpu", "x whole");
        for (std::size_t r = 0; r < std::min(w.size(), d.size()); ++r)
            std::printf("%-8zu %10.1f %12.1f %10.2f %10.1f %14.1f %10.2f\n", r + 1, w[r].total, d[r].total,
                        d[r].total / w[r].total, w[r].cpu, d[r].cpu, d[r].cpu / w[r].cpu);
        const OpeningTimes &bw = best(w), &bd = best(d);
        const double cw = leastCpu(w).cpu, cd = leastCpu(d).cpu;
        std::printf("%-8s %10.1f %12.1f %10.2f %10.1f %14.1f %10.2f\n", "best", bw.total, bd.total,
                    bd.total / bw.total, cw, cd, cd / cw);
        std::vector<double> ratios, cpuRatios;
        for (std::size_t r = 0; r < std::min(w.size(), d.size()); ++r) {
            ratios.push_back(d[r].total / w[r].total);
            cpuRatios.push_back(d[r].cpu / w[r].cpu);
        }
        std::sort(ratios.begin(), ratios.end());
        std::sort(cpuRatios.begin(), cpuRatios.end());
        if (!ratios.empty())
            std::printf("%-8s %10s %12s %10.2f %10s %14s %10.2f\n", "median", "", "",
                        ratios[ratios.size() / 2], "", "", cpuRatios[cpuRatios.size() / 2]);
        std::printf("%-22s %10s %10s %10s %10s %12s\n", "best opening's parts", "connect", "settings", "list",
                    "rows", "settings");
        for (const auto &[name, times] : {std::pair{"whole", bw}, std::pair{"first_leaf_damaged", bd}})
            std::printf("%-22s %10.1f %10.1f %10.1f %10.0f %12s\n", name, times.connect, times.install,
                        times.list, times.rows, times.settingsUnread ? "defaults" : "its own");
    }
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<int> sizes{100000};
    if (qEnvironmentVariableIntValue("VERBARO_BENCH_LARGE") == 1) sizes.push_back(1000000);
    for (const int n : sizes)
        for (const Damage damage : {Damage::None, Damage::MiddleLeaf, Damage::TenPages}) {
            const std::string name = std::string(nameOf(damage)) + "/" + std::to_string(n);
            benchmark::RegisterBenchmark(("fill/" + name).c_str(), BM_FirstFill, n, damage)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            benchmark::RegisterBenchmark(("ids/" + name).c_str(), BM_ReadableIds, n, damage)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    // The whole and the damaged opening one after the other, round after round.
    for (const int n : sizes)
        for (int round = 1; round <= kOpeningRounds; ++round)
            for (const Damage damage : {Damage::None, Damage::FirstLeaf}) {
                const std::string name = "opening/" + std::string(nameOf(damage)) + "/" + std::to_string(n) +
                                         "/round:" + std::to_string(round);
                benchmark::RegisterBenchmark(name.c_str(), BM_Opening, n, damage)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-40s %10s %10s\n", "best of 3 (ms)", "ms", "x whole");
    for (const int n : sizes)
        for (const char *what : {"fill", "ids"})
            for (const Damage damage : {Damage::None, Damage::MiddleLeaf, Damage::TenPages}) {
                const std::string key = std::string(what) + "/" + nameOf(damage) + "/" + std::to_string(n);
                const std::string whole = std::string("fill/whole/") + std::to_string(n);
                if (!g_ms.count(key)) continue;
                std::printf("%-40s %10.1f %10.2f\n", key.c_str(), g_ms[key],
                            g_ms.count(whole) ? g_ms[key] / g_ms[whole] : 0.0);
            }
    printOpenings(sizes);
    for (const QString &copy : g_copies) QFile::remove(copy);
    return 0;
}
