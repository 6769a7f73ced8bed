// "Back up this dict" and restore against their floor, on the generated dictionary of 100,000
// entries (and 1,000,000 with VERBARO_BENCH_LARGE=1): the backup copy of the open dictionary
// with its check (dico::makeBackupCopy, as the command makes it), and the restore of that copy
// over the dictionary (dico::restoreBackup: the copy's check, its copy beside the dictionary,
// the swap), then the restore with the reopening as far as the first list; beside `cp` + fsync
// of the file and the sqlcipher shell's quick_check of the copy (for the reopening, also the
// shell's opening and its read of the list's columns). Three runs each, in milliseconds, each
// against its floor measured in the same run.
//   build/bench/backup_restore_bench
// The restores go over a copy of the generated file in a temporary folder, which goes at the end.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "copy_floor.h"
#include "dictionary/copies/backup.h"
#include "dictionary/copies/restore.h"
#include "dictionary/entries/entry_list.h"
#include "mainwindow/list/logic/entry_list_model.h"

namespace {

using bench::kRuns;

// The whole list read and given to the list's model, as the window fills it once a dictionary
// opens.
void firstList(platform::Database &db) {
    dico::ListedRows rows =
        dico::listRows(db, QString(), dico::wholeListClause(dico::defaultClause()), false);
    mainwindow::EntryListModel model;
    model.setListing(std::move(rows.memory.store), std::move(rows.memory.listed),
                     rows.memory.propertiesRowListed);
    benchmark::DoNotOptimize(model.rowCount());
}

void measure(const QString &generated, int entries) {
    QTemporaryDir work;
    const QDir folder(work.path());
    folder.mkpath(QStringLiteral("backups"));
    const QString path = folder.filePath(QStringLiteral("restore_bench.dico"));
    if (!QFile::copy(generated, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(generated));
        return;
    }
    bench::OpenDictionary open(path);
    open.app.BackupPath = folder.filePath(QStringLiteral("backups"));
    std::printf("\n%d entries, %.0f MB: ms per run (program/floor), then the ratio\n", entries,
                double(QFileInfo(path).size()) / 1e6);
    const double shellOpening = bench::shellOpeningMs(path, 3);
    double backup[kRuns] = {}, restore[kRuns] = {}, reopened[kRuns] = {};
    double floors[kRuns] = {}, reopenFloors[kRuns] = {};
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const dico::BackupOutcome made = dico::makeBackupCopy(open.app, bench::copyTime(i));
        backup[i] = bench::elapsedMs(t);
        if (!made.ok()) {
            std::fprintf(stderr, "the backup failed\n");
            return;
        }
        floors[i] = bench::copyFloorMs(path, work.path());
        const QString copy = QDir::fromNativeSeparators(made.copyPath);
        t.restart();
        const dico::RestoreOutcome out = dico::restoreBackup(open.app, copy);
        restore[i] = bench::elapsedMs(t);
        if (out.result != dico::RestoreOutcome::Result::Restored) {
            std::fprintf(stderr, "the restore failed: %s\n", qPrintable(out.error));
            return;
        }
        open.open(path);
        firstList(*open.app.DB);
        reopened[i] = bench::elapsedMs(t);
        reopenFloors[i] =
            floors[i] + shellOpening +
            bench::shellMs(path, QStringLiteral("SELECT ID, mot, mot_ascii, tag, visible FROM Verbaro;"), 1);
        QFile::remove(copy);
    }
    bench::printRow("Back up this dict (the copy and its check)", backup, floors);
    bench::printRow("restore (the copy's check, its copy, the swap)", restore, floors);
    bench::printRow("restore, then the reopening to the first list", reopened, reopenFloors);
    open.app.DB.reset();
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    for (const int n : bench::entryCounts()) measure(bench::dictionaryPath(n), n);
    return 0;
}
