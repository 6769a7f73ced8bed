// Every language code 1-19 against the real tables: every text filled, texts the tables must
// carry word for word, and no text of an earlier language left behind by any switch.
#include <gtest/gtest.h>

#include <cstring>

#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "i18n/text_key_index.h"

using namespace i18n;

namespace {

// Finds a key by its exact name with a linear search. An unknown name throws, so a misspelled key
// in a test table ends that test as a failure instead of comparing some other text.
const TextKey &keyNamed(const char *name) {
    for (const TextKey &k : AllTextKeys())
        if (std::strcmp(k.name, name) == 0) return k;
    throw std::runtime_error(name);
}

// Switches the language and turns each reported table issue into a test failure. These failures
// are not fatal, so the caller goes on and its own checks still run on whatever texts were filled.
void switchTo(Verbaro &app, qint64 code) {
    const auto issues = SwitchLanguage(app, code);
    for (const TableIssue &i : issues) ADD_FAILURE() << "code " << code << ": " << i.message.toStdString();
}

}  // namespace

TEST(AllLanguages, EveryCodeFillsEveryText) {
    for (qint64 code = 1; code <= 19; ++code) {
        Verbaro app;
        // Set before the switch because the Str tip checked below quotes this folder, and the
        // switch is what builds the texts.
        app.DicosPath = QStringLiteral("/home/u/Dicos/");
        switchTo(app, code);
        for (const TextKey &k : AllTextKeys())
            EXPECT_FALSE((app.*(k.member)).isEmpty()) << k.name << " code " << code;
        // The two characters checked here are the ones mid(2) drops further down: the message must
        // end with the same words without the leading "! ".
        EXPECT_TRUE(app.Str_MotAbout.startsWith(QStringLiteral("! "))) << code;
        EXPECT_TRUE(app.StrTip_Creer.contains(QStringLiteral("/home/u/Dicos/"))) << code;
        EXPECT_TRUE(app.Msg_AllezSurAPropos.endsWith(app.Str_MotAbout.mid(2))) << code;
    }
}

TEST(AllLanguages, TablesCarryTheirTextsWordForWord) {
    // The texts are compared raw, so an "&" in front of a letter is part of what the table must
    // give, and so is the line break in the German warning.
    struct Case {
        qint64 code;
        const char *key;
        const char *text;
    } cases[] = {
        {1, "Str_Dicos", "Di&cos"},
        {1, "Str_ExporterPDF", "E&xporter au format PDF"},
        {2, "Str_NouveauDico", "&New dict"},
        {2, "Str_Outils", "&Tools"},
        {3, "Str_NouveauDico", "Neues Wörterbuch"},
        {3, "Str_Outils", "Werkzeuge"},
        {4, "Str_Definitions", "Definiciones"},
        {4, "Str_TitreOptions", "Título y opciones de este diccionario"},
        {5, "Str_Definitions", "Definizioni"},
        {5, "Str_Outils", "Strumenti"},
        {6, "Str_NouveauDico", "Novo dicionário"},
        {6, "Str_RecemmentOuverts", "Dicionários abertos recentemente"},
        {7, "Str_NouveauDico", "Nieuw woordenboek"},
        {7, "Str_RecemmentOuverts", "Onlangs geopende woordenboeken"},
        {8, "Str_Dicos", "Słowniki"},
        {8, "Str_Outils", "Narzędzia"},
        {9, "Str_Dicos", "Словари"},
        {9, "Str_Outils", "Инструменты"},
        {10, "Str_NouveauDico", "&Novi rečnik"},
        {12, "Str_OuvrirDico", "&Otvorite rečnika"},
        {13, "Str_Dicos", "Dicts"},
        {17, "Str_NouveauDico", "New dictionary"},
        // The Serbo-Croatian and Serbian tables carry this message in their own language.
        {10, "Msg_FermerEditionDef", "Prvo završite uređivanje ove definicije."},
        {12, "Msg_FermerEditionDef", "Prvo završite uređivanje ove definicije."},
        {16, "Msg_FermerEditionDef", "Прво завршите уређивање ове дефиниције."},
        // German keeps the English first line of this warning.
        {3, "Str_InfoDicoAlphabet",
         "Warning: once set, the alphabet of a dict\nEs kann später nicht mehr geändert werden."},
        {16, "Str_Dicos", "Речници"},
        {16, "Str_NouveauDico", "Нови речник"},
        {18, "Str_Dicos", "Ordböcker"},
        {18, "Str_Outils", "Verktyg"},
        {19, "Str_Dicos", "辞書"},
        {19, "Str_Outils", "Tools (ツール)"},
    };
    for (const Case &c : cases) {
        // A new object for each row, so a text can't pass because an earlier row's language had
        // already put it there.
        Verbaro app;
        switchTo(app, c.code);
        // Both sides are compared as UTF-8 std::string, which lets a failure print the accented,
        // Cyrillic or Japanese text in readable form.
        EXPECT_EQ((app.*(keyNamed(c.key).member)).toStdString(), std::string(c.text))
            << c.key << " code " << c.code;
    }
}

TEST(AllLanguages, CompositesQuoteTheirOwnLanguage) {
    struct Case {
        qint64 code;
        const char *etOu;
    } cases[] = {{1, "et/ou"}, {2, "and/or"}, {7, "en/of"}, {8, "i/lub"}, {10, "i/ili"}, {16, "и/или"}};
    for (const Case &c : cases) {
        Verbaro app;
        switchTo(app, c.code);
        EXPECT_EQ(app.Str_EtOu.toStdString(), std::string(c.etOu)) << c.code;
        // The combined word must be built from the same language's two single words: "et" and "ou"
        // give "et/ou" for code 1. The literal above pins the value, and this line pins its link
        // to the parts.
        EXPECT_EQ(app.Str_EtOu, app.Str_Et + QLatin1Char('/') + app.Str_Ou) << c.code;
        EXPECT_TRUE(app.Str_OuiExportPDF.contains(app.Str_Oui)) << c.code;
        EXPECT_TRUE(app.Str_NonExportPDF.contains(app.Str_Annuler)) << c.code;
    }
}

// Switching from any language to another gives exactly what a first switch to it gives.
TEST(AllLanguages, NoSwitchLeavesAnEarlierLanguageBehind) {
    // Reference objects, one per code, each switched just once. The index is the code itself, so
    // the loop has to start at 0 even though the switches below only go to 1 to 19.
    std::vector<std::unique_ptr<Verbaro>> fresh;
    for (qint64 code = 0; code <= 19; ++code) {
        fresh.push_back(std::make_unique<Verbaro>());
        switchTo(*fresh.back(), code);
    }
    // ASSERT_EQ returns from this lambda only, not from the test: a comparison stops at its first
    // differing text, and the next switch is still checked. The path in the message tells which
    // sequence of codes led there.
    auto expectSame = [&](const Verbaro &app, qint64 code, const std::string &path) {
        const Verbaro &want = *fresh[size_t(code)];
        for (const TextKey &k : AllTextKeys())
            ASSERT_EQ((app.*(k.member)).toStdString(), (want.*(k.member)).toStdString())
                << k.name << " after " << path;
    };
    Verbaro app;
    std::string path;
    // One object goes through the whole chain, so a leftover may come from any earlier step, not
    // just the last one. Code 1 comes first and last to show that the way back gives the same
    // texts too.
    for (qint64 code : {1, 3, 19, 13, 2, 10, 16, 9, 5, 18, 1}) {
        switchTo(app, code);
        path += std::to_string(code) + " ";
        expectSame(app, code, path);
    }
    // All 19 * 19 = 361 ordered pairs, including a switch from a language to itself. Each pair
    // gets a new object, so a difference can only come from that one earlier language.
    for (qint64 from = 1; from <= 19; ++from)
        for (qint64 to = 1; to <= 19; ++to) {
            Verbaro a;
            switchTo(a, from);
            switchTo(a, to);
            expectSame(a, to, std::to_string(from) + " " + std::to_string(to));
        }
}
