// The database header is the format's, not its author's word: real dictionaries whose header
// was rewritten through the engine's own page table (as whoever knows the key can), opened
// the way the program opens them. A field the engine trusts and the format fixes refuses the
// file unread and unchanged; a header count that does not match the file's pages neither cuts
// nor hides anything; a file left in WAL mode is not written by its opening.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

#include "dictionary/file/database_length.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/integrity.h"
#include "dictionary/messages.h"
#include "i18n/language_switch.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"

namespace {

using platform::HeaderFault;

// Entries enough for a file of about 150 pages, each with a headword of 156 letters (as near
// the end of a page as a cell can reach) and a definition of 300 characters.
std::vector<dico::EntryValues> manyEntries(int count) {
    std::vector<dico::EntryValues> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(
            {QStringLiteral("mot%1").arg(i, 4, 10, QLatin1Char('0')) + QString(149, QLatin1Char('m')),
             QStringLiteral("<p>%1</p>").arg(QString(300, QChar(u'a' + i % 26))),
             {},
             {}});
    return entries;
}

// Every row of the entry table, in ID order, "ID|mot|def", read through a connection of its own.
QStringList rowsOf(const QString &path, const QByteArray &key) {
    platform::Database db;
    db.open(path, key, platform::Database::Mode::FileAlone);
    QStringList rows;
    platform::Statement st = db.prepare(QStringLiteral("SELECT ID, mot, def FROM Verbaro ORDER BY ID"));
    while (st.step()) rows << st.text(0) + QLatin1Char('|') + st.text(1) + QLatin1Char('|') + st.text(2);
    return rows;
}

// A copy of the dictionary `source` whose pages keep exactly the cipher's 48 bytes, as a file
// made by an engine keyed under the format's settings from its first page lays them out (the
// program's own files keep 80, the reserve of the engine's newer settings, which stays).
QString copyWithTheCiphersReserve(const QString &source, const QString &target, const QByteArray &key) {
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(target).constData(), &db), SQLITE_OK);
    const auto run = [&](const QByteArray &sql) {
        char *err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    };
    // The engine's default settings for new keys, given back after (they are the process's).
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA cipher_default_compatibility", -1, &st, nullptr);
    const QByteArray defaults = sqlite3_step(st) == SQLITE_ROW
                                    ? QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))
                                    : QByteArray("4");
    sqlite3_finalize(st);
    run("PRAGMA cipher_default_compatibility = 3;");
    sqlite3_key(db, key.constData(), int(key.size()));
    QByteArray quotedKey = key;
    quotedKey.replace("'", "''");
    run("ATTACH DATABASE '" + QFile::encodeName(source).replace("'", "''") + "' AS src KEY '" + quotedKey +
        "'; SELECT sqlcipher_export('main', 'src'); DETACH DATABASE src;");
    run("PRAGMA cipher_default_compatibility = " + defaults + ";");
    sqlite3_close(db);
    return target;
}

class DatabaseHeader : public testsupport::DictionaryTest {
protected:
    DatabaseHeader() { i18n::SwitchLanguage(app, 1); }
    QByteArray key() const { return dico::keyText(app); }
};

// The reserve of each page: below the cipher's 48 bytes the engine would place cells where the
// cipher writes its IV and HMAC, and saved entries would be overwritten; 48, and the sample's
// 80, open, and what is saved reads back.
TEST_F(DatabaseHeader, ReservedBytesBelowTheCiphersAreRefusedUnreadAndTheFileUnchanged) {
    const QString made = copyWithTheCiphersReserve(
        testsupport::makeDictionary(dir.path(), QStringLiteral("made.dico"), manyEntries(20)),
        dir.file(QStringLiteral("made48.dico")), key());
    ASSERT_EQ(testsupport::readPlainPage(made, key(), 1).at(20), char(48));
    struct Case {
        const char *reserved;
        bool sample;
        bool opens;
    };
    const Case cases[] = {{"00", false, false},
                          {"10", false, false},
                          {"2f", false, false},
                          {"30", false, true},
                          {"50", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reserved);
        const QString path = dir.file(QStringLiteral("r%1.dico").arg(QLatin1String(c.reserved)));
        const QString source = c.sample ? testsupport::builtSample() : made;
        if (source.isEmpty()) continue;  // a build without the sample
        ASSERT_TRUE(QFile::copy(source, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        testsupport::runAsAuthor(path, key(), testsupport::headerBytesStatement(20, c.reserved));
        const int reserved = QByteArray::fromHex(c.reserved).at(0);
        ASSERT_EQ(testsupport::readPlainPage(path, key(), 1).at(20), char(reserved));
        const QByteArray before = testsupport::fileBytes(path);

        dico::Connection connection = dico::connectDictionary(path, key());
        if (!c.opens) {
            EXPECT_EQ(connection.status, dico::Connection::Status::UnexpectedSchema);
            EXPECT_FALSE(connection.db);
            const std::vector<HeaderFault> faults{{HeaderFault::Field::ReservedBytes, {reserved}, 48, 255}};
            EXPECT_EQ(connection.headerFaults, faults);
            const dico::BoxText box = dico::refusedConnectionBox(app, connection, path);
            EXPECT_EQ(box.message.toStdString(),
                      (app.Msg_SchemaInattendu + QStringLiteral("\n") + app.LabelColon(app.Str_EnTeteReserve) +
                       QStringLiteral("%1 (").arg(reserved) + app.Str_EnTeteAttendu +
                       QStringLiteral(" 48 – 255)\n") + app.LabelColon(app.Str_Fichier) + path)
                          .toStdString());
            // Every connection checks it: the checks of copies and restores too.
            EXPECT_EQ(dico::checkDictionaryWhole(path, key()).result,
                      dico::Wholeness::Result::UnexpectedSchema);
            EXPECT_EQ(testsupport::fileBytes(path), before);
            continue;
        }
        ASSERT_EQ(connection.status, dico::Connection::Status::Connected);
        dico::installDictionary(app, path, std::move(connection));
        const QString headword = QStringLiteral("zz") + QString(154, QLatin1Char('z'));
        for (int i = 0; i < 6; ++i)
            app.DB->execute(
                QStringLiteral(
                    "INSERT INTO Verbaro (mot, def, tag, mot_ascii, visible) VALUES (?, ?, 0, ?, 1)"),
                {headword + QString::number(i), QStringLiteral("<p>déf %1</p>").arg(i),
                 headword + QString::number(i)});
        app.DB.reset();
        platform::Database db;
        db.open(path, key(), platform::Database::Mode::FileAlone);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        platform::Statement st = db.prepare(
            QStringLiteral("SELECT mot, mot_ascii, def FROM Verbaro WHERE mot LIKE 'zz%' ORDER BY mot"));
        int read = 0;
        for (; st.step(); ++read) {
            EXPECT_EQ(st.text(0), headword + QString::number(read));
            EXPECT_EQ(st.text(1), headword + QString::number(read));
            EXPECT_EQ(st.text(2), QStringLiteral("<p>déf %1</p>").arg(read));
        }
        EXPECT_EQ(read, 6);
    }
}

// The other fields the engine trusts: the write version only a newer engine writes (the engine
// would then take the file for read-only, every save failing), a schema format of none.
TEST_F(DatabaseHeader, FormatVersionsAndSchemaFormatsNoEngineWritesAreRefused) {
    const QString made = testsupport::makeDictionary(dir.path(), QStringLiteral("made.dico"), manyEntries(3));
    struct Case {
        int offset;
        const char *bytes;
        HeaderFault fault;
    };
    const Case cases[] = {
        {18, "03", {HeaderFault::Field::FileFormatVersions, {3, 1}, 1, 2}},
        {44, "00000000", {HeaderFault::Field::SchemaFormat, {0}, 1, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString path = dir.file(QStringLiteral("f%1.dico").arg(c.offset));
        ASSERT_TRUE(QFile::copy(made, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        testsupport::runAsAuthor(path, key(), testsupport::headerBytesStatement(c.offset, c.bytes));
        const QByteArray before = testsupport::fileBytes(path);
        const dico::Connection connection = dico::connectDictionary(path, key());
        EXPECT_EQ(connection.status, dico::Connection::Status::UnexpectedSchema);
        EXPECT_EQ(connection.headerFaults, std::vector<HeaderFault>{c.fault});
        EXPECT_EQ(testsupport::fileBytes(path), before);
    }
}

// A header that counts fewer pages than the trees use: the walk finds pages past that length, so
// nothing is offered to be cut, and the file stays as it is. Real bytes past the last page are
// offered once the walk read the rest whole, and cut: the entries the same.
TEST_F(DatabaseHeader, TheCutIsOfferedOnlyWhenTheWalkReadsTheFileWholeAtItsLength) {
    const QString made =
        testsupport::makeDictionary(dir.path(), QStringLiteral("made.dico"), manyEntries(300));
    const QStringList rows = rowsOf(made, key());
    const qint64 pages = QFileInfo(made).size() / 1024;
    ASSERT_GT(pages, 100);

    const QString past = dir.file(QStringLiteral("past.dico"));
    ASSERT_TRUE(QFile::copy(made, past));
    QFile::setPermissions(past, QFile::ReadOwner | QFile::WriteOwner);
    testsupport::appendToFile(past, QByteArray(10 * 1024, '\0'));
    ASSERT_TRUE(testsupport::openDictionary(app, past));
    const dico::ProvenCut cut = dico::provenCut(past, *app.DB, key());
    EXPECT_EQ(cut.bytes, 10 * 1024);
    QString error;
    ASSERT_TRUE(dico::cutToDatabase(past, *app.DB, cut, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(past).size(), pages * 1024);
    app.DB.reset();
    EXPECT_EQ(rowsOf(past, key()), rows);

    const QString counted = dir.file(QStringLiteral("counted.dico"));
    ASSERT_TRUE(QFile::copy(made, counted));
    QFile::setPermissions(counted, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray count = QByteArray::number(pages - 40, 16).rightJustified(8, '0');
    testsupport::runAsAuthor(counted, key(), testsupport::headerBytesStatement(28, count));
    const QByteArray before = testsupport::fileBytes(counted);
    ASSERT_TRUE(testsupport::openDictionary(app, counted));
    EXPECT_EQ(dico::bytesPastDatabase(counted, *app.DB, true), 40 * 1024) << "the header's word";
    const dico::ProvenCut refused = dico::provenCut(counted, *app.DB, key());
    EXPECT_FALSE(refused.offered());
    EXPECT_FALSE(dico::cutToDatabase(counted, *app.DB, refused, &error));
    // Its entries are listed as a damaged file's: those the pages within the count hold.
    const testsupport::ListedIds listed = testsupport::listedIds(*app.DB);
    EXPECT_TRUE(app.DB->damageMet());
    EXPECT_GT(listed.read.size(), 50);
    EXPECT_LT(listed.read.size(), rows.size());
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(counted), before);
}

// What the engine reads of `path` one row at a time by its ID, as its author could with the
// schema writable (which lets the engine read a file shorter than its header), a new connection
// after each failure: the IDs whose whole row reads.
QList<qint64> rowsTheEngineReads(const QString &path, const QByteArray &key, const QList<qint64> &ids) {
    QList<qint64> whole;
    sqlite3 *db = nullptr;
    const auto connect = [&] {
        sqlite3_close(db);
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_key(db, key.constData(), int(key.size()));
        sqlite3_exec(db, "PRAGMA cipher_compatibility = 3; PRAGMA writable_schema = ON;", nullptr, nullptr,
                     nullptr);
    };
    connect();
    for (const qint64 id : ids) {
        const QByteArray sql = "SELECT * FROM Verbaro WHERE ID = " + QByteArray::number(id);
        sqlite3_stmt *st = nullptr;
        bool read = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
                    sqlite3_step(st) == SQLITE_ROW;
        for (int c = 0; read && c < sqlite3_column_count(st); ++c) sqlite3_column_blob(st, c);
        sqlite3_finalize(st);
        st = nullptr;
        read = read && sqlite3_prepare_v2(db, "PRAGMA cipher_status", -1, &st, nullptr) == SQLITE_OK &&
               sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
        sqlite3_finalize(st);
        if (read)
            whole << id;
        else
            connect();
    }
    sqlite3_close(db);
    return whole;
}

// A copy cut short to two thirds (a copy or a download interrupted) is a damaged file like any
// other: it opens read-only, every entry of its intact pages is listed and reads, its damage is
// known, and nothing of it is written.
TEST_F(DatabaseHeader, ACopyCutShortOpensReadOnlyWithEveryEntryOfItsIntactPages) {
    const QString made =
        testsupport::makeDictionary(dir.path(), QStringLiteral("made.dico"), manyEntries(300));
    QList<qint64> ids;
    QMap<qint64, QString> rows;
    for (const QString &row : rowsOf(made, key())) {
        ids << row.section(QLatin1Char('|'), 0, 0).toLongLong();
        rows.insert(ids.last(), row);
    }
    const QString path = dir.file(QStringLiteral("court.dico"));
    ASSERT_TRUE(QFile::copy(made, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::resize(path, QFileInfo(made).size() * 2 / 3));
    const QByteArray before = testsupport::fileBytes(path);
    const QList<qint64> engine = rowsTheEngineReads(path, key(), ids);
    ASSERT_GT(engine.size(), ids.size() / 2);
    ASSERT_LT(engine.size(), ids.size());

    dico::Connection connection = dico::connectDictionary(path, key());
    ASSERT_EQ(connection.status, dico::Connection::Status::Connected) << connection.error.toStdString();
    ASSERT_TRUE(connection.db);
    EXPECT_TRUE(connection.db->isReadOnly());
    EXPECT_TRUE(connection.db->cutShort());
    EXPECT_TRUE(connection.db->damageMet());
    dico::installDictionary(app, path, std::move(connection));
    dico::finishOpening(app);
    const testsupport::ListedIds listed = testsupport::listedIds(*app.DB);
    for (const qint64 id : engine) {
        EXPECT_TRUE(listed.read.contains(id)) << id;
        platform::Statement row =
            app.DB->prepare(QStringLiteral("SELECT ID, mot, def FROM Verbaro WHERE ID = ?"));
        row.bind(1, id);
        ASSERT_TRUE(row.step()) << id;
        EXPECT_EQ(row.text(0) + QLatin1Char('|') + row.text(1) + QLatin1Char('|') + row.text(2),
                  rows.value(id));
    }
    EXPECT_EQ(listed.read.size(), engine.size());
    EXPECT_THROW(app.DB->execute(QStringLiteral("DELETE FROM Verbaro WHERE ID = ?"), {engine.last()}),
                 platform::DatabaseError);
    EXPECT_EQ(dico::checkDictionaryWhole(path, key()).result, dico::Wholeness::Result::Damaged);
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(path), before);
}

// A dictionary left in WAL mode by another program: its opening, its list and its closing write
// nothing into it; the first write the gate lets through puts it back in rollback mode first, so
// that no "-wal" holds what the program saved.
TEST_F(DatabaseHeader, AFileLeftInWalModeIsNotWrittenByItsOpening) {
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("wal.dico"), manyEntries(20));
    testsupport::runAsAuthor(path, key(), "PRAGMA journal_mode = WAL;");
    ASSERT_EQ(testsupport::readPlainPage(path, key(), 1).mid(18, 2), QByteArray("\x02\x02"));
    const QByteArray before = testsupport::fileBytes(path);
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    EXPECT_EQ(testsupport::listedIds(*app.DB).read.size(), 21);
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(path), before) << "the opening wrote into the file";
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));

    ASSERT_TRUE(testsupport::openDictionary(app, path));
    {
        platform::Transaction write(*app.DB);
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 0, 1)"));
        write.commit();
    }
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    app.DB.reset();
    EXPECT_EQ(testsupport::readPlainPage(path, key(), 1).mid(18, 2), QByteArray("\x01\x01"));
    EXPECT_EQ(rowsOf(path, key()).size(), 22);
}

}  // namespace
