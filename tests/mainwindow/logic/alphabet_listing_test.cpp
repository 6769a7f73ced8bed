// The sign groups and the kana-by-kana listing, run on real dictionaries.
#include "mainwindow/logic/alphabet_listing.h"

#include <gtest/gtest.h>

#include "app/verbaro.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace {

// Runs one query per group and appends its rows, so the result follows the order of the groups
// first and the order inside each query second. A word matched by two groups would appear twice.
QStringList listed(Verbaro &app, const std::vector<entrylist::ListClause> &groups) {
    QStringList words;
    for (const auto &group : groups)
        for (const auto &row : entrylist::queryRows(*app.DB, QString(), group, true).rows) words << row.mot;
    return words;
}

std::vector<dico::EntryValues> entries(const QStringList &words) {
    std::vector<dico::EntryValues> out;
    for (const QString &w : words) out.push_back({w, QStringLiteral("d"), {}, {}});
    return out;
}

}  // namespace

// The words are stored out of order, so the expected order has to come from the listing: "!" (33)
// before "#" (35), "{" (123) before "~" (126). "_low" belongs to neither range, and "x_y" shows
// that a sign inside a word doesn't count.
TEST(AlphabetListing, SignGroupsListTheEntriesOfEachSignInSignOrder) {
    testsupport::TempFolder folder;
    Verbaro app;
    const QString path = testsupport::makeDictionary(
        folder.path(), QStringLiteral("signs.dico"),
        entries({QStringLiteral("apple"), QStringLiteral("~tilde"), QStringLiteral("#hash"),
                 QStringLiteral("!bang"), QStringLiteral("{brace"), QStringLiteral("_low"),
                 QStringLiteral("x_y")}),
        2);
    // Stops the test on failure, since listed() dereferences app.DB.
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    EXPECT_EQ(listed(app, alphabet::signGroups(Modules::debut_caracteres_ASCII)),
              QStringList({QStringLiteral("!bang"), QStringLiteral("#hash")}));
    EXPECT_EQ(listed(app, alphabet::signGroups(Modules::fin_caracteres_ASCII)),
              QStringList({QStringLiteral("{brace"), QStringLiteral("~tilde")}));
}

// "あさ" and "あめ" share their first kana, so their order also checks the sorting within one group;
// both signs come after the last kana.
TEST(AlphabetListing, AJapaneseDictionaryIsListedKanaByKanaThenBySign) {
    testsupport::TempFolder folder;
    Verbaro app;
    const QString path = testsupport::makeDictionary(
        folder.path(), QStringLiteral("kana.dico"),
        entries({QStringLiteral("いぬ"), QStringLiteral("~end"), QStringLiteral("あめ"),
                 QStringLiteral("!start"), QStringLiteral("あさ")}),
        19);
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const QStringList words = listed(app, alphabet::japaneseGroups());
    // Five stored words plus the properties row make six, which mid(1) then skips.
    ASSERT_EQ(words.size(), 6);  // the properties row first
    EXPECT_EQ(words.mid(1),
              QStringList({QStringLiteral("あさ"), QStringLiteral("あめ"), QStringLiteral("いぬ"),
                           QStringLiteral("!start"), QStringLiteral("~end")}));
}
