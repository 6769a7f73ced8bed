/*
 * Checks ApplyTextTable, which reads a table of "key=value" lines into the fields of a Verbaro.
 * Values may hold escapes and quotes of other texts, and a key may carry the codes it applies to.
 * Lines are taken in order, so a quote sees only what was set before it. A faulty line becomes an
 * issue in the result while the reading goes on, and the keys that were set are listed in the
 * result too.
 */
#include "i18n/text_table.h"

#include <gtest/gtest.h>

#include "app/verbaro.h"

using i18n::ApplyTextTable;

namespace {

// The messages of a result, one a line, for readable failures.
QString issuesOf(const i18n::TableResult &r) {
    QStringList lines;
    for (const auto &i : r.issues) lines << QStringLiteral("%1: %2").arg(i.line).arg(i.message);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// A byte order mark, a comment, an empty line and both kinds of line ending are accepted. Only the
// first "=" splits a line, so "e=f" stays in the value, and the spaces around ":" are kept while
// the carriage return is not.
TEST(TextTable, LiteralsKeepTheirSpacesEscapesAndEqualSigns) {
    Verbaro app;
    const QString table = QStringLiteral(
        "\xFEFF# comment line\r\n"
        "\r\n"
        "Str_DeuxPoints= : \r\n"
        "Str_Et=a\\nb\\\\c \\{d\\} e=f\n"
        "Str_Ou=\n");
    // Filled beforehand to show that an empty value clears the text instead of leaving it.
    app.Str_Ou = QStringLiteral("before");
    const auto r = ApplyTextTable(app, table, 2, {});
    EXPECT_TRUE(r.issues.empty()) << issuesOf(r).toStdString();
    EXPECT_EQ(app.Str_DeuxPoints, QStringLiteral(" : "));
    EXPECT_EQ(app.Str_Et, QStringLiteral("a\nb\\c {d} e=f"));
    EXPECT_EQ(app.Str_Ou, QString());
    // The key given an empty value counts as assigned too.
    ASSERT_EQ(r.assigned.size(), 3u);
    EXPECT_STREQ(r.assigned[0]->name, "Str_DeuxPoints");
}

TEST(TextTable, QuotesTakeTheValueAtThatMoment) {
    Verbaro app;
    app.Str_MotAbout = QStringLiteral("! À PROPOS DE CE DICO...");
    // In a quote "!" removes the "&" and "~n" drops the first n characters. {Str_Outils!~1} thus
    // goes from "&Outils" to "Outils" to "utils", and {Str_Et~9} gives nothing, as "et" has only
    // two characters.
    const QString table = QStringLiteral(
        "Str_Outils=&Outils\n"
        "Str_Et=et\n"
        "Str_Ou=ou\n"
        "Str_EtOu={Str_Et}/{Str_Ou}\n"
        "Msg_PbOptions=menu -> {Str_Outils!} and {Str_Outils}\n"
        "Msg_AllezSurAPropos=Go to {Str_MotAbout~2}|{Str_Outils!~1}|{Str_Et~9}\n"
        "StrTip_Creer=in {$DicosPath}\n"
        "Str_Et=changed later\n");
    const auto r = ApplyTextTable(app, table, 1, QStringLiteral("/home/u/Dicos"));
    EXPECT_EQ(r.issues.size(), 1u) << "only the second Str_Et is a fault";
    EXPECT_EQ(app.Str_EtOu, QStringLiteral("et/ou"));
    EXPECT_EQ(app.Str_Et, QStringLiteral("et"));
    EXPECT_EQ(app.Msg_PbOptions, QStringLiteral("menu -> Outils and &Outils"));
    EXPECT_EQ(app.Msg_AllezSurAPropos, QStringLiteral("Go to À PROPOS DE CE DICO...|utils|"));
    EXPECT_EQ(app.StrTip_Creer, QStringLiteral("in /home/u/Dicos"));
}

TEST(TextTable, ConditionsSelectLinesByCode) {
    const QString table = QStringLiteral(
        "Str_Non@10,11=Ne\n"
        "Str_Non@12=Не\n"
        "Str_Oui=Da\n"
        "Str_Et@12={Str_Non}\n");
    // Each row holds a code and the Str_Non and Str_Et expected for it. For 13 no conditional line
    // applies, so both stay empty, while Str_Oui, which has no condition, is set for all four
    // codes.
    for (const auto &[code, non, et] :
         {std::tuple{10, "Ne", ""}, {11, "Ne", ""}, {12, "Не", "Не"}, {13, "", ""}}) {
        Verbaro app;
        const auto r = ApplyTextTable(app, table, code, {});
        EXPECT_TRUE(r.issues.empty()) << code << issuesOf(r).toStdString();
        EXPECT_EQ(app.Str_Non, QString::fromUtf8(non)) << code;
        EXPECT_EQ(app.Str_Et, QString::fromUtf8(et)) << code;
        EXPECT_EQ(app.Str_Oui, QStringLiteral("Da"));
    }
}

TEST(TextTable, PropertiesRowTextsMayBeQuotedAndAssignedOnce) {
    Verbaro app;
    app.Str_MotAbout = QStringLiteral("! SU QUESTO DIZIONARIO...");
    // Str_MotAbout may be quoted although no line of the table sets it; an ordinary key has to be
    // assigned first.
    const auto r = ApplyTextTable(app, u"Msg_AllezSurAPropos={Str_MotAbout~2}\nStr_Auteur=Autore/i\n", 5, {});
    EXPECT_TRUE(r.issues.empty()) << issuesOf(r).toStdString();
    EXPECT_EQ(app.Str_Auteur, QStringLiteral("Autore/i"));
    // Assignments are counted for each call: Str_Auteur was already set by the table before, and
    // still only the second line here is a fault.
    const auto twice = ApplyTextTable(app, u"Str_Auteur=a\nStr_Auteur=b\n", 5, {});
    EXPECT_EQ(twice.issues.size(), 1u);
}

// Each faulty line is reported with its number, assigns nothing, and the lines after it are
// still read.
TEST(TextTable, FaultsAreReportedAndSkipped) {
    struct Case {
        const char *line;
        qint64 code;
        const char *expected;  // a part of the message
    };
    // Two cases depend on the code. "Str_Oui@1,4" collides because it is read for code 4, and the
    // line for code 9 is checked for unknown keys even though the table is applied for code 1.
    const Case cases[] = {
        {"Str_Inexistant=x", 1, "unknown key"},
        {"Str_Et=x {Str_Ou}", 1, "quoted before"},
        {"Str_Et=x {Str_Rien}", 1, "unknown key"},
        {"Str_Et=x {$Autre}", 1, "unknown value"},
        {"Str_Et=x {Str_Oui?}", 1, "unknown key"},
        {"Str_Et=x {Str_Oui~a}", 1, "bad quote"},
        {"Str_Et=x {Str_Oui!!}", 1, "bad quote"},
        {"Str_Et=x {Str_Oui", 1, "without"},
        {"Str_Et=x }", 1, "without"},
        {"Str_Et=x \\t", 1, "unknown escape"},
        {"Str_Et=x \\", 1, "end of the line"},
        {"Str_Et", 1, "no \"=\""},
        {"Str_Et@1x=x", 1, "bad language code"},
        {"Str_Oui=again", 1, "assigned twice"},
        {"Str_Oui@1,4=again", 4, "assigned twice"},
        {"Str_Et@9={Str_Nada}", 1, "unknown key"},
    };
    for (const Case &c : cases) {
        Verbaro app;
        app.Str_Et = QStringLiteral("unchanged");
        // The faulty line always stands second. The line before it gives Str_Oui a value for the
        // cases that quote it or assign it again, and the line after it shows that reading goes
        // on.
        const QString table = QStringLiteral("Str_Oui=Oui\n%1\nStr_Non=Non\n").arg(QString::fromUtf8(c.line));
        const auto r = ApplyTextTable(app, table, c.code, {});
        ASSERT_EQ(r.issues.size(), 1u) << c.line << "\n" << issuesOf(r).toStdString();
        EXPECT_EQ(r.issues[0].line, 2) << c.line;
        EXPECT_TRUE(r.issues[0].message.contains(QString::fromUtf8(c.expected)))
            << c.line << " gave " << issuesOf(r).toStdString();
        EXPECT_EQ(app.Str_Et, QStringLiteral("unchanged")) << c.line;
        EXPECT_EQ(app.Str_Oui, QStringLiteral("Oui")) << c.line;
        EXPECT_EQ(app.Str_Non, QStringLiteral("Non")) << c.line;
    }
}

TEST(TextTable, LinesForOtherCodesDoNotCollide) {
    Verbaro app;
    // For code 10 the second line does not apply, so Str_Oui is assigned once. The same pair read
    // for code 3 would be a double assignment.
    const auto r = ApplyTextTable(app, u"Str_Oui=Da\nStr_Oui@3=Ja\n", 10, {});
    EXPECT_TRUE(r.issues.empty()) << issuesOf(r).toStdString();
    EXPECT_EQ(app.Str_Oui, QStringLiteral("Da"));
}

TEST(TextTable, GarbageNeverCrashes) {
    Verbaro app;
    // The literal keeps its length past the "\0", so the last line is read too. Even the line with
    // the real key Str_Et sets nothing: its escaped braces are fine, but the "{" after them is
    // never closed.
    const QString junk = QStringLiteral("=\n@=\n@@,,=\n{=}\n\\\n{{{{\n}}}}=\nStr_Et=\\{\\}{\n\0\n=={}\n");
    const auto r = ApplyTextTable(app, junk, 2, {});
    EXPECT_FALSE(r.issues.empty());
    EXPECT_TRUE(r.assigned.empty());
}
