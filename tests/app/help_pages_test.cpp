#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "platform/file_errors.h"
#include "support/test_support.h"

TEST(LanguageCodes, TablesForEveryCode) {
    // Codes 0 to 20: help folder, HTML language tag, web segment.
    const char *help[] = {"en", "fr", "en", "de", "es", "it", "pt", "en", "en", "en", "sr",
                          "sr", "sr", "en", "en", "en", "sr", "en", "en", "en", "en"};
    const char *html[] = {"en", "fr",      "en", "de", "es", "it", "pt", "nl", "pl", "ru", "hr",
                          "hr", "sr-latn", "el", "uk", "bg", "sr", "ro", "sv", "ja", "en"};
    for (int code = 0; code <= 20; ++code) {
        EXPECT_EQ(Verbaro::CodeAide(code), help[code]) << code;
        EXPECT_EQ(Verbaro::CodeAideCkEditor(code), html[code]) << code;
        EXPECT_EQ(Verbaro::CodeWeb(code), code == 12 ? "sr" : html[code]) << code;
    }
    EXPECT_EQ(Verbaro::CodeAide(-1), "en");
    EXPECT_EQ(Verbaro::CodeWeb(-1), "en");
}

TEST(HelpPages, HelpAddressFollowsTheLanguage) {
    Verbaro app;
    const QString doc = QCoreApplication::applicationDirPath() + "/doc/";
    app.Langue = 3;
    EXPECT_EQ(Verbaro::HelpPageUrl(" config.html "), QUrl::fromLocalFile(doc + "de/config.html"));
    app.Langue = 7;
    EXPECT_EQ(Verbaro::HelpPageUrl("index.html").toLocalFile(), doc + "en/index.html");
    app.Langue = 16;
    EXPECT_EQ(Verbaro::HelpPageUrl("index.html").toLocalFile(), doc + "sr/index.html");
}

TEST(HelpPages, EveryPageIsDeliveredBesideTheProgramInFrenchAndEnglish) {
    const QString program = testsupport::binaryDir();
    // The pages are put beside the program: a build of the core alone has neither.
    if (!QFile::exists(program + "/VerbaroReader")) GTEST_SKIP() << "the program is not built here";
    const char *pages[] = {"index.html",  "config.html",  "newdico.html", "options.html",
                           "export.html", "request.html", "quizz.html",   "bundle.html"};
    const struct {
        qint64 langue;
        const char *folder, *htmlLang;
    } languages[] = {{1, "fr", "fr"}, {2, "en", "en"}, {3, "en", "en"}, {16, "en", "en"}, {19, "en", "en"}};
    for (const auto &l : languages) {
        for (const char *page : pages) {
            const QString path = Verbaro::HelpPagePath(program, l.langue, QString::fromLatin1(page));
            EXPECT_EQ(path, program + "/doc/" + l.folder + "/" + page) << l.langue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
            const QString html = QString::fromUtf8(file.readAll());
            EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\">").arg(l.htmlLang)))
                << qPrintable(path);
            EXPECT_TRUE(html.contains("<h1>")) << qPrintable(path);
        }
    }
}

TEST(HelpPages, ContactAddressFollowsTheLanguage) {
    Verbaro app;
    const struct {
        qint64 code;
        const char *tail;
    } cases[] = {{1, "fr/contact.php"},   {3, "de/kontakt.php"},  {8, "pl/kontakt.php"},
                 {4, "es/contacto.php"},  {6, "pt/contacto.php"}, {5, "it/contatto.php"},
                 {18, "sv/kontakta.php"}, {7, "nl/contact.php"},  {10, "hr/contact.php"},
                 {16, "sr/contact.php"},  {19, "ja/contact.php"}, {25, "en/contact.php"}};
    for (const auto &c : cases) {
        app.Langue = c.code;
        EXPECT_EQ(Verbaro::ContactPageUrl().toString(), Verbaro::MakerSiteAddress() + c.tail) << c.code;
    }
    EXPECT_EQ(Verbaro::MakerSiteAddress(), "https://verbaro.example/");
    app.SiteWebAdresse = QStringLiteral("https://dico.example");
    EXPECT_EQ(Verbaro::MakerSiteAddress(), "https://dico.example/");
    app.Langue = 1;
    EXPECT_EQ(Verbaro::ContactPageUrl().toString(), "https://dico.example/fr/contact.php");
}

TEST(FileErrors, MessageForEachCode) {
    Verbaro app;
    app.Msg_ErreurCopie = "Copie impossible.";
    app.Msg_FichierIntrouvable = "Fichier introuvable.";
    app.Str_Erreur = "Erreur";
    const struct {
        qint64 code;
        const char *last;
    } cases[] = {{100, "Destination folder does not exist."},
                 {101, "Fichier introuvable."},
                 {102, "Access was denied."},
                 {103, "Not enough memory."},
                 {104, "The file is in use."},
                 {105, "You used an Invalid name."},
                 {5, "Erreur n°5"}};
    for (const auto &c : cases)
        EXPECT_EQ(Verbaro::AfficheErreurFolderItem(c.code),
                  QStringLiteral("Copie impossible.\r\n\r\n") + c.last);
}
