#pragma once
// The printable form of one entry: the head with its black-on-white style sheet, and the entry
// as a table (headword, definition with its picture, references, notes). The print page and
// the PDF source page are made of these.
#include <QString>

#include "pages/definition_page.h"

namespace pages {

// From "<!DOCTYPE html>" to the opening of the body. With flag false the
// picture of the entry floats to the alignment given.
QString CSSforPrinting(const pages::PageOptions &options, const QString &pictureAlign, bool flag);

struct PrintableEntry {
    qint64 id = 0;
    QString pictureFile;  // bare file name of the picture beside the page; empty: no picture
    QString headword;
    QString pictureSize;  // size or style attribute of the img tag
    QString pictureAlign;
    QString definition, references, notes;  // stored field HTML
};

// The entry as a printable table, up to "</table>". With flag false the picture carries no
// align attribute (the style sheet floats it).
QString HTMLforPrinting(const pages::PageOptions &options, const PrintableEntry &entry, bool flag,
                        const QString &referencesCaption, const QString &notesCaption);

}  // namespace pages
