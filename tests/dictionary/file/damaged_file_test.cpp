// A dictionary with one damaged page in one entry's row gives back all that is intact: the
// headword list holds every row, the unreadable one marked, each intact entry reads on the
// same connection after the damage was met, and the connection tells damage from the ordinary
// failures that follow it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "dictionary/csv/csv_export.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"

namespace {

class DamagedFile : public testsupport::DictionaryTest {
protected:
    void SetUp() override {
        path = testsupport::makeDamagedSample(dir.path(), QStringLiteral("Lexique.dico"));
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(testsupport::openDictionary(app, path));
    }
    platform::Database &db() { return *app.DB; }
    qint64 damagedId() { return db().scalar(QStringLiteral("SELECT max(ID) FROM Verbaro")).toLongLong(); }
    QString path;
};

TEST_F(DamagedFile, TheHeadwordListHoldsEveryIntactRowAndMarksTheDamagedOne) {
    const qint64 lost = damagedId();
    const qint64 rows = db().scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong();
    // The sample: 50 entries and its properties row, whole; and the damaged entry.
    if (!testsupport::builtSample().isEmpty()) {
        EXPECT_EQ(rows, 52);
    }
    const dico::ListedRows listed =
        dico::listRows(db(), QString(), dico::wholeListClause(dico::defaultClause()), true);
    ASSERT_TRUE(listed.fromMemory());
    EXPECT_EQ(listed.size(), rows);
    EXPECT_TRUE(listed.propertiesRowListed());
    int marked = 0;
    for (const quint32 slot : listed.memory.listed) {
        const bool unreadable = listed.memory.store->unreadable(slot);
        marked += unreadable;
        EXPECT_EQ(unreadable, listed.memory.store->id(slot) == lost) << listed.memory.store->id(slot);
    }
    EXPECT_EQ(marked, 1);
    dico::HeadwordIndex *index = dico::HeadwordIndex::of(db());
    ASSERT_NE(index, nullptr);
    ASSERT_EQ(index->unreadableRows().size(), 1u);
    EXPECT_EQ(index->unreadableRows()[0].id, lost);
    EXPECT_EQ(index->unreadableRows()[0].headword, QString::fromLatin1(testsupport::kDamagedHeadword));
    EXPECT_TRUE(db().damageMet());

    // Every intact row reads whole on the same connection, after the damage was met; the
    // damaged one is told as damage each time.
    for (const quint32 slot : listed.memory.listed) {
        const qint64 id = listed.memory.store->id(slot);
        try {
            platform::Statement st = db().prepare(QStringLiteral("SELECT * FROM Verbaro WHERE ID = ?"));
            st.bind(1, id);
            EXPECT_TRUE(st.step());
            EXPECT_NE(id, lost) << "the damaged row read";
        } catch (const platform::DatabaseError &e) {
            EXPECT_EQ(id, lost) << e.message().toStdString();
            EXPECT_TRUE(e.isDamage()) << e.code();
        }
    }
}

// Once a page failed its check, the engine refuses every read of that transaction with its
// plain error: damage too. A failure that says more (an overflow, a function's error) is what it
// says, before the damage and after it; and so is a statement that names no table of the file.
TEST_F(DamagedFile, DamageIsToldByWhatTheEngineSaysNotByWhatCameBefore) {
    const qint64 lost = damagedId();
    const auto failureOf = [&](const QString &sql) -> std::optional<platform::DatabaseError> {
        try {
            platform::Statement st = db().prepare(sql);
            while (st.step()) {
            }
        } catch (const platform::DatabaseError &e) {
            return e;
        }
        return std::nullopt;
    };
    const QString overflow = QStringLiteral("SELECT abs(-9223372036854775807 - 1)");
    ASSERT_TRUE(failureOf(overflow));
    EXPECT_FALSE(failureOf(overflow)->isDamage());
    {
        // A reading transaction: a write would first be refused, the file's pages not proven whole.
        db().execute(QStringLiteral("BEGIN;"));
        const auto damaged =
            failureOf(QStringLiteral("SELECT mot_ascii FROM Verbaro WHERE ID = %1").arg(lost));
        ASSERT_TRUE(damaged);
        EXPECT_TRUE(damaged->isDamage()) << damaged->code();
        const auto later = failureOf(QStringLiteral("SELECT * FROM Verbaro WHERE ID = 2"));
        ASSERT_TRUE(later);
        EXPECT_EQ(later->code() & 0xff, 1) << "the engine's plain error";
        EXPECT_TRUE(later->isDamage());
        const auto ordinary = failureOf(overflow);
        ASSERT_TRUE(ordinary);
        EXPECT_FALSE(ordinary->isDamage()) << ordinary->message().toStdString();
        db().execute(QStringLiteral("ROLLBACK;"));
    }
    {  // While a statement of the connection is left, the stopped cipher says "out of memory".
        platform::Statement held = db().prepare(QStringLiteral("SELECT 1"));
        ASSERT_TRUE(failureOf(QStringLiteral("SELECT mot_ascii FROM Verbaro WHERE ID = %1").arg(lost)));
        const auto stopped = failureOf(QStringLiteral("SELECT * FROM Verbaro WHERE ID = 3"));
        ASSERT_TRUE(stopped);
        EXPECT_EQ(stopped->code() & 0xff, 7);
        EXPECT_TRUE(stopped->isDamage());
        const auto unknown = failureOf(QStringLiteral("SELECT nothing FROM nowhere"));
        ASSERT_TRUE(unknown);
        EXPECT_FALSE(unknown->isDamage());
    }
    EXPECT_FALSE(failureOf(overflow)->isDamage());
    EXPECT_FALSE(failureOf(QStringLiteral("SELECT * FROM Verbaro WHERE ID = 3")));
    EXPECT_TRUE(db().damageMet());
}

// A page of the entry table that fails its check at the opening (the properties row's): the
// whole-file check says damaged, not "no dictionary".
TEST(DamagedOpening, AFailingPageOfTheEntryTableIsDamageNotNoDictionary) {
    testsupport::TempFolder dir;
    Verbaro app;
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"),
                                    {{QStringLiteral("alpha"), QStringLiteral("<p>a</p>"), {}, {}}});
    qint64 at = 0;
    {
        platform::Database db;
        db.open(path, dico::keyText(app), platform::Database::Mode::ReadOnly);
        const qint64 root =
            db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Verbaro'"))
                .toLongLong();
        at = (root - 1) * db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong() + 500;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    char byte = 0;
    ASSERT_TRUE(file.seek(at) && file.getChar(&byte));
    ASSERT_TRUE(file.seek(at) && file.putChar(char(byte ^ 0x5a)));
    file.close();
    const dico::Connection c = dico::connectDictionary(path, dico::keyText(app));
    EXPECT_NE(c.status, dico::Connection::Status::Connected);
    EXPECT_TRUE(c.damaged);
    const dico::Wholeness w = dico::checkDictionaryWhole(path, dico::keyText(app));
    EXPECT_EQ(w.result, dico::Wholeness::Result::Damaged) << w.reason.toStdString();
}


// A page the cipher refused reads as zeros, without an error: only the cipher's status tells it.
// When that status cannot be asked (its statement does not prepare: here, past a limit of the
// engine's), the pages read are taken for refused, never for whole.
TEST(DamagedOpening, ACipherStatusThatCannotBeAskedIsTakenForDamage) {
    testsupport::TempFolder dir;
    Verbaro app;
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"),
                                    {{QStringLiteral("alpha"), QStringLiteral("<p>a</p>"), {}, {}}});
    platform::Database db;
    db.open(path, dico::keyText(app), platform::Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 2);
    EXPECT_NO_THROW(db.checkPagesRead());
    sqlite3_limit(db.handle(), SQLITE_LIMIT_SQL_LENGTH, 8);
    try {
        db.checkPagesRead();
        ADD_FAILURE() << "pages whose check could not be asked were taken for whole";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.isDamage());
    }
    EXPECT_TRUE(db.damageMet());
}
}  // namespace

namespace {

// The CSV export of a damaged dictionary writes every intact entry and names the one it could
// not read.
TEST_F(DamagedFile, TheCsvExportWritesWhatIsIntactAndNamesWhatItCouldNotRead) {
    const qint64 entries = db().scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong() - 1;
    const qint64 count = dico::exportCount(db(), true);
    const dico::ExportResult out = dico::exportEntries(db(), true, count, {});
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(out.records.size(), entries - 1);
    EXPECT_EQ(out.unreadable, QStringList{QString::fromLatin1(testsupport::kDamagedHeadword)});
    for (const QString &record : out.records)
        EXPECT_FALSE(record.startsWith(QString::fromLatin1(testsupport::kDamagedHeadword)));
    EXPECT_TRUE(db().damageMet());
}

}  // namespace

namespace {

// A listing the headword list cannot answer (a search in the definitions) lists, in its order,
// every intact entry it finds; the damaged one is left out.
TEST_F(DamagedFile, ASearchInTheDefinitionsListsTheIntactEntriesItFinds) {
    const qint64 lost = damagedId();
    dico::SearchFields fields;
    fields.definitions = true;
    const auto clause = dico::textSearchClause(dico::SearchMode::Containing, fields, QStringLiteral("i"), 1);
    ASSERT_TRUE(clause);
    const dico::ListedRows found = dico::listRows(db(), QString(), *clause, true);
    ASSERT_FALSE(found.fromMemory());
    // The same search with the damaged row left out of the statement's own reading.
    QString sql = dico::listStatement(QString(), *clause);
    sql.replace(QStringLiteral("FROM Verbaro"),
                QStringLiteral("FROM (SELECT * FROM Verbaro WHERE ID <> %1) AS Verbaro").arg(lost));
    platform::Database other;
    other.open(path, dico::keyText(app), platform::Database::Mode::ReadOnly);
    dico::registerFieldTextFunction(other);
    platform::Statement st = other.prepare(sql);
    st.bindAll(clause->args);
    QList<qint64> expected;
    while (st.step()) expected << st.int64(0);
    QList<qint64> listed;
    for (int i = 0; i < found.size(); ++i) listed << found.row(i).id;
    EXPECT_GT(expected.size(), 10);
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(db().damageMet());
}

}  // namespace
