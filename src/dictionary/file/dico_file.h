#pragma once
// The dictionary file: an SQLCipher-encrypted SQLite database whose entry table is `Verbaro`
// and whose row 1 (tag 2147483647) holds the dictionary's own data. This header fixes the
// schema, the key text, the properties row and the pictures folder name, and connects to a file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "dictionary/format/tables.h"
#include "platform/database.h"
#include "platform/database_header.h"
#include "platform/own_journal.h"

class Verbaro;

namespace dico {

// The statement that makes the entry table of a new dictionary.
QString createTableStatement();
// Run on every connection to an existing dictionary, before its content is read.
QString pageSizeStatement();
// The selection of the properties row.
QString propertiesRowSelection();
// True when the file has the entry table with its fourteen columns. Throws platform::DatabaseError.
bool hasDictionaryTable(platform::Database &db);

// "aes256:" followed by the dictionary key setting, as UTF-8.
QByteArray keyText(const Verbaro &app);

// "Lexique.dico" -> "Lexique_img": the display name less its last five characters, then "_img".
QString picturesFolderName(const QString &fileDisplayName);
// The pictures folder path beside a dictionary file.
QString picturesFolderPath(const QString &dicoFilePath);

// How much of the engine's work the opening of a file may take: reading the properties row and
// the list of a dictionary of millions of entries takes far less; a file built to hold the
// program at its opening is stopped there.
inline constexpr qint64 kOpeningWorkBound = 2'000'000'000;

// The result of connecting to a file that should be a dictionary.
struct Connection {
    enum class Status {
        Connected,
        ConnectionError,
        NotADictionary,
        UnexpectedSchema,
        OpeningStopped,
        UnknownFormat,  // no database the engine reads with the key, or one of a newer format
    };
    Status status = Status::ConnectionError;
    QString error;           // the engine's message when the connection failed
    QStringList unexpected;  // UnexpectedSchema: what the file holds that no dictionary holds
    // UnexpectedSchema for the database header: its fields that are not the format's
    // (`unexpected` describes them too, in the engine's terms).
    std::vector<platform::HeaderFault> headerFaults;
    bool newerFormat = false;  // UnknownFormat: the engine's "unsupported file format"
    bool damaged = false;      // the engine's code said that a page of the file failed its check
    // Connected, though the properties row could not be read for damage (`damaged` is set): the
    // file holds no settings of its own that can be read, `notes` and `description` are empty.
    bool propertiesUnread = false;
    // What lay beside the file under the engine's journal names and was moved aside unused.
    std::vector<platform::SetAsideFile> setAside;
    // A hot journal left beside the file (platform::Database::leftJournal): the file was read
    // alone, read-only.
    QString leftJournal;
    // When the journals beside the file kept it from being opened: why, and the path that says it
    // (the journal in use, or the other name of the file whose journal is its own).
    std::optional<platform::JournalRefusal::Why> journalRefusal;
    QString refusalPath;
    std::unique_ptr<platform::Database> db;
    QString notes;        // the stored properties record
    QString description;  // the `def` column of the properties row
};

// Readies an open dictionary connection for the program: registers the search function
// verbaro_fieldtext that the entry list's queries use, and gives the connection a 64 MB page
// cache so that the list fills fast again and again (a setting of the connection, not stored
// in the file). Throws platform::DatabaseError.
void prepareConnection(platform::Database &db);

// The file the engine has open for `db`, opened under the name `path`: where a link under that
// name led at the opening, which is where the connection's writes go (`path` itself when the
// engine names no file).
QString engineFile(platform::Database &db, const QString &path);

// Opens the file with the key (`mode`: platform::Database::open checks the database header),
// readies the connection (prepareConnection), checks its schema (schema_check.h), runs the page-size
// statement and checks that row 1 is a properties row, all within the work bound. A properties row that
// cannot be read for damage leaves the file connected all the same (propertiesUnread); one that reads but is
// no properties row (no row 1, another tag) is NotADictionary. Never throws: every failure is reported in the
// result, and the connection is closed unless the status is Connected. A file refused for its schema or
// stopped by the bound is left as it was.
Connection connectDictionary(const QString &path, const QByteArray &key,
                             platform::Database::Mode mode = platform::Database::Mode::ReadWrite,
                             qint64 workBound = kOpeningWorkBound);

// True when the file, read as it lies (no journal beside it replayed, nothing written), opens
// with the key as a dictionary whose properties row reads (connectDictionary).
bool opensAsDictionary(const QString &path, const QByteArray &key);

}  // namespace dico
