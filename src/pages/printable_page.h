#pragma once
// The printable form of one entry: the head with its black-on-white style sheet, and the entry
// as a table (headword, definition with its picture, references, notes). The print page and
// the PDF source page are made of these; the PDF of the listed entries starts with the list
// form of the same style sheet.
#include <QString>

#include "pages/definition_page.h"
#include "pages/script_free_copy.h"

class Verbaro;

namespace pages {

// From "<!DOCTYPE html>" to the opening of the body: the dictionary's fonts and sizes in black,
// and the rules that keep pictures, rows and tables whole across printed pages. One entry
// (list false): its picture floats to `pictureAlign` ("left", else right). The listed entries
// (list true): the rules of the entries' separating lines, paragraphs, pictures and headings
// instead. Every rule
// of an element id also styles the class of that name, which the entries of the list use since
// an id may not repeat in one page.
QString CSSforPrinting(const pages::PageOptions &options, const QString &pictureAlign, bool list);

// The captions above the references and the notes: the dictionary's own names of the fields,
// else the interface's words; the notes caption starts with a capital.
struct RowCaptions {
    QString references, notes;
};
RowCaptions rowCaptions(const Verbaro &app);

struct PrintableEntry {
    QString pictureFile;  // bare file name of the picture beside the page; empty: no picture
    QString headword;     // text
    QString pictureSize;  // style attribute of the img tag
    QString definition, references, notes;  // field HTML
};

// The entry as a printable table, up to "</table>". Each field within the bound of its parse
// (unless its fields are FieldsBound::Yes, those of a shown page); its relative picture links
// become absolute under dicoPrefix, the "file://" prefix of the dictionary's folder.
QString HTMLforPrinting(const PrintableEntry &entry, const RowCaptions &captions, const QString &dicoPrefix,
                        FieldsBound fields = FieldsBound::No);

}  // namespace pages
