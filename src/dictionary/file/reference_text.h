#pragma once
// The reference text of the properties row (its `ref` column): the kind of dictionary, the
// words introducing its creation date, the date, and a link to the product web site.
#include <QDate>
#include <QString>

class Verbaro;

namespace dico {

// The fixed date form of the reference text: day/month/year, e.g. "15/12/2026".
QString referenceDate(const QDate &date);

// The creation date written in a stored reference text (the word before its first "<br />"),
// or an empty text when it holds none.
QString storedCreationDate(const QString &storedReference);

// The date a rewritten reference text keeps: the creation date that the open dictionary's
// properties row holds (app.DB), today's (referenceDate) when it holds none or cannot be read.
QString creationDateToKeep(const Verbaro &app);

// Composes the reference text. `freeCaption` is the caption of the free-of-rights box, used
// as the leading words when `free` is true; `creationWords` the words before the date in the
// dictionary's language (Str_DateCreation), written in lower case; `creationDate` the date to
// write (see referenceDate). Reads Str_Dico, Langue and SiteWebNom; the link is
// Verbaro::MakerSiteAddress() (the application object's site) and the language's web code.
QString composeReferenceText(const Verbaro &app, bool free, const QString &freeCaption,
                             const QString &creationWords, const QString &creationDate);

}  // namespace dico
