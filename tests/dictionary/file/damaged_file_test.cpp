// A dictionary with one damaged page in one entry's row gives back all that is intact: the
// headword list holds every row, the unreadable one marked, each intact entry reads on the
// same connection after the damage was met, and the connection tells damage from the ordinary
// failures that follow it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <optional>

#include "dictionary/csv/csv_export.h"
#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/headword_index.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/integrity.h"
#include "dictionary/file/open_state.h"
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
// connection says damage, not "no dictionary", and so does the whole-file check.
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
    EXPECT_TRUE(c.propertiesUnread);
    EXPECT_TRUE(c.damaged);
    EXPECT_FALSE(dico::opensAsDictionary(path, dico::keyText(app)));
    const dico::Wholeness w = dico::checkDictionaryWhole(path, dico::keyText(app));
    EXPECT_EQ(w.result, dico::Wholeness::Result::Damaged) << w.reason.toStdString();
}

// The list of a damaged file is read through a small page cache, as a whole file's is: also on
// the connection made anew after each damage met, which its setup gives the program's large
// cache. Here the properties row's leaf is damaged (the whole reading fails at once): after the
// reading of 10 MB of rows, the engine's cache holds less than a third of them (the small cache
// about 2.3 MB; the large one held 12.9 MB).
TEST(DamagedOpening, TheListOfADamagedFileIsReadThroughASmallPageCache) {
    testsupport::TempFolder dir;
    Verbaro app;
    constexpr int kEntries = 20000;
    std::vector<dico::EntryValues> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.push_back({QStringLiteral("mot%1").arg(i, 5, 10, QLatin1Char('0')),
                           QStringLiteral("<p>%1</p>").arg(QString(400, QLatin1Char('d'))),
                           {},
                           {}});
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("grand.dico"), entries);
    ASSERT_FALSE(path.isEmpty());
    qint64 at = 0;
    {
        // The entry table's first leaf: the left-most child from its root down.
        platform::Database db;
        db.open(path, dico::keyText(app), platform::Database::Mode::FileAlone);
        qint64 page = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Verbaro'"))
                          .toLongLong();
        for (int depth = 0; depth < 10; ++depth) {
            const QByteArray data =
                db.scalar(QStringLiteral("SELECT data FROM sqlite_dbpage WHERE pgno = ?"), {page})
                    .toByteArray();
            ASSERT_GT(page, 1);
            ASSERT_GT(data.size(), 16);
            const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
            if (bytes[0] == 0x0d) break;
            ASSERT_EQ(bytes[0], 0x05) << "no page of a table's tree";
            page = qFromBigEndian<quint32>(bytes + qFromBigEndian<quint16>(bytes + 12));
        }
        at = (page - 1) * db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong() + 500;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    QByteArray bytes = file.read(4);
    for (char &b : bytes) b = char(b ^ 0x5a);
    ASSERT_TRUE(file.seek(at) && file.write(bytes) == 4);
    file.close();
    const qint64 fileSize = QFileInfo(path).size();
    ASSERT_GT(fileSize, 8 << 20);

    ASSERT_TRUE(testsupport::openDictionary(app, path));
    EXPECT_TRUE(dico::settingsUnread(app));
    const dico::ListedRows listed =
        dico::listRows(*app.DB, QString(), dico::wholeListClause(dico::defaultClause()), false);
    ASSERT_TRUE(listed.fromMemory());
    EXPECT_GE(listed.size(), kEntries - 4) << "the entries past the first leaf are listed";
    int used = 0, highest = 0;
    ASSERT_EQ(sqlite3_db_status(app.DB->handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0), SQLITE_OK);
    EXPECT_LT(used, fileSize / 3) << "the cache holds " << used << " bytes of a file of " << fileSize;
    EXPECT_EQ(app.DB->scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -65536)
        << "the connection's own cache is given back";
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

namespace {

// Damage where the properties row lies: the dictionary opens all the same, read with a new
// dictionary's settings and nothing written, and its headword list holds every row the engine
// reads one by one but the properties row; the settings of a whole copy are read from the copy
// itself.
class DamagedProperties : public ::testing::TestWithParam<testsupport::Damage> {
protected:
    DamagedProperties() { testsupport::setFrenchTexts(app); }
    testsupport::TempFolder dir;
    Verbaro app;
};

QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(DamagedProperties, TheDictionaryOpensWithDefaultSettingsAndListsEveryIntactEntry) {
    const QString path = testsupport::makeDamagedCopy(GetParam(), dir.path(), QStringLiteral("Lexique.dico"));
    const QString whole =
        testsupport::makeUndamagedCopy(GetParam(), dir.path(), QStringLiteral("whole.dico"));
    ASSERT_FALSE(path.isEmpty());
    // The whole copy keeps an editor password of its own.
    ASSERT_NO_FATAL_FAILURE(
        testsupport::storeEditorPassword(app, whole, QStringLiteral("mot-de-passe-de-la-copie")));
    const testsupport::RowsReadOneByOne engine = testsupport::readOneByOne(path, whole);
    ASSERT_FALSE(engine.whole.contains(dico::kPropertiesRowId)) << "the damage misses the properties row";
    QList<qint64> expected = engine.whole + engine.idOnly;
    expected.removeAll(dico::kPropertiesRowId);
    std::sort(expected.begin(), expected.end());
    ASSERT_GT(expected.size(), 10);

    // The options of the dictionary open before, all unlike a new dictionary's.
    dico::readPropertiesRecord(app, testsupport::distinctRecordValues().join(QStringLiteral("\r\n")),
                               QStringLiteral("<p>avant</p>"));
    const QByteArray before = bytesOf(path);
    dico::Connection c = dico::connectDictionary(path, dico::keyText(app));
    ASSERT_EQ(c.status, dico::Connection::Status::Connected) << c.error.toStdString();
    EXPECT_TRUE(c.propertiesUnread);
    EXPECT_TRUE(c.damaged);
    const dico::OpenedDictionary opened = dico::installDictionary(app, path, std::move(c));
    dico::finishOpening(app);
    EXPECT_FALSE(opened.recordWritten);
    EXPECT_FALSE(opened.passwordRequired);
    EXPECT_LT(opened.reading.missingIndex, 0) << "no box of options that could not be loaded";
    EXPECT_TRUE(dico::settingsUnread(app));

    Verbaro fresh;
    testsupport::setFrenchTexts(fresh);
    dico::resetOptions(fresh, 0);
    EXPECT_EQ(dico::buildPropertiesRecord(app), dico::buildPropertiesRecord(fresh));
    EXPECT_EQ(app.Dico_Description, fresh.Dico_Description);
    EXPECT_EQ(app.ProprietesDico, dico::buildPropertiesRecord(fresh));

    const testsupport::ListedIds listed = testsupport::listedIds(*app.DB);
    QList<qint64> ids = listed.read + listed.marked;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(app.DB->damageMet());
    // The new dictionary's record never takes the place of the dictionary's own.
    EXPECT_THROW(dico::writePropertiesRecord(*app.DB, app.ProprietesDico), platform::DatabaseError);
    EXPECT_EQ(bytesOf(path), before) << "the opening or the record's write changed the file";

    // A copy's settings come from its own properties row; the damaged file gives none.
    const std::optional<dico::DicoSettings> copy = dico::recordedSettings(app, whole);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Dico_PassRedacteur, QStringLiteral("mot-de-passe-de-la-copie"));
    EXPECT_EQ(dico::buildPropertiesRecord(app), dico::buildPropertiesRecord(fresh))
        << "the copy's read into app";
    EXPECT_FALSE(dico::recordedSettings(app, path));
    EXPECT_FALSE(dico::opensAsDictionary(path, dico::keyText(app)));
    EXPECT_TRUE(dico::opensAsDictionary(whole, dico::keyText(app)));
    app.DB.reset();
    EXPECT_EQ(dico::checkDictionaryWhole(path, dico::keyText(app)).result, dico::Wholeness::Result::Damaged);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedProperties, testsupport::propertiesRowDamages(),
                         testsupport::damageTestName);

}  // namespace
