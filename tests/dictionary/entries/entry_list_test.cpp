/*
 * Checks which headwords each list or search clause brings back from a small real SQLite file,
 * then the heading's counts and the colour picked for a tag. The fixture fills a fresh database
 * before each of its tests. A test builds a clause, runs it through queryRows and compares
 * headwords in listed order, so sorting is checked along with matching. The heading and colour
 * tests call plain functions on tables of inputs and need no database.
 */
#include "dictionary/entries/entry_list.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "app/verbaro.h"
#include "pages/tag_colour.h"
#include "platform/database.h"
#include "support/test_support.h"

using namespace dico;

namespace {

// The row is stored with "! " before this text, which sorts it first; lists give it back without
// that prefix.
const QString kAbout = QStringLiteral("À PROPOS DE CE DICO...");
const QString kHeader = QStringLiteral(
    "<!--debut_entete--><style type=\"text/css\">p { font-family: Arial; color: #FF0000; }</style>"
    "<!--fin_entete-->");

struct Entry {
    QString mot;
    QString def;
    QString ref;
    QString notes;
    QVariant tag;
    QVariant visible;
};

// A small real dictionary file: the properties row, then entries whose sort key is the
// lower-cased headword.
class EntryListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SQL functions belong to one SQLite connection, so the registration follows the opening
        // and comes before the first query.
        db.open(dir.file("t.dico"), "aes256:test", platform::Database::Mode::ReadWriteCreate);
        registerFieldTextFunction(db);
        db.execute(
            "CREATE TABLE Verbaro (ID INTEGER NOT NULL, mot TEXT, def TEXT, img BLOB, son BLOB, pdf BLOB, "
            "ref TEXT, notes TEXT, tag INTEGER, mot_ascii TEXT, imgname TEXT, sonname TEXT, pdfname TEXT, "
            "visible INTEGER, PRIMARY KEY(ID));");
        // No ID is given, so SQLite numbers rows from 1 and this one must go in first. The INTEGER
        // columns turn its two texts into numbers; the huge tag lies above every limit the tag
        // searches use.
        insert({QStringLiteral("! À PROPOS DE CE DICO..."), QString(), QString(), QString(),
                QStringLiteral("2147483647"), QStringLiteral("1")});
        // The odd headwords carry LIKE's wildcards _ and % and the escape character \. An empty
        // QVariant() stores NULL: 50% has no tag, nul no visibility.
        const Entry entries[] = {
            {"chat", kHeader + "<p>Petit <b>fél</b>in domestique</p>", "", "", 3, 1},
            {"chien", kHeader + "<p>Animal&nbsp;<i>fidèle</i></p>", kHeader + "voir chat", kHeader + "l'eau",
             5, 1},
            {"chut", kHeader + "silence", "", "", 12, 1},
            {"ch_t", kHeader + "un mot bizarre", "", "", 0, 1},
            {"50%", kHeader + "cinquante pour cent", "", "", QVariant(), 1},
            {"a\\b", kHeader + "barre", "", "", 3, 1},
            {"caché", kHeader + "entrée masquée", "", "", 3, 0},
            {"nul", kHeader + "visibilité vide", "", "", 3, QVariant()},
        };
        for (const Entry &e : entries) insert(e);
    }

    // Lower-casing keeps accents, so the sort key of caché is caché, not cache.
    void insert(const Entry &e) {
        db.execute(
            "INSERT INTO Verbaro (mot, def, ref, notes, tag, mot_ascii, visible) VALUES (?,?,?,?,?,?,?)",
            {e.mot, e.def, e.ref, e.notes, e.tag, e.mot.toLower(), e.visible});
    }

    // Keeps the order of queryRows, so expected lists check sorting too. By default it lists as a
    // reader, without hidden entries.
    QStringList words(const std::optional<ListClause> &clause, bool editor = false,
                      const QString &prefix = {}) {
        EXPECT_TRUE(clause.has_value());
        QStringList out;
        for (const Row &r : queryRows(db, prefix, *clause, editor).rows) out << r.mot;
        return out;
    }

    // Declared before db, so the folder is destroyed after the database whose file it holds.
    testsupport::TempFolder dir;
    platform::Database db;
};

}  // namespace

TEST_F(EntryListTest, WholeListShowsPropertiesRowFirstAndHidesHiddenEntriesFromReaders) {
    const ListClause whole{defaultClause(), {}};
    Listing l = queryRows(db, {}, whole, false);
    ASSERT_TRUE(l.propertiesRowListed);
    EXPECT_EQ(l.rows[0].mot, QStringLiteral("À PROPOS DE CE DICO..."));
    EXPECT_EQ(l.rows[0].id, 1);
    EXPECT_EQ(words(whole),
              (QStringList{"À PROPOS DE CE DICO...", "50%", "a\\b", "ch_t", "chat", "chien", "chut"}));
    // Seven rows are listed, but the properties row is no entry: 7 - 1 = 6.
    EXPECT_EQ(l.entryCount(), 6);
    // In editor mode hidden entries, NULL visibility included, are listed too, marked hidden.
    const Listing editor = queryRows(db, {}, whole, true);
    EXPECT_EQ(editor.entryCount(), 8);
    QStringList hidden;
    for (const Row &r : editor.rows)
        if (!r.visible) hidden << r.mot;
    EXPECT_EQ(hidden, (QStringList{"caché", "nul"}));
}

TEST_F(EntryListTest, PrefixNarrowsBySortKeyOrByHeadwordForExclamationMark) {
    const ListClause whole{defaultClause(), {}};
    // ch_t leads because _ (0x5F) sorts before a (0x61).
    EXPECT_EQ(words(whole, false, "ch"), (QStringList{"ch_t", "chat", "chien", "chut"}));
    // "_" in a prefix is a letter, not a wildcard.
    EXPECT_EQ(words(whole, false, "ch_"), (QStringList{"ch_t"}));
    // With a prefix the properties row is never listed first; "!" lists nothing else here.
    Listing bang = queryRows(db, "!", whole, false);
    EXPECT_FALSE(bang.propertiesRowListed);
    EXPECT_TRUE(bang.rows.empty());
}

TEST_F(EntryListTest, TextSearchesFindExactlyWhatTheyMean) {
    using M = SearchMode;
    // The flags select headword, definition, ref and notes, in that order. The trailing underscore
    // keeps this name from hiding the fixture's words(), called below.
    const SearchFields words_{true, false, false, false};
    const SearchFields defs{false, true, false, false};
    const SearchFields notes{false, false, false, true};
    const SearchFields wordsRefs{true, false, true, false};
    // Finds chat by its headword and chien by its ref, "voir chat". In the cases, félin matches
    // only if inline tags vanish without leaving a space, and "animal fidèle" only if &nbsp;
    // counts as a plain space. Escaping 30000 % signs would give 60000 bytes, beyond SQLite's
    // default LIKE pattern limit of 50000.
    struct Case {
        M mode;
        SearchFields fields;
        QString text;
        QStringList expected;
    } cases[] = {
        {M::StartingWith, words_, "ch", {"ch_t", "chat", "chien", "chut"}},
        {M::StartingWith, words_, "CH", {"ch_t", "chat", "chien", "chut"}},  // ASCII case ignored
        {M::StartingWith, defs, "petit", {"chat"}},                          // the CSS header is not text
        {M::StartingWith, defs, "<!--", {}},
        {M::Containing, defs, "font", {}},  // markup and style words do not match
        {M::Containing, defs, "color", {}},
        {M::Containing, defs, "félin", {"chat"}},  // inline tags join the word
        {M::Containing, defs, "animal fidèle", {"chien"}},
        {M::Containing, notes, "l'eau", {"chien"}},
        {M::Containing, wordsRefs, "chat", {"chat", "chien"}},
        {M::Identical, words_, "ch_t", {"ch_t"}},  // "_" is no wildcard
        {M::Identical, words_, "50%", {"50%"}},    // nor is "%"
        {M::Containing, words_, "%", {"50%"}},
        {M::Containing, words_, "\\", {"a\\b"}},
        {M::Identical, words_, "CHAT", {"chat"}},
        {M::Containing, words_, "'", {}},
        {M::Containing, words_, "caché", {}},  // hidden from readers
        // A NUL character is no end of the text: it is dropped.
        {M::StartingWith, words_, QString(QChar(0)) + "zzz", {}},
        {M::StartingWith, words_, QString(QChar(0)) + "ch", {"ch_t", "chat", "chien", "chut"}},
        {M::Containing, words_, "ch" + QString(QChar(0)) + "ien", {"chien"}},
        {M::Identical, words_, QString(QChar(0)), {}},
        // Texts far longer than any headword: searched, never refused by the engine.
        {M::Containing, words_, QString(30000, QLatin1Char('%')), {}},
        {M::StartingWith, words_, QString(60000, QLatin1Char('a')), {}},
        {M::Containing, wordsRefs, QString(20000, QChar(0x00E9)), {}},
        {M::Identical, words_, QString(26000, QLatin1Char('_')), {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(words(textSearchClause(c.mode, c.fields, c.text, 1)), c.expected) << c.text.toStdString();
    }
    EXPECT_FALSE(
        textSearchClause(M::Containing, SearchFields{false, false, false, false}, "x", 1).has_value());
}

TEST_F(EntryListTest, SearchOrderColumnFollowsTheDictionaryLanguage) {
    const QString sql = textSearchClause(SearchMode::Identical, {true, false, false, true}, "chat", 3)->sql;
    // AND binds tighter than OR in SQL, so the NOT NULL test guards only the notes condition: a
    // headword match still counts where the notes are NULL.
    EXPECT_TRUE(sql.startsWith(" WHERE mot LIKE ? ESCAPE '\\' or NOTES IS NOT NULL AND "))
        << sql.toStdString();
    // ID breaks ties, so entries with equal headwords keep a fixed order.
    EXPECT_TRUE(sql.endsWith(" ORDER BY mot COLLATE NOCASE ASC, ID"));
    struct {
        qint64 langue;
        const char *column;
    } orders[] = {{1, "mot_ascii"}, {2, "mot_ascii"}, {3, "mot"},        {4, "mot"},      {9, "mot_ascii"},
                  {10, "mot"},      {19, "mot"},      {20, "mot_ascii"}, {0, "mot_ascii"}};
    for (const auto &o : orders) EXPECT_EQ(orderColumn(o.langue), QLatin1String(o.column)) << o.langue;
}

TEST_F(EntryListTest, TagSearchTakesOnlyKnownOperatorsAndWholeNumbers) {
    // caché and nul also have tag 3 but are hidden from readers. The tag of 50% is NULL, for which
    // no SQL comparison is true, so even <> 3 leaves it out. Spaces around the value are accepted.
    struct Case {
        QString op;
        QString value;
        QStringList expected;
    } cases[] = {
        {"=", "3", {"a\\b", "chat"}},
        {"<", "5", {"a\\b", "ch_t", "chat"}},
        {"<=", "5", {"a\\b", "ch_t", "chat", "chien"}},
        // The properties row matches these and, coming first, is listed first.
        {"<>", "3", {kAbout, "ch_t", "chien", "chut"}},
        {">", "5", {kAbout, "chut"}},
        {">=", " 5 ", {kAbout, "chien", "chut"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(words(tagSearchClause(c.op, c.value)), c.expected) << c.op.toStdString();
    // An operator cannot be bound as a parameter the way a value can, so one outside the known
    // list must yield no clause at all.
    EXPECT_FALSE(tagSearchClause("= 1 OR 1=1 --", "3").has_value());
    EXPECT_FALSE(tagSearchClause("LIKE", "3").has_value());
    EXPECT_FALSE(tagSearchClause("=", "3 OR 1=1").has_value());
    EXPECT_FALSE(tagSearchClause("=", "").has_value());
}

// The properties row has visibility 1, yet the listing of visible entries must leave it out.
TEST_F(EntryListTest, HiddenListingTakesEverythingNotVisible) {
    // An entry whose visibility is NULL counts as hidden, there too.
    EXPECT_EQ(words(visibilityClause(true, 1), true), (QStringList{"caché", "nul"}));
    // An entry without a tag is still a visible entry.
    EXPECT_EQ(words(visibilityClause(false, 1), true),
              (QStringList{"50%", "a\\b", "ch_t", "chat", "chien", "chut"}));
}

TEST(EntryListHeading, CountsEntriesAndNarrowedLists) {
    // skip comes off rows first: 13 - 1 = 12, 1 - 1 = 0. As usual in French, 0 and 1 take the
    // singular. A narrowed list adds the total after a slash and has a wider indent.
    struct Case {
        int rows, skip;
        bool narrowed;
        qint64 total;
        const char *expected;
    } cases[] = {
        {13, 1, false, 0, "     12 entrées"},         {1, 1, false, 0, "     0 entrée"},
        {0, 0, true, 12, "          0 entrée / 12"},  {1, 0, true, 12, "          1 entrée / 12"},
        {2, 0, true, 12, "          2 entrées / 12"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(countHeading(c.rows, c.skip, c.narrowed, c.total, "entrée", "entrées"),
                  QString::fromUtf8(c.expected));
}

TEST(TagColour, ReductionAndColourIndex) {
    // Digits are summed until one is left: 38 gives 11, then 2; 2147483647 gives 46, 10, then 1.
    // Zero and -15 stay as they are.
    struct {
        qint64 n, reduced;
    } reductions[] = {{9, 9}, {10, 1}, {12, 3}, {0, 0}, {-15, -15}, {38, 2}, {99, 9}, {2147483647, 1}};
    for (const auto &r : reductions) EXPECT_EQ(pages::ReduisTag(r.n), r.reduced) << r.n;
    // Option 0 takes a one-digit tag itself (5 gives 5, 12 gives 0), option 1 the first digit (12
    // gives 1), option 2 the reduced sum (12 gives 3). A negative tag gives 0 under options 1 and
    // 2, and option 3 gives 0 even for 7.
    struct {
        qint64 tag, option;
        int index;
    } indexes[] = {{0, 0, 0},          {12, 0, 0},         {5, 0, 5},         {12, 1, 1},
                   {-4, 1, 0},         {12, 2, 3},         {-4, 2, 0},        {7, 3, 0},
                   {2147483647, 0, 0}, {2147483647, 1, 2}, {2147483647, 2, 1}};
    for (const auto &i : indexes)
        EXPECT_EQ(pages::colourIndex(i.tag, i.option), i.index) << i.tag << "/" << i.option;

    // Both ends of the range 1 to 9 are tried; the indexes just outside it, 0 and 10, must give an
    // empty text.
    Verbaro app;
    app.Dico_Tag1BackGround = QStringLiteral("#010101");
    app.Dico_Tag9BackGround = QStringLiteral("#090909");
    EXPECT_EQ(pages::tagColourText(app, 1), QStringLiteral("#010101"));
    EXPECT_EQ(pages::tagColourText(app, 9), QStringLiteral("#090909"));
    EXPECT_TRUE(pages::tagColourText(app, 0).isEmpty());
    EXPECT_TRUE(pages::tagColourText(app, 10).isEmpty());
}
