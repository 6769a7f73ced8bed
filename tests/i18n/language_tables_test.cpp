/*
 * Pins the names of the languages, the codes behind them and the rows of the three language
 * choosers. Codes and names must convert both ways for 1 to 19, and each lookup has its own answer
 * for input it does not know, so the lookups cannot stand in for one another.
 */
#include "i18n/language_tables.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <set>

using namespace i18n;

TEST(LanguageTables, DisplayNamesAndBack) {
    EXPECT_EQ(DisplayName(1), QStringLiteral("Français"));
    EXPECT_EQ(DisplayName(9), QStringLiteral("русски"));
    EXPECT_EQ(DisplayName(19), QStringLiteral("日本語"));
    for (qint64 code : {0, -1, 20}) EXPECT_EQ(DisplayName(code), QStringLiteral("English"));
    // Going there and back works only while the 19 names stay distinct for the lookup, which
    // ignores the case of "english".
    for (qint64 code = 1; code <= 19; ++code) EXPECT_EQ(CodeOfDisplayName(DisplayName(code)), code);
    EXPECT_EQ(CodeOfDisplayName(u"english"), 2);
    EXPECT_EQ(CodeOfDisplayName(u"Srpski"), 12);
    EXPECT_EQ(CodeOfDisplayName(u"Српски"), 16);
    EXPECT_EQ(CodeOfDisplayName(u"болгарська"), 15);
    // An unknown or empty name gives code 1, whereas an unknown code gives the name of code 2.
    EXPECT_EQ(CodeOfDisplayName(u"Klingon"), 1);
    EXPECT_EQ(CodeOfDisplayName(u""), 1);
}

TEST(LanguageTables, ChooserRows) {
    const auto names = [](std::span<const qint64> codes) {
        QStringList l;
        for (qint64 c : codes) l << DisplayName(c);
        return l.join(QLatin1Char(','));
    };
    EXPECT_EQ(names(InterfaceChooserCodes()),
              QStringLiteral("Bosanski,Deutsch,English,Español,Français,Hrvatski,"
                             "Italiano,Nederlands,Polski,Português,русски,Srpski,"
                             "Српски,Svenska"));
    EXPECT_EQ(
        names(DictionaryChooserCodes()),
        QStringLiteral("Bosanski,болгарська,Deutsch,English,Español,Ελληνικά,Français,Hrvatski,Italiano,"
                       "Nederlands,Polski,Português,русски,Română,Srpski,Svenska,Српски,Українська,日本語"));
    EXPECT_EQ(names(FirstStartChooserCodes()),
              QStringLiteral("Bosanski,Deutsch,English,Español,Français,Hrvatski,"
                             "Italiano,Nederlands,Polski,Português,Srpski,Српски,"
                             "Svenska"));
    const auto dico = DictionaryChooserCodes();
    // A set drops duplicates, so 19 left means that no code is offered twice.
    EXPECT_EQ(std::set<qint64>(dico.begin(), dico.end()).size(), 19u);
}

TEST(LanguageTables, InterfaceChooserSelection) {
    EXPECT_EQ(InterfaceChooserText(9), QStringLiteral("русски"));
    // Codes 13, 14, 15 and 17 have names but no place in the interface row, so English is shown
    // for them. Code 19 is not in that row either and still shows its own name.
    for (qint64 code : {13, 14, 15, 17, 0, 25})
        EXPECT_EQ(InterfaceChooserText(code), QStringLiteral("English"));
    EXPECT_EQ(InterfaceChooserText(19), QStringLiteral("日本語"));
}

TEST(LanguageTables, FirstStartNames) {
    for (qint64 code : FirstStartChooserCodes()) EXPECT_EQ(FirstStartCodeOfName(DisplayName(code)), code);
    EXPECT_EQ(FirstStartCodeOfName(u"Português (Portugal)"), 6);
    EXPECT_EQ(FirstStartCodeOfName(u"Българският"), 15);
    EXPECT_EQ(FirstStartCodeOfName(u"ελληνικά"), 13);
    // "Français" gives 1, but with a small f it is an unknown name and gives 2, the fallback here.
    EXPECT_EQ(FirstStartCodeOfName(u"français"), 2) << "the first-start names are compared exactly";
    EXPECT_EQ(FirstStartCodeOfName(u""), 2);
}
