/*
 * Checks how a language switch fills a Verbaro object's texts, from the choice of table file to
 * the strings the object ends up holding. The expected strings show the layers of a switch:
 * English first, so that nothing of the earlier language stays, then the properties-row texts of
 * the code, then the lines of the code's own table, which may quote or replace what is already
 * there. The tests switch with small tables of their own, apart from the last one, which takes the
 * built-in ones through TraduisStr.
 */
#include "i18n/language_switch.h"

#include <gtest/gtest.h>

#include <QDir>

#include "app/verbaro.h"
#include "french_composites.h"
#include "support/test_support.h"

using i18n::SwitchLanguage;

namespace {

// The small tables kept beside these tests: en, fr (leaves Msg_FermerEditionDef out), sh
// (lines for some of its codes), it (assigns Str_Auteur) and de (faulty).
QString fixtureTables() {
    return QDir(testsupport::sourceDir()).filePath(QStringLiteral("tests/i18n/tables"));
}

// Switches the object it is given and returns the faults found in the tables; an empty list means
// that every line was accepted.
std::vector<i18n::TableIssue> switchTo(Verbaro &app, qint64 code) {
    return SwitchLanguage(app, code, fixtureTables());
}

}  // namespace

TEST(LanguageSwitch, TablesServeTheirCodes) {
    // Several codes may share one file: 10, 11 and 12 read sh.txt, while 16 has its own. Codes
    // below 1 or above 19 fall back to en.txt.
    const std::pair<qint64, const char *> cases[] = {
        {1, "fr.txt"},           {2, "en.txt"},           {3, "de.txt"},       {9, "ru.txt"},
        {10, "sh.txt"},          {11, "sh.txt"},          {12, "sh.txt"},      {13, "el-uk-bg-ro.txt"},
        {14, "el-uk-bg-ro.txt"}, {15, "el-uk-bg-ro.txt"}, {16, "sr-cyrl.txt"}, {17, "el-uk-bg-ro.txt"},
        {18, "sv.txt"},          {19, "ja.txt"},          {0, "en.txt"},       {-3, "en.txt"},
        {20, "en.txt"},          {1000, "en.txt"},
    };
    for (const auto &[code, file] : cases)
        EXPECT_EQ(i18n::TableFileForCode(code), QLatin1String(file)) << code;
}

TEST(LanguageSwitch, CodesOutsideTheRangeGiveEnglish) {
    for (qint64 code : {0, -3, 20, 1000}) {
        // A new object for each code, so that no text can be left over from the code before.
        Verbaro app;
        EXPECT_TRUE(switchTo(app, code).empty()) << code;
        EXPECT_EQ(app.Str_Oui, QStringLiteral("Yes")) << code;
        EXPECT_EQ(app.Str_MotAbout, QStringLiteral("! ABOUT THIS DICT...")) << code;
        EXPECT_EQ(app.Msg_AllezSurAPropos, QStringLiteral("First go to the entry ABOUT THIS DICT..."))
            << code;
    }
}

TEST(LanguageSwitch, FrenchCompositesAndLeftOutKeys) {
    Verbaro app;
    app.DicosPath = QStringLiteral("/home/u/Dicos");
    // Planted so that the check below can tell a text replaced by the English one from a text
    // merely left alone.
    app.Msg_FermerEditionDef = QStringLiteral("from an earlier language");
    ASSERT_TRUE(switchTo(app, 1).empty());
    ExpectFrenchComposites(app);
    EXPECT_EQ(app.Str_Annuler, QStringLiteral("&Annuler"));
    // The French table leaves this key out: it shows the English text, never the one before.
    EXPECT_EQ(app.Msg_FermerEditionDef, QStringLiteral("Close the editor first"));
}

TEST(LanguageSwitch, CompositesFollowTheSettingOnlyAtTheNextSwitch) {
    Verbaro app;
    app.DicosPath = QStringLiteral("/old");
    switchTo(app, 1);
    // The folder is copied into the tip when the switch runs. Setting DicosPath to /new therefore
    // leaves /old in the text until the second switch builds it again.
    EXPECT_TRUE(app.StrTip_Creer.endsWith(QStringLiteral("dossier des dicos /old")));
    app.DicosPath = QStringLiteral("/new");
    EXPECT_TRUE(app.StrTip_Creer.endsWith(QStringLiteral("/old")));
    switchTo(app, 1);
    EXPECT_TRUE(app.StrTip_Creer.endsWith(QStringLiteral("dossier des dicos /new")));
}

TEST(LanguageSwitch, SharedTableLinesPerCode) {
    // Three objects live side by side, which also shows that a switch writes into the object
    // passed to it.
    Verbaro a10, a11, a12;
    ASSERT_TRUE(switchTo(a10, 10).empty());
    ASSERT_TRUE(switchTo(a11, 11).empty());
    ASSERT_TRUE(switchTo(a12, 12).empty());
    EXPECT_EQ(a10.Str_Non, QStringLiteral("Ne"));
    EXPECT_EQ(a11.Str_Non, QStringLiteral("Ne"));
    EXPECT_EQ(a12.Str_Non, QStringLiteral("Не"));
    EXPECT_EQ(a10.Str_MotAboutAscii, a11.Str_MotAboutAscii);
    EXPECT_NE(a10.Str_MotAboutAscii, a12.Str_MotAboutAscii);
}

// The table's line for Str_Auteur wins over the properties-row text only because it is applied
// after it. The quoted title in Msg_AllezSurAPropos depends on the same order.
TEST(LanguageSwitch, ATableMayOverrideAPropertiesRowText) {
    Verbaro app;
    ASSERT_TRUE(switchTo(app, 5).empty());
    EXPECT_EQ(app.Str_Auteur, QStringLiteral("Autore/i"));
    EXPECT_EQ(app.Msg_AllezSurAPropos, QStringLiteral("Vai prima alla voce SU QUESTO DIZIONARIO..."));
    // A later properties-row call (a dictionary being opened) wins again.
    Verbaro::TraduisAPropos(5);
    EXPECT_EQ(app.Str_Auteur, QStringLiteral("Autore-i"));
}

TEST(LanguageSwitch, FaultyOrMissingTablesAreReportedAndEnglishStays) {
    Verbaro app;
    // The two bad lines are skipped and the good ones around them still count: Str_Oui and Str_Non
    // are German, while Str_Et keeps the English "and".
    const auto faulty = switchTo(app, 3);
    ASSERT_EQ(faulty.size(), 2u);
    EXPECT_TRUE(faulty[0].message.startsWith(QStringLiteral("de.txt:3:")));
    EXPECT_TRUE(faulty[1].message.startsWith(QStringLiteral("de.txt:5:")));
    EXPECT_EQ(app.Str_Oui, QStringLiteral("Ja"));
    EXPECT_EQ(app.Str_Non, QStringLiteral("Nein"));
    EXPECT_EQ(app.Str_Et, QStringLiteral("and"));
    EXPECT_EQ(app.Str_MotAbout, QStringLiteral("! ÜBER DIESES WÖRTERBUCH..."));

    // The same object still holds German texts here. Without a table it must go back to English,
    // yet Str_MotAbout turns Swedish, since that text comes with the code and not from the file.
    const auto missing = switchTo(app, 18);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(missing[0].message.contains(QStringLiteral("sv.txt")));
    EXPECT_EQ(app.Str_Oui, QStringLiteral("Yes"));
    EXPECT_EQ(app.Str_MotAbout, QStringLiteral("! OM DENNA ORDBOK..."));
}

TEST(LanguageSwitch, TraduisStrActsOnTheApplicationObject) {
    Verbaro app;
    // TraduisStr takes only a code, so it has to reach its object through App().
    ASSERT_EQ(App(), &app);
    Verbaro::TraduisStr(1000);  // the built-in tables, whichever of them exist
    EXPECT_EQ(app.Str_MotAbout, QStringLiteral("! ABOUT THIS DICT..."));
}
