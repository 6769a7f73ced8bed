// Cost of the trial of the two roads beside a hot journal that nothing proves the program's own
// (the time to the box), against the shell's quick_check of the same file, for a dictionary of
// 100,000 and 1,000,000 entries with a change of its own cut short (the engine killed inside
// "UPDATE ... WHERE ID < 2000"). Counters: the shell's quick_check, the ratio, the journal's size
// and the private temporary folder's peak use during the trial (within the journal's records plus
// a bounded margin: the trial writes no whole copy).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>

#include "bench_dictionary.h"
#include "dictionary/journal_roads.h"
#include "platform/engine_files.h"
#include "platform/file_operations.h"
#include "platform/temp_folder.h"
#include "platform/work_tick.h"
#include "support/folder_use.h"

namespace {

qint64 privateFolderUse() { return testsupport::folderUse(platform::privateTempFolder()); }

// A copy of the bench dictionary `source` beside which the engine, killed inside a change of
// 2,000 entries, left its hot journal.
QString cutShortCopy(const QString &source, int entries) {
    const QString path = QFileInfo(source).absoluteDir().filePath(
        QStringLiteral("verbaro_journal_roads_bench_%1.dico").arg(entries));
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    if (!QFile::copy(source, path)) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3 *db = nullptr;
        if (platform::openEngineConnection(QFile::encodeName(path), &db, SQLITE_OPEN_READWRITE) != SQLITE_OK ||
            sqlite3_key(db, bench::kKey.constData(), int(bench::kKey.size())) != SQLITE_OK ||
            sqlite3_exec(db,
                         "PRAGMA cipher_compatibility = 3; PRAGMA cache_size = 2; BEGIN; "
                         "UPDATE Verbaro SET def = def || 'x' WHERE ID < 2000;",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(7);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return QFileInfo(path + QStringLiteral("-journal")).size() > 0 ? path : QString();
}

void TrialOfTheRoads(benchmark::State &state) {
    const QString source = bench::dictionaryPath(int(state.range(0)));
    // The shell is timed on the file without a journal: beside the hot journal, its first read
    // would roll the journal back (it judges no journal), leaving the trial nothing to try.
    const double shell = bench::shellMs(source, QStringLiteral("PRAGMA quick_check;"), 3);
    const QString path = cutShortCopy(source, int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("no cut-short change");
        return;
    }
    const QString journal = path + QStringLiteral("-journal");
    const platform::FileIdentity file = platform::fileIdentity(path),
                                 journalBefore = platform::fileIdentity(journal);
    const qint64 before = privateFolderUse();
    qint64 peak = 0;
    double best = -1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const platform::WorkTicks ticks(
            [&](platform::WorkStep, const QString &) { peak = std::max(peak, privateFolderUse() - before); });
        const dico::JournalRoads roads = dico::workOutJournalRoads(path, journal, bench::kKey);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (roads.status != dico::JournalRoads::Status::WorkedOut || !roads.undo.whole())
            state.SkipWithError((QStringLiteral("not worked out: %1 ").arg(int(roads.status)) + roads.reason +
                                 roads.undo.failure)
                                    .toUtf8()
                                    .constData());
        if (best < 0 || ms < best) best = ms;
    }
    if (!platform::fileIdentity(path).sameUntouched(file) ||
        !platform::fileIdentity(journal).sameUntouched(journalBefore))
        state.SkipWithError("the trial touched the file or its journal");
    state.counters["shell_quick_check_ms"] = shell;
    state.counters["trial_ms"] = best;
    state.counters["ratio"] = shell > 0 ? best / shell : -1;
    state.counters["journal_MB"] = double(QFileInfo(journal).size()) / 1e6;
    state.counters["private_peak_MB"] = double(peak) / 1e6;
    QFile::remove(journal);
    QFile::remove(path);
}
BENCHMARK(TrialOfTheRoads)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
