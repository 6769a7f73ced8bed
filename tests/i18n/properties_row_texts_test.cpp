/*
 * Checks the four properties-row texts that TraduisAPropos sets for a language code. The call is
 * static and writes into the object App() gives, so each test first creates a Verbaro and then
 * reads the texts back from it.
 */
#include <gtest/gtest.h>

#include "app/verbaro.h"

namespace {

QStringList rowTexts(const Verbaro &app) {
    return {app.Str_MotAbout, app.Str_MotAboutAscii, app.Str_DateCreation, app.Str_Auteur};
}

// Needs a living Verbaro, since both the call and the reading go through App(). The list it
// returns keeps its texts when the next code is set.
QStringList textsFor(qint64 code) {
    Verbaro::TraduisAPropos(code);
    return rowTexts(*App());
}

}  // namespace

TEST(PropertiesRowTexts, EachCodeHasItsLine) {
    Verbaro app;
    const QStringList english = {"! ABOUT THIS DICT...", "! ABOUT THIS DICT...", "Created on", "Author(s)"};
    for (qint64 code : {0, -1, 20, 2}) EXPECT_EQ(textsFor(code), english) << code;
    EXPECT_EQ(textsFor(1),
              (QStringList{"! À PROPOS DE CE DICO...", "! A PROPOS DE CE DICO...", "Créé le", "Auteur(s)"}));
    EXPECT_EQ(textsFor(4), (QStringList{"! SOBRE ESTE DICCIONARIO...", "! TPBSE ETUE DICCIPNASIP...",
                                        "Creado el", "Autor(es)"}));
    EXPECT_EQ(textsFor(5)[3], QStringLiteral("Autore-i"));
    EXPECT_EQ(textsFor(7)[3], QStringLiteral("Author(s)"));
    EXPECT_EQ(textsFor(10), textsFor(11));
    const QStringList serbianLatin = textsFor(12);
    const QStringList croatian = textsFor(11);
    EXPECT_EQ(serbianLatin[0], croatian[0]);
    EXPECT_EQ(serbianLatin[1], QStringLiteral("! O O\\OL QA|MEI...."));
    EXPECT_NE(serbianLatin[1], croatian[1]);
    // The texts of code 14 end with a space, which must survive any tidying of the strings.
    for (const QString &t : textsFor(14)) EXPECT_TRUE(t.endsWith(QLatin1Char(' '))) << t.toStdString();
    EXPECT_EQ(textsFor(19)[0], QStringLiteral("! この辞書について"));
    for (qint64 code = 1; code <= 19; ++code) {
        const QStringList t = textsFor(code);
        // Language tables quote the title as {Str_MotAbout~2} to drop its first two characters,
        // which works only while these are "! ".
        EXPECT_TRUE(t[0].startsWith(QStringLiteral("! ")) && t[1].startsWith(QStringLiteral("! "))) << code;
        EXPECT_FALSE(t[2].isEmpty() || t[3].isEmpty()) << code;
    }
}

// Going from 1 to 3 and back to 1 must leave no trace of the code between.
TEST(PropertiesRowTexts, TheLastCallWins) {
    Verbaro app;
    Verbaro::TraduisAPropos(1);
    Verbaro::TraduisAPropos(3);
    EXPECT_EQ(app.Str_MotAbout, QStringLiteral("! ÜBER DIESES WÖRTERBUCH..."));
    EXPECT_EQ(app.Str_Auteur, QStringLiteral("Autor(en)"));
    Verbaro::TraduisAPropos(1);
    EXPECT_EQ(app.Str_MotAbout, QStringLiteral("! À PROPOS DE CE DICO..."));
}
