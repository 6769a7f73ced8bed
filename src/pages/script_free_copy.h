#pragma once
// Copies of a page handed to another program (the desktop browser, the browser's print, the PDF
// converter) carry no script of the dictionary's and can run none, fetch nothing from outside the
// folders their reader may read, and still show what the page shows.
#include <QString>
#include <QStringList>

namespace pages {

// Where a copy's files may come from: the folders its reader may read, and the folder the copy
// is written in, where its relative addresses resolve.
struct CopyPlaces {
    QStringList readable;
    QString folder;
};

// Whether the fields of a page to copy are bound already: No for markup of any shape; Yes for a
// page whose parts are each within the bound of a page's parse (a shown entry's fields as its
// page held them, and the program's own markup around them), which need no bounding before they
// are written.
enum class FieldsBound { No, Yes };

// The page written out anew from its full HTML parse (the one browsers make, broken markup
// included), never cut from its text: only the elements and attributes a definition page needs
// (text formatting, headings, lists, tables, pictures, links, blocks, font, styles) are written;
// what other elements hold stays (their text), but scripts, embedded documents, plug-ins, form
// fields, templates, meta, base and link tags go whole. Every address a reader would fetch (src,
// srcset, background, every CSS url(), image-set and @import) is kept only when it is a picture
// in data: or a local file in one of the readable folders (the judgement of
// platform::addressLiesInside); a link's address (href of a and area) stays unless it is a script,
// a data: document or a local file outside them. Text and attribute values are escaped, style
// text is written as it is once its addresses are judged. The head starts with a UTF-8 charset.
QString clearedPage(const QString &html, const CopyPlaces &places, FieldsBound fields = FieldsBound::No);

// The policy put in the head of such a copy: no script (but the inline script whose text is
// ownScript, when given, such as the copy's own print call), no connection, no frame, no form
// or plug-in; pictures, styles, fonts and media only from files and data: addresses.
QString scriptFreePolicy(const QString &ownScript = {});

// clearedPage(html, places) whose head starts with the policy and with name lookups ahead of
// links turned off.
QString scriptFreeCopy(const QString &html, const CopyPlaces &places, const QString &ownScript = {},
                       FieldsBound fields = FieldsBound::No);

}  // namespace pages
