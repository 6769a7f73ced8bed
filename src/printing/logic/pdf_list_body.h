#pragma once
// The body pages of the PDF of the listed entries. Each listed entry is written out from its own
// parse, with the bound of every page, and taken into the PDF being filled while that PDF stays
// within its budget (ListBudget); past it the entry starts the next PDF. A list that one PDF
// bears gives one body page; a longer one gives several, each the body of a whole PDF of its own
// (with its cover, contents and footers). The page's head is written out from its own parse too,
// and the entries' written bodies are joined under it as they are: nothing parses the joined
// page again, whose elements may be more than one page may hold.
#include <QString>
#include <functional>
#include <optional>

#include "pages/script_free_copy.h"
#include "printing/logic/pdf_list_budget.h"

namespace printing {

// The listed entries as the window holds them, row by row.
struct ListedEntries {
    // The rows of the list, read again before every row (the list may change meanwhile).
    std::function<qint64()> rowCount;
    std::function<qint64(qint64 row)> idAt;
    std::function<QString(qint64 row)> headwordAt;
    // The entry's rows of the body table (entryRows) at that row; nothing when it cannot be read.
    std::function<std::optional<QString>(qint64 id, qint64 row)> rows;
    // Asked before each entry's rows are read (not for the properties row): false stops the list
    // there (the user's stop).
    std::function<bool(qint64 row)> goOn;
};

enum class ListEnding {
    Made,        // every listed entry written
    Stopped,     // stopped by the user: nothing to convert
    Unreadable,  // an entry could not be read: the entries before it are written
    TooLarge,    // one entry alone is past what one PDF bears: the entries before it are written
};

struct ListBody {
    ListEnding ending = ListEnding::Made;
    int parts = 0;       // body pages handed over, each for one PDF
    qint64 entries = 0;  // entries written, in all of them
    qint64 row = -1;     // Unreadable, TooLarge: the row the list stopped at
    QString headword;    // and its headword
};

// Writes the body pages of the list. `head` is the body page from its start to "<body>"
// (listBodyStart); every address is judged for `places`. Each body page, once complete, is
// handed to `part` with its number, from 1; `onePdf` is what one PDF may hold. A list that
// ends Stopped hands over nothing after the row it stopped at, and what it handed before is not
// to be converted; one that ends Unreadable or TooLarge hands over the entries before that row
// (TooLarge: none when it is the first), to be converted.
ListBody writeListBody(const ListedEntries &list, const QString &head, const pages::CopyPlaces &places,
                       const std::function<void(int number, const QString &page)> &part,
                       const ListBudget &onePdf = ListBudget());

}  // namespace printing
