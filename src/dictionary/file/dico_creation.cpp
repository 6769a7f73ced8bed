/*
 * Builds a new dictionary under a working name, renames it to its final path and makes it the
 * application's open database. createDictionary settles the path and the refusals first, then has
 * the table, the properties row and the usage-rights document written to the working file. A
 * failure up to that point removes that file and leaves the open connection alone. Once the
 * previous dictionary is closed, a failure leaves no dictionary open.
 */
#include "dictionary/file/dico_creation.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/verbaro.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/open_state.h"
#include "dictionary/file/properties_row.h"
#include "dictionary/file/reference_text.h"
#include "dictionary/file/structure_proof.h"
#include "i18n/properties_row_texts.h"
#include "platform/file_operations.h"
#include "platform/special_folders.h"

namespace dico {

namespace {

// A slash would lead out of the folder, the two dot names are folders themselves, and a null
// character would end the name early in a system call.
bool usableFileName(const QString &name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QChar(0));
}

// The engine names its journal after the database file, so a build that failed midway can leave
// both. Removing a file that is not there just returns false.
void removeDatabaseFiles(const QString &path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Builds the whole file at `path`; throws platform::DatabaseError.
BlobWrite buildDictionaryFile(Verbaro &app, const QString &path, const NewDictionary &request) {
    platform::Database db;
    db.open(path, keyText(app), platform::Database::Mode::ReadWriteCreate);
    {
        // The table and its row are committed together. The block ends before the usage-rights
        // document is stored, which therefore finds the row already in place.
        platform::Transaction tx(db);
        db.execute(createTableStatement());
        const QByteArray logo = request.logo.isNull() ? QByteArray() : logoBytes(request.logo);
        // The values follow the order of the column list. The tag and visible values are given as
        // text, but their columns are declared INTEGER, so SQLite stores numbers. Without a logo,
        // img and imgname are both null.
        db.execute(QStringLiteral(
                       "INSERT INTO Verbaro (mot, mot_ascii, def, ref, notes, tag, visible, img, imgname) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {app.Str_MotAbout, app.Str_MotAboutAscii, request.settings.Dico_Description,
                    !request.referenceText.isEmpty()
                        ? request.referenceText
                        : composeReferenceText(app, false, QString(), app.Str_DateCreation,
                                               referenceDate(QDate::currentDate())),
                    request.settings.ProprietesDico, QStringLiteral("2147483647"), QStringLiteral("1"),
                    request.logo.isNull() ? QVariant() : QVariant(logo),
                    request.logo.isNull() ? QVariant() : QVariant(request.logoName)});
        // The INSERT names no ID, so SQLite assigns one, 1 in an empty table. Opening a dictionary
        // looks for its properties in row 1 alone, so any other ID stops the creation before the
        // commit.
        if (db.lastInsertId() != kPropertiesRowId)
            throw platform::DatabaseError(QStringLiteral("the properties row did not receive ID 1"));
        tx.commit();
    }
    if (!request.usageRights) return BlobWrite::Written;
    return storeUsageRights(db, *request.usageRights, request.usageRightsName);
}

}  // namespace

QString newDictionaryPath(const Verbaro &app, const QString &fileName) {
    // Trimmed before the test, so a name made of blanks alone is refused as empty.
    const QString name = fileName.trimmed();
    if (!usableFileName(name)) return {};
    const QString folder = !app.DicosPath.isEmpty()
                               ? app.DicosPath
                               : platform::specialFolder(platform::SpecialFolder::Documents);
    return QDir::cleanPath(QDir(folder).filePath(name));
}

QByteArray logoBytes(const QImage &logo) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Thrown as a DatabaseError so that createDictionary handles it like a failure of the engine
    // and removes the working file.
    if (!logo.save(&buffer, "PNG"))
        throw platform::DatabaseError(QStringLiteral("the logo cannot be encoded"));
    return bytes;
}

CreationOutcome createDictionary(Verbaro &app, const NewDictionary &request, bool replaceExisting,
                                 const std::function<void()> &closeOpenDictionary) {
    // The status starts as DatabaseError, so the returns below that set only the error text report
    // that status.
    CreationOutcome out;
    out.path = newDictionaryPath(app, request.fileName);
    if (out.path.isEmpty()) {
        out.status = CreationOutcome::Status::InvalidName;
        return out;
    }
    const QFileInfo target(out.path);
    // Asked before the replacement question, because exists() is true for a folder too and
    // replaceExisting must not apply to one.
    if (target.isDir()) {
        out.error = QDir::toNativeSeparators(out.path) + QStringLiteral(": ") + app.Msg_RaisonEstUnDossier;
        return out;
    }
    if (target.exists() && !replaceExisting) {
        out.status = CreationOutcome::Status::NotReplaced;
        return out;
    }
    // The properties row's headword, its sort key and the creation words in the new
    // dictionary's language (Verbaro::TraduisAPropos, on `app`).
    i18n::SetPropertiesRowTexts(app, request.settings.Dico_Langue);
    const QString building = platform::workingName(out.path, QStringLiteral("new"));
    try {
        out.usageRights = buildDictionaryFile(app, building, request);
    } catch (const platform::DatabaseError &e) {
        removeDatabaseFiles(building);
        out.error = e.message();
        return out;
    }
    // The callback runs while the old connection is still open. The reset then closes that
    // connection before its journal is removed and its file replaced.
    if (closeOpenDictionary) closeOpenDictionary();
    app.DB.reset();
    QFile::remove(out.path + QStringLiteral("-journal"));  // belongs to the file being replaced
    if (!platform::renameOver(building, out.path)) {
        removeDatabaseFiles(building);
        out.error = QDir::toNativeSeparators(out.path) + QStringLiteral(": ") + app.Msg_RaisonNonRemplace;
        return out;
    }
    // Held locally until it is open and prepared, so app.DB stays empty when either step fails;
    // the new file then remains at its final path.
    auto db = std::make_unique<platform::Database>();
    try {
        db->open(out.path, keyText(app));
        prepareConnection(*db);
    } catch (const platform::DatabaseError &e) {
        out.error = e.message();
        return out;
    }
    app.DB = std::move(db);
    installStructureGate(app, *app.DB, out.path, true);
    // Copied only now, so that the previous dictionary was closed while the application object
    // still held its options.
    request.settings.applyTo(app);
    setOpenDictionaryNames(app, out.path);
    app.DicoModified = false;
    app.Session = Verbaro::RunIdFor(QDateTime::currentDateTime());  // Verbaro::AssigneSession on `app`
    out.status = CreationOutcome::Status::Created;
    return out;
}

}  // namespace dico
