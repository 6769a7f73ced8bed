// The alphabet bar on the real window: its titles per dictionary language, its selection, and
// a click on a segment listing exactly the entries of that segment of a real dictionary.
#include "mainwindow/list/logic/alphabet_bar.h"

#include <gtest/gtest.h>

#include "app/verbaro.h"
#include "dictionary/entries/alphabet_tables.h"
#include "dictionary/entries/entry_list.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list/logic/alphabet_listing.h"
#include "support/dictionary_fixture.h"
#include "support/list_rows.h"
#include "support/test_support.h"

namespace {

// The window, with the whole-list command recorded: it is the entry list's own.
class Window : public frmmain {
public:
    QList<qint64> refreshed;
    // Only the id is recorded and the list is not refilled, so a test sees the request itself and
    // not its effect on the rows.
    void RefreshDico(qint64 entryId) override { refreshed << entryId; }
};

QStringList titlesOf(mainwindow::SegmentedBar *bar) {
    QStringList t;
    for (int i = 0; i < bar->segmentCount(); ++i) t << bar->title(i);
    return t;
}

QList<int> disabledOf(mainwindow::SegmentedBar *bar) {
    QList<int> off;
    for (int i = 0; i < bar->segmentCount(); ++i)
        if (!bar->isSegmentEnabled(i)) off << i;
    return off;
}

class AlphabetBar : public ::testing::Test {
protected:
    // Opens a dictionary of the language with these headwords and titles the bar for it.
    void open(qint64 langue, const QStringList &words) {
        std::vector<dico::EntryValues> entries;
        for (const QString &w : words) entries.push_back({w, QStringLiteral("d"), {}, {}});
        // The language number in the file name gives each dictionary its own file when one test
        // opens several in the same folder.
        const QString path = testsupport::makeDictionary(
            folder.path(), QStringLiteral("abc%1.dico").arg(langue), entries, langue);
        // A failed assertion leaves open() only; the calling test goes on.
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        // The titles follow the language read back from the opened file, not the argument, so
        // storing it is exercised too.
        w.InitialiseBarreABC(app.Dico_Langue);
        // The window is reused when a test opens several dictionaries, so a segment selected for
        // the previous one is released.
        w.DeselectionBarreABC();
    }

    // Clicks a segment and returns the headwords listed.
    QStringList click(int segment) {
        w.BarreABC()->click(segment);
        QStringList words;
        // The whole model is read, so a click that wrongly keeps other entries shows up, and a
        // click that lists nothing returns the rows already there.
        for (int r = 0; r < w.listModel()->rowCount(); ++r) words << w.listModel()->entry(r).headword;
        return words;
    }

    // Declared first, so destroyed last: the window and the application object are gone before the
    // folder holding the dictionary is.
    testsupport::TempFolder folder;
    Verbaro app;
    Window w;
};

}  // namespace

TEST_F(AlphabetBar, TitlesFollowTheDictionaryLanguage) {
    mainwindow::SegmentedBar *bar = w.BarreABC();
    // One bar goes through all the values in turn, so titles left over from the previous language
    // would fail the comparison.
    for (qint64 langue = -1; langue <= 21; ++langue) {
        w.InitialiseBarreABC(langue);
        EXPECT_EQ(titlesOf(bar), mainwindow::alphabet::barTitles(langue)) << langue;
    }
    w.InitialiseBarreABC(1);
    // Segments 0 to 25 are skipped; these are 26 to 32. The empty title is number 29, the only one
    // disabled, while the blank one at 26 stays enabled.
    EXPECT_EQ(titlesOf(bar).mid(26),
              QStringList({QStringLiteral(" "), QStringLiteral("Æ"), QStringLiteral("Œ"), QString(),
                           QStringLiteral("-"), QStringLiteral("_"), QStringLiteral("*")}));
    EXPECT_EQ(disabledOf(bar), QList<int>({29}));
    w.InitialiseBarreABC(13);
    EXPECT_EQ(disabledOf(bar), QList<int>({24, 25, 26, 27, 28, 29}));
    w.InitialiseBarreABC(1);  // a segment disabled by Greek is enabled again
    EXPECT_EQ(disabledOf(bar), QList<int>({29}));
    w.InitialiseBarreABC(9);
    EXPECT_TRUE(disabledOf(bar).isEmpty());
    // The last segment is a letter here, where languages 0 and 1 have the star.
    EXPECT_EQ(bar->title(32), QStringLiteral("Я"));
    w.InitialiseBarreABC(0);
    EXPECT_EQ(titlesOf(bar).mid(26),
              QStringList({QStringLiteral("|"), QStringLiteral("§"), QStringLiteral("¤"), QStringLiteral("&"),
                           QStringLiteral("-"), QStringLiteral("_"), QStringLiteral("*")}));
}

TEST_F(AlphabetBar, NewTitlesKeepTheSelection) {
    // Segment 24 is one that language 13 disables, so the selection has to survive even on a
    // disabled segment.
    w.BarreABC()->setSelected(24, true);
    w.InitialiseBarreABC(13);
    EXPECT_EQ(w.BarreABC()->selectedIndex(), 24);
    EXPECT_TRUE(w.BarreABCisON());
    app.ABC = true;
    w.DeselectionBarreABC();
    EXPECT_FALSE(w.BarreABCisON());
    EXPECT_FALSE(app.ABC);
    app.ABC = true;  // with nothing selected nothing changes
    w.DeselectionBarreABC();
    EXPECT_TRUE(app.ABC);
}

TEST_F(AlphabetBar, KeyPrefixSegmentsListTheirLetterOnly) {
    open(3,
         {QStringLiteral("Apfel"), QStringLiteral("Äpfel"), QStringLiteral("Bär"), QStringLiteral("_unter")});
    EXPECT_EQ(click(1), QStringList({QStringLiteral("Bär")}));
    EXPECT_TRUE(app.ABC);
    // Ä has a segment of its own in this language, so Äpfel is listed here and stays out of
    // segment 0, which lists Apfel alone.
    EXPECT_EQ(click(27), QStringList({QStringLiteral("Äpfel")}));
    EXPECT_EQ(click(0), QStringList({QStringLiteral("Apfel")}));
    EXPECT_EQ(click(31), QStringList({QStringLiteral("_unter")}));
    // The space segment lists nothing of its own: the list stays as the last click left it, and
    // the filter flag is set.
    app.ABC = false;
    // A filter is planted so that its removal can be seen. The bound values are checked apart from
    // the text, as a leftover value would have no placeholder to go with.
    app.LastRequete = {QStringLiteral("WHERE tag = ?"), {3}};
    EXPECT_EQ(click(26), QStringList({QStringLiteral("_unter")}));
    EXPECT_TRUE(app.ABC);
    EXPECT_TRUE(app.LastRequete.isEmpty());
    EXPECT_TRUE(app.LastRequete.args.isEmpty());
}

TEST_F(AlphabetBar, LetterClauseSegmentsTestBothCases) {
    open(1, {QStringLiteral("Été"), QStringLiteral("étage"), QStringLiteral("abeille"),
             QStringLiteral("ægypan"), QStringLiteral("Æthuse"), QStringLiteral("-ment")});
    // Here the accented é falls under segment 4, in both cases. The order counts as well: étage
    // comes first although Été was stored first.
    EXPECT_EQ(click(4), QStringList({QStringLiteral("étage"), QStringLiteral("Été")}));
    EXPECT_EQ(click(27), QStringList({QStringLiteral("Æthuse"), QStringLiteral("ægypan")}));
    EXPECT_EQ(click(30), QStringList({QStringLiteral("-ment")}));
}

TEST_F(AlphabetBar, TitleSegmentsAndSignsListWhatBeginsWithThem) {
    open(2, {QStringLiteral("&co"), QStringLiteral("§12"), QStringLiteral("_low"), QStringLiteral("allow"),
             QStringLiteral("bee")});
    EXPECT_EQ(click(29), QStringList({QStringLiteral("&co")}));
    EXPECT_EQ(click(27), QStringList({QStringLiteral("§12")}));   // a headword prefix: no key holds "§"
    // In an SQL LIKE pattern the low line matches any one character, so taken as a wildcard prefix
    // it would list all five headwords.
    EXPECT_EQ(click(31), QStringList({QStringLiteral("_low")}));  // the low line is no wildcard
    EXPECT_EQ(click(1), QStringList({QStringLiteral("bee")}));
    // Unlike the space segment, a letter without entries empties the list instead of leaving the
    // last one.
    EXPECT_TRUE(click(25).isEmpty());
}

TEST_F(AlphabetBar, KanaSegmentsListTheHeadwordsOfTheirKana) {
    open(19, {QStringLiteral("あめ"), QStringLiteral("いぬ"), QStringLiteral("あさ")});
    // あさ was stored last but is listed first, so the rows are sorted and not in storage order.
    EXPECT_EQ(click(0), QStringList({QStringLiteral("あさ"), QStringLiteral("あめ")}));
    EXPECT_EQ(click(1), QStringList({QStringLiteral("いぬ")}));
}

TEST_F(AlphabetBar, TheStarSegmentBringsBackTheWholeListOnTheShownEntry) {
    open(2, {QStringLiteral("apple"), QStringLiteral("bee")});
    click(1);
    app.CurrentID = 3;
    click(32);
    // Exactly one id is expected, so the earlier click on segment 1 must not have gone through
    // RefreshDico.
    EXPECT_EQ(w.refreshed, QList<qint64>({3}));
}

TEST_F(AlphabetBar, ASavedHeadwordKeepsTheFilterOnlyWhenItBeginsWithTheSegment) {
    open(2, {QStringLiteral("apple"), QStringLiteral("bee"), QStringLiteral("bat")});
    click(1);
    w.ChampMot()->setText(QStringLiteral("bison"));
    // The headword is read from ChampMot: bison begins with the selected letter, so the filter
    // stays. It was never stored, hence still two rows, bee and bat.
    EXPECT_TRUE(w.BarreABCSelected(2));
    EXPECT_EQ(w.BarreABC()->selectedIndex(), 1);
    EXPECT_EQ(w.listModel()->rowCount(), 2);
    w.ChampMot()->setText(QStringLiteral("cat"));
    // With cat the answer is false, and the same call releases the segment and clears the filter
    // flag.
    EXPECT_FALSE(w.BarreABCSelected(2));
    EXPECT_FALSE(w.BarreABCisON());
    EXPECT_FALSE(app.ABC);
}

TEST_F(AlphabetBar, LettersOutsideAsciiFindTheirOwnEntriesOnly) {
    // Each case sets a letter beside near neighbours that must stay out: nada is not under ñ, nor
    // Ель under Ё. Segment 17 of language 13 takes σ, the final ς and Σ but not Τ, and language 17
    // lists ș with a comma but not ş with a cedilla.
    const struct {
        qint64 langue;
        QStringList words;
        int segment;
        QStringList expected;
    } cases[] = {
        {4,
         {QStringLiteral("ñu"), QStringLiteral("oso"), QStringLiteral("nada")},
         14,
         {QStringLiteral("ñu")}},
        {9, {QStringLiteral("Ёж"), QStringLiteral("Ель")}, 6, {QStringLiteral("Ёж")}},
        {8,
         {QStringLiteral("ńo"), QStringLiteral("oko"), QStringLiteral("Ołów")},
         19,
         {QStringLiteral("oko"), QStringLiteral("Ołów")}},
        {13,
         {QStringLiteral("Σοφία"), QStringLiteral("σκύλος"), QStringLiteral("ςx"), QStringLiteral("Τ")},
         17,
         {QStringLiteral("σκύλος"), QStringLiteral("ςx"), QStringLiteral("Σοφία")}},
        {17,
         {QStringLiteral("școală"), QStringLiteral("şcoală"), QStringLiteral("Șase")},
         22,
         {QStringLiteral("școală"), QStringLiteral("Șase")}},
    };
    for (const auto &c : cases) {
        open(c.langue, c.words);
        QStringList got = click(c.segment);
        // Both sides are sorted because only the set of entries matters here, not their order in
        // the list.
        got.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(got, expected) << c.langue;
    }
}

namespace {

using testsupport::modelRows;
using testsupport::statementRows;

template <class T>
void append(std::vector<T> &to, std::vector<T> more) {
    // The argument is taken by value, so its elements can be moved out without touching the
    // caller's vector. Groups keep their order, which the row comparisons rely on.
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

// The kana-by-kana listing and the sign listings, group after group, list what their statements
// list, sharing the headword list's rows; added after rows read by a statement they are copied.
TEST_F(AlphabetBar, GroupListingsListWhatTheirStatementsList) {
    open(19,
         {QStringLiteral("かさ"), QStringLiteral("あめ"), QStringLiteral("かみ"), QStringLiteral("-tiret"),
          QStringLiteral("_bas"), QStringLiteral("(paren"), QStringLiteral("~fin"), QStringLiteral("mot"),
          QStringLiteral("Äther"), QStringLiteral("'apo"), QStringLiteral("-autre")});
    // One sign entry is hidden so that the two passes, outside and inside editor mode, have
    // different rows to agree on.
    app.DB->execute(QStringLiteral("UPDATE Verbaro SET visible = 0 WHERE mot = '-autre'"), {});
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        app.Redacteur = editor;
        // In the second pass the list still holds rows from the first, so this fill has to replace
        // them and not add to them.
        w.RemplitListeJaponais();
        EXPECT_EQ(modelRows(*w.listModel()), statementRows(app, mainwindow::alphabet::japaneseGroups()));
        EXPECT_NE(w.listModel()->store(), nullptr);
        EXPECT_EQ(w.listModel()->idAt(0), 1);

        std::vector<dico::ListClause> signs = mainwindow::alphabet::signGroups(dico::debut_caracteres_ASCII);
        append(signs, mainwindow::alphabet::signGroups(dico::fin_caracteres_ASCII));
        // The two sign fills add to what is there, so the list is emptied first; the expected
        // groups are joined in the order of the calls.
        w.listModel()->clear();
        w.RemplitListeDebutASCII();
        w.RemplitListeFinASCII();
        EXPECT_EQ(modelRows(*w.listModel()), statementRows(app, signs));
        EXPECT_NE(w.listModel()->store(), nullptr);

        // After rows read by a statement (a search of the definitions), the groups are copied.
        const dico::ListClause definitions =
            *dico::textSearchClause(dico::SearchMode::Containing, {false, true, false, false}, "d", 1);
        // open() gives every headword the definition "d", so this search does find rows and the
        // groups that follow are added to a list that is not empty.
        w.RemplitListe(QString(), true, definitions, true);
        // Without this precondition the rest could pass on shared rows and leave the copying
        // untested.
        ASSERT_EQ(w.listModel()->store(), nullptr);
        w.RemplitListeDebutASCII();
        std::vector<dico::ListClause> both = {definitions};
        append(both, mainwindow::alphabet::signGroups(dico::debut_caracteres_ASCII));
        EXPECT_EQ(modelRows(*w.listModel()), statementRows(app, both));
    }
}
