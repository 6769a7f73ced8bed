// The body pages of the list PDF, written from the listed entries: one page for a list one PDF
// bears, several whole pages past it (each with the page's head and end), a stop naming the
// entry where the user stopped, where an entry cannot be read or where one entry alone is past a
// PDF; and the budget of one PDF, whose elements and characters both count.
#include "printing/logic/pdf_list_body.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/print_qstring.h"
#include "pages/printable_page.h"
#include "printing/logic/pdf_converter.h"
#include "printing/logic/pdf_pages.h"
#include "support/test_support.h"

using namespace printing;

namespace {

struct Listed {
    qint64 id;
    QString headword, definition;
};

// The list of `count` entries "mot0000"... of that definition, the properties row first.
std::vector<Listed> listOf(int count, const QString &definition) {
    std::vector<Listed> list = {{1, "properties", "the dictionary's description"}};
    for (int i = 0; i < count; ++i)
        list.push_back({i + 2, QStringLiteral("mot%1").arg(i, 4, 10, QLatin1Char('0')), definition});
    return list;
}

struct Written {
    ListBody body;
    QStringList pages;    // the pages handed over, in order
    QList<qint64> asked;  // the rows the user's stop was asked for
    QList<qint64> read;   // the rows whose entry was read
};

// Writes the list's body pages. `unreadable`: the row whose entry cannot be read; `stopAt`: the
// row where the user stops.
Written write(const std::vector<Listed> &list, const ListBudget &budget, qint64 unreadable = -1,
              qint64 stopAt = -1) {
    Written w;
    ListedEntries entries;
    entries.rowCount = [&] { return qint64(list.size()); };
    entries.idAt = [&](qint64 row) { return list.at(size_t(row)).id; };
    entries.headwordAt = [&](qint64 row) { return list.at(size_t(row)).headword; };
    entries.rows = [&](qint64 id, qint64 row) -> std::optional<QString> {
        w.read << row;
        if (row == unreadable) return std::nullopt;
        const Listed &e = list.at(size_t(row));
        EXPECT_EQ(id, e.id);
        return entryRows(listedEntry(e.id, e.headword, e.definition, "", "", row), {"R", "N"}, "");
    };
    entries.goOn = [&](qint64 row) {
        w.asked << row;
        return row != stopAt;
    };
    const testsupport::TempFolder folder;
    w.body = writeListBody(
        entries, listBodyStart(pages::PageOptions()), {{folder.path()}, folder.path()},
        [&](int number, const QString &page) {
            EXPECT_EQ(number, w.pages.size() + 1);
            w.pages << page;
        },
        budget);
    return w;
}

// The headwords of a page's entries, in order.
QStringList headwordsOf(const QString &page) {
    QStringList found;
    static const QRegularExpression heading("<h1>([^<]*)</h1>");
    for (auto it = heading.globalMatch(page); it.hasNext();) found << it.next().captured(1);
    return found;
}

QStringList headwordsOf(const std::vector<Listed> &list, int from, int to) {
    QStringList found;
    for (int i = from; i < to; ++i) found << list.at(size_t(i)).headword;
    return found;
}

}  // namespace

// A budget of three entries a PDF, by their elements, against lists that fit, that are longer,
// and whose entry cannot be read, or where the user stops.
TEST(PdfListBody, AListComesOutAsTheWholePdfsItsBudgetBearsOrStopsNamingTheEntry) {
    const QString definition = "<p>Une chose <b>commune</b> et <i>simple</i>.</p><p>Deux.</p>";
    const qint64 perEntry = writtenElements(writtenBody(pages::clearedPage(
        entryTable(entryRows(listedEntry(2, "mot0000", definition, "", "", 1), {"R", "N"}, "")), {})));
    ASSERT_GT(perEntry, 10);
    const ListBudget threeEntries(3 * perEntry + perEntry / 2, 1'000'000);
    const struct {
        const char *what;
        int entries;
        qint64 unreadable, stopAt;
        ListEnding ending;
        QList<int> perPage;  // entries of each page handed over
        qint64 row;          // the row stopped at, -1 none
    } cases[] = {
        {"one PDF", 3, -1, -1, ListEnding::Made, {3}, -1},
        {"two PDFs", 4, -1, -1, ListEnding::Made, {3, 1}, -1},
        {"three full PDFs", 9, -1, -1, ListEnding::Made, {3, 3, 3}, -1},
        {"an empty list: one empty page", 0, -1, -1, ListEnding::Made, {0}, -1},
        {"unreadable: the entries before it", 8, 6, -1, ListEnding::Unreadable, {3, 2}, 6},
        {"unreadable first: one empty page", 2, 1, -1, ListEnding::Unreadable, {0}, 1},
        {"stopped by the user", 8, -1, 5, ListEnding::Stopped, {3}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Listed> list = listOf(c.entries, definition);
        const Written w = write(list, threeEntries, c.unreadable, c.stopAt);
        EXPECT_EQ(w.body.ending, c.ending);
        EXPECT_EQ(w.body.parts, w.pages.size());
        ASSERT_EQ(w.pages.size(), c.perPage.size());
        EXPECT_FALSE(w.asked.contains(0));  // the properties row is skipped
        EXPECT_FALSE(w.read.contains(0));
        int first = 1;
        for (qsizetype p = 0; p < w.pages.size(); ++p) {
            const QString &page = w.pages[p];
            // Each page whole: the head with the program's styles, written from its parse (with
            // the policy of the copies), the entries, the end.
            EXPECT_TRUE(page.startsWith("<!DOCTYPE html>")) << p;
            EXPECT_TRUE(page.contains("h1 {font-size:")) << p;
            EXPECT_TRUE(page.contains("Content-Security-Policy")) << p;
            EXPECT_TRUE(page.endsWith("</body></html>")) << p;
            EXPECT_EQ(page.count("<body"), 1) << p;
            EXPECT_EQ(headwordsOf(page), headwordsOf(list, first, first + c.perPage[p])) << p;
            ListBudget counted = threeEntries.unused();
            EXPECT_TRUE(counted.take(writtenBody(page))) << p;  // each within one PDF
            first += c.perPage[p];
        }
        if (c.ending != ListEnding::Stopped) {
            EXPECT_EQ(w.body.entries, first - 1);
        }
        EXPECT_EQ(w.body.row, c.row);
        EXPECT_EQ(w.body.headword, c.row < 0 ? QString() : list.at(size_t(c.row)).headword);
    }
}

// An entry that alone is past one PDF stops the list there, named: the entries before it are
// handed over in their page, to be converted, and no page follows it; past the elements or past
// the characters, as the first entry of a PDF or after others.
TEST(PdfListBody, AnEntryNoPdfBearsStopsTheListNamingItAfterTheEntriesBeforeIt) {
    const QString small = "<p>petit</p>";
    const ListBudget budget(100, 10'000);
    const struct {
        const char *what;
        QString large;
        int at;  // its place among five small entries
    } cases[] = {
        {"elements, first", QStringLiteral("<p>x").repeated(150), 0},
        {"elements, after others", QStringLiteral("<p>x").repeated(150), 3},
        {"characters, after others", "<p>" + QString(12'000, 'a') + "</p>", 2},
        // Half the elements and more than half the characters: neither alone, both together.
        {"a share of each", QStringLiteral("<p>x").repeated(50) + QString(6'000, 'a'), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Listed> list = listOf(5, small);
        list.insert(list.begin() + 1 + c.at, {99, "grand", c.large});
        const Written w = write(list, budget);
        EXPECT_EQ(w.body.ending, ListEnding::TooLarge);
        EXPECT_EQ(w.body.row, 1 + c.at);
        EXPECT_EQ(w.body.headword, "grand");
        EXPECT_EQ(w.read.last(), 1 + c.at);
        // The small entries before it, in one page (none when it is the first).
        EXPECT_EQ(w.body.parts, w.pages.size());
        EXPECT_EQ(w.body.entries, c.at);
        ASSERT_EQ(w.pages.size(), c.at > 0 ? 1 : 0);
        if (c.at > 0) {
            EXPECT_EQ(headwordsOf(w.pages[0]), headwordsOf(list, 1, 1 + c.at));
            EXPECT_TRUE(w.pages[0].endsWith("</body></html>"));
        }
    }
}

// Many small elements and few characters: 2,000 entries of 210 paragraphs "x" (430,000
// elements, about 4,000,000 characters) are past what one PDF bears by their elements alone, and
// come out as several PDFs, each within its elements.
TEST(PdfListBody, AListOfManySmallElementsComesOutInPartsByItsElements) {
    const std::vector<Listed> list = listOf(2000, QStringLiteral("<p>x").repeated(210));
    const Written w = write(list, ListBudget());
    ASSERT_EQ(w.body.ending, ListEnding::Made);
    EXPECT_EQ(w.body.entries, 2000);
    qint64 characters = 0;
    for (const QString &page : w.pages) {
        EXPECT_LE(writtenElements(page), kListElementBudget + 1000);  // the head's few elements
        characters += page.size();
    }
    EXPECT_LT(characters, kListCharacterBudget / 2);  // the characters alone would fit in one
    EXPECT_GE(w.body.parts, 3);
}

TEST(PdfListBody, ThePartsAreNamedAfterThePdf) {
    EXPECT_EQ(pdfPartName("Lexique.pdf", 1), "Lexique (1).pdf");
    EXPECT_EQ(pdfPartName("Mon dico.pdf", 12), "Mon dico (12).pdf");
}
