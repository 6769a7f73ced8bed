/*
 * Checks the text helpers of the interface: captions, letter case, tag removal, file names, fonts,
 * colours, folders and the messages for what the desktop cannot open. Several helpers are static
 * yet depend on the live Verbaro, whose language and options must be set before the call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>

#include "app/modules.h"
#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "support/test_support.h"

TEST(TextHelpers, CaptionsAndTooltips) {
    Verbaro app;
    EXPECT_EQ(Verbaro::EnleveEsperluette("&Fichier"), "Fichier");
    // Every ampersand goes, even a doubled one, and the spaces around it stay, which leaves two in
    // a row.
    EXPECT_EQ(Verbaro::EnleveEsperluette("Tom && Jerry"), "Tom  Jerry");
    app.ShowTooltips = true;
    EXPECT_EQ(Verbaro::Tip("aide"), "aide");
    app.ShowTooltips = false;
    // With tooltips off the text is emptied here, so callers can pass it on without testing the
    // option.
    EXPECT_EQ(Verbaro::Tip("aide"), "");
    EXPECT_EQ(Verbaro::RetourneValeurPath(""), "Nil");
    EXPECT_EQ(Verbaro::RetourneValeurPath("/a/b/../c.csv"), "/a/c.csv");
}

// A label and its value are joined with the language's own colon, its spaces included.
TEST(TextHelpers, ALabelTakesTheLanguagesOwnColon) {
    // French puts a no-break space before the colon; the other languages listed put none.
    const struct {
        qint64 code;
        const char *joined;
    } cases[] = {{1, "Erreur\u00A0: "}, {2, "Error: "}, {3, "Fehler: "}, {5, "Errore : "}};
    for (const auto &c : cases) {
        Verbaro app;
        // The language has to be loaded first, as both the label and the colon come from it.
        ASSERT_TRUE(i18n::SwitchLanguage(app, c.code).empty());
        EXPECT_EQ(app.LabelColon(app.Str_Erreur), QString::fromUtf8(c.joined)) << c.code;
    }
}

TEST(TextHelpers, LetterCase) {
    Verbaro app;
    app.Langue = 3;
    // Language 3 is German, where nouns keep their capitals, so the text comes back unchanged.
    EXPECT_EQ(Verbaro::Minuscules(QStringLiteral("Einträge Ä")), QStringLiteral("Einträge Ä"));
    app.Langue = 1;
    EXPECT_EQ(Verbaro::Minuscules(QStringLiteral("ÉTÉ Été")), QStringLiteral("été été"));
    // The whole text is lowered before the first letter is raised, and underscores become spaces.
    // Majuscule, below, touches only the first character and leaves the rest.
    EXPECT_EQ(Verbaro::TitleCaseFirstWord(QStringLiteral("voULEZ-vous QUITTER")),
              QStringLiteral("Voulez-vous quitter"));
    EXPECT_EQ(Verbaro::TitleCaseFirstWord("deux_mots ICI"), "Deux mots ici");
    EXPECT_EQ(Verbaro::TitleCaseFirstWord(""), "");
    EXPECT_EQ(Verbaro::Majuscule(QStringLiteral("élan vital")), QStringLiteral("Élan vital"));
    EXPECT_EQ(Verbaro::Majuscule("3 pommes"), "3 pommes");
    EXPECT_EQ(Verbaro::Majuscule(""), "");
    // This letter takes two UTF-16 units, so raising only the first QChar would leave it
    // unchanged.
    EXPECT_EQ(Verbaro::Majuscule(QStringLiteral("𐐨x")), QStringLiteral("𐐀x"));  // outside the first plane
}

TEST(TextHelpers, EnleveBalisesHTML) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"un <b>mot</b> et <i>deux</i>", "un mot et deux"},
        {"a < b > c <> d", "a  c <> d"},
        {"a < b", "a < b"},
        {"c > d", "c > d"},
        {"x<span\nclass='a'>y</span>", "xy"},
        {"<a title='1>2'>t</a>", "2'>t"},
        {"<b<i>>z", "z"},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(Verbaro::EnleveBalisesHTML(c.in), c.out) << c.in;
}

TEST(TextHelpers, VerifieNomFichier) {
    // Spaces become underscores, while dots and brackets are dropped, so an extension has to be
    // added after the call. Separators and signs such as "/" or "=" also become underscores, and
    // "@" becomes "_at_".
    EXPECT_EQ(Verbaro::VerifieNomFichier("Mon dico (v2.1)"), "Mon_dico_v21");
    EXPECT_EQ(Verbaro::VerifieNomFichier("a/b\\c|d#e&f{g}h=i+j~k%l^m"), "a_b_c_d_e_f_g_h_i_j_k_l_m");
    EXPECT_EQ(Verbaro::VerifieNomFichier("moi@ici \"q\" 'r' <s>:;,"), "moi_at_ici_q_r_s");
    EXPECT_EQ(Verbaro::VerifieNomFichier(QStringLiteral("où?*![x]")), QStringLiteral("où?*![x]"));
}

TEST(TextHelpers, RepeatAndFonts) {
    Verbaro app;
    EXPECT_EQ(app.Repeat(1, "ab"), "ab");
    EXPECT_EQ(app.Repeat(3, "ab"), "ab ab ab");
    EXPECT_EQ(app.Repeat(0, "ab"), "");
    EXPECT_EQ(app.Repeat(-2, "ab"), "");
    // Copies are joined by single spaces: 60 signs and 59 spaces make 119.
    EXPECT_EQ(app.Repeat(60, "=").size(), 119);
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    EXPECT_TRUE(app.FontAvailable(families.first().toUpper()));
    // Starts like a real family name, to show that a partial match is not enough.
    EXPECT_FALSE(app.FontAvailable(families.first().left(2) + "no such font"));
    EXPECT_FALSE(app.FontAvailable(""));
}

TEST(Modules, ColoursAsText) {
    EXPECT_EQ(Modules::ColorToStr(QColor(0, 0, 0)), "#000000");
    EXPECT_EQ(Modules::ColorToStr(QColor(255, 255, 255)), "#FFFFFF");
    EXPECT_EQ(Modules::ColorToStr(QColor(255, 128, 0)), "#FF8000");
    EXPECT_EQ(Modules::StrToColor("#d6e3f5"), Modules::StrToColor("#D6E3F5"));
    EXPECT_EQ(Modules::StrToColor("#d6e3f5"), QColor(0xd6, 0xe3, 0xf5));
    EXPECT_EQ(Modules::ColorToStr(Modules::StrToColor("#d6e3f5")).toLower(), "#d6e3f5");
    // A colour that is not opaque takes another form, led by its transparency, 255 minus alpha:
    // alpha 239 gives 16, written 10, then 01, 02 and 03 for red, green and blue.
    EXPECT_EQ(Modules::ColorToStr(QColor(1, 2, 3, 255 - 0x10)), "&h10010203");
    // Wrong length, no "#" or a digit that is not hexadecimal gives black, so a caller cannot tell
    // bad text from a real "#000000".
    for (const char *bad : {"", "#12345", "#1234567", "123456", "#12345g"})
        EXPECT_EQ(Modules::StrToColor(bad), QColor(0, 0, 0)) << bad;
}

TEST(Modules, MakeFolderTellsWhetherTheFolderExists) {
    testsupport::TempFolder dir;
    EXPECT_TRUE(Modules::MakeFolder(dir.path()));
    // Missing parents are created too: neither "a" nor "b" exists before this call.
    EXPECT_TRUE(Modules::MakeFolder(dir.file("a/b")));
    EXPECT_TRUE(QDir(dir.file("a/b")).exists());
    // A plain file of that name blocks both the folder itself and one below it.
    QFile f(dir.file("file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(Modules::MakeFolder(dir.file("file")));
    EXPECT_FALSE(Modules::MakeFolder(dir.file("file/below")));
    EXPECT_FALSE(Modules::MakeFolder(""));
}

// What the desktop would not open is told in the interface's language, naming what was asked.
TEST(TextHelpers, WhatTheDesktopCannotOpenIsToldInTheInterfacesLanguage) {
    Verbaro app;
    i18n::SwitchLanguage(app, 3);
    testsupport::TempFolder folder;
    const struct {
        QUrl url;
        QString error;
    } cases[] = {
        {QUrl(), QStringLiteral("ungültige Adresse")},
        {QUrl::fromLocalFile(folder.file("absent.pdf")), "Datei nicht gefunden: " + folder.file("absent.pdf")},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(app.OpenOnDesktop(c.url, &error)) << qPrintable(c.url.toString());
        EXPECT_EQ(error, c.error);
    }
    // The text is asked for directly, so the result does not depend on which applications the
    // desktop has.
    EXPECT_EQ(app.OpenRefusalText(platform::OpenRefusal::NoApplication, QUrl("smb://serveur/x")),
              QStringLiteral("keine Anwendung öffnet smb://serveur/x"));
}
