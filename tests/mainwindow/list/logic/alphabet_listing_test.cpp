// The sign groups and the kana-by-kana listing, run on real dictionaries.
#include "mainwindow/list/logic/alphabet_listing.h"

#include <gtest/gtest.h>

#include "app/verbaro.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace {

// Runs the groups one after another and joins their rows without sorting, so an expected list
// checks the order of the groups as well as the order inside each.
QStringList listed(Verbaro &app, const std::vector<dico::ListClause> &groups) {
    QStringList words;
    for (const auto &group : groups)
        for (const auto &row : dico::queryRows(*app.DB, QString(), group, true).rows) words << row.mot;
    return words;
}

class AlphabetListing : public ::testing::Test {
protected:
    // Opens a dictionary of the language holding these headwords.
    void open(qint64 langue, const QStringList &words) {
        // All entries share the definition "d", so only the headwords can make a difference to a
        // listing.
        std::vector<dico::EntryValues> entries;
        for (const QString &w : words) entries.push_back({w, QStringLiteral("d"), {}, {}});
        const QString path =
            testsupport::makeDictionary(folder.path(), QStringLiteral("list.dico"), entries, langue);
        ASSERT_TRUE(testsupport::openDictionary(app, path));
    }
    // Members are destroyed in reverse order, so app goes before the folder that holds its open
    // dictionary.
    testsupport::TempFolder folder;
    Verbaro app;
};

}  // namespace

TEST_F(AlphabetListing, SignGroupsListTheEntriesOfEachSignInSignOrder) {
    // The headwords are stored out of sign order on purpose. "_low" starts with a sign of neither
    // set, and "x_y" only contains one, so both must stay out of the two listings, as must
    // "apple".
    open(2,
         {QStringLiteral("apple"), QStringLiteral("~tilde"), QStringLiteral("#hash"), QStringLiteral("!bang"),
          QStringLiteral("{brace"), QStringLiteral("_low"), QStringLiteral("x_y")});
    EXPECT_EQ(listed(app, mainwindow::alphabet::signGroups(dico::debut_caracteres_ASCII)),
              QStringList({QStringLiteral("!bang"), QStringLiteral("#hash")}));
    EXPECT_EQ(listed(app, mainwindow::alphabet::signGroups(dico::fin_caracteres_ASCII)),
              QStringList({QStringLiteral("{brace"), QStringLiteral("~tilde")}));
}

TEST_F(AlphabetListing, AJapaneseDictionaryIsListedKanaByKanaThenBySign) {
    open(19, {QStringLiteral("いぬ"), QStringLiteral("~end"), QStringLiteral("あめ"),
              QStringLiteral("!start"), QStringLiteral("あさ")});
    // あさ is stored after あめ but must come before it, and both come before いぬ. The sign entries
    // follow the kana, "!" ahead of "~".
    const QStringList words = listed(app, mainwindow::alphabet::japaneseGroups());
    // Five headwords and the properties row make six; mid(1) below then drops that row.
    ASSERT_EQ(words.size(), 6);  // the properties row first
    EXPECT_EQ(words.mid(1),
              QStringList({QStringLiteral("あさ"), QStringLiteral("あめ"), QStringLiteral("いぬ"),
                           QStringLiteral("!start"), QStringLiteral("~end")}));
}
