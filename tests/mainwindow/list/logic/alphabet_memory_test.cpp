// The alphabet bar's listings answered by the headword list in memory equal their statements,
// for every segment of every language, on generated dictionaries keyed in that language.
#include <gtest/gtest.h>

#include <random>

#include "app/verbaro.h"
#include "dictionary/entries/headword_index.h"
#include "mainwindow/list/logic/alphabet_bar.h"
#include "mainwindow/list/logic/alphabet_filter.h"
#include "mainwindow/list/logic/alphabet_listing.h"
#include "support/dictionary_fixture.h"
#include "support/random_entries.h"
#include "support/test_support.h"

namespace {

// Lists one clause twice, through listRows from memory and through queryRows from the database,
// and compares the two as text. The trace names the statement when they differ.
void expectSameListing(platform::Database &db, const dico::ListClause &clause, bool editor) {
    SCOPED_TRACE(clause.sql.toStdString());
    ASSERT_TRUE(clause.headwords.has_value());
    const dico::ListedRows memory = dico::listRows(db, QString(), clause, editor);
    // Without this check, rows that did not come from memory could pass the comparison and prove
    // nothing about the headword list.
    ASSERT_TRUE(memory.fromMemory());
    // The statement's rows are wrapped in a ListedRows so that describeListing takes both sides in
    // the same form.
    dico::ListedRows sql;
    sql.sql = dico::queryRows(db, QString(), clause, editor);
    EXPECT_EQ(testsupport::describeListing(memory), testsupport::describeListing(sql));
}

TEST(AlphabetMemory, EverySegmentOfEveryLanguageListsAsItsStatement) {
    testsupport::TempFolder dir;
    // Languages 6 and 7 have the titles of 2, and 11 those of 10, so they are left out; 42 stands
    // for a number outside the known range.
    for (const qint64 langue : {1, 2, 3, 4, 5, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 42}) {
        SCOPED_TRACE(langue);
        // Seeding with the language number gives each language its own entries and the same ones
        // on every run.
        std::mt19937 rng{static_cast<unsigned>(langue)};
        Verbaro app;
        ASSERT_TRUE(testsupport::openDictionary(
            app, testsupport::makeDictionary(dir.path(), QStringLiteral("l%1.dico").arg(langue),
                                             testsupport::randomEntries(rng, 250), langue)));
        testsupport::writeOddRows(*app.DB);
        const QStringList titles = mainwindow::alphabet::barTitles(langue);
        int refills = 0;
        for (int i = 0; i < mainwindow::alphabet::kSegmentCount; ++i) {
            const mainwindow::alphabet::SegmentFilter filter =
                mainwindow::alphabet::segmentFilter(langue, i, titles.at(i));
            // Only a Refill carries a clause to compare. The whole-list segment and those that do
            // nothing are passed over.
            if (filter.outcome != mainwindow::alphabet::SegmentFilter::Outcome::Refill) continue;
            ++refills;
            SCOPED_TRACE(i);
            for (const bool editor : {false, true}) expectSameListing(*app.DB, filter.clause(), editor);
        }
        // Guards against a loop that skips nearly everything and still passes. Greek, for example,
        // loses segments 24 to 29 and 32, which leaves 26 of 33.
        EXPECT_GT(refills, 20);
    }
}

TEST(AlphabetMemory, SignAndKanaGroupsListAsTheirStatements) {
    testsupport::TempFolder dir;
    std::mt19937 rng(4);
    Verbaro app;
    ASSERT_TRUE(testsupport::openDictionary(
        app, testsupport::makeDictionary(dir.path(), QStringLiteral("j.dico"),
                                         testsupport::randomEntries(rng, 300), 19)));
    testsupport::writeOddRows(*app.DB);
    std::vector<dico::ListClause> groups = mainwindow::alphabet::japaneseGroups();
    // Each group is compared on its own, so it does not matter where these are added or whether
    // they repeat a sign group already in the list.
    for (auto &group : mainwindow::alphabet::signGroups(dico::fin_caracteres_ASCII)) groups.push_back(group);
    for (const dico::ListClause &group : groups) expectSameListing(*app.DB, group, true);
}

}  // namespace
