#pragma once
// The pages of a PDF of the listed entries: the rows of one entry in the body page, the cover
// page and its style sheet, and the colour rule that picks the cover's dark and light colours.
#include <QString>
#include <functional>

#include "pages/definition_page.h"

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

// One entry's rows of the body table. linkPictures makes the fields' picture links absolute.
QString entryRows(const EntryPieces &entry, const QString &referencesCaption, const QString &notesCaption,
                  const std::function<QString(const QString &)> &linkPictures);

struct CoverContent {
    QString author, title, licence, description;  // licence and description: HTML
    QString pictureFile;                          // bare name beside the page; empty: no picture
    QString pictureSize;
    QString logoPath;  // full path of the program's picture
    QString builtWith, descriptionHeading;
};

// The cover page after its style sheet, to "</html>".
QString coverBody(const CoverContent &cover);

}  // namespace printing
