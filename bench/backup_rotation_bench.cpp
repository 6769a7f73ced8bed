// A closing's backup against its floor, on the generated dictionary of 100,000 entries (and
// 1,000,000 with VERBARO_BENCH_LARGE=1): the copy of the open dictionary, its check and the
// rotation keeping 3 copies with three older copies in the folder (the steady state of later
// closings, and once over copies made before their record existed), beside `cp` + fsync of the
// file and the sqlcipher shell's quick_check of the copy. Then later closings with 2,000 copies
// under another key and 1,000 texts named like copies in a folder (VERBARO_BENCH_NAMED sets both
// counts' thousand), alternating with the same closing in a folder with none; and one whole check
// against the shell's quick_check of the same file, beside the check of before (quick_check with
// the connection's cache, then the cipher's check of every page). Last, a rotation deleting an
// old copy (a dictionary of ten entries) with a pictures folder of 5,000 pictures in 50 folders, against
// `rm -rf` of the same tree. Three runs each, in milliseconds.
//   build/bench/backup_rotation_bench
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "copy_floor.h"
#include "dictionary/copies/backup.h"
#include "dictionary/file/integrity.h"
#include "dictionary/maintenance.h"

namespace {

using bench::kRuns;
using bench::printRow;

QDateTime closingTime(int n) { return bench::copyTime(n); }

// One closing's backup and rotation (keep 3); its milliseconds.
double closingMs(Verbaro &app, int n) {
    QElapsedTimer t;
    t.start();
    const dico::BackupOutcome made = dico::makeBackupCopy(app, closingTime(n));
    if (!made.ok()) std::fprintf(stderr, "backup failed\n");
    dico::rotateBackupCopies({app.BackupPath, app.DicoPathName, dico::keyText(app), 3,
                              QFileInfo(made.copyPath).fileName(), made.ok(), QDateTime()});
    return bench::elapsedMs(t);
}

void measureClosings(const QString &path, int entries) {
    bench::OpenDictionary open(path);
    QTemporaryDir folder;
    open.app.BackupPath = folder.path();
    open.app.BackupAuto = true;
    std::printf("\n%d entries, %.0f MB: ms per run (program/floor), then the ratio\n", entries,
                double(QFileInfo(path).size()) / 1e6);
    int n = 0;
    // Three older copies made before their record existed: the first closing reads them once.
    for (int i = 0; i < 3; ++i)
        QFile::copy(
            path, QDir(folder.path())
                      .filePath(dico::backupCopyPrefix(closingTime(n++), path) + QFileInfo(path).fileName()));
    double floors[kRuns] = {}, steady[kRuns] = {};
    const double one[kRuns] = {closingMs(open.app, n++), 0, 0};
    for (int i = 0; i < kRuns; ++i) {
        steady[i] = closingMs(open.app, n++);
        floors[i] = bench::copyFloorMs(path, folder.path());
    }
    const double oneFloor[kRuns] = {floors[0], 0, 0};
    printRow("first closing over three unrecorded older copies (keep 3)", one, oneFloor);
    printRow("closing's backup, keep 3, three older copies", steady, floors);

    // Files named like copies: 2,000 copies under another key, 1,000 texts, in a second folder
    // that holds three copies of its own too. Its closings alternate with those of the first
    // folder, so that both see the same machine.
    const int thousands = qEnvironmentVariableIsSet("VERBARO_BENCH_NAMED")
                              ? qEnvironmentVariableIntValue("VERBARO_BENCH_NAMED")
                              : 1;
    QTemporaryDir namedFolder;
    {
        Verbaro other;
        other.DicoKey = QStringLiteral("another key");
        QTemporaryDir small;
        platform::Database db;
        const QString tiny = QDir(small.path()).filePath(QStringLiteral("tiny.dico"));
        bench::createEntryFile(db, tiny, dico::keyText(other));
        db.execute(QStringLiteral("INSERT INTO Verbaro (ID, mot) VALUES (1, 'p')"));
        db.close();
        const QString name = QFileInfo(path).fileName();
        for (int i = 0; i < 2000 * thousands; ++i)
            QFile::copy(tiny, QDir(namedFolder.path())
                                  .filePath(dico::backupCopyPrefix(closingTime(-10000 - i), path) + name));
        for (int i = 0; i < 1000 * thousands; ++i) {
            QFile text(QDir(namedFolder.path())
                           .filePath(dico::backupCopyPrefix(closingTime(-30000 - i), path) + name));
            text.open(QIODevice::WriteOnly);
            text.write("not a dictionary");
        }
    }
    const auto closingIn = [&](const QString &where) {
        open.app.BackupPath = where;
        return closingMs(open.app, n++);
    };
    const double firstNone = closingIn(folder.path());
    const double judging[kRuns] = {closingIn(namedFolder.path()), 0, 0};
    for (int i = 0; i < 2; ++i) closingIn(namedFolder.path());  // its three copies of its own
    double none[kRuns] = {}, named[kRuns] = {};
    for (int i = 0; i < kRuns; ++i) {
        none[i] = closingIn(folder.path());
        named[i] = closingIn(namedFolder.path());
    }
    const double judgingFloor[kRuns] = {firstNone, 0, 0};
    printRow("first closing judging the files named like copies", judging, judgingFloor);
    printRow("later closings with them, against the same with none", named, none);
    open.app.DB.reset();
}

void measureCheck(const QString &path) {
    double ms[kRuns] = {}, before[kRuns] = {}, shell[kRuns] = {};
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        if (!dico::checkDictionaryWhole(path, bench::kKey).whole()) std::fprintf(stderr, "not whole\n");
        ms[i] = double(t.nsecsElapsed()) / 1e6;
        shell[i] = bench::shellMs(path, QStringLiteral("PRAGMA quick_check;"), 1);
        t.restart();
        platform::Database db;
        db.open(path, bench::kKey, platform::Database::Mode::FileAlone);
        db.execute(QStringLiteral("PRAGMA cache_size = -65536;"));
        for (const char *pragma : {"PRAGMA quick_check;", "PRAGMA cipher_integrity_check;"}) {
            platform::Statement st = db.prepare(QString::fromLatin1(pragma));
            while (st.step()) {
            }
        }
        before[i] = double(t.nsecsElapsed()) / 1e6;
    }
    printRow("whole check, against the shell's quick_check", ms, shell);
    printRow("the check of before (quick_check, then the cipher's check)", before, shell);
}

// `count` small pictures in 50 folders under `folder`.
void plantPictures(const QString &folder, int count) {
    for (int i = 0; i < count; ++i) {
        const QString sub = QDir(folder).filePath(QStringLiteral("f%1").arg(i % 50));
        QDir().mkpath(sub);
        QFile picture(QDir(sub).filePath(QStringLiteral("p%1.png").arg(i)));
        picture.open(QIODevice::WriteOnly);
        picture.write(QByteArray(512, 'p'));
    }
}

void measurePicturesDeletion() {
    constexpr int kPictures = 5000;
    QTemporaryDir work;
    bench::DictionarySpec spec;
    spec.name = QStringLiteral("verbaro_rotation_pictures_bench.dico");
    spec.entries = 10;
    const QString dicoPath = bench::dictionaryPath(spec);
    const QString fileName = QFileInfo(dicoPath).fileName();
    double ms[kRuns] = {}, floor[kRuns] = {};
    for (int i = 0; i < kRuns; ++i) {
        const QString backups = QDir(work.path()).filePath(QStringLiteral("backups%1").arg(i));
        QDir().mkpath(backups);
        const QString older =
            QDir(backups).filePath(dico::backupCopyPrefix(closingTime(2 * i), dicoPath) + fileName);
        const QString newer =
            QDir(backups).filePath(dico::backupCopyPrefix(closingTime(2 * i + 1), dicoPath) + fileName);
        QFile::copy(dicoPath, older);
        QFile::copy(dicoPath, newer);
        plantPictures(dico::picturesFolderPath(older), kPictures);
        QElapsedTimer t;
        t.start();
        const dico::RotationOutcome out = dico::rotateBackupCopies(
            {backups, dicoPath, bench::kKey, 1, QFileInfo(newer).fileName(), true, QDateTime()});
        ms[i] = bench::elapsedMs(t);
        if (out.removed != QStringList{QFileInfo(older).fileName()} ||
            QFileInfo::exists(dico::picturesFolderPath(older)))
            std::fprintf(stderr, "the old copy's pictures were not deleted (%d removed)\n",
                         int(out.removed.size()));
        const QString same = QDir(work.path()).filePath(QStringLiteral("same"));
        plantPictures(same, kPictures);
        floor[i] = bench::runMs(QStringLiteral("rm"), {QStringLiteral("-rf"), same});
    }
    std::printf("\n");
    printRow("rotation deleting a copy with 5,000 pictures, against rm -rf", ms, floor);
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<int> sizes{100000};
    if (qEnvironmentVariableIntValue("VERBARO_BENCH_LARGE") == 1) sizes.push_back(1000000);
    for (const int n : sizes) {
        const QString path = bench::dictionaryPath(n);
        measureClosings(path, n);
        measureCheck(path);
    }
    measurePicturesDeletion();
    return 0;
}
