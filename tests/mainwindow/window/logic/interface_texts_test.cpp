/*
 * Checks the words the window puts on its fields, on the find and replace tooltips and on the
 * snippet rows. Each text comes from one of two sources: the name the dictionary gives a field, or
 * the interface word of the current language when that name is empty. The fixture loads a language
 * into the shared Verbaro state, a test then changes single settings on app, and the functions
 * under test read them from there at each call.
 */
#include "mainwindow/window/logic/interface_texts.h"

#include <gtest/gtest.h>

#include "app/verbaro.h"

using namespace mainwindow::texts;

namespace {

// Every test starts with language 1, whose words are French, and with tooltips on. A test that
// needs another language calls speak() again before it reads any text.
class InterfaceTexts : public ::testing::Test {
protected:
    Verbaro app;
    void SetUp() override { speak(1); }
    // TraduisStr gets the code but not app, so app.Langue is set separately; the encyclopedia link
    // in snippetRows follows that member. Tooltips are switched on because labelTip is empty
    // without them.
    void speak(qint64 code) {
        app.Langue = code;
        app.ShowTooltips = true;
        Verbaro::TraduisStr(code);
    }
};

TEST_F(InterfaceTexts, FieldsWithoutOwnNamesTakeTheInterfaceWords) {
    const auto c = fieldCaptions(app);
    // The headword label carries a trailing blank that belongs to the expected text. "Déf." and
    // "Réf." are short interface words of their own, not cuts of the long ones, which would give
    // "Défi." by the rule for own names.
    EXPECT_EQ(c[Headword].label, QStringLiteral("Mot "));
    EXPECT_EQ(c[Headword].check, QStringLiteral("Mots"));
    EXPECT_EQ(c[Definition].label, QStringLiteral("Déf."));
    EXPECT_EQ(c[Definition].labelTip, QStringLiteral("Définition"));
    EXPECT_EQ(c[Definition].radio, QStringLiteral("Définition"));
    EXPECT_EQ(c[Definition].check, QStringLiteral("Définitions"));  // the menu caption without its "&"
    EXPECT_EQ(c[References].label, QStringLiteral("Réf."));
    EXPECT_EQ(c[References].labelTip, QStringLiteral("Références"));
    EXPECT_EQ(c[References].radio, QStringLiteral("Références"));
    EXPECT_EQ(c[References].check, QStringLiteral("Références"));
    for (const QString &text : {c[Notes].label, c[Notes].labelTip, c[Notes].radio, c[Notes].check})
        EXPECT_EQ(text, QStringLiteral("Notes"));
}

// A name of up to five characters is kept whole in the label; a longer one is cut to four and a
// full stop. Characters count, not UTF-8 bytes: "entrée" has six and gives "Entr.", and "1er sens"
// is cut after its blank, giving "1er .".
TEST_F(InterfaceTexts, OwnNamesAreCapitalisedAndCutBeyondFiveCharacters) {
    // Label, tip and radio raise the first letter and leave the rest as written, whereas check
    // also lowers the rest: "LEXÈME" becomes "Lexème" there alone.
    const struct {
        const char *name;
        const char *label, *tip, *radio, *check;
    } cases[] = {
        {"terme", "Terme", "Terme", "Terme", "Terme"},
        {"entrée", "Entr.", "Entrée", "Entrée", "Entrée"},
        {"LEXÈME", "LEXÈ.", "LEXÈME", "LEXÈME", "Lexème"},
        {"1er sens", "1er .", "1er sens", "1er sens", "1er sens"},
    };
    for (const auto &c : cases) {
        app.Dico_StrDef = QString::fromUtf8(c.name);
        const FieldCaption got = fieldCaptions(app)[Definition];
        EXPECT_EQ(got.label, QString::fromUtf8(c.label)) << c.name;
        EXPECT_EQ(got.labelTip, QString::fromUtf8(c.tip)) << c.name;
        EXPECT_EQ(got.radio, QString::fromUtf8(c.radio)) << c.name;
        EXPECT_EQ(got.check, QString::fromUtf8(c.check)) << c.name;
    }
    // Each field follows its own name; the headword label alone ends with one blank.
    app.Dico_StrDef.clear();
    // "remarques" is cut to "Rema.", while "lemme" has exactly five letters and stays whole before
    // its blank. An own name is not put in the plural for check, unlike the interface word "Mots".
    app.Dico_StrNotes = QStringLiteral("remarques");
    app.Dico_StrMot = QStringLiteral("lemme");
    const auto c = fieldCaptions(app);
    EXPECT_EQ(c[Notes].label, QStringLiteral("Rema."));
    EXPECT_EQ(c[Definition].label, QStringLiteral("Déf."));
    EXPECT_EQ(c[Headword].label, QStringLiteral("Lemme "));
    EXPECT_EQ(c[Headword].check, QStringLiteral("Lemme"));
}

// An own field name does not bring a tooltip back once they are off. The first snippet row is
// emptied rather than removed, so the count stays 28 and the indexes of the rows after it hold.
TEST_F(InterfaceTexts, HelpTagsFollowTheTooltipSetting) {
    app.ShowTooltips = false;
    app.Dico_StrRef = QStringLiteral("sources");
    for (const FieldCaption &c : fieldCaptions(app)) EXPECT_TRUE(c.labelTip.isEmpty());
    EXPECT_TRUE(snippetRows(app).first().isEmpty());
    EXPECT_EQ(snippetRows(app).size(), 28);
}

TEST_F(InterfaceTexts, FindAndReplaceTagsNameTheFieldAsTheDictionaryOrTheLanguageWritesIt) {
    // In language 3 the interface words for references and notes appear in lower case within the
    // tip. A name set by the dictionary is kept as written, so "Quellen" keeps its capital.
    speak(3);
    EXPECT_EQ(findReplaceTip(app, app.Str_Chercher, Definition), QStringLiteral("Suche in Definition"));
    EXPECT_EQ(findReplaceTip(app, app.Str_Remplacer, References), QStringLiteral("Ersetzen in referenzen"));
    EXPECT_EQ(findReplaceTip(app, app.Str_Chercher, Notes), QStringLiteral("Suche in anmerkungen"));
    app.Dico_StrNotes = QStringLiteral("Quellen");
    EXPECT_EQ(findReplaceTip(app, app.Str_Chercher, Notes), QStringLiteral("Suche in Quellen"));
}

// Rows are addressed by number, so inserting one in the middle would shift the snippets behind it.
// Row 0 holds its text here because the fixture leaves tooltips on.
TEST_F(InterfaceTexts, SnippetRowsKeepTheirIndexesAndLinkTheEncyclopediaInTheLanguage) {
    const QStringList rows = snippetRows(app);
    ASSERT_EQ(rows.size(), 28);
    EXPECT_EQ(rows[0], app.StrTip_BalisesHTML);
    EXPECT_EQ(rows[3], app.Str_BaliseImageLocale);
    EXPECT_EQ(rows[12], QStringLiteral("<hr />"));
    EXPECT_EQ(rows[13], QStringLiteral("<font color='#...' >...</font>"));
    EXPECT_EQ(rows[24], QStringLiteral("<ul>\r\n<li>...</li>\r\n<li>...</li>\r\n</ul>"));
    EXPECT_EQ(rows[26].count(QStringLiteral("\r\n")), 5);
    EXPECT_EQ(rows[27].count(QStringLiteral("\r\n")), 4);
    // Several codes may share one segment: 10 and 11 both lead to "hr", 12 and 16 both to "sr".
    const struct {
        qint64 code;
        const char *segment;
    } languages[] = {{3, "de"}, {10, "hr"}, {11, "hr"}, {12, "sr"}, {16, "sr"}, {42, "en"}};
    for (const auto &l : languages) {
        // Changing Langue without reloading the texts is enough to move the link, since its
        // segment is worked out at each call.
        app.Langue = l.code;
        // The code is printed on failure because the segment alone would not tell 10 from 11 or 12
        // from 16.
        EXPECT_EQ(snippetRows(app)[19], QStringLiteral("\u2192 <a href='https://") +
                                            QLatin1String(l.segment) +
                                            QStringLiteral(".wikipedia.org/wiki/'> (Wikipedia)</a>"))
            << l.code;
    }
}

}  // namespace
