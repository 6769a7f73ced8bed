// Entry list speed on generated dictionaries of 100,000 and 1,000,000 entries: the whole list,
// a headword search "starting with", a definition search "containing" and a search by tag.
// Each figure is also measured for the same SQL in the sqlcipher command-line shell on the same
// file, the floor the program cannot go below; the ratio is printed at the end.
//
// The files are made once and kept in $VERBARO_BENCH_DIR (default: the temporary folder).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <map>

#include "bench_dictionary.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/file/dico_file.h"
#include "platform/database.h"

namespace {

const QByteArray kKey = "aes256:bench-key";

QString benchDir() {
    const QString d = qEnvironmentVariable("VERBARO_BENCH_DIR", QDir::temp().filePath("verbaro-bench"));
    QDir().mkpath(d);
    return d;
}

QString randomWord(QRandomGenerator &rng, int minLen, int maxLen) {
    // The vowels repeated at the end weight the draw: of 35 letters, e, a, i and o each stand
    // three times, u twice and the others once. Changing this text changes how many rows the
    // searches find.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzeeaaiioou";
    // Both bounds are included: for 3 and 12, bounded(10) gives 0 to 9, hence 3 to 12 letters.
    const int n = minLen + int(rng.bounded(maxLen - minLen + 1));
    QString w;
    // sizeof also counts the closing null character, which the subtraction keeps out of the draw.
    for (int i = 0; i < n; ++i) w += QLatin1Char(letters[rng.bounded(int(sizeof letters) - 1)]);
    return w;
}

// A dictionary of n entries with realistic headwords and ~500-byte HTML definitions.
QString dictionary(int n) {
    const QString path = QDir(benchDir()).filePath(QStringLiteral("entries-%1.dico").arg(n));
    // A file found under this name is reused as it is, so after a change to the generator the kept
    // files must be deleted to take effect.
    if (QFile::exists(path)) return path;
    // Filled under another name and renamed at the end, so an interrupted build is not mistaken
    // for a finished dictionary.
    const QString tmp = path + QStringLiteral(".part");
    platform::Database db;
    bench::createEntryFile(db, tmp, kKey);
    const QString header = QStringLiteral(
        "<!--debut_entete--><style type=\"text/css\">p {font-family: Arial; font-size: 12px; color: #000000;}"
        "</style><!--fin_entete-->");
    // The fixed seed makes each build produce the same rows. Adding, removing or reordering a draw
    // changes all the text that follows.
    QRandomGenerator rng(42);
    platform::Transaction tx(db);
    db.execute(
        "INSERT INTO Verbaro (mot, def, ref, notes, tag, mot_ascii, visible) VALUES "
        "('! ABOUT THIS DICT...', '', '', '', 2147483647, '! ABOUT THIS DICT...', 1)",
        {});
    auto ins = db.prepare(
        "INSERT INTO Verbaro (mot, def, ref, notes, tag, mot_ascii, visible) VALUES (?, ?, ?, ?, ?, ?, 1)");
    for (int i = 0; i < n; ++i) {
        const QString mot = randomWord(rng, 3, 12);
        QString def = header + QStringLiteral("<p>");
        // The header counts towards the 500 characters. The last word may overshoot, by 27
        // characters at most when it brings a bold word, so a definition ends between 504 and 531
        // with its closing tag.
        while (def.size() < 500) {
            def += randomWord(rng, 2, 10);
            def += rng.bounded(6) == 0
                       ? QStringLiteral(", <b>") + randomWord(rng, 4, 8) + QStringLiteral("</b> ")
                       : QStringLiteral(" ");
        }
        def += QStringLiteral("</p>");
        ins.bind(1, mot).bind(2, def).bind(3, header + randomWord(rng, 4, 9)).bind(4, QString());
        // Tags run from 0 to 19, so the search for tag 7 finds about one row in twenty, some 5,000
        // of 100,000.
        ins.bind(5, qint64(rng.bounded(20))).bind(6, mot);
        ins.step();
        ins.reset();
    }
    tx.commit();
    db.close();
    QFile::rename(tmp, path);
    return path;
}

// The clause and shellSql must select and order the same rows; if one is changed alone, the
// printed ratio compares different work.
struct Query {
    const char *name;
    QString prefix;
    dico::ListClause clause;
    QString shellSql;  // the same work for the shell
};

std::vector<Query> queries() {
    using namespace dico;
    // "ba" begins about one headword in 408 (1/35 × 3/35), some 245 rows of 100,000. The
    // definition pattern starts with a wildcard, so no index can narrow it and the definitions
    // have to be read through.
    return {
        {"whole_list",
         {},
         {defaultClause(), {}},
         "SELECT ID, mot, tag, visible FROM Verbaro ORDER BY mot_ascii COLLATE NOCASE ASC;"},
        {"headword_starting_with",
         {},
         *textSearchClause(SearchMode::StartingWith, {true, false, false, false}, "ba", 1),
         "SELECT ID, mot, tag, visible FROM Verbaro WHERE MOT IS NOT NULL AND MOT LIKE 'ba%' ORDER BY "
         "mot_ascii "
         "COLLATE NOCASE ASC;"},
        {"definition_containing",
         {},
         *textSearchClause(SearchMode::Containing, {false, true, false, false}, "kauq", 1),
         "SELECT ID, mot, tag, visible FROM Verbaro WHERE (DEF IS NOT NULL AND def LIKE '%kauq%') ORDER BY "
         "mot_ascii COLLATE NOCASE ASC;"},
        {"by_tag",
         {},
         *tagSearchClause("=", "7"),
         "SELECT ID, mot, tag, visible FROM Verbaro WHERE tag IS NOT NULL AND tag <> '' AND tag = 7 ORDER BY "
         "mot_ascii COLLATE NOCASE ASC;"},
    };
}

// Keyed by query and size, as in "by_tag/100000". BM_EntryList fills it and main reads it after
// the run; a missing key means the benchmark was filtered out.
std::map<std::string, double> g_program_ms;

// The query is taken by value because the list main registers from is a temporary, gone before the
// benchmarks run.
void BM_EntryList(benchmark::State &state, int n, Query q) {
    platform::Database db;
    db.open(dictionary(n), kKey);
    dico::prepareConnection(db);  // as the program's connections
    db.execute("PRAGMA page_size = 8192;");
    // A negative cache_size is in KiB, so this allows 256 MiB of pages.
    if (qEnvironmentVariableIsSet("VERBARO_BENCH_CACHE")) db.execute("PRAGMA cache_size = -262144;");
    size_t rows = 0;
    QElapsedTimer t;
    double total = 0;
    int count = 0;
    for (auto _ : state) {
        t.start();
        // The result is a temporary freed at the end of this statement, so the time covers
        // fetching all the rows and releasing them.
        rows = dico::queryRows(db, q.prefix, q.clause, false).rows.size();
        total += double(t.nsecsElapsed()) / 1e6;
        ++count;
    }
    state.counters["rows"] = double(rows);
    // The library may call this function several times while it settles the number of iterations;
    // the last call's average is the one that stays.
    g_program_ms[std::string(q.name) + "/" + std::to_string(n)] = total / count;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<int> sizes = {100000, 1000000};
    if (qEnvironmentVariableIsSet("VERBARO_BENCH_SMALL")) sizes = {20000};
    for (int n : sizes) {
        // Built before the command line is read, so the file is made even if a filter then leaves
        // out its benchmarks.
        dictionary(n);
        for (const Query &q : queries())
            benchmark::RegisterBenchmark((std::string(q.name) + "/" + std::to_string(n)).c_str(),
                                         BM_EntryList, n, q)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-32s %12s %12s %8s\n", "query", "program ms", "shell ms", "ratio");
    for (int n : sizes) {
        for (const Query &q : queries()) {
            const std::string key = std::string(q.name) + "/" + std::to_string(n);
            // Tested with count, since indexing a missing key would insert a zero; skipping also
            // spares the shell run.
            if (!g_program_ms.count(key)) continue;
            const double shell = bench::shellMs(dictionary(n), q.shellSql, 3, kKey);
            // A ratio above 1 means the program is slower than the shell: 30 ms against 20 ms
            // prints 1.50.
            std::printf("%-32s %12.1f %12.1f %8.2f\n", key.c_str(), g_program_ms[key], shell,
                        g_program_ms[key] / shell);
        }
    }
    return 0;
}
