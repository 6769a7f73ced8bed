// What the list PDF does once its body pages are written: the box told first, the PDFs made under
// their names (asked first when several), one after the other up to the first not made, and the
// words that say where they were saved.
#include "printing/logic/pdf_list_plan.h"

#include <gtest/gtest.h>

#include <QDir>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "printing/logic/pdf_converter.h"

using namespace printing;

namespace {

Verbaro &texts() {
    static Verbaro app;
    app.Msg_OperationImpossible = "Impossible.";
    app.Str_Erreur = "Error";
    app.Msg_PdfEntreeTropGrande = "Too large alone:";
    app.Msg_PdfAvantConverties = "The ones before are made.";
    app.Msg_PdfListeEnParties = "Several?";
    app.Str_CheminFichier = "Saved in:";
    app.Msg_PdfPartiesEnregistrees = "Saved in the folder:";
    return app;
}

ListBody bodyOf(ListEnding ending, int parts, const QString &headword = QString()) {
    ListBody body;
    body.ending = ending;
    body.parts = parts;
    body.headword = headword;
    return body;
}

}  // namespace

// Every ending of the list against the number of body pages it handed over.
TEST(PdfListPlan, TheEndingOfTheListDecidesWhatIsToldAskedAndMade) {
    const Verbaro &app = texts();
    const struct {
        const char *what;
        ListBody body;
        QString notice;
        QStringList names;
        QString question;
    } cases[] = {
        {"one PDF", bodyOf(ListEnding::Made, 1), "", {"L.pdf"}, ""},
        {"two parts",
         bodyOf(ListEnding::Made, 2),
         "",
         {"L (1).pdf", "L (2).pdf"},
         "Several?\n\nL (1).pdf\nL (2).pdf"},
        {"seven parts: the first and the last named",
         bodyOf(ListEnding::Made, 7),
         "",
         {"L (1).pdf", "L (2).pdf", "L (3).pdf", "L (4).pdf", "L (5).pdf", "L (6).pdf", "L (7).pdf"},
         "Several?\n\nL (1).pdf\n\u2026\nL (7).pdf"},
        {"stopped by the user", bodyOf(ListEnding::Stopped, 1), "", {}, ""},
        {"unreadable: the entries before it",
         bodyOf(ListEnding::Unreadable, 1, "mot"),
         "Impossible.\nError -> mot",
         {"L.pdf"},
         ""},
        {"too large after others: they are made",
         bodyOf(ListEnding::TooLarge, 1, "grand"),
         "Too large alone:\n\ngrand\n\nThe ones before are made.",
         {"L.pdf"},
         ""},
        {"too large after two parts",
         bodyOf(ListEnding::TooLarge, 2, "grand"),
         "Too large alone:\n\ngrand\n\nThe ones before are made.",
         {"L (1).pdf", "L (2).pdf"},
         "Several?\n\nL (1).pdf\nL (2).pdf"},
        {"too large first: nothing made",
         bodyOf(ListEnding::TooLarge, 0, "grand"),
         "Too large alone:\n\ngrand",
         {},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ListPdfPlan plan = planListPdf(app, c.body, "L.pdf");
        EXPECT_EQ(plan.notice, c.notice);
        EXPECT_EQ(plan.pdfNames, c.names);
        EXPECT_EQ(plan.question, c.question);
    }
}

// The parts are made in order; the first not made ends the run, nothing after it is converted,
// and only a run that made every part is whole.
TEST(PdfListPlan, ThePartsAreMadeInOrderUpToTheFirstNotMade) {
    const struct {
        const char *what;
        int parts;
        int failing;  // the part not made, 0 none
        QList<int> asked;
        bool whole;
    } cases[] = {
        {"one", 1, 0, {1}, true},
        {"three", 3, 0, {1, 2, 3}, true},
        {"the first fails", 3, 1, {1}, false},
        {"the second fails", 4, 2, {1, 2}, false},
        {"the last fails", 3, 3, {1, 2, 3}, false},
        {"none", 0, 0, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<int> asked;
        const ListPdfsMade made = makeListPdfs(c.parts, [&](int number) -> std::optional<QString> {
            asked << number;
            if (number == c.failing) return std::nullopt;
            return QStringLiteral("/docs/L (%1).pdf").arg(number);
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(made.whole, c.whole);
        const qsizetype madeCount = c.failing > 0 ? c.failing - 1 : c.parts;
        ASSERT_EQ(made.paths.size(), madeCount);
        for (qsizetype i = 0; i < madeCount; ++i)
            EXPECT_EQ(made.paths[i], QStringLiteral("/docs/L (%1).pdf").arg(i + 1));
    }
}

// One PDF is told by its path; parts by their folder and their first and last names, so that
// none is left unsaid.
TEST(PdfListPlan, WhereThePdfsWereSavedNamesEveryPartByItsFolderAndItsFirstAndLast) {
    const Verbaro &app = texts();
    EXPECT_EQ(listSavedText(app, {"/docs/L.pdf"}), "Saved in: /docs/L.pdf");
    EXPECT_EQ(listSavedText(app, {"/docs/L (1).pdf", "/docs/L (2).pdf"}),
              "Saved in the folder:\n/docs\n\nL (1).pdf\nL (2).pdf");
    QStringList five;
    for (int i = 1; i <= 5; ++i) five << QDir("/home/u/Documents").filePath(pdfPartName("Mon dico.pdf", i));
    EXPECT_EQ(listSavedText(app, five),
              "Saved in the folder:\n/home/u/Documents\n\nMon dico (1).pdf\n\u2026\nMon dico (5).pdf");
}
