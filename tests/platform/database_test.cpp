/*
 * Exercises platform::Database on files in a temporary folder and, for the work bound, on a
 * database in memory. The file tests start from makeFile, which leaves table t with a single row
 * of id 1, and their expected ids and counts rest on that row. Its connection goes out of scope on
 * return, so what a test opens next comes from the file. Refusals and stopped statements arrive as
 * DatabaseError. The test of transaction ends also turns Qt's event loop by hand, because a
 * waiting callback is delivered from there.
 */
#include "platform/database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <functional>

#include "support/test_support.h"

using platform::Database;
using platform::DatabaseError;

namespace {

const QByteArray kKey = "aes256:test-key";

void makeFile(const QString &path) {
    Database db;
    db.open(path, kKey, Database::Mode::ReadWriteCreate);
    db.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, data BLOB);");
    // The 2500 zero bytes fix the blob's size here: the piecewise test later writes data of the
    // same length into row 1, and SQLite's incremental blob writing can't lengthen a blob. The
    // accented name makes the text pass through a real encoding, not just ASCII.
    db.execute("INSERT INTO t (name, data) VALUES (?, zeroblob(?));", {QStringLiteral("éclair"), 2500});
}

}  // namespace

TEST(Database, RightKeyOpensAndValuesRoundTrip) {
    testsupport::TempFolder dir;
    const QString path = dir.file("a.dico");
    makeFile(path);
    Database db;
    db.open(path, kKey);
    auto st = db.prepare("SELECT id, name FROM t WHERE name = ?");
    st.bind(1, QStringLiteral("éclair"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.int64(0), 1);
    EXPECT_EQ(st.value("name").toString(), QStringLiteral("éclair"));
    // Only one row was inserted, so the second step must report the end of the results.
    EXPECT_FALSE(st.step());
}

TEST(Database, FileIsEncryptedOnDisk) {
    testsupport::TempFolder dir;
    const QString path = dir.file("a.dico");
    makeFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // An unencrypted SQLite file begins with this text and keeps the CREATE statement readable in
    // its schema table, so finding either would mean that plain pages reached the disk.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("CREATE TABLE"));
}

TEST(Database, WrongKeyPlainFileAndTextFileAreRefused) {
    testsupport::TempFolder dir;
    const QString enc = dir.file("a.dico");
    makeFile(enc);
    const QString plain = dir.file("plain.db");
    {
        Database db;
        db.open(plain, QByteArray(), Database::Mode::ReadWriteCreate);
        db.execute("CREATE TABLE x (a);");
    }
    const QString text = dir.file("notes.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    struct Case {
        QString path;
        QByteArray key;
    } cases[] = {{enc, "aes256:wrong"}, {plain, kKey}, {text, kKey}};
    for (const auto &c : cases) {
        // A new object for each case, so that isOpen after a refusal speaks of this open alone.
        Database db;
        try {
            db.open(c.path, c.key);
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            // A refused open must not leave the object half open: the error is thrown and the
            // connection counts as closed.
            EXPECT_FALSE(db.isOpen());
        }
    }
}

TEST(Database, BlobWrittenInPiecesReadsBackExactly) {
    testsupport::TempFolder dir;
    const QString path = dir.file("a.dico");
    makeFile(path);
    QByteArray data(2500, Qt::Uninitialized);
    // The pattern runs 3, 10, 17 and so on, wrapping at 256. Bytes 0, 1000 and 2000 are 3, 91 and
    // 179, so a piece put at another piece's offset would show in the comparison.
    for (int i = 0; i < data.size(); ++i) data[i] = char((i * 7 + 3) & 0xff);
    Database db;
    db.open(path, kKey);
    // 2500 is not a multiple of the 1000 given as the last argument, so the write has to cope with
    // a shorter end of 500 bytes.
    db.writeBlob("t", "data", 1, data, 1000);
    // Closing and opening again makes the read come from the file, not from pages the writing
    // connection still had in memory.
    db.close();
    db.open(path, kKey);
    EXPECT_EQ(db.blobSize("t", "data", 1), 2500);
    EXPECT_EQ(db.readBlob("t", "data", 1), data);
}

TEST(Database, FailedTransactionRollsBackAndErrorCarriesEngineMessage) {
    testsupport::TempFolder dir;
    const QString path = dir.file("a.dico");
    makeFile(path);
    Database db;
    db.open(path, kKey);
    try {
        // The transaction object lives inside the try block: the throw from the second insert
        // skips commit and destroys tx before the handler runs, so the rollback is over by the
        // time the rows are counted. Declared outside, it would still be open at the count and
        // "second" would be seen.
        platform::Transaction tx(db);
        db.execute("INSERT INTO t (name) VALUES (?)", {QStringLiteral("second")});
        db.execute("INSERT INTO missing_table VALUES (1)");
        tx.commit();
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("missing_table"));
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t").toLongLong(), 1);
}

// Whoever waits for the end of a transaction is called from the event loop once none is open,
// however the transaction ended, and never while another one is open; at once when none is.
TEST(Database, TheEndOfATransactionIsWaitedFor) {
    testsupport::TempFolder dir;
    const QString path = dir.file("a.dico");
    makeFile(path);
    // The cases share one file and the committed ones leave their rows in it, which is harmless
    // because only the number of callbacks is checked, not the number of rows.
    const char *const kWrite = "BEGIN IMMEDIATE; INSERT INTO t (name) VALUES ('inside');";
    const struct {
        const char *name;
        const char *begin;
        std::function<void(Database &)> end;
        bool ended;  // no transaction is left open
    } ways[] = {
        {"committed", kWrite, [](Database &db) { db.execute("COMMIT;"); }, true},
        {"rolled back", kWrite, [](Database &db) { db.execute("ROLLBACK;"); }, true},
        {"a read ended by COMMIT", "BEGIN; SELECT count(*) FROM t;",
         [](Database &db) { db.execute("COMMIT;"); }, true},
        {"committed by a prepared statement", kWrite, [](Database &db) { db.prepare("END").step(); }, true},
        {"another one begun before the event loop ran", kWrite,
         [](Database &db) {
             // The first transaction's end and the second's start fall within one turn of the
             // event loop, so a notice already due must find the new transaction open and hold
             // back.
             db.execute("COMMIT;");
             db.execute("BEGIN IMMEDIATE;");
         },
         false},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        Database db;
        db.open(path, kKey);
        db.execute(way.begin);
        int calls = 0;
        db.whenNoTransaction([&] { ++calls; });
        // A statement finishing inside the open transaction is not the transaction's end, so the
        // count stays 0 even after the events are processed.
        db.scalar("SELECT count(*) FROM t");
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 0);
        way.end(db);
        EXPECT_EQ(calls, 0) << "called from inside the statement";
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, way.ended ? 1 : 0);
        if (!way.ended) {
            // Ending the second transaction releases the waiter held back so far, and the count of
            // exactly 1 shows that it was neither lost nor called twice.
            db.execute("ROLLBACK;");
            QCoreApplication::processEvents();
            EXPECT_EQ(calls, 1);
        }
    }

    Database db;
    db.open(path, kKey);
    int calls = 0;
    db.whenNoTransaction([&] { ++calls; });
    EXPECT_EQ(calls, 1) << "none open: at once";
    // A connection closed meanwhile forgets who waited.
    db.execute("BEGIN IMMEDIATE;");
    db.whenNoTransaction([&] { ++calls; });
    db.open(path, kKey);
    // A whole transaction on the new connection would set off a waiter left over from the old one,
    // and calls would then be 2.
    db.execute("BEGIN IMMEDIATE; COMMIT;");
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

// A statement that would never end is stopped by the connection's work bound, with the reason
// given; once the bound is lifted the connection runs as before.
TEST(Database, AWorkBoundStopsAnEndlessStatementWithItsReason) {
    Database db;
    db.open(QStringLiteral(":memory:"), {}, Database::Mode::ReadWriteCreate);
    // The recursion has no WHERE to end it, so count(*) never gets to return its row.
    const QString endless = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
    {
        // The bound holds for this block only. Its destructor lifts it before the last query,
        // which must then run to its end.
        const platform::WorkBound bound(db, 5'000'000, QStringLiteral("arrêté"));
        try {
            db.scalar(endless);
            ADD_FAILURE() << "the statement ended";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.interrupted());
            EXPECT_EQ(e.message(), QStringLiteral("arrêté"));
        }
        try {
            // The same bound must also stop a statement run through execute, after one has already
            // been stopped through scalar.
            db.execute(endless + QLatin1Char(';'));
            ADD_FAILURE() << "the statement ended";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("arrêté"));
        }
    }
    // Finite this time: x goes from 1 to 100000, the last row being added from x = 99999, so the
    // count is 100000.
    EXPECT_EQ(db.scalar(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < "
                                       "100000) SELECT count(*) FROM c"))
                  .toInt(),
              100000);
}
