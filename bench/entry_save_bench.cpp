// Cost of saving one entry and bringing the entry list up to date, on dictionaries of 100,000
// and 1,000,000 entries: the update of one row through dico::updateEntry (one transaction),
// then the list's one-row update (is the row listed, and where), beside the bare UPDATE run by
// the sqlcipher command-line shell on the same file (its own ".timer", warm cache).
//   build/bench/entry_save_bench
// The files are built once in the temporary folder and kept for later runs.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "dictionary/entry_save.h"
#include "dictionary/list_row.h"
#include "dictionary/entry_list.h"
#include "dictionary/sortkey.h"
#include "platform/database.h"

namespace {

const QByteArray kKey = "aes256:bench";

const char *const kCreateTable =
    "CREATE TABLE Verbaro (ID INTEGER NOT NULL, mot TEXT, def TEXT, img BLOB, son BLOB, pdf BLOB, ref TEXT, "
    "notes TEXT, tag INTEGER, mot_ascii TEXT, imgname TEXT, sonname TEXT, pdfname TEXT, visible INTEGER, "
    "PRIMARY KEY(ID));";

QString dictionaryPath(int entries) {
    const QString path =
        QDir::temp().filePath(QStringLiteral("verbaro_entry_save_bench_%1.dico").arg(entries));
    {
        platform::Database db;
        try {
            if (QFile::exists(path)) {
                db.open(path, kKey);
                if (db.scalar("SELECT count(*) FROM Verbaro").toLongLong() == entries + 1) return path;
            }
        } catch (const platform::DatabaseError &) {
        }
    }
    QFile::remove(path);
    platform::Database db;
    db.open(path, kKey, platform::Database::Mode::ReadWriteCreate);
    db.execute(QString::fromLatin1(kCreateTable));
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzéèàç");
    const QString def = QStringLiteral("<p>") + QString(480, QLatin1Char('d')) + QStringLiteral("</p>");
    QRandomGenerator rng(42);
    platform::Transaction tx(db);
    db.execute("INSERT INTO Verbaro (mot, mot_ascii, tag, visible) VALUES (?, ?, 2147483647, 1)",
               {QStringLiteral("! À PROPOS DE CE DICO..."), QStringLiteral("! A PROPOS DE CE DICO...")});
    auto insert =
        db.prepare("INSERT INTO Verbaro (mot, def, tag, mot_ascii, visible) VALUES (?, ?, 0, ?, 1)");
    for (int i = 0; i < entries; ++i) {
        QString w;
        const int len = rng.bounded(3, 14);
        for (int k = 0; k < len; ++k) w += letters.at(rng.bounded(letters.size()));
        insert.bind(1, w).bind(2, def).bind(3, dico::Assigne_ASCII(w, 1));
        insert.step();
        insert.reset();
    }
    tx.commit();
    return path;
}

constexpr qint64 kRow = 1234;

// One save of row kRow and the list's one-row update, with the whole list held in memory as
// the window holds it.
void BM_SaveAndListRow(benchmark::State &state) {
    platform::Database db;
    db.open(dictionaryPath(int(state.range(0))), kKey);
    const dico::ListClause clause{dico::defaultClause(), {}};
    std::vector<qint64> ids;
    for (const auto &r : dico::queryRows(db, QString(), clause, false).rows) ids.push_back(r.id);
    int n = 0;
    for (auto _ : state) {
        dico::EntryDraft draft;
        draft.headword = QStringLiteral("mot%1").arg(n++ % 50);
        draft.def = QStringLiteral("<p>new text</p>");
        const dico::SaveOutcome out = dico::updateEntry(db, kRow, draft, 1);
        if (!out.stored()) {
            state.SkipWithError("the save failed");
            return;
        }
        std::erase(ids, kRow);
        if (dico::listedRow(db, kRow, QString(), clause, false)) {
            const int at = dico::listPosition(
                db, kRow, [&](int r) { return ids[size_t(r)]; }, 1, int(ids.size()) - 1, QString(), clause);
            ids.insert(ids.begin() + at, kRow);
        }
    }
    state.counters["entries"] = double(state.range(0));
}

void BM_SqlcipherShellUpdate(benchmark::State &state) {
    const QString path = dictionaryPath(int(state.range(0)));
    static const QRegularExpression runTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    const QString statement =
        QStringLiteral(
            "UPDATE Verbaro SET mot = 'motx', mot_ascii = 'motx', def = '<p>new text</p>', "
            "ref = '', notes = '', tag = 0 WHERE ID = %1;")
            .arg(kRow);
    for (auto _ : state) {
        const QString script = QStringLiteral(
                                   "PRAGMA key='%1';\nSELECT count(*) FROM Verbaro WHERE ID = %3;\n"
                                   ".timer on\n%2\n")
                                   .arg(QString::fromLatin1(kKey), statement)
                                   .arg(kRow);
        QProcess shell;
        shell.start(QStringLiteral("sqlcipher"), {path});
        shell.write(script.toUtf8());
        shell.closeWriteChannel();
        if (!shell.waitForFinished(600000)) {
            state.SkipWithError("the sqlcipher shell did not finish");
            return;
        }
        const QString out = QString::fromUtf8(shell.readAllStandardOutput());
        const auto m = runTime.match(out);
        if (!m.hasMatch()) {
            state.SkipWithError(("no timing from the sqlcipher shell: " + out).toStdString().c_str());
            return;
        }
        state.SetIterationTime(m.captured(1).toDouble());
    }
}

}  // namespace

BENCHMARK(BM_SaveAndListRow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SqlcipherShellUpdate)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

BENCHMARK_MAIN();
