// Cost of the database layer: inserting and reading rows of an encrypted file.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/database.h"

// Each timed iteration empties the table, inserts the rows in one transaction and reads them back
// sorted; creating the file and schema is not timed.
static void BM_InsertAndReadRows(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.dico");
    platform::Database db;
    db.open(path, "aes256:bench", platform::Database::Mode::ReadWriteCreate);
    db.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, mot TEXT, def TEXT);");
    const QString def(500, QChar('d'));
    for (auto _ : state) {
        db.execute("DELETE FROM t;");
        {
            platform::Transaction tx(db);
            auto ins = db.prepare("INSERT INTO t (mot, def) VALUES (?, ?)");
            for (int i = 0; i < state.range(0); ++i) {
                ins.bind(1, QStringLiteral("mot%1").arg(i)).bind(2, def);
                ins.step();
                // Without the reset, the statement prepared once above could not take the next
                // row's values.
                ins.reset();
            }
            tx.commit();
        }
        // No index covers mot, so the reading includes a sort, in text order: mot10 comes before
        // mot2.
        auto sel = db.prepare("SELECT id, mot FROM t ORDER BY mot");
        qint64 n = 0;
        while (sel.step()) n += sel.int64(0);
        benchmark::DoNotOptimize(n);
    }
    // A row counts once, though inserted and read.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertAndReadRows)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
