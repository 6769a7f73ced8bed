/*
 * Defines what makes a file a dictionary and opens one in stages. The connection is opened and
 * prepared, the table's columns are checked, and the properties row is read for the notes and
 * description. Each stage needs the one before it, and the result carries a status instead of
 * throwing the database errors met on the way.
 */
#include "dictionary/dico_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "app/verbaro.h"
#include "dictionary/entry_list.h"

namespace dico {

QString createTableStatement() {
    return QStringLiteral(
        "CREATE TABLE Verbaro (ID INTEGER NOT NULL, mot TEXT, def TEXT, img BLOB, son BLOB, pdf BLOB, "
        "ref TEXT, notes TEXT, tag INTEGER, mot_ascii TEXT, imgname TEXT, sonname TEXT, pdfname TEXT, "
        "visible INTEGER, PRIMARY KEY(ID));");
}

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
    // A negative size counts KiB, not pages: 65536 KiB is 64 MiB whatever the page size. SQLite
    // keeps this setting for the connection only, so it is set at each opening.
    db.execute(QStringLiteral("PRAGMA cache_size = -65536;"));
}

QString propertiesRowSelection() { return QStringLiteral("SELECT * FROM Verbaro WHERE ID ='1'"); }

QByteArray keyText(const Verbaro &app) { return QByteArrayLiteral("aes256:") + app.DicoKey.toUtf8(); }

// Drops the last five characters whatever they are: "words.dico" gives "words_img". A name of five
// characters or fewer gives "_img"; the lower bound of 0 matters because QString::left() returns
// the whole text for a negative length.
QString picturesFolderName(const QString &fileDisplayName) {
    return fileDisplayName.left(qMax<qsizetype>(0, fileDisplayName.size() - 5)) + QStringLiteral("_img");
}

QString picturesFolderPath(const QString &dicoFilePath) {
    const QFileInfo info(dicoFilePath);
    return QDir::cleanPath(info.dir().filePath(picturesFolderName(info.fileName())));
}

Connection connectDictionary(const QString &path, const QByteArray &key, platform::Database::Mode mode) {
    Connection c;
    auto db = std::make_unique<platform::Database>();
    try {
        db->open(path, key, mode);
        prepareConnection(*db);
    } catch (const platform::DatabaseError &e) {
        c.status = Connection::Status::ConnectionError;
        c.error = e.message();
        return c;
    }
    // Nothing is written into a file before it is known to be a dictionary.
    try {
        if (!hasDictionaryTable(*db)) {
            c.status = Connection::Status::NotADictionary;
            return c;
        }
    } catch (const platform::DatabaseError &e) {
        c.status = Connection::Status::ConnectionError;
        c.error = e.message();
        return c;
    }
    try {
        db->execute(pageSizeStatement());
    } catch (const platform::DatabaseError &) {
        // Its outcome does not matter: an existing file keeps its page size.
    }
    try {
        auto row = db->prepare(propertiesRowSelection());
        // The row with ID 1 must also carry the properties tag, since an ordinary entry could hold
        // that ID. `tag` is compared as text.
        if (row.step() &&
            row.text(row.columnIndex(QStringLiteral("tag"))) == QString::number(kPropertiesRowTag)) {
            c.notes = row.text(row.columnIndex(QStringLiteral("notes")));
            c.description = row.text(row.columnIndex(QStringLiteral("def")));
            c.status = Connection::Status::Connected;
        } else {
            c.status = Connection::Status::NotADictionary;
        }
    } catch (const platform::DatabaseError &e) {
        // The columns were already found, so a failure here is reported as "not a dictionary", but
        // with the error text kept.
        c.status = Connection::Status::NotADictionary;
        c.error = e.message();
    }
    // The database is handed over only on success; on every other path `db` is destroyed on return
    // and the caller gets no connection.
    if (c.status == Connection::Status::Connected) c.db = std::move(db);
    return c;
}

bool opensAsDictionary(const QString &path, const QByteArray &key) {
    return connectDictionary(path, key, platform::Database::Mode::FileAlone).status ==
           Connection::Status::Connected;
}

}  // namespace dico
