/*
 * Rewrites the dictionary's properties row from the application object and the edits of a window.
 * The texts, the logo and the removal of a usage rights document go into one transaction; a
 * replacement document is streamed in afterwards, in a transaction of its own. Database errors are
 * caught and returned as results.
 */
#include "dictionary/file/properties_row.h"

#include <QVariant>

#include "app/verbaro.h"
#include "dictionary/file/dico_creation.h"
#include "dictionary/file/dico_file.h"
#include "i18n/properties_row_texts.h"
#include "platform/database.h"

namespace dico {

BlobWrite storeUsageRights(platform::Database &db, QIODevice &document, const QString &name) {
    try {
        platform::Transaction tx(db);
        const BlobWrite written = writeBlobFromStream(db, QStringLiteral("pdf"), kPropertiesRowId, document);
        // Leaving here skips the commit, so a new name is never committed without its document.
        if (written != BlobWrite::Written) return written;
        if (!name.isEmpty())
            db.execute(QStringLiteral("UPDATE Verbaro SET pdfname = ? WHERE ID = ?"),
                       {name, kPropertiesRowId});
        tx.commit();
        return BlobWrite::Written;
    } catch (const platform::DatabaseError &) {
        return BlobWrite::WriteError;
    }
}

DocumentChange usageRightsChange(bool haveStream, bool changedInWindow, bool removeButtonHidden) {
    if (!changedInWindow) return DocumentChange::Unchanged;
    if (haveStream) return DocumentChange::Replace;
    // A change without a stream counts as a removal only when the remove button is hidden; with
    // the button still shown, the stored document is kept.
    return removeButtonHidden ? DocumentChange::Remove : DocumentChange::Unchanged;
}

RewriteOutcome rewritePropertiesRow(Verbaro &app, const PropertiesRowEdit &edit) {
    RewriteOutcome out;
    try {
        if (!app.DB || !app.DB->isOpen())
            throw platform::DatabaseError(QStringLiteral("no database is open"));
        platform::Database &db = *app.DB;
        // An UPDATE that matches no row succeeds without changing anything, so a missing
        // properties row has to be turned into an error before the writes.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM Verbaro WHERE ID = ?"), {kPropertiesRowId}).isValid())
            throw platform::DatabaseError(QStringLiteral("the dictionary has no properties row"));
        // The headword and its sort key in the dictionary's language.
        i18n::SetPropertiesRowTexts(app, app.Dico_Langue);  // Verbaro::TraduisAPropos on `app`
        const bool hasLogo = !edit.logo.isNull();
        {
            platform::Transaction tx(db);
            // The record is written as app.ProprietesDico stands; it is not rebuilt here, so
            // changed options must have been put into it beforehand.
            db.execute(
                QStringLiteral(
                    "UPDATE Verbaro SET mot = ?, mot_ascii = ?, def = ?, ref = ?, notes = ? WHERE ID = ?"),
                {app.Str_MotAbout, app.Str_MotAboutAscii, app.Dico_Description, edit.referenceText,
                 app.ProprietesDico, kPropertiesRowId});
            if (!edit.keepStoredLogo)
                db.execute(QStringLiteral("UPDATE Verbaro SET img = ?, imgname = ? WHERE ID = ?"),
                           {hasLogo ? QVariant(logoBytes(edit.logo)) : QVariant(),
                            hasLogo ? edit.logoName : QString(), kPropertiesRowId});
            if (edit.document == DocumentChange::Remove)
                db.execute(QStringLiteral("UPDATE Verbaro SET pdf = '', pdfname = '' WHERE ID = ?"),
                           {kPropertiesRowId});
            tx.commit();
        }
        // The row is already committed at this point. storeUsageRights returns a database error
        // instead of throwing it, so a document that fails leaves the new texts in place and
        // out.ok still becomes true: the caller must look at out.usageRights as well.
        if (edit.document == DocumentChange::Replace && edit.usageRights)
            out.usageRights = storeUsageRights(db, *edit.usageRights, edit.usageRightsName);
        app.DicoModified = false;
        out.ok = true;
    } catch (const platform::DatabaseError &e) {
        out.error = e.message();
        out.code = e.code();
    }
    return out;
}

}  // namespace dico
