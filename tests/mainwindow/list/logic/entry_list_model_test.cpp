// The entry list's model: rows with a hidden ID, headword, tag and visible flag.
#include "mainwindow/list/logic/entry_list_model.h"

#include <gtest/gtest.h>

#include <random>

#include "dictionary/entries/entry_list.h"
#include "dictionary/entries/headword_index.h"
#include "mainwindow/list/logic/alphabet_listing.h"
#include "pages/field_limits.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"
#include "support/random_entries.h"

using namespace mainwindow;

static std::vector<EntryRow> rows(int n) {
    std::vector<EntryRow> out;
    out.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) out.push_back({i, QStringLiteral("mot%1").arg(i), i % 10, i % 2 == 0});
    return out;
}

TEST(EntryListModel, ServesTheColumnsAndRolesOfEachRow) {
    EntryListModel m;
    m.setRows(rows(3));
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.data(m.index(1, EntryListModel::IdColumn), Qt::DisplayRole).toString(), "2");
    EXPECT_EQ(m.data(m.index(1, EntryListModel::HeadwordColumn), Qt::DisplayRole).toString(), "mot2");
    EXPECT_EQ(m.data(m.index(2, 1), EntryListModel::TagRole).toLongLong(), 3);
    EXPECT_EQ(m.data(m.index(1, 1), EntryListModel::VisibleRole).toBool(), true);
    EXPECT_EQ(m.data(m.index(0, 1), EntryListModel::IdRole).toLongLong(), 1);
    EXPECT_FALSE(m.data(m.index(5, 1), Qt::DisplayRole).isValid());
    EXPECT_EQ(m.idAt(2), 3);
    EXPECT_EQ(m.idAt(9), 0);
    EXPECT_EQ(m.rowOfId(2), 1);
    EXPECT_EQ(m.rowOfId(42), -1);
}

TEST(EntryListModel, AppendsAfterTheListedRowsAndClears) {
    EntryListModel m;
    m.setRows(rows(2));
    int inserted = 0;
    QObject::connect(&m, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    m.appendRows({{7, QStringLiteral("sept"), 0, true}});
    EXPECT_EQ(inserted, 1);
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.entry(2).headword, "sept");
    m.appendRows({});
    EXPECT_EQ(inserted, 1);
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
}

// The rows keep the groups they were listed in: each fill is one group (an empty one too), a
// row taken out or put in changes its group's count, and a cleared list has no group.
TEST(EntryListModel, RowsKeepTheGroupsTheyWereListedIn) {
    const auto counts = [](const EntryListModel &m) {
        std::vector<int> out;
        for (const ListGroup &g : m.groups()) out.push_back(g.rows);
        return out;
    };
    EntryListModel m;
    m.setRows(rows(3), {QString(), dico::ListClause(QStringLiteral("first"))});
    m.appendRows({}, {QString(), dico::ListClause(QStringLiteral("empty"))});
    m.appendRows({{7, QStringLiteral("sept"), 0, true}, {8, QStringLiteral("huit"), 0, true}},
                 {QStringLiteral("!"), dico::ListClause(QStringLiteral("last"))});
    ASSERT_EQ(counts(m), std::vector<int>({3, 0, 2}));
    EXPECT_EQ(m.groups()[2].source.prefix, QStringLiteral("!"));
    EXPECT_EQ(m.groups()[1].source.clause.sql, QStringLiteral("empty"));
    EXPECT_EQ(m.groupRows(2), std::make_pair(3, 5));
    EXPECT_EQ(m.rowOfId(8, 0, 4), -1);
    EXPECT_EQ(m.rowOfId(8, 3, 5), 4);

    m.removeEntryRow(1);
    m.insertEntryRow(2, {9, QStringLiteral("neuf"), 0, true}, 1);  // at the end of the first group
    EXPECT_EQ(counts(m), std::vector<int>({2, 1, 2}));
    EXPECT_EQ(m.groupRows(1), std::make_pair(2, 3));
    m.insertEntryRow(5, {10, QStringLiteral("dix"), 0, true});  // past the end: the last group
    m.replaceEntryRow(0, {11, QStringLiteral("onze"), 0, true});
    EXPECT_EQ(counts(m), std::vector<int>({2, 1, 3}));
    m.clear();
    EXPECT_TRUE(m.groups().empty());
}

TEST(EntryListModel, HoldsAHundredThousandRowsAndAHeading) {
    EntryListModel m;
    m.setRows(rows(100000));
    EXPECT_EQ(m.rowCount(), 100000);
    EXPECT_EQ(m.rowOfId(100000), 99999);
    int changed = 0;
    QObject::connect(&m, &QAbstractItemModel::headerDataChanged, [&] { ++changed; });
    m.setHeading(1, QStringLiteral("     100000 entrées"));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "     100000 entrées");
    EXPECT_FALSE(m.headerData(1, Qt::Vertical, Qt::DisplayRole).isValid());
}

namespace {

class EntryListModelOfHeadwordList : public testsupport::DictionaryTest {};

// The rows in the model's order as they are shown.
QStringList shownHeadwords(const EntryListModel &m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, 1), Qt::DisplayRole).toString();
    return out;
}

int firstShownStartingWith(const QStringList &shown, const QString &typed) {
    for (int r = 0; r < shown.size(); ++r)
        if (QStringView(shown[r]).left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0) return r;
    return -1;
}

}  // namespace

// The type-ahead's answer, from the headword list's bytes and from read rows, is the first row
// whose shown headword begins with the typed text as QString compares it: letter case folded
// beyond ASCII (the Kelvin sign, long s, final sigma), characters outside the first plane,
// bytes that are not UTF-8, and a leading byte order mark kept as a character of the headword.
TEST_F(EntryListModelOfHeadwordList, TypeAheadFindsTheRowTheShownHeadwordsGive) {
    std::mt19937 rng(5);
    std::vector<dico::EntryValues> entries = testsupport::randomEntries(rng, 300);
    for (const char *word : {"\u212Aelvin", "\u017Fun", "kilo", "STRASSE", "straße", "ΣΟΦΙΑ", "σοφία", "ςa",
                             "\U0001F600 smile", "\U0001F600", "Émile", "émile", "zz", "ZZtop"})
        entries.push_back({QString::fromUtf8(word), QStringLiteral("<p>x</p>"), {}, {}, 0, 1});
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("t.dico"), entries);
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    testsupport::writeOddRows(*app.DB);
    for (const auto &[id, hex] : {std::pair{30, "61C3"},
                                  {31, "C3A980"},
                                  {32, "EFBBBF6B6579"},
                                  {33, "6BC0AF"},
                                  {34, "F09F98"},
                                  {35, "ED A080"}})
        app.DB->execute(QStringLiteral("UPDATE Verbaro SET mot = CAST(X'%1' AS TEXT) WHERE ID = %2")
                            .arg(QString::fromLatin1(hex).remove(QLatin1Char(' ')))
                            .arg(id),
                        {});

    const dico::ListedRows listing =
        dico::listRows(*app.DB, QString(), dico::wholeListClause(dico::defaultClause()), true);
    ASSERT_TRUE(listing.fromMemory());
    EntryListModel fromList;
    fromList.setListing(listing.memory.store, listing.memory.listed, listing.memory.propertiesRowListed);
    const QStringList shown = shownHeadwords(fromList);
    EntryListModel fromRows;
    std::vector<EntryRow> read;
    for (int r = 0; r < fromList.rowCount(); ++r) read.push_back(fromList.entry(r));
    fromRows.setRows(std::move(read));

    const char *const typedTexts[] = {
        "",        "k",  "K",   "ke", "s",  "S",          "su",     "ß",
        "ss",      "SS", "st",  "σ",  "Σ",  "ς",          "σο",     "é",
        "É",       "e",  "a",   "A",  "aB", "\U0001F600", "\uFFFD", "\uFEFF",
        "\uFEFFk", "zz", "ZZT", "-",  "_",  "%",          "\\",     "nothing at all"};
    for (const char *text : typedTexts) {
        const QString typed = QString::fromUtf8(text);
        SCOPED_TRACE(typed.toStdString());
        const int expected = firstShownStartingWith(shown, typed);
        EXPECT_EQ(fromList.firstRowStartingWith(typed), expected);
        EXPECT_EQ(fromRows.firstRowStartingWith(typed), expected);
    }
    // The properties row listed first is compared as shown, less its first two characters.
    const dico::ListedRows properties =
        dico::listRows(*app.DB, QString(), alphabet::japaneseGroups().front(), true);
    ASSERT_TRUE(properties.propertiesRowListed());
    EntryListModel propertiesList;
    propertiesList.setListing(properties.memory.store, properties.memory.listed, true);
    const QString propertiesShown = shownHeadwords(propertiesList).first();
    EXPECT_EQ(propertiesList.firstRowStartingWith(propertiesShown.left(3)), 0);
    EXPECT_EQ(propertiesList.firstRowStartingWith(QStringLiteral("! ")), -1);
}

// A headword too long to be shown whole is served by its first characters, from the headword
// list's bytes and from read rows alike; the other rows are served whole.
TEST_F(EntryListModelOfHeadwordList, AHeadwordPastTheShownLimitIsServedShortened) {
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("t.dico"),
                                    {{QStringLiteral("avant"), QStringLiteral("<p>x</p>"), {}, {}, 0, 1},
                                     {QStringLiteral("vaste"), QStringLiteral("<p>x</p>"), {}, {}, 0, 1}});
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const QString huge = QStringLiteral("vaste") + QString(5'000'000, QLatin1Char('m'));
    {
        platform::Statement st =
            app.DB->prepare(QStringLiteral("UPDATE Verbaro SET mot = ? WHERE mot = 'vaste'"));
        st.bind(1, huge);
        st.step();
    }
    const dico::ListClause whole = dico::wholeListClause(dico::defaultClause());
    dico::ListedRows memory = dico::listRows(*app.DB, QString(), whole, true);
    ASSERT_TRUE(memory.fromMemory());
    const dico::Listing read = dico::queryRows(*app.DB, QString(), whole, true);

    EntryListModel fromMemory, fromRows;
    fromMemory.setListing(memory.memory.store, memory.memory.listed, memory.memory.propertiesRowListed);
    std::vector<EntryRow> rows;
    for (const dico::Row &r : read.rows) rows.push_back({r.id, r.mot, r.tag, r.visible});
    fromRows.setRows(std::move(rows));
    for (const EntryListModel *m : {&fromMemory, &fromRows}) {
        const QStringList shown = shownHeadwords(*m);
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown[1], QStringLiteral("avant"));
        EXPECT_EQ(shown[2], pages::shownHeadword(huge));
        EXPECT_LE(shown[2].size(), pages::kShortenedHeadword + 1);
        EXPECT_TRUE(huge.startsWith(shown[2].chopped(1)));
        EXPECT_EQ(m->firstRowStartingWith(QStringLiteral("vastem")), 2);
    }
}
