/*
 * Checks what depends on the interface language: the code tables, the paths and addresses of the
 * help pages, the contact address and the file error messages. The table functions and
 * HelpPagePath take the language code as an argument, while the page addresses follow the Langue
 * of the live application object, so the tests of those addresses create a Verbaro first. The help
 * pages are tested twice, once as delivered beside the built program and once in a temporary
 * folder that lacks some of them on purpose.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QUrl>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "platform/file_errors.h"
#include "support/test_support.h"

TEST(LanguageCodes, TablesForEveryCode) {
    // Codes 0 to 20: help folder, HTML language tag, web segment.
    const char *help[] = {"en", "fr", "en", "de", "es", "it", "pt", "en", "en", "en", "sr",
                          "sr", "sr", "en", "en", "en", "sr", "en", "en", "en", "en"};
    // The position in each table is the language code. Codes 7 to 9, for instance, have tags of
    // their own here but share the English help folder above.
    const char *html[] = {"en", "fr",      "en", "de", "es", "it", "pt", "nl", "pl", "ru", "hr",
                          "hr", "sr-latn", "el", "uk", "bg", "sr", "ro", "sv", "ja", "en"};
    for (int code = 0; code <= 20; ++code) {
        EXPECT_EQ(Verbaro::CodeAide(code), help[code]) << code;
        EXPECT_EQ(Verbaro::CodeAideCkEditor(code), html[code]) << code;
        // The web segment equals the HTML tag but for code 12, whose tag "sr-latn" is shortened to
        // "sr".
        EXPECT_EQ(Verbaro::CodeWeb(code), code == 12 ? "sr" : html[code]) << code;
    }
    // A code outside the tables must give English and not be used as an index.
    EXPECT_EQ(Verbaro::CodeAide(-1), "en");
    EXPECT_EQ(Verbaro::CodeWeb(-1), "en");
}

TEST(HelpPages, HelpAddressFollowsTheLanguage) {
    Verbaro app;
    const QString doc = QCoreApplication::applicationDirPath() + "/doc/";
    app.Langue = 3;
    // The blanks around the page name must not reach the address.
    EXPECT_EQ(Verbaro::HelpPageUrl(" config.html "), QUrl::fromLocalFile(doc + "de/config.html"));
    app.Langue = 7;
    // Code 7 has no help folder of its own, so its address leads to the English one.
    EXPECT_EQ(Verbaro::HelpPageUrl("index.html").toLocalFile(), doc + "en/index.html");
    app.Langue = 16;
    EXPECT_EQ(Verbaro::HelpPageUrl("index.html").toLocalFile(), doc + "sr/index.html");
}

const char *const kHelpPages[] = {"index.html",  "config.html",  "newdico.html", "options.html",
                                  "export.html", "request.html", "quizz.html",   "bundle.html"};

// Every language code, and one outside 1-19, reads each page from its own help folder, in its
// own language.
TEST(HelpPages, EveryPageIsDeliveredBesideTheProgramForEveryHelpCode) {
    const QString program = testsupport::binaryDir();
    // The pages are put beside the program: a build of the core alone has neither.
    if (!QFile::exists(program + "/VerbaroReader")) GTEST_SKIP() << "the program is not built here";
    // Keyed by help folder, not by language code: all codes that share the "sr" folder read the
    // same pages, marked as Serbian in Latin script.
    const QHash<QString, QString> htmlLang = {{"fr", "fr"}, {"en", "en"}, {"de", "de"},     {"es", "es"},
                                              {"it", "it"}, {"pt", "pt"}, {"sr", "sr-Latn"}};
    for (qint64 langue = 0; langue <= 20; ++langue) {
        const QString folder = Verbaro::CodeAide(langue);
        // An unknown folder would give an empty language below and a misleading failure, so the
        // test stops here instead.
        ASSERT_TRUE(htmlLang.contains(folder)) << langue;
        for (const char *page : kHelpPages) {
            const QString path = Verbaro::HelpPagePath(program, langue, QString::fromLatin1(page));
            EXPECT_EQ(path, program + "/doc/" + folder + "/" + page) << langue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
            const QString html = QString::fromUtf8(file.readAll());
            EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\">").arg(htmlLang.value(folder))))
                << qPrintable(path);
            EXPECT_TRUE(html.contains("<h1>")) << qPrintable(path);
        }
    }
}

// Only a help folder that is missing gives the English pages: a folder that lacks a page gives
// the address of its own page.
TEST(HelpPages, OnlyAMissingFolderFallsBackToEnglish) {
    testsupport::TempFolder program;
    const QString doc = program.path() + "/doc/";
    // The "de" folder exists but has no config.html, and there is no "es" or "sr" folder at all.
    // So code 3 keeps "de/config.html", a file that does not exist, while codes 4 and 16 go to
    // "en". The last case shows that the English page is not looked for either: "en/bundle.html"
    // is expected though it was never written.
    for (const char *page : {"en/index.html", "en/config.html", "de/index.html"})
        testsupport::writeFile(doc + page, "<h1>");
    const struct {
        qint64 langue;
        const char *page, *path;
    } cases[] = {{3, "index.html", "de/index.html"},
                 {3, "config.html", "de/config.html"},
                 {4, "index.html", "en/index.html"},
                 {16, "config.html", "en/config.html"},
                 {4, "bundle.html", "en/bundle.html"}};
    for (const auto &c : cases)
        EXPECT_EQ(Verbaro::HelpPagePath(program.path(), c.langue, QString::fromLatin1(c.page)), doc + c.path)
            << c.langue << c.page;
}

TEST(HelpPages, ContactAddressFollowsTheLanguage) {
    Verbaro app;
    // The page's name changes with the language as well as the folder. Code 25 stands for the
    // codes without a row and must give the English page.
    const struct {
        qint64 code;
        const char *tail;
    } cases[] = {{1, "fr/contact.php"},   {3, "de/kontakt.php"},  {8, "pl/kontakt.php"},
                 {4, "es/contacto.php"},  {6, "pt/contacto.php"}, {5, "it/contatto.php"},
                 {18, "sv/kontakta.php"}, {7, "nl/contact.php"},  {10, "hr/contact.php"},
                 {16, "sr/contact.php"},  {19, "ja/contact.php"}, {25, "en/contact.php"}};
    for (const auto &c : cases) {
        // One object serves all cases: the address is worked out at each call from the current
        // Langue.
        app.Langue = c.code;
        EXPECT_EQ(Verbaro::ContactPageUrl().toString(), Verbaro::MakerSiteAddress() + c.tail) << c.code;
    }
    EXPECT_EQ(Verbaro::MakerSiteAddress(), "https://verbaro.example/");
    // An address set here replaces the built-in one. It is given without its final slash, which
    // must be added before the page's path is joined on.
    app.SiteWebAdresse = QStringLiteral("https://dico.example");
    EXPECT_EQ(Verbaro::MakerSiteAddress(), "https://dico.example/");
    app.Langue = 1;
    EXPECT_EQ(Verbaro::ContactPageUrl().toString(), "https://dico.example/fr/contact.php");
}

// Each code's words are the language's own, as its table gives them.
TEST(FileErrors, MessageForEachCodeInTheLanguageShown) {
    for (const qint64 language : {1, 2, 3}) {
        SCOPED_TRACE(language);
        Verbaro app;
        // An empty result means that the switch succeeded. It has to come before the cases, which
        // copy the texts of the language just loaded.
        ASSERT_TRUE(i18n::SwitchLanguage(app, language).empty());
        const struct {
            qint64 code;
            QString last;
        } cases[] = {{100, app.Msg_DossierDestinationAbsent},
                     {101, app.Msg_FichierIntrouvable},
                     {102, app.Msg_AccesRefuse},
                     {103, app.Msg_MemoireInsuffisante},
                     {104, app.Msg_FichierUtilise},
                     {105, app.Msg_NomInvalide},
                     {platform::kDiskFull, app.Msg_DisquePlein},  // not "Erreur n°2028"
                     {5, app.Str_Erreur + QStringLiteral(" n°5")}};
        for (const auto &c : cases) {
            // Without this, a text missing from the language table would go unnoticed, as an empty
            // message would match an empty expectation.
            ASSERT_FALSE(c.last.isEmpty()) << c.code;
            // The message is the general copy error, a blank line and then the reason. A code
            // without a text of its own, such as 5, shows its number instead.
            EXPECT_EQ(Verbaro::AfficheErreurFolderItem(c.code), app.Msg_ErreurCopie + QStringLiteral("\r\n\r\n") + c.last);
        }
        // The cases compare the object's texts with each other, so one sentence is checked against
        // fixed French words to show that the right table was loaded.
        if (language == 1) {
            EXPECT_EQ(app.Msg_AccesRefuse, QStringLiteral("L'accès a été refusé."));
        }
    }
}
