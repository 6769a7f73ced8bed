#pragma once
// What the benchmarks of copies share: a generated dictionary opened as the program opens it,
// the dated names of the copies, the floor a copy is measured against (`cp` + fsync of the file,
// then the sqlcipher shell's quick_check of the copy) and the rows of their tables, three runs
// each with its floor measured in the same run, then the ratio of the sums.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_dictionary.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/dico_opening.h"

namespace bench {

constexpr int kRuns = 3;

// The dictionary at `path` open in `app`, as the program opens it (its checks, then its record
// read into the options); the benchmark stops when it does not open.
struct OpenDictionary {
    Verbaro app;
    explicit OpenDictionary(const QString &path) {
        app.Session = QStringLiteral("bench");
        app.DicoKey = QStringLiteral("bench");
        open(path);
    }
    void open(const QString &path) {
        dico::Connection c = dico::connectDictionary(path, dico::keyText(app));
        if (c.status != dico::Connection::Status::Connected) std::abort();
        dico::installDictionary(app, path, std::move(c));
    }
};

// The numbers of entries of the generated dictionaries measured: 100,000, and 1,000,000 with
// VERBARO_BENCH_LARGE=1.
inline std::vector<int> entryCounts() {
    std::vector<int> sizes{100000};
    if (qEnvironmentVariableIntValue("VERBARO_BENCH_LARGE") == 1) sizes.push_back(1000000);
    return sizes;
}

// The date of the n-th copy a benchmark makes, one minute apart.
inline QDateTime copyTime(int n) { return QDateTime(QDate(2026, 1, 1), QTime(8, 0, 0)).addSecs(60 * n); }

inline double elapsedMs(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

inline double runMs(const QString &program, const QStringList &args) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return elapsedMs(t);
}

// cp + fsync of the file into `folder`, then the shell's quick_check of the copy; the copy goes.
inline double copyFloorMs(const QString &path, const QString &folder) {
    const QString copy = QDir(folder).filePath(QStringLiteral("floor.dico"));
    QFile::remove(copy);
    const double cp =
        runMs(QStringLiteral("sh"),
              {QStringLiteral("-c"), QStringLiteral("cp \"$0\" \"$1\" && sync \"$1\""), path, copy});
    const double check = shellMs(copy, QStringLiteral("PRAGMA quick_check;"), 1);
    QFile::remove(copy);
    return cp + check;
}

// One row: each run as program/floor in milliseconds, then the sum of the program's runs over
// the sum of the floors.
inline void printRow(const char *what, const double (&ms)[kRuns], const double (&floor)[kRuns]) {
    std::printf("%-58s", what);
    for (int i = 0; i < kRuns; ++i) std::printf(" %9.0f/%-7.0f", ms[i], floor[i]);
    double a = 0, b = 0;
    for (int i = 0; i < kRuns; ++i) a += ms[i], b += floor[i];
    std::printf(" %6.2fx\n", b > 0 ? a / b : 0.0);
    std::fflush(stdout);
}

}  // namespace bench
