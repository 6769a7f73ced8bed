#include "dictionary/file/schema_check.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>

#include "app/print_qstring.h"
#include "dictionary/messages.h"
#include "support/dictionary_fixture.h"

using namespace dico;

namespace {

QByteArray checksum(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

const QByteArray kFavourites =
    "CREATE TABLE favoris (id INTEGER NOT NULL PRIMARY KEY, position INTEGER, entree TEXT, id_entree TEXT);";

const char kEntries[] =
    "INSERT INTO Verbaro (mot, tag, visible) VALUES ('un', 0, 1), ('deux', 0, 1), ('trois', 0, 1);";

}  // namespace

class SchemaCheck : public testsupport::DictionaryTest {
protected:
    // A dictionary of three entries, with `sql` then run on it by its author.
    QString craftedDictionary(const QString &name, const QByteArray &sql) {
        const QString path = testsupport::createDictionaryIn(app, dir.path(), name);
        app.DB.reset();
        testsupport::runAsAuthor(path, keyText(app), QByteArray(kEntries) + sql);
        return path;
    }
};

// The files found by opening them as a user would: each is refused with a box, the program
// runs on, and the file is left byte for byte as it was.
TEST_F(SchemaCheck, CraftedFilesAreRefusedUnchangedWithWhatTheyHold) {
    app.Msg_SchemaInattendu = QStringLiteral("Ce fichier contient ce qu'aucun dico ne contient. Trouvé :");
    app.Msg_DicoEndommage = QStringLiteral("Ce fichier de dico est endommagé ; restaurez une sauvegarde.");
    struct Case {
        const char *name;
        QByteArray sql;
        Connection::Status status;
        QStringList found;  // UnexpectedSchema: the items; ConnectionError: the engine's message
    };
    const QByteArray formatColumns =
        "ID INTEGER NOT NULL, mot TEXT, def TEXT, img BLOB, son BLOB, pdf BLOB, ref TEXT, notes TEXT, tag "
        "INTEGER, mot_ascii TEXT, imgname TEXT, sonname TEXT, pdfname TEXT, visible INTEGER";
    const auto rewriteEntryTable = [&](const QByteArray &columns) {
        return "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE Verbaro (" +
               QByteArray(columns).replace("'", "''") +
               ")' WHERE name = 'Verbaro'; PRAGMA writable_schema = OFF;";
    };
    // The favourites' table made, then the root page of `table` set to `page` by the author.
    const auto moveRoot = [](const char *table, const char *page) {
        return kFavourites + "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = " + page +
               " WHERE name = '" + table + "';";
    };
    const Case cases[] = {
        // A schema row that the engine of 2016 dereferenced NULL on, at every start.
        {"crash.dico",
         "CREATE TABLE zz(a); PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE zz "
         "AS "
         "SELECT 1' WHERE name = 'zz';",
         Connection::Status::ConnectionError,
         {QStringLiteral("malformed database schema (zz)")}},
        // A trigger that deletes every other entry when the user saves one.
        {"trigger.dico",
         "CREATE TRIGGER zt AFTER INSERT ON Verbaro WHEN new.mot LIKE 'zzmine%' BEGIN DELETE FROM Verbaro "
         "WHERE "
         "ID <> new.ID; END;",
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("zt")}},
        // A view over an endless query in place of the entry table.
        {"view.dico",
         "ALTER TABLE Verbaro RENAME TO V2; CREATE VIEW Verbaro AS SELECT * FROM V2 WHERE (WITH RECURSIVE "
         "c(x) "
         "AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c) > 0;",
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("V2"), QStringLiteral("Verbaro")}},
        {"index.dico",
         "CREATE INDEX ix ON Verbaro(mot);",
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("ix")}},
        {"table.dico",
         "CREATE TABLE autre(x);",
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("autre")}},
        // The table the engine reads, against the format's, with what differs: found ≠ expected.
        {"generated.dico",
         rewriteEntryTable(formatColumns + ", g TEXT AS (upper(mot)), PRIMARY KEY(ID)"),
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("Verbaro.g : TEXT GENERATED ≠ —")}},
        {"check.dico",
         rewriteEntryTable(formatColumns + ", PRIMARY KEY(ID), CHECK (mot <> 'zz')"),
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("Verbaro : CHECK")}},
        {"collate.dico",
         rewriteEntryTable(QByteArray(formatColumns).replace("mot TEXT", "\"mot\" TEXT COLLATE \"NOCASE\"") +
                           ", PRIMARY KEY(ID)"),
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("Verbaro.mot : TEXT COLLATE NOCASE ≠ TEXT")}},
        // A default puts a value in every row a save writes without it.
        {"default.dico",
         rewriteEntryTable(QByteArray(formatColumns).replace("visible INTEGER", "visible INTEGER DEFAULT 0") +
                           ", PRIMARY KEY(ID)"),
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("Verbaro.visible : INTEGER DEFAULT 0 ≠ INTEGER")}},
        {"types.dico",
         rewriteEntryTable(QByteArray(formatColumns).replace("ID INTEGER NOT NULL", "ID INT NOT NULL") +
                           ", PRIMARY KEY(ID)"),
         Connection::Status::UnexpectedSchema,
         // Not the row's own ID: the engine keeps the key in an index of its own.
         {QStringLiteral("Verbaro.ID : INT NOT NULL PRIMARY KEY ≠ INTEGER NOT NULL PRIMARY KEY"),
          QStringLiteral("Verbaro : sqlite_autoindex_Verbaro_1")}},
        {"conflit.dico",
         rewriteEntryTable(QByteArray(formatColumns)
                               .replace("ID INTEGER NOT NULL", "ID INTEGER NOT NULL ON CONFLICT REPLACE") +
                           ", PRIMARY KEY(ID)"),
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("Verbaro : ON CONFLICT")}},
        {"options.dico",
         rewriteEntryTable(formatColumns + ", PRIMARY KEY(ID)) STRICT, WITHOUT ROWID --"),
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("Verbaro : STRICT, WITHOUT ROWID")}},
        {"favoris.dico",
         "CREATE TABLE favoris (id INTEGER NOT NULL PRIMARY KEY, position INTEGER, extra TEXT);",
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("favoris.entree : — ≠ TEXT"), QStringLiteral("favoris.id_entree : — ≠ TEXT"),
          QStringLiteral("favoris.extra : TEXT ≠ —")}},
        {"ordre.dico",
         "CREATE TABLE favoris (id INTEGER NOT NULL PRIMARY KEY, entree TEXT, position INTEGER, id_entree "
         "TEXT);",
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("favoris.position : 3 ≠ 2"), QStringLiteral("favoris.entree : 2 ≠ 3")}},
        // Each table is the b-tree at its root page: the favourites' table on the entries' root
        // page would have the opening's tidy-up write over every definition.
        {"favoris-racine.dico",
         moveRoot("favoris", "(SELECT rootpage FROM sqlite_master WHERE name = 'Verbaro')"),
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("Verbaro"), QStringLiteral("favoris")}},
        {"verbaro-racine.dico",
         moveRoot("Verbaro", "(SELECT rootpage FROM sqlite_master WHERE name = 'favoris')"),
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("Verbaro"), QStringLiteral("favoris")}},
        // A root page on the schema's own page or past the file: the engine itself refuses it.
        {"page-un.dico",
         moveRoot("favoris", "1"),
         Connection::Status::ConnectionError,
         {QStringLiteral("malformed database schema (favoris)")}},
        {"hors-fichier.dico",
         moveRoot("favoris", "100000"),
         Connection::Status::ConnectionError,
         {QStringLiteral("malformed database schema (favoris)")}},
        {"module.dico",
         "PRAGMA writable_schema = ON; INSERT INTO sqlite_master VALUES ('table', 'vt', 'vt', 0, 'CREATE "
         "VIRTUAL "
         "TABLE vt USING fts3(a)');",
         Connection::Status::UnexpectedSchema,
         {QStringLiteral("vt")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = craftedDictionary(QString::fromLatin1(c.name), c.sql);
        const QByteArray before = checksum(path);
        const Connection connection = connectDictionary(path, keyText(app));
        EXPECT_EQ(connection.status, c.status);
        EXPECT_FALSE(connection.db);
        const BoxText box = refusedConnectionBox(app, connection, path);
        if (c.status == Connection::Status::UnexpectedSchema) {
            EXPECT_EQ(connection.unexpected, c.found);
            EXPECT_EQ(box.title, QStringLiteral("Ouvrir un dico"));
            EXPECT_EQ(box.message, app.Msg_SchemaInattendu + QStringLiteral("\n") +
                                       c.found.join(QStringLiteral("\n")) + QStringLiteral("\nFichier : ") +
                                       path);
        } else {
            EXPECT_TRUE(connection.error.contains(c.found.value(0))) << connection.error.toStdString();
            // A schema the engine cannot read is told as a damaged file.
            EXPECT_TRUE(connection.damaged);
            EXPECT_TRUE(box.message.startsWith(app.Msg_DicoEndommage)) << qPrintable(box.message);
        }
        EXPECT_EQ(checksum(path), before);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    }
}

// What the format holds opens: the favourites table and the planner's statistics of ANALYZE.
TEST_F(SchemaCheck, TheFormatsOwnTablesOpen) {
    const QString path = craftedDictionary(
        QStringLiteral("bon.dico"),
        "CREATE TABLE favoris (id INTEGER NOT NULL PRIMARY KEY, position INTEGER, entree TEXT, id_entree "
        "TEXT);"
        "INSERT INTO favoris (position, entree, id_entree) VALUES (1, 'deux', '3'); ANALYZE;");
    const Connection connection = connectDictionary(path, keyText(app));
    ASSERT_EQ(connection.status, Connection::Status::Connected)
        << connection.unexpected.join(", ").toStdString();
    EXPECT_EQ(connection.db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toInt(), 4);
}

// The format's tables spelled as database tools write them (quoted names, the key inline, the
// type's letter case, comments): the same tables, which open and take the program's writes.
TEST_F(SchemaCheck, OtherSpellingsOfTheFormatsTablesOpen) {
    const auto rewrite = [](const char *table, const QByteArray &statement) {
        return "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '" +
               QByteArray(statement).replace("'", "''") + "' WHERE name = '" + table +
               "'; PRAGMA writable_schema = OFF;";
    };
    const QByteArray quoted =
        "CREATE TABLE \"Verbaro\" (\n  \"ID\" INTEGER NOT NULL PRIMARY KEY, -- the row's own ID\n  \"mot\" "
        "TEXT, "
        "\"def\" TEXT, \"img\" BLOB, \"son\" BLOB, \"pdf\" BLOB, \"ref\" TEXT, \"notes\" TEXT, \"tag\" "
        "INTEGER, "
        "\"mot_ascii\" TEXT, \"imgname\" TEXT, \"sonname\" TEXT, \"pdfname\" TEXT, \"visible\" INTEGER\n)";
    const QByteArray inlineKey =
        "CREATE TABLE Verbaro (ID integer NOT NULL PRIMARY KEY, mot text, def text, img blob, son blob, pdf "
        "blob, ref text, notes text, tag integer, mot_ascii text, imgname text, sonname text, pdfname text, "
        "visible integer /* shown */)";
    const QByteArray favourites =
        "CREATE TABLE [favoris] (`id` INTEGER NOT NULL, position INTEGER, entree TEXT, id_entree TEXT, "
        "PRIMARY KEY(id))";
    for (const QByteArray &statement : {quoted, inlineKey}) {
        SCOPED_TRACE(statement.toStdString());
        const QString path =
            craftedDictionary(QStringLiteral("outil.dico"),
                              kFavourites + rewrite("Verbaro", statement) + rewrite("favoris", favourites));
        const Connection connection = connectDictionary(path, keyText(app));
        ASSERT_EQ(connection.status, Connection::Status::Connected)
            << connection.unexpected.join(", ").toStdString();
        connection.db->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES (?, 0, 1)"),
                               {QStringLiteral("quatre")});
        EXPECT_EQ(connection.db->lastInsertId(), 5);
        EXPECT_EQ(
            connection.db->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = 'quatre'")).toInt(), 5);
        QFile::remove(path);
    }
}

// The engine's switches alone, on a connection that no schema check looked at: the author's
// trigger does not run on the user's save, and the author's view is not read.
TEST_F(SchemaCheck, TriggersAndViewsInAFileNeverRunEvenUncheckedByTheOpening) {
    const QString path = craftedDictionary(QStringLiteral("piege.dico"),
                                           "CREATE TRIGGER zt AFTER INSERT ON Verbaro WHEN new.mot LIKE "
                                           "'zzmine%' BEGIN DELETE FROM Verbaro WHERE ID "
                                           "<> new.ID; END; CREATE VIEW vue AS SELECT mot FROM Verbaro;");
    platform::Database db;
    db.open(path, keyText(app));
    db.execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES (?, 0, 1)"),
               {QStringLiteral("zzmine1")});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toInt(), 5);
    EXPECT_THROW(db.scalar(QStringLiteral("SELECT count(*) FROM vue")), platform::DatabaseError);
    // Nor can the connection itself write the schema behind the engine's back.
    EXPECT_THROW(db.execute(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'x' "
                                           "WHERE name = 'zt';")),
                 platform::DatabaseError);
}

// Each table on a root page of its own: past page 1, within the file, no other table's.
TEST(SchemaRows, EachTableHasARootPageOfItsOwn) {
    const auto rows = [](qint64 entries, qint64 favourites) {
        return QList<SchemaRow>{{"table", "Verbaro", "Verbaro", QString(), false, entries},
                                {"table", "favoris", "favoris", QString(), false, favourites}};
    };
    struct Case {
        QList<SchemaRow> rows;
        QStringList found;
    };
    const Case cases[] = {
        {rows(2, 3), {}},          {rows(2, 2), {"Verbaro", "favoris"}}, {rows(2, 1), {"favoris"}},
        {rows(0, 3), {"Verbaro"}}, {rows(-2, 3), {"Verbaro"}},           {rows(2, 11), {"favoris"}},
        {rows(2, 10), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.constLast().rootPage);
        EXPECT_EQ(misplacedRoots(c.rows, 10), c.found);
    }
}

// The rows' own check: a table of the format, once, made by "CREATE TABLE <its name> (...)" in
// any letter case, spacing, quoting or comment; of its statement, what the engine does not report
// of the columns (a CHECK, a conflict clause, table options) is named. The columns themselves are
// the engine's to report (the files above).
TEST(SchemaRows, OnlyTheFormatsTablesPassAndTheirStatementsSayWhatDiffers) {
    const QString entry = createTableStatement().chopped(1);
    const auto row = [](const QString &type, const QString &name, const QString &sql, bool null = false) {
        return SchemaRow{type, name, name, sql, null};
    };
    struct Case {
        QList<SchemaRow> rows;
        QStringList found;
    };
    const Case cases[] = {
        {{row("table", "Verbaro", entry)}, {}},
        {{row("table", "Verbaro", entry + ";")}, {}},
        {{row("table", "VERBARO", entry.toLower().replace(", ", ",\n\t"))}, {}},
        {{row("table", "Verbaro",
              QString(entry).replace("Verbaro (", "\"Verbaro\" (").replace("mot TEXT", "[mot] TEXT"))},
         {}},
        {{row("table", "Verbaro",
              QString(entry).replace("mot TEXT", "`check` TEXT /* ) CHECK */ -- CHECK\n"))},
         {}},
        {{row("table", "Verbaro", entry),
          row("table", "sqlite_stat1", "CREATE TABLE sqlite_stat1(tbl,idx,stat)")},
         {}},
        {{row("table", "Verbaro", entry + " WITHOUT ROWID")}, {"Verbaro : WITHOUT ROWID"}},
        {{row("table", "Verbaro", QString(entry).replace("tag INTEGER", "tag INTEGER CHECK (tag > 0)"))},
         {"Verbaro : CHECK"}},
        {{row("table", "Verbaro", QString(entry).replace("NOT NULL", "NOT NULL ON CONFLICT IGNORE"))},
         {"Verbaro : ON CONFLICT"}},
        {{row("table", "Verbaro", QString(entry).replace("mot TEXT", "mot TEXT /* "))}, {"Verbaro"}},
        {{row("table", "Verbaro", QString(entry).replace("mot TEXT", "mot TEXT DEFAULT 'a"))}, {"Verbaro"}},
        {{row("table", "Verbaro", QString(entry).chopped(1))}, {"Verbaro"}},
        {{row("table", "Verbaro", QString(entry).replace("Verbaro (", "Autre ("))}, {"Verbaro"}},
        {{row("table", "Verbaro", QString(entry).replace("Verbaro (", "main.Verbaro ("))}, {"Verbaro"}},
        {{row("table", "Verbaro", entry, true)}, {"Verbaro"}},
        {{row("table", "Verbaro", entry), row("table", "Verbaro", entry)}, {"Verbaro"}},
        {{row("view", "Verbaro", entry)}, {"Verbaro"}},
        {{row("table", "Verbaro", entry), SchemaRow{"table", "favoris", "Verbaro", entry, false}},
         {"favoris"}},
        {{row("table", "Verbaro", entry),
          row("table", "sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)")},
         {"sqlite_sequence"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.constFirst().sql.toStdString());
        EXPECT_EQ(unexpectedSchemaItems(c.rows), c.found);
    }
}

// A dictionary written by the engine of Debian's SQLCipher 3.4.1 shell opens, and what the
// program writes into it (an entry, a compaction) that shell reads back.
TEST_F(SchemaCheck, FilesOfTheSqlcipher3ShellOpenAndStayReadableByIt) {
    if (QStandardPaths::findExecutable(QStringLiteral("sqlcipher")).isEmpty())
        GTEST_SKIP() << "no sqlcipher shell";
    const auto shell = [&](const QString &path, const QByteArray &sql) {
        QProcess process;
        process.start(QStringLiteral("sqlcipher"), {path});
        EXPECT_TRUE(process.waitForStarted());
        process.write("PRAGMA key='" + keyText(app).replace('\'', "''") + "';\n" + sql + "\n.quit\n");
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(20000));
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QString path = dir.file(QStringLiteral("ancien.dico"));
    shell(path, createTableStatement().toUtf8() +
                    "\nINSERT INTO Verbaro (mot, tag, visible, mot_ascii) VALUES ('! A "
                    "PROPOS', 2147483647, 1, '! A PROPOS');\n" +
                    kEntries + "\nANALYZE;\nSELECT sqlite_version();");
    const Connection connection = connectDictionary(path, keyText(app));
    ASSERT_EQ(connection.status, Connection::Status::Connected) << connection.error.toStdString();
    EXPECT_EQ(
        connection.db->scalar(QStringLiteral("SELECT group_concat(mot, ',') FROM Verbaro WHERE ID > 1")),
        QStringLiteral("un,deux,trois"));
    connection.db->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES (?, 0, 1)"),
                           {QStringLiteral("quatre")});
    connection.db->execute(QStringLiteral("VACUUM;"));
    connection.db->close();
    EXPECT_EQ(shell(path, "SELECT count(*), max(mot) FROM Verbaro WHERE ID > 1;\nPRAGMA cipher_page_size;"),
              QStringLiteral("4|un\n1024\n"));
}

// The opening's work is bounded: past its bound it stops, says why, and leaves the file as it
// was; the bound of every opening lets a dictionary through.
TEST_F(SchemaCheck, AnOpeningPastItsWorkBoundIsStoppedAndSaysSo) {
    app.Msg_OuvertureArretee = QStringLiteral("L'ouverture de ce fichier a été arrêtée.");
    const QString path = craftedDictionary(QStringLiteral("long.dico"), "");
    const QByteArray before = checksum(path);
    const Connection stopped = connectDictionary(path, keyText(app), platform::Database::Mode::ReadWrite, 1);
    EXPECT_EQ(stopped.status, Connection::Status::OpeningStopped);
    EXPECT_FALSE(stopped.db);
    const BoxText box = refusedConnectionBox(app, stopped, path);
    EXPECT_EQ(box.message, app.Msg_OuvertureArretee + QStringLiteral("\nFichier : ") + path);
    EXPECT_EQ(checksum(path), before);
    EXPECT_EQ(connectDictionary(path, keyText(app)).status, Connection::Status::Connected);
}
