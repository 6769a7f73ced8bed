/*
 * Opens a file with a key and decides whether it is a dictionary, and supplies the fixed
 * statements and names that go with one. connectDictionary works in stages: open and prepare the
 * connection, compare the schema, run the page-size statement, read the properties row. A failing
 * stage sets the status that tells the caller why, except the page-size statement, whose failure
 * is ignored. The connection is handed over only with the status Connected. opensAsDictionary runs
 * the same stages and keeps just the verdict.
 */
#include "dictionary/file/dico_file.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "app/verbaro.h"
#include "dictionary/file/schema_check.h"
#include "dictionary/format/field_text.h"

namespace dico {

QString createTableStatement() {
    return QStringLiteral(
        "CREATE TABLE Verbaro (ID INTEGER NOT NULL, mot TEXT, def TEXT, img BLOB, son BLOB, pdf BLOB, "
        "ref TEXT, notes TEXT, tag INTEGER, mot_ascii TEXT, imgname TEXT, sonname TEXT, pdfname TEXT, "
        "visible INTEGER, PRIMARY KEY(ID));");
}

// Column 1 of table_info is the column's name. Names are compared in lower case, as SQLite ignores
// their case, so "MOT" counts as mot. Columns beyond the fourteen do not matter here, and a
// missing table yields no rows, hence false.
bool hasDictionaryTable(platform::Database &db) {
    static const QStringList columns = {
        QStringLiteral("id"),        QStringLiteral("mot"),     QStringLiteral("def"),
        QStringLiteral("img"),       QStringLiteral("son"),     QStringLiteral("pdf"),
        QStringLiteral("ref"),       QStringLiteral("notes"),   QStringLiteral("tag"),
        QStringLiteral("mot_ascii"), QStringLiteral("imgname"), QStringLiteral("sonname"),
        QStringLiteral("pdfname"),   QStringLiteral("visible")};
    QStringList found;
    platform::Statement st = db.prepare(QStringLiteral("PRAGMA table_info(Verbaro)"));
    while (st.step()) found << st.text(1).toLower();
    for (const QString &column : columns)
        if (!found.contains(column)) return false;
    return true;
}

QString pageSizeStatement() { return QStringLiteral("PRAGMA page_size = 8192;"); }

void prepareConnection(platform::Database &db) {
    dico::registerFieldTextFunction(db);
    // A negative cache_size counts KiB instead of pages: 65536 KiB are 64 MB whatever the page
    // size.
    db.execute(QStringLiteral("PRAGMA cache_size = -65536;"));
    // The registered function and the cache size belong to one connection and are not stored in
    // the file, so the connection is given this same function as its setup.
    db.setConnectionSetup(prepareConnection);
}

QString engineFile(platform::Database &db, const QString &path) {
    // SQLite gives an empty name for a database in memory or a temporary one, and null for an
    // unknown one; both fall back to `path`.
    const char *name = db.handle() ? sqlite3_db_filename(db.handle(), "main") : nullptr;
    return name && *name ? QFile::decodeName(name) : path;
}

// The ID column is an INTEGER, so SQLite converts the quoted '1' to a number before comparing.
QString propertiesRowSelection() { return QStringLiteral("SELECT * FROM Verbaro WHERE ID ='1'"); }

QByteArray keyText(const Verbaro &app) { return QByteArrayLiteral("aes256:") + app.DicoKey.toUtf8(); }

// Five characters go whatever they are: "Lexique.db" gives "Lexiq_img", and a name of five
// characters or fewer gives "_img" alone.
QString picturesFolderName(const QString &fileDisplayName) {
    return fileDisplayName.left(qMax<qsizetype>(0, fileDisplayName.size() - 5)) + QStringLiteral("_img");
}

QString picturesFolderPath(const QString &dicoFilePath) {
    const QFileInfo info(dicoFilePath);
    return QDir::cleanPath(info.dir().filePath(picturesFolderName(info.fileName())));
}

Connection connectDictionary(const QString &path, const QByteArray &key, platform::Database::Mode mode,
                              qint64 workBound) {
    Connection c;
    auto db = std::make_unique<platform::Database>();
    // Moves the result out of `c`, so a caller must return at once and not touch `c` again. An
    // interruption is reported as OpeningStopped, not as a connection error.
    const auto failed = [&c](const platform::DatabaseError &e, bool damaged) {
        c.status = e.interrupted() ? Connection::Status::OpeningStopped : Connection::Status::ConnectionError;
        c.error = e.message();
        c.damaged = damaged;
        return std::move(c);
    };
    try {
        db->open(path, key, mode);
        c.setAside = db->setAsideFiles();
        c.leftJournal = db->leftJournal();
        prepareConnection(*db);
    } catch (const platform::DatabaseError &e) {
        // Read on the failing path as well, since files may have been moved aside before the
        // opening failed.
        c.setAside = db->setAsideFiles();
        c.leftJournal = db->leftJournal();
        // Only fills in the reason and the path; the status is still decided by the tests that
        // follow.
        if (const auto *refusal = dynamic_cast<const platform::JournalRefusal *>(&e)) {
            c.journalRefusal = refusal->why();
            c.refusalPath = refusal->path();
        }
        // A header that is not the format's: refused as a file no dictionary is, unread.
        if (const auto *header = dynamic_cast<const platform::HeaderRefusal *>(&e)) {
            c.status = Connection::Status::UnexpectedSchema;
            c.headerFaults = header->faults();
            for (const platform::HeaderFault &fault : c.headerFaults) c.unexpected << platform::describeFault(fault);
            return c;
        }
        // No database the engine reads with this key, or one a newer engine wrote.
        const bool newer = e.message() == QLatin1String("unsupported file format");
        // The low eight bits hold SQLite's primary code, so extended codes match too: 267, a
        // variant of SQLITE_CORRUPT, gives 267 & 0xff = 11.
        if ((e.code() & 0xff) == SQLITE_NOTADB || newer) {
            c.status = Connection::Status::UnknownFormat;
            c.error = e.message();
            c.newerFormat = newer;
            return c;
        }
        // A first page that the key does not read says nothing of damage: a wrong key, or no
        // database at all, gives the same code.
        return failed(e, (e.code() & 0xff) == SQLITE_CORRUPT);
    }
    // Holds until the function returns, so it covers the schema check, the page-size statement and
    // the properties row. Declared after `db`, it also ends before `db` closes a refused
    // connection.
    const platform::WorkBound bound(*db, workBound, QStringLiteral("interrupted"));
    // Nothing is written into a file before it is known to be a dictionary, and nothing of it
    // is used before its schema is known to be a dictionary's.
    try {
        const QList<SchemaRow> schema = readSchema(*db);
        if (!namesEntryTable(schema)) {
            c.status = Connection::Status::NotADictionary;
            return c;
        }
        c.unexpected = unexpectedSchemaItems(*db, schema);
        if (!c.unexpected.isEmpty()) {
            // An entry table without the dictionary's columns is no dictionary at all.
            bool entryTable = true;
            // When the columns cannot be read, entryTable stays true and the file is reported for
            // the unexpected items already found.
            try {
                entryTable = hasDictionaryTable(*db);
            } catch (const platform::DatabaseError &) {
            }
            c.status = entryTable ? Connection::Status::UnexpectedSchema : Connection::Status::NotADictionary;
            return c;
        }
        if (!hasDictionaryTable(*db)) {
            c.status = Connection::Status::NotADictionary;
            return c;
        }
    } catch (const platform::DatabaseError &e) {
        return failed(e, e.isDamage());
    }
    try {
        db->execute(pageSizeStatement());
    } catch (const platform::DatabaseError &) {
        // Its outcome does not matter: an existing file keeps its page size.
    }
    try {
        auto row = db->prepare(propertiesRowSelection());
        // Columns are looked up by name because the selection takes them all, in whatever order
        // the table has them. Having no row 1 and having one with another tag end the same way.
        if (row.step() &&
            row.text(row.columnIndex(QStringLiteral("tag"))) == QString::number(kPropertiesRowTag)) {
            c.notes = row.text(row.columnIndex(QStringLiteral("notes")));
            c.description = row.text(row.columnIndex(QStringLiteral("def")));
            c.status = Connection::Status::Connected;
        } else {
            c.status = Connection::Status::NotADictionary;
        }
    } catch (const platform::DatabaseError &e) {
        c.error = e.message();
        c.damaged = e.isDamage();
        // The order matters: an interruption tells nothing about the file, so it is asked first.
        // Damage still leaves a usable connection, and any other failure counts as no dictionary,
        // with the engine's message kept in `error`.
        if (e.interrupted()) {
            c.status = Connection::Status::OpeningStopped;
        } else if (e.isDamage()) {
            // The rest of the file may read: the dictionary opens with no settings of its own.
            c.status = Connection::Status::Connected;
            c.propertiesUnread = true;
        } else {
            c.status = Connection::Status::NotADictionary;
        }
    }
    // With any other status `db` stays local and closes on return, so a caller can rely on c.db
    // exactly when the status is Connected.
    if (c.status == Connection::Status::Connected) c.db = std::move(db);
    return c;
}

bool opensAsDictionary(const QString &path, const QByteArray &key) {
    const Connection c = connectDictionary(path, key, platform::Database::Mode::FileAlone);
    // A damaged properties row also gives Connected, so the flag has to be tested besides the
    // status. The connection closes with `c`.
    return c.status == Connection::Status::Connected && !c.propertiesUnread;
}

}  // namespace dico
