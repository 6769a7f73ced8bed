#include "printing/logic/pdf_list_body.h"

#include "printing/logic/pdf_pages.h"

namespace printing {

ListBody writeListBody(const ListedEntries &list, const QString &head, const pages::CopyPlaces &places,
                       const std::function<void(int number, const QString &page)> &part,
                       const ListBudget &onePdf) {
    // The page without entries, written out from its parse; the entries go before its "</body>".
    const QString empty = pages::scriptFreeCopy(head + listBodyEnd(), places);
    qsizetype bodyEnd = empty.lastIndexOf(QLatin1String("</body>"));
    if (bodyEnd < 0) bodyEnd = empty.size();
    const QString start = empty.left(bodyEnd), end = empty.mid(bodyEnd);

    ListBody result;
    ListBudget budget = onePdf.unused();
    QString page = start;
    qint64 inPage = 0;  // entries in the page being filled
    auto handOver = [&] {
        part(++result.parts, page + end);
        page = start;
        inPage = 0;
        budget = onePdf.unused();
    };
    auto stopAt = [&](ListEnding ending, qint64 row) {
        result.ending = ending;
        result.row = row;
        result.headword = list.headwordAt(row);
    };
    for (qint64 row = 0; row < list.rowCount(); ++row) {
        const qint64 id = list.idAt(row);
        if (id == 1) continue;  // the properties row
        if (!list.goOn(row)) {
            result.ending = ListEnding::Stopped;
            return result;
        }
        const std::optional<QString> rows = list.rows(id, row);
        if (!rows) {
            stopAt(ListEnding::Unreadable, row);
            break;
        }
        const QString written = writtenBody(pages::clearedPage(entryTable(*rows), places));
        if (!budget.take(written)) {
            // The entry starts the next PDF, unless it alone is past what a PDF bears.
            ListBudget alone = onePdf.unused();
            if (!alone.take(written)) {
                // The entries before it are converted without it.
                stopAt(ListEnding::TooLarge, row);
                if (inPage > 0) handOver();
                return result;
            }
            handOver();
            budget = alone;
        }
        page += written;
        ++inPage;
        ++result.entries;
    }
    // The last page; an empty list (or one whose first entry cannot be read) is one empty page.
    if (inPage > 0 || result.parts == 0) handOver();
    return result;
}

}  // namespace printing
