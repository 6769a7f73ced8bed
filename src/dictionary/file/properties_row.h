#pragma once
// Rewriting the properties row of the open dictionary when its properties are edited, and the
// usage-rights document stored in it.
#include <QImage>
#include <QString>

#include "dictionary/format/blob_stream.h"

class QIODevice;
class Verbaro;

namespace platform {
class Database;
}

namespace dico {

// Stores a usage-rights document into row 1 (`pdf`, and `pdfname` when `name` is not empty)
// in one transaction: on any failure nothing of it is kept and the row holds what it held.
BlobWrite storeUsageRights(platform::Database &db, QIODevice &document, const QString &name);

// What the properties window leaves for the stored usage-rights document.
enum class DocumentChange { Unchanged, Replace, Remove };

// The window's state -> the change: a chosen document replaces the stored one, a removed one
// empties both columns, an untouched window changes nothing.
DocumentChange usageRightsChange(bool haveStream, bool changedInWindow, bool removeButtonHidden);

struct PropertiesRowEdit {
    QString referenceText;  // the properties row's reference text, as the properties window composes it
    // The user neither chose nor removed a logo: the stored logo and its name stay as they are,
    // whatever `logo` holds (a stored picture the window could not read is not lost).
    bool keepStoredLogo = false;
    QImage logo;  // a null image: the logo is cleared
    QString logoName;
    DocumentChange document = DocumentChange::Unchanged;
    QIODevice *usageRights = nullptr;  // the new document when `document` is Replace
    QString usageRightsName;
};

struct RewriteOutcome {
    bool ok = false;
    QString error;  // the engine's message when !ok
    int code = 0;   // the engine's code of that error (platform::DatabaseError::code)
    BlobWrite usageRights = BlobWrite::Written;
};

// Rewrites row 1 of the open dictionary (app.DB) from the application object: headword texts,
// description, properties record (app.ProprietesDico); and from `edit`: reference text, logo
// and usage-rights document. On success app.DicoModified is false.
RewriteOutcome rewritePropertiesRow(Verbaro &app, const PropertiesRowEdit &edit);

}  // namespace dico
