// The links made in a shown definition: which words become links to which entries, where in
// the markup they may stand, and which entries take part.
#include "links/logic/entry_links.h"

#include <gtest/gtest.h>

#include "app/print_qstring.h"

using links::HeadwordRow;

namespace {

const QString kTitle = QStringLiteral("Cliquez sur le mot");

// The expected anchor comes from the same function the linker is tested with, so these cases check
// only where links stand and which entry they lead to. The exact markup is pinned by the
// EntryLinkAnchor test.
QString A(qint64 id, const QString &word) { return links::entryLinkAnchor(id, kTitle, word); }

// In list order; "chat" twice (ID 9 listed after ID 2).
const QList<HeadwordRow> kRows = {
    {1, QStringLiteral("Propriétés du dictionnaire"), 1},
    {2, QStringLiteral("chat"), 1},
    {9, QStringLiteral("chat"), 1},
    {8, QStringLiteral("chaton"), 1},
    {5, QStringLiteral("cheval"), 2},
    {3, QStringLiteral("chien"), 1},
    {7, QStringLiteral("l'eau"), 1},
    {11, QStringLiteral("lit"), 1},
    {6, QStringLiteral("pomme de terre"), 1},
    {4, QStringLiteral("souris"), 0},
    {10, QStringLiteral("taupe"), std::nullopt},
    {12, QStringLiteral("ÉTÉ"), 1},
};

// One text with the page expected from it. The defaults below suit most cases, so a case names a
// setting only when it depends on it.
struct Case {
    const char *name;
    QString html;
    QString expected;
    // No row has ID 99, so by default no entry is left out as the one being shown.
    qint64 shownId = 99;
    // Rows with visibility 1 link in either mode. Those with 0 or NULL link only when this is set,
    // and a value such as 2 never does.
    bool editorMode = false;
    // With 4, "chat" is just long enough and "lit" is not; the cases about three-letter words
    // lower it to 3.
    qint64 minLength = 4;
};

class EntryLinks : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(EntryLinks, LinksTheWordsOfOtherEntries) {
    const Case &c = GetParam();
    links::LinkRules rules;
    rules.editorMode = c.editorMode;
    rules.minLength = c.minLength;
    rules.title = kTitle;
    EXPECT_EQ(links::insertEntryLinks(c.html, c.shownId, kRows, rules), c.expected) << c.name;
}

// A headword links when it has a space or tag before it and a space, comma, full stop or tag after
// it; a colon will do after it only if a space stands before the word. The start or end of the
// text serves as one side but not as both, which is why "chat" alone stays plain. Of two equal
// headwords the first listed wins, so "chat" leads to 2, and to 9 only when 2 is the entry shown.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryLinks,
    ::testing::Values(
        Case{"empty", "", ""},
        Case{"a word between spaces", "Le chat dort.", "Le " + A(2, "chat") + " dort."},
        Case{"the shown entry's own headword still links its namesake", "Le chat dort.",
             "Le " + A(9, "chat") + " dort.", 2},
        Case{"three forms; another case is no form", "Chat, CHAT. chat cHat",
             A(2, "Chat") + ", " + A(2, "CHAT") + ". " + A(2, "chat") + " cHat"},
        Case{"between tags", "<p>chat</p><p>chien.</p>",
             "<p>" + A(2, "chat") + "</p><p>" + A(3, "chien") + ".</p>"},
        Case{"words before and after other characters", "(chat) chien; chat' «chien»",
             "(chat) chien; chat' «chien»"},
        Case{"a colon after a space only", "<b>chat:</b> un chat: oui",
             "<b>chat:</b> un " + A(2, "chat") + ": oui"},
        Case{"attribute values are not text",
             "<img alt='le chat dort' title=\"un chien \"> <span title='chat'>x</span>",
             "<img alt='le chat dort' title=\"un chien \"> <span title='chat'>x</span>"},
        Case{"a quote inside an unquoted value does not hide the text", "<img src=l'x.png> chat ",
             "<img src=l'x.png> " + A(2, "chat") + " "},
        Case{"no link inside an existing link", "<a href='#3'>le chat</a> chat.",
             "<a href='#3'>le chat</a> " + A(2, "chat") + "."},
        Case{"scripts, styles and comments are not text",
             "<style>p { chat: 1 }</style><script>var x = ' chat ';</script><!-- chat --> chat.",
             "<style>p { chat: 1 }</style><script>var x = ' chat ';</script><!-- chat --> " + A(2, "chat") +
                 "."},
        Case{"a longer word is its own headword", "un chaton joue", "un " + A(8, "chaton") + " joue"},
        Case{"the end of a longer word is not linked", "un achat chat", "un achat " + A(2, "chat")},
        Case{"entities stay as they are", "chat&amp;chien &nbsp;chat l&#39;eau l'eau.",
             "chat&amp;chien &nbsp;chat l&#39;eau " + A(7, "l'eau") + "."},
        Case{"repeated words all linked", "chat chat chat",
             A(2, "chat") + " " + A(2, "chat") + " " + A(2, "chat")},
        Case{"several words as one headword", "une pomme de terre.", "une " + A(6, "pomme de terre") + "."},
        Case{"hidden entries in editor mode only", "la souris dort", "la souris dort"},
        Case{"hidden entries in editor mode", "la souris dort", "la " + A(4, "souris") + " dort", 99, true},
        Case{"NULL visibility counts as hidden", "la taupe dort", "la " + A(10, "taupe") + " dort", 99, true},
        Case{"other visibility values never link", "un cheval dort", "un cheval dort", 99, true},
        Case{"the properties row never links", "Propriétés du dictionnaire.", "Propriétés du dictionnaire."},
        Case{"too short", "un lit bas", "un lit bas"},
        Case{"long enough with a smaller minimum", "un lit bas", "un " + A(11, "lit") + " bas", 99, false, 3},
        Case{"characters, not bytes or code units", "en ÉTÉ, été", "en " + A(12, "ÉTÉ") + ", " + A(12, "été"),
             99, false, 3},
        Case{"a lone less-than sign is text", "3 < chat <b>x</b>", "3 < " + A(2, "chat") + " <b>x</b>"},
        Case{"a word alone is not linked", "chat", "chat"}),
    [](const ::testing::TestParamInfo<Case> &info) { return "case" + std::to_string(info.index); });

// The title stands between single quotes in the tag, so an apostrophe left as it is would end the
// attribute early: "l'aide" must become "l&#39;aide".
TEST(EntryLinkAnchor, HasTheEntryAddressAndAnEscapedTitle) {
    EXPECT_EQ(links::entryLinkAnchor(42, QStringLiteral("l'aide <ici>"), QStringLiteral("mot")),
              QStringLiteral("<a id='idlink' href='#42' title='l&#39;aide &lt;ici&gt;'>mot</a>"));
}

TEST(EntryLinks, NothingToLinkGivesTheTextBackUnchanged) {
    links::LinkRules rules;
    rules.title = kTitle;
    // The doubled spaces and the entity would show whether the text had been parsed and written
    // out again instead of being passed through.
    const QString text = QStringLiteral("<p>Un  texte   sans mots&nbsp;liés.</p>");
    EXPECT_EQ(links::insertEntryLinks(text, 0, {}, rules), text);
    // "texte" stands between spaces and is long enough, but ID 1 belongs to the properties row,
    // which is never linked.
    EXPECT_EQ(links::insertEntryLinks(text, 0, {{1, QStringLiteral("texte"), 1}}, rules), text);
    // The only headword found belongs to the entry being shown, so there is nothing left to link
    // to.
    EXPECT_EQ(links::insertEntryLinks(QStringLiteral("un chat "), 2, {{2, QStringLiteral("chat"), 1}}, rules),
              QStringLiteral("un chat "));
}

// List order decides, not length or place in the text. With "pomme de terre" first, the whole
// phrase goes to 20 and only the later lone "terre" to 21. With the rows reversed, "terre" is
// taken first and the longer headword no longer fits around it.
TEST(EntryLinks, OverlappingHeadwordsGoToTheOneListedFirst) {
    links::LinkRules rules;
    rules.title = kTitle;
    const QList<HeadwordRow> rows = {{20, QStringLiteral("pomme de terre"), 1},
                                     {21, QStringLiteral("terre"), 1}};
    EXPECT_EQ(links::insertEntryLinks(QStringLiteral("la pomme de terre et la terre."), 0, rows, rules),
              "la " + A(20, "pomme de terre") + " et la " + A(21, "terre") + ".");
    const QList<HeadwordRow> reversed = {{21, QStringLiteral("terre"), 1},
                                         {20, QStringLiteral("pomme de terre"), 1}};
    EXPECT_EQ(links::insertEntryLinks(QStringLiteral("la pomme de terre."), 0, reversed, rules),
              "la pomme de " + A(21, "terre") + ".");
}

// One linker serves the pages of every entry: only the entry shown is left out of its page.
TEST(EntryLinks, OneLinkerLinksThePageOfEachShownEntry) {
    links::LinkRules rules;
    rules.title = kTitle;
    // Built without a shown entry, which is given only to apply(), so the same linker can serve
    // every page.
    const links::EntryLinker linker(kRows, rules);
    const QString text = QStringLiteral("Le chat et le chien, l'eau.");
    const struct {
        // 0 is the ID of no row, so nothing is left out. Leaving out 2 does not remove the link on
        // "chat" but passes it to 9, whereas "chien" and "l'eau" have no namesake and become plain
        // text.
        qint64 shown;
        QString expected;
    } cases[] = {
        {0, "Le " + A(2, "chat") + " et le " + A(3, "chien") + ", " + A(7, "l'eau") + "."},
        {2, "Le " + A(9, "chat") + " et le " + A(3, "chien") + ", " + A(7, "l'eau") + "."},
        {9, "Le " + A(2, "chat") + " et le " + A(3, "chien") + ", " + A(7, "l'eau") + "."},
        {3, "Le " + A(2, "chat") + " et le chien, " + A(7, "l'eau") + "."},
        {7, "Le " + A(2, "chat") + " et le " + A(3, "chien") + ", l'eau."},
    };
    // Each page is made twice, by the shared linker and by the call that takes the rows itself.
    // The two must agree, and a page made for one entry must not affect the next.
    for (const auto &c : cases) {
        EXPECT_EQ(linker.apply(text, c.shown), c.expected) << c.shown;
        EXPECT_EQ(links::insertEntryLinks(text, c.shown, kRows, rules), c.expected) << c.shown;
    }
}
