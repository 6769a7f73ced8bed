#pragma once
// The pages of a PDF of the listed entries: the body page (its start, the rows of each entry,
// its end), the cover page and its style sheet, and the colour rule that picks the cover's dark
// and light colours.
#include <QString>

#include "pages/definition_page.h"
#include "pages/printable_page.h"

class Verbaro;

namespace printing {

// Of two colours "#rrggbb", the dark one for texts and the light one for a frame; only the
// first is measured (luminance above 186 is light).
QString darkestColor(const QString &first, const QString &second);
QString lightestColor(const QString &first, const QString &second);

// From "<!DOCTYPE html>" to "<body>" of the cover page; width and height are CSS lengths of
// the title table.
QString coverStyleSheet(const pages::PageOptions &options, const QString &width, const QString &height);

struct EntryPieces {
    qint64 id = 0;
    QString pictureFile;  // bare name of the picture beside the page; empty: no picture
    QString heading;      // the whole heading element
    QString pictureSize;  // style attribute of the picture
    QString pictureAlign;
    QString definition, references, notes;  // stored field HTML
    qint64 position = 0;                    // place in the exported list, from 0
};

// A listed entry's pieces from its stored row, before its picture: the headword, as text, in
// the heading, the picture right of a definition (left of an empty one), the fields' external
// links ("ext://", "exts://") as web links.
EntryPieces listedEntry(qint64 id, const QString &headword, const QString &definition,
                        const QString &references, const QString &notes, qint64 position);

// The captions of the references and notes rows, as on the printed entry.
using pages::RowCaptions;
using pages::rowCaptions;

// The body page: from "<!DOCTYPE html>" to the start of its body, and the end of the page.
// Each entry's rows stand in a table of their own between them (entryTable), so that each
// entry can be written out from its own parse. The table takes the page's width as it is, its
// content not measured first: a converter that measures the content of a table laid out by it
// (WeasyPrint, which does not read the width attribute) spends on a long paragraph a time that
// grows with the square of its length.
QString listBodyStart(const pages::PageOptions &options);
QString entryTable(const QString &rows);
QString listBodyEnd();

// One entry's rows of the body table. The fields' relative picture links become absolute under
// dicoPrefix, the "file://" prefix of the dictionary's folder (pages::dictionaryPrefix).
QString entryRows(const EntryPieces &entry, const RowCaptions &captions, const QString &dicoPrefix);

struct CoverContent {
    QString author, title, licence;  // texts
    QString description;             // HTML
    QString pictureFile;             // bare name beside the page; empty: no picture
    QString pictureSize;
    QString logoPath;  // full path of the program's picture
    QString builtWith, descriptionHeading;
};

// The cover page after its style sheet, to "</html>".
QString coverBody(const CoverContent &cover);

}  // namespace printing
