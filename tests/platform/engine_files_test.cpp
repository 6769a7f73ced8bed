// The engine's file layer: whatever a journal names, the engine under the program opens and
// deletes no file but the database's own companions.
#include "platform/engine_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/work_tick.h"
#include "support/forked_child.h"
#include "support/killed_writes.h"

namespace {

QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

}  // namespace

// A plain database with a hot journal of a change cut short whose end names another file as its
// super-journal: the engine rolls the journal back at the first read and then, through its own
// layer, would open the named file and delete it. Through the program's layer the file stays.
TEST(EngineFiles, TheEngineOpensAndDeletesNoOtherFile) {
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath(QStringLiteral("a.db"));
    const QString victim = QDir(dir.path()).filePath(QStringLiteral("victim"));
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("bytes of another file");
    }
    sqlite3 *c = nullptr;
    ASSERT_EQ(platform::openEngineConnection(QFile::encodeName(db), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(c, "CREATE TABLE t(x); INSERT INTO t VALUES (zeroblob(20000));", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(c);
    // A hot journal: the one a change leaves, made by hand with one record of page 1 as it is.
    QByteArray page = bytesOf(db).left(1024);
    QByteArray journal = QByteArray::fromHex("d9d505f920a163d7") + bigEndian(1) + bigEndian(7) +
                         bigEndian(quint32(bytesOf(db).size() / 1024)) + bigEndian(512) + bigEndian(1024);
    journal.resize(512, '\0');
    quint32 sum = 7;
    for (int i = 1024 - 200; i > 0; i -= 200) sum += quint8(page[i]);
    journal += bigEndian(1) + page + bigEndian(sum);
    const QByteArray name = QFile::encodeName(victim);
    quint32 nameSum = 0;
    for (const char ch : name) nameSum += quint8(ch);
    journal += bigEndian(0x40000000 / 1024 + 1) + name + bigEndian(quint32(name.size())) + bigEndian(nameSum) +
               QByteArray::fromHex("d9d505f920a163d7");
    {
        QFile j(db + QStringLiteral("-journal"));
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        j.write(journal);
    }
    ASSERT_EQ(platform::openEngineConnection(QFile::encodeName(db), &c, SQLITE_OPEN_READWRITE), SQLITE_OK);
    sqlite3_exec(c, "SELECT count(*) FROM t;", nullptr, nullptr, nullptr);
    sqlite3_close(c);
    EXPECT_EQ(bytesOf(victim), QByteArray("bytes of another file"));

    // Asked directly: no other file is opened, deleted or made as a journal.
    sqlite3_vfs *layer = sqlite3_vfs_find(platform::kEngineFilesName);
    ASSERT_TRUE(layer);
    std::vector<char> file(size_t(layer->szOsFile));
    auto *f = reinterpret_cast<sqlite3_file *>(file.data());
    for (const int kind : {SQLITE_OPEN_SUPER_JOURNAL, SQLITE_OPEN_MAIN_JOURNAL, SQLITE_OPEN_WAL, SQLITE_OPEN_TEMP_JOURNAL}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(layer->xOpen(layer, name.constData(), f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kind, nullptr),
                  SQLITE_CANTOPEN);
    }
    EXPECT_NE(layer->xDelete(layer, name.constData(), 0), SQLITE_OK);
    EXPECT_EQ(bytesOf(victim), QByteArray("bytes of another file"));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("other-journal"))));
    EXPECT_NE(layer->xDelete(layer, QFile::encodeName(db).constData(), 0), SQLITE_OK) << "not the database itself";
    EXPECT_TRUE(QFile::exists(db));
}

// The engine's rollback through a private view reads the dictionary and its journal in place and
// keeps its writes privately; it ticks as it goes, naming the dictionary, and once the checks of
// the work are stopped it ends at its next step, having written nothing more. Neither file moves.
TEST(EngineFiles, ARollbackThroughAViewTicksAndEndsOnceStopped) {
    QTemporaryDir dir, work;
    const QString db = QDir(dir.path()).filePath(QStringLiteral("a.db"));
    const QString journal = db + QStringLiteral("-journal");
    sqlite3 *c = nullptr;
    ASSERT_EQ(
        platform::openEngineConnection(QFile::encodeName(db), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE),
        SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(c,
                     "CREATE TABLE t(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 300) INSERT INTO t SELECT zeroblob(900) FROM n;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(c);
    // A change cut short: the engine killed in it, its pages spilled into the file.
    testsupport::ForkedChild child([&](testsupport::ForkedChild &) {
        sqlite3 *w = nullptr;
        if (platform::openEngineConnection(QFile::encodeName(db), &w, SQLITE_OPEN_READWRITE) != SQLITE_OK ||
            sqlite3_exec(w, "PRAGMA cache_size = 2; BEGIN; UPDATE t SET x = zeroblob(950);", nullptr, nullptr,
                         nullptr) != SQLITE_OK)
            return 7;
        testsupport::killed();
    });
    ASSERT_EQ(child.wait(), 100);
    const QByteArray file = bytesOf(db), planted = bytesOf(journal);
    ASSERT_GT(planted.size(), 512);

    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "let go on");
        QStringList named;
        const platform::WorkTicks ticks([&](platform::WorkStep, const QString &name) {
            named << name;
            if (stop) platform::stopChecks();
        });
        platform::PrivateView view(db, journal, work.path());
        ASSERT_TRUE(view.ready()) << view.failure().toStdString();
        const QString failure = view.rollBack({});
        EXPECT_EQ(failure.isEmpty(), !stop) << failure.toStdString();
        EXPECT_EQ(view.privateBytes() == 0, stop);
        ASSERT_FALSE(named.isEmpty());
        EXPECT_EQ(named[0], db);
        EXPECT_EQ(bytesOf(db), file);
        EXPECT_EQ(bytesOf(journal), planted);
    }
}
