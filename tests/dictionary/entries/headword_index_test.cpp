// The headword list in memory against the statements it stands for, on real dictionaries:
// every listing it answers gives the rows, the order (ties included) and the properties row
// the SQL gives, also after every kind of write the program makes.
#include "dictionary/entries/headword_index.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <limits>
#include <random>

#include "app/verbaro.h"
#include "dictionary/csv/csv_exchange.h"
#include "dictionary/csv/csv_export.h"
#include "dictionary/csv/csv_import.h"
#include "dictionary/entries/entry_save.h"
#include "dictionary/entries/sortkey.h"
#include "dictionary/entries/sqlite_text.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/maintenance.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/process_limits.h"
#include "support/random_entries.h"
#include "support/test_support.h"

namespace {

using dico::ListClause;

dico::ListedRows bySql(platform::Database &db, const QString &prefix, const ListClause &clause, bool editor) {
    dico::ListedRows out;
    out.sql = dico::queryRows(db, prefix, clause, editor);
    return out;
}

// The memory answers the clause, and as the statement does.
void expectSameListing(platform::Database &db, const QString &prefix, const ListClause &clause, bool editor) {
    SCOPED_TRACE(
        QStringLiteral("prefix \"%1\", clause %2, values (%3), editor %4")
            .arg(prefix, clause.sql, clause.args.isEmpty() ? QString() : clause.args.first().toString())
            .arg(editor)
            .toStdString());
    ASSERT_TRUE(clause.headwords.has_value());
    const dico::ListedRows memory = dico::listRows(db, prefix, clause, editor);
    ASSERT_TRUE(memory.fromMemory());
    EXPECT_EQ(testsupport::describeListing(memory),
              testsupport::describeListing(bySql(db, prefix, clause, editor)));
}

// Every clause the headword list answers, for dictionary language `langue`.
std::vector<std::pair<QString, ListClause>> clauseTable(qint64 langue) {
    std::vector<std::pair<QString, ListClause>> out;
    for (const char *prefix : {"", "!", "a", "B", "_", "%", "\\", "é", "-", " "})
        out.push_back({QString::fromUtf8(prefix), dico::wholeListClause(dico::defaultClause())});
    for (const auto mode :
         {dico::SearchMode::StartingWith, dico::SearchMode::Identical, dico::SearchMode::Containing})
        for (const char *text : {"", "a", "A", "é", "É", "_", "%", "\\", "ab", "ж", "a_", " ", "'", "zZ", "Σ",
                                 "\uFFFD", "a\uFFFD", "\u0080", "b/"}) {
            const auto clause = dico::textSearchClause(mode, {}, QString::fromUtf8(text), langue);
            if (mode != dico::SearchMode::StartingWith && !*text) continue;
            out.push_back({QString(), *clause});
        }
    for (const QString &op : dico::tagOperators())
        for (const char *value : {"0", "1", "5", "-4", "12", "2147483647"})
            out.push_back({QString(), *dico::tagSearchClause(op, QString::fromLatin1(value))});
    for (const bool hidden : {false, true})
        out.push_back({QString(), dico::visibilityClause(hidden, langue)});
    return out;
}

// The duplicate check of a save (dico::headwordExists) answers from the memory, and as the
// statement does, for every headword of the table, other cases and accents of it, spaces around
// it, the properties row's and headwords no row has.
void expectDuplicateChecksAgree(platform::Database &db) {
    dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
    ASSERT_NE(index, nullptr);
    QStringList candidates = {QString(), QStringLiteral(" "), QStringLiteral("zzzq"),
                              QStringLiteral("\uFFFD")};
    platform::Statement st = db.prepare(QStringLiteral("SELECT mot FROM Verbaro"));
    while (st.step()) {
        const QString mot = st.text(0);
        candidates << mot << mot.toUpper() << mot.toLower() << mot + QLatin1Char(' ')
                   << QLatin1Char(' ') + mot << dico::Assigne_ASCII(mot, 1)
                   << mot.normalized(QString::NormalizationForm_D);
    }
    for (const QString &h : candidates) {
        SCOPED_TRACE(h.toStdString());
        ASSERT_TRUE(index->holdsHeadword(h, dico::kPropertiesRowId).has_value());
        const bool bySql =
            db.scalar(QStringLiteral("SELECT 1 FROM Verbaro WHERE mot = ? AND ID <> ? LIMIT 1"),
                      {h, dico::kPropertiesRowId})
                .isValid();
        EXPECT_EQ(dico::headwordExists(db, h), bySql);
    }
}

class HeadwordIndex : public testsupport::DictionaryTest {
protected:
    // A generated dictionary of `count` entries with odd rows, open in app.
    void open(unsigned seed, int count, qint64 langue = 1) {
        std::mt19937 rng(seed);
        path = testsupport::makeDictionary(dir.path(), QStringLiteral("g%1.dico").arg(seed),
                                           testsupport::randomEntries(rng, count), langue);
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        testsupport::writeOddRows(*app.DB);
    }
    // A few listings of both orders, checked after each write.
    void expectListingsAgree() {
        platform::Database &db = *app.DB;
        for (const bool editor : {false, true}) {
            expectSameListing(db, QString(), dico::wholeListClause(dico::defaultClause()), editor);
            expectSameListing(db, QStringLiteral("b"), dico::wholeListClause(dico::defaultClause()), editor);
            expectSameListing(db, QString(), *dico::tagSearchClause(QStringLiteral(">"), QStringLiteral("2")),
                              editor);
            expectSameListing(
                db, QString(),
                *dico::textSearchClause(dico::SearchMode::Containing, {}, QStringLiteral("a"), 3), editor);
            expectSameListing(db, QString(), dico::visibilityClause(true, 19), editor);
        }
    }
    QString path;
};

TEST_F(HeadwordIndex, EveryListingEqualsItsStatementOnGeneratedDictionaries) {
    for (const auto &[seed, langue] : {std::pair{1u, qint64(1)}, {2u, 3}, {3u, 19}, {4u, 1}}) {
        SCOPED_TRACE(seed);
        open(seed, 400, langue);
        if (seed == 4) {  // NUL bytes inside texts, where the engine's comparisons stop early
            app.DB->execute(
                QStringLiteral("UPDATE Verbaro SET mot = 'b' || char(0) || 'a', mot_ascii = 'B' || "
                               "char(0) || 'A' WHERE ID IN (20, 21)"),
                {});
            app.DB->execute(
                QStringLiteral("UPDATE Verbaro SET mot = 'b' || char(0) || 'z', mot_ascii = 'b' || "
                               "char(0) || 'z' WHERE ID = 22"),
                {});
            // Bytes the engine does not read one character per UTF-8 sequence: a cut sequence, a
            // stray continuation byte after "é", an overlong "/", U+FFFF (read as U+FFFD).
            app.DB->execute(
                QStringLiteral("UPDATE Verbaro SET mot = CAST(X'61C3' AS TEXT), mot_ascii = CAST(X'41C3' AS "
                               "TEXT) WHERE ID = 23"),
                {});
            app.DB->execute(
                QStringLiteral("UPDATE Verbaro SET mot = CAST(X'C3A980' AS TEXT), mot_ascii = CAST(X'C3A980' "
                               "AS TEXT) WHERE ID = 24"),
                {});
            app.DB->execute(QStringLiteral("UPDATE Verbaro SET mot = CAST(X'62C0AF' AS TEXT) WHERE ID = 25"),
                            {});
            app.DB->execute(
                QStringLiteral("UPDATE Verbaro SET mot = 'a' || char(65535), mot_ascii = 'A' || char(65535) "
                               "WHERE ID = 26"),
                {});
        }
        for (const auto &[prefix, clause] : clauseTable(langue))
            for (const bool editor : {false, true}) expectSameListing(*app.DB, prefix, clause, editor);
        app.DB.reset();
    }
}

// Headwords that sort before the properties row's "! ..." (empty, or beginning with a space):
// the properties row is listed first all the same, by the statement and by the memory, whether
// the listing sorts a few rows or walks many.
TEST_F(HeadwordIndex, ThePropertiesRowIsListedFirstWhereverItSorts) {
    for (const int fillers : {2, 200}) {
        SCOPED_TRACE(fillers);
        std::vector<dico::EntryValues> entries = {
            {"", "d", "", "", 0, 1}, {" espace", "d", "", "", 0, 1}, {"  deux", "d", "", "", 0, 0}};
        for (int i = 0; i < fillers; ++i)
            entries.push_back({QStringLiteral("mot%1").arg(i), "d", "", "", 3, 1});
        path = testsupport::makeDictionary(dir.path(), QStringLiteral("avant%1.dico").arg(fillers), entries);
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        ASSERT_LT(app.DB->scalar("SELECT min(mot_ascii) FROM Verbaro WHERE ID > 1").toString(),
                  app.DB->scalar("SELECT mot_ascii FROM Verbaro WHERE ID = 1").toString());
        for (const ListClause &clause :
             {dico::wholeListClause(dico::defaultClause()), *dico::tagSearchClause(">=", "0")})
            for (const bool editor : {false, true}) {
                const dico::ListedRows bySql_ = bySql(*app.DB, QString(), clause, editor);
                ASSERT_TRUE(bySql_.propertiesRowListed());
                EXPECT_EQ(bySql_.row(0).id, dico::kPropertiesRowId);
                EXPECT_EQ(bySql_.row(1).mot, "");
                EXPECT_EQ(bySql_.size(), fillers + (editor ? 4 : 3));
                expectSameListing(*app.DB, QString(), clause, editor);
            }
        app.DB.reset();
    }
}

TEST_F(HeadwordIndex, DuplicateCheckAgreesWithTheTableOnGeneratedDictionaries) {
    for (const unsigned seed : {31u, 32u, 33u}) {
        SCOPED_TRACE(seed);
        open(seed, 300);
        // A NUL byte inside a headword, and bytes that are not UTF-8.
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET mot = 'b' || char(0) || 'a' WHERE ID = 20"), {});
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET mot = CAST(X'61C3' AS TEXT) WHERE ID = 21"), {});
        expectDuplicateChecksAgree(*app.DB);
        app.DB.reset();
    }
}

// A table whose headword column names a collation (as another program may write it) is asked
// by the statement, which follows the collation.
TEST(HeadwordDuplicates, ATableNamingACollationIsAskedByItsStatement) {
    platform::Database db;
    db.open(QStringLiteral(":memory:"), {}, platform::Database::Mode::ReadWriteCreate);
    db.execute(
        QStringLiteral("CREATE TABLE Verbaro (ID INTEGER PRIMARY KEY, mot TEXT COLLATE NOCASE, "
                       "mot_ascii TEXT, tag INTEGER, visible INTEGER)"));
    db.execute(
        QStringLiteral("INSERT INTO Verbaro VALUES (1, 'props', 'PROPS', 2147483647, 1), "
                       "(2, 'Abc', 'ABC', 0, 1)"));
    dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
    ASSERT_NE(index, nullptr);
    EXPECT_FALSE(index->holdsHeadword(QStringLiteral("abc"), dico::kPropertiesRowId).has_value());
    EXPECT_TRUE(dico::headwordExists(db, QStringLiteral("abc")));
    EXPECT_TRUE(dico::headwordExists(db, QStringLiteral("ABC")));
    EXPECT_FALSE(dico::headwordExists(db, QStringLiteral("props")));
}

TEST_F(HeadwordIndex, FollowsEveryWriteOfTheProgram) {
    open(7, 300);
    platform::Database &db = *app.DB;
    expectListingsAgree();
    dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
    ASSERT_NE(index, nullptr);
    const dico::HeadwordStore *store = index->store().get();

    std::mt19937 rng(99);
    const auto draft = [&] {
        dico::EntryDraft d;
        d.headword = testsupport::randomHeadword(rng).trimmed() + QStringLiteral("x");
        d.def = QStringLiteral("def");
        d.tag = QString::number(rng() % 10);
        d.visible = rng() % 4 != 0;
        return d;
    };
    const auto someId = [&] {
        return db.scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE ID <> 1 ORDER BY random() LIMIT 1"))
            .toLongLong();
    };
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        switch (rng() % 4) {
            case 0:
                ASSERT_TRUE(dico::insertEntry(db, draft(), 1).stored());
                break;
            case 1:
                ASSERT_TRUE(dico::updateEntry(db, someId(), draft(), 1).stored());
                break;
            case 2:
                ASSERT_TRUE(dico::deleteEntry(db, someId()));
                break;
            default: {  // a duplicate: the same headword again
                dico::EntryDraft d = draft();
                d.headword =
                    db.scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = ?"), {someId()}).toString();
                if (d.headword.isEmpty()) d.headword = QStringLiteral("vide");
                ASSERT_TRUE(dico::insertEntry(db, d, 1).stored());
            }
        }
        expectListingsAgree();
        if (step % 8 == 0) expectDuplicateChecksAgree(db);
    }
    expectDuplicateChecksAgree(db);
    // One-row writes changed the list in place: it was never read again whole.
    EXPECT_EQ(dico::HeadwordIndex::of(db), index);
    EXPECT_EQ(index->store().get(), store);

    // A save that fails midway changes nothing.
    testsupport::allowTriggers(db);
    db.execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Verbaro WHEN NEW.mot = 'refus' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    dico::EntryDraft refused = draft();
    refused.headword = QStringLiteral("refus");
    EXPECT_FALSE(dico::insertEntry(db, refused, 1).stored());
    expectListingsAgree();

    // Deletion by prefix, a CSV import replacing and adding entries, emptying.
    EXPECT_GT(dico::deleteEntriesByPrefix(db, QStringLiteral("a")), 0);
    expectListingsAgree();
    {
        Verbaro other;
        std::mt19937 rngOther(5);
        ASSERT_TRUE(testsupport::openDictionary(
            other, testsupport::makeDictionary(dir.path(), QStringLiteral("csv.dico"),
                                               testsupport::randomEntries(rngOther, 200))));
        const dico::ExportResult exported =
            dico::exportEntries(*other.DB, true, dico::exportCount(*other.DB, true), {});
        dico::ImportOptions options;
        options.policy = dico::DuplicatePolicy::AlwaysReplace;
        options.batchSize = 50;
        dico::ImportCallbacks goOn;
        goOn.goOnAfterFailure = [](const dico::FailedRecord &) { return true; };
        const dico::ImportOutcome out = dico::runImport(
            db, csvx::cutRecords(QString::fromUtf8(csvx::fileBytes(exported.records))), options, goOn);
        EXPECT_GT(out.added, 0);
        EXPECT_GT(out.replaced, 0);
    }
    expectListingsAgree();
    EXPECT_TRUE(dico::emptyDictionary(db).error.isEmpty());
    expectListingsAgree();
}

TEST_F(HeadwordIndex, RowsChangedWithoutReportIsReadAgainWhole) {
    open(11, 120);
    platform::Database &db = *app.DB;
    expectListingsAgree();
    // A DELETE without WHERE empties the table at once, row by row unreported.
    db.execute(QStringLiteral("DELETE FROM Verbaro"));
    expectListingsAgree();
    EXPECT_EQ(dico::listRows(db, QString(), dico::wholeListClause(dico::defaultClause()), true).size(), 0);
}

TEST_F(HeadwordIndex, ClosedAndReopenedDictionaryIsReadAgain) {
    open(13, 150);
    expectListingsAgree();
    app.DB.reset();
    {
        // Another program changes the file while it is closed.
        platform::Database other;
        other.open(path, dico::keyText(app));
        other.execute(QStringLiteral("UPDATE Verbaro SET mot = 'zzz', mot_ascii = 'ZZZ' WHERE ID % 2 = 0"),
                      {});
        other.execute(QStringLiteral("DELETE FROM Verbaro WHERE ID % 5 = 0"), {});
    }
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    expectListingsAgree();
}

// The whole reading makes room by the last ID and reads through a small page cache: far-apart
// IDs list as before, and the connection's cache size is given back.
TEST_F(HeadwordIndex, ReadingWholeLeavesTheConnectionAsItWas) {
    open(19, 200);
    platform::Database &db = *app.DB;
    db.execute(
        QStringLiteral("INSERT INTO Verbaro (ID, mot, mot_ascii, tag, visible) "
                       "VALUES (3000000, 'loin', 'LOIN', 0, 1)"));
    const QVariant cacheSize = db.scalar(QStringLiteral("PRAGMA cache_size"));
    ASSERT_EQ(cacheSize.toLongLong(), -65536);
    expectListingsAgree();
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA cache_size")), cacheSize);
    // Read again whole after a change nobody reported.
    db.execute(QStringLiteral("DELETE FROM Verbaro WHERE ID % 7 = 0"));
    expectListingsAgree();
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA cache_size")), cacheSize);
}

// Rows of far-apart IDs: the first reading makes room for the rows the file can hold, never for
// every ID up to the last, and goes on without the room when memory is short. Each dictionary
// opens and lists from memory within an address space of 64 MB above what the test uses, where
// room for the IDs would take over 100 MB: one row of the largest ID in a small file, and rows
// far apart in a file large enough for that much room. (Without the limit the room made is seen:
// the fallback would hide a reading that made room for every ID.)
TEST_F(HeadwordIndex, FarIdsOpenWithinAMemoryLimit) {
    struct Case {
        const char *name;
        qint64 farId;
        int largeRows;  // entries of 1 MB definitions
    };
    const Case cases[] = {
        {"one row of the largest ID", std::numeric_limits<qint64>::max(), 0},
        {"rows far apart in a large file", 3000000, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::vector<dico::EntryValues> entries;
            for (int i = 0; i < c.largeRows; ++i)
                entries.push_back(
                    {QStringLiteral("grand%1").arg(i), QString(1 << 20, QLatin1Char('d')), "", "", 0, 1});
            path = testsupport::makeDictionary(dir.path(), QStringLiteral("loin%1.dico").arg(c.largeRows),
                                               entries);
            platform::Database db;
            db.open(path, dico::keyText(app));
            db.execute(QStringLiteral("INSERT INTO Verbaro (ID, mot, mot_ascii, tag, visible) "
                                      "VALUES (?, 'loin', 'LOIN', 0, 1)"),
                       {c.farId});
        }
        {
            SCOPED_TRACE("the room made");
            ASSERT_TRUE(testsupport::openDictionary(app, path));
            const dico::HeadwordIndex *index = dico::HeadwordIndex::of(*app.DB);
            ASSERT_TRUE(index);
            // No row takes fewer than 24 bytes of the file.
            EXPECT_LE(index->roomMadeForRows(), std::size_t(QFileInfo(path).size() / 24));
            EXPECT_GE(index->roomMadeForRows(), std::size_t(c.largeRows + 2));
            app.DB.reset();
        }
        testsupport::AddressSpaceLimit limit(qint64(64) << 20);
        if (!limit.active()) GTEST_SKIP() << "the address space cannot be limited here";
        try {
            ASSERT_TRUE(testsupport::openDictionary(app, path));
            const dico::ListedRows rows =
                dico::listRows(*app.DB, QString(), dico::wholeListClause(dico::defaultClause()), true);
            EXPECT_TRUE(rows.fromMemory());
            ASSERT_EQ(rows.size(), c.largeRows + 2);
            EXPECT_EQ(rows.row(rows.size() - 1).id, c.farId);
        } catch (const std::bad_alloc &) {
            ADD_FAILURE() << "out of memory";
        }
        app.DB.reset();
    }
}

TEST_F(HeadwordIndex, ValuesOfOtherTypesAreListedByTheStatements) {
    open(17, 100);
    platform::Database &db = *app.DB;
    const ListClause whole = dico::wholeListClause(dico::defaultClause());
    ASSERT_TRUE(dico::listRows(db, QString(), whole, true).fromMemory());
    for (const char *odd :
         {"UPDATE Verbaro SET mot_ascii = x'41' WHERE ID = 4", "UPDATE Verbaro SET tag = 'abc' WHERE ID = 4",
          "UPDATE Verbaro SET visible = 1.5 WHERE ID = 4"}) {
        SCOPED_TRACE(odd);
        Verbaro fresh;
        ASSERT_TRUE(testsupport::openDictionary(fresh, path));
        fresh.DB->execute(QString::fromLatin1(odd), {});
        const dico::ListedRows rows = dico::listRows(*fresh.DB, QString(), whole, true);
        EXPECT_FALSE(rows.fromMemory());
        EXPECT_EQ(testsupport::describeListing(rows),
                  testsupport::describeListing(bySql(*fresh.DB, QString(), whole, true)));
        fresh.DB->execute(
            QStringLiteral("UPDATE Verbaro SET mot_ascii = 'A', tag = 0, visible = 1 WHERE ID = 4"), {});
    }
}

// The engine's LIKE and NOCASE ordering, byte for byte, over texts of every kind: ASCII in both
// cases, accents, other scripts, wildcards, escapes, and bytes that are not UTF-8.
TEST(SqliteText, LikeAndNocaseOrderAgreeWithTheEngine) {
    platform::Database db;
    db.open(QStringLiteral(":memory:"), {}, platform::Database::Mode::ReadWriteCreate);
    platform::Statement like =
        db.prepare(QStringLiteral("SELECT CAST(?2 AS TEXT) LIKE CAST(?1 AS TEXT) ESCAPE '\\'"));
    platform::Statement order = db.prepare(
        QStringLiteral("SELECT CASE WHEN CAST(?1 AS TEXT) = CAST(?2 AS TEXT) COLLATE NOCASE THEN 0 "
                       "WHEN CAST(?1 AS TEXT) < CAST(?2 AS TEXT) COLLATE NOCASE THEN -1 ELSE 1 END"));
    std::vector<QByteArray> texts = {"",
                                     "a",
                                     "A",
                                     "ab",
                                     "aB",
                                     "abc",
                                     "b",
                                     "_",
                                     "%",
                                     "\\",
                                     "a%",
                                     "a_c",
                                     "\xc3\xa9",
                                     "\xc3\x89",
                                     "\xd0\xb6",
                                     "\xd0\x96",
                                     "z",
                                     "Z",
                                     "[",
                                     "`",
                                     "\xc3",
                                     "\x80",
                                     "\xc0\xaf",
                                     "\xed\xa0\x80",
                                     "\xef\xbf\xbe",
                                     "a\xc3",
                                     QByteArray("a\0b", 3),
                                     QByteArray("a\0c", 3),
                                     "\\%\xc3\x80"};
    std::vector<QByteArray> patterns = {"", "%", "_", "a", "A%", "%b%", "a_c", "\\%", "\\_%", "\\\\%", "%\\",
                                        "_%_", "\xc3\xa9%", "%\xd0\x96", "\xef\xbf\xbd%", "a\\", "%%a", "%_",
                                        "\x80%", "%\xc3",
                                        // After "%", a lone continuation byte is a character of
                                        // its own, not a byte to find inside another one.
                                        "_%\x80"};
    std::mt19937 rng(3);
    const char alphabet[] = {'a', 'A', 'b', '%', '_', '\\', '\xc3', '\xa9', '\x80', 'z', '\0'};
    for (int i = 0; i < 400; ++i) {
        QByteArray t;
        for (int n = int(rng() % 6); n > 0; --n) t += alphabet[rng() % sizeof alphabet];
        (i % 2 ? texts : patterns).push_back(t);
    }
    for (const QByteArray &p : patterns)
        for (const QByteArray &t : texts) {
            like.reset();
            like.bind(1, p).bind(2, t);
            ASSERT_TRUE(like.step());
            EXPECT_EQ(dico::sqlLike(p, t), like.int64(0) == 1)
                << p.toHex().data() << " / " << t.toHex().data();
        }
    // Patterns with a literal form answer as the engine on every plain text.
    for (const QByteArray &p :
         {QByteArray("%ab%"), QByteArray("%Z%"), QByteArray("aB"), QByteArray("\xc3\xa9"),
          QByteArray("%\xc3\x89"
                     "b%"),
          QByteArray("%\\%%"), QByteArray("a\\_b%"), QByteArray("%\xc2\x80%")}) {
        EXPECT_TRUE(dico::LiteralLike::of(p).has_value()) << p.toHex().data();
        patterns.push_back(p);
    }
    for (const QByteArray &t : {QByteArray("xAbz"), QByteArray("\xc3\xa9"),
                                QByteArray("\xc3\x89"
                                           "Bz"),
                                QByteArray("a_b\xd0\x96"), QByteArray("%"), QByteArray("zz"),
                                QByteArray("a\xc2\x80"), QByteArray("\xc3\x80\xc2\x80")})
        texts.push_back(t);
    for (const QByteArray &p : patterns) {
        const std::optional<dico::LiteralLike> literal = dico::LiteralLike::of(p);
        if (!literal) continue;
        for (const QByteArray &t : texts) {
            if (!dico::isPlainText(t)) continue;
            like.reset();
            like.bind(1, p).bind(2, t);
            ASSERT_TRUE(like.step());
            EXPECT_EQ(literal->matches(t), like.int64(0) == 1)
                << p.toHex().data() << " / " << t.toHex().data();
        }
    }
    const std::pair<QByteArray, bool> plain[] = {
        {"", true},
        {"ab", true},
        {"\xc3\xa9\xd0\x96\xe3\x81\xbf\xf0\x9f\x98\x80", true},
        {"\xef\xbf\xbd", true},
        {QByteArray("a\0b", 3), false},
        {"\xc3", false},
        {"\x80", false},
        {"\xc3\xa9\x80", false},
        {"\xc0\xaf", false},
        {"\xe0\x80\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xef\xbf\xbe", false},
        {"\xef\xbf\xbf", false},
        {"\xf4\x90\x80\x80", false},
        {"\xf8\x88\x80\x80\x80", false},
    };
    for (const auto &[text, expected] : plain)
        EXPECT_EQ(dico::isPlainText(text), expected) << text.toHex().data();
    for (const QByteArray &p : {QByteArray("%a"), QByteArray("a%b"), QByteArray("%"), QByteArray("a_"),
                                QByteArray("a\\"), QByteArray("\xc3%")})
        EXPECT_FALSE(dico::LiteralLike::of(p).has_value()) << p.toHex().data();

    for (const QByteArray &a : texts)
        for (const QByteArray &b : texts) {
            order.reset();
            order.bind(1, a).bind(2, b);
            ASSERT_TRUE(order.step());
            const int mine = dico::sqlNocaseCompare(a, b);
            EXPECT_EQ(mine < 0   ? -1
                      : mine > 0 ? 1
                                 : 0,
                      int(order.int64(0)))
                << a.toHex().data() << " / " << b.toHex().data();
        }
}

}  // namespace
