#pragma once
// Changes of a dictionary cut short in forked children killed in the middle of them, each leaving
// a hot journal beside the file: the program's own save of an entry in a run under another home
// (nothing of this home proves its journal), and another program's change.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "dictionary/entries/entry_save.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "support/config_folder_at.h"
#include "support/dictionary_fixture.h"
#include "support/killed_writes.h"
#include "support/test_support.h"

namespace testsupport {

// "Lexique.dico" in `folder`: `count` entries "entree000"... of 400-character definitions.
inline QString makeLexique(const QString &folder, int count = 40) {
    QDir().mkpath(folder);
    std::vector<dico::EntryValues> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({QStringLiteral("entree%1").arg(i, 3, 10, QLatin1Char('0')),
                           QString(400, QLatin1Char('e')),
                           {},
                           {}});
    return makeDictionary(folder, QStringLiteral("Lexique.dico"), entries);
}

// Every entry of `db` ("ID headword definition", one a line, in the order of their IDs).
inline QStringList entryLines(platform::Database &db) {
    QStringList found;
    platform::Statement st = db.prepare(QStringLiteral("SELECT ID, mot, def FROM Verbaro ORDER BY ID"));
    while (st.step()) found << st.text(0) + QLatin1Char(' ') + st.text(1) + QLatin1Char(' ') + st.text(2);
    return found;
}

// The same of the file read alone (nothing beside it replayed); the engine's words when it does not open.
inline QStringList entryLinesAlone(const QString &path, const QByteArray &key) {
    dico::Connection c = dico::connectDictionary(path, key, platform::Database::Mode::FileAlone);
    return c.db ? entryLines(*c.db) : QStringList{c.error};
}

// The program's own save of the new entry "nouvelle" (a definition long enough for pages of its
// own) in a run under the home `anotherHome`, killed between the pages its commit writes into
// the file: the journal beside the file is hot, nothing of this home proves it, and the file
// alone does not read whole.
inline void ownSaveCutShort(const QString &path, const QByteArray &key, const QString &anotherHome) {
    inKilledChild([&] {
        const ConfigFolderAt elsewhere(anotherHome);
        crash::install();
        dico::Connection c = dico::connectDictionary(path, key);
        if (!c.db) ::_exit(6);
        dico::EntryDraft draft;
        draft.headword = QStringLiteral("nouvelle");
        draft.def = QString(6000, QLatin1Char('n'));
        crash::killAtDatabaseWrite(2);
        dico::insertEntry(*c.db, draft, 1);
    });
    ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
    ASSERT_FALSE(dico::checkDictionaryWhole(path, key).whole()) << "the file alone is half written";
}

// Another program (the engine alone, a page cache of two pages) killed inside its change `change`
// of `path`, begun and never committed: the pages it pushes out of its cache are written into the
// file, and its journal beside the file is hot. Nothing proves it this program's own.
inline void engineChangeCutShort(const QString &path, const QByteArray &key, const char *change) {
    inKilledChild([&] {
        sqlite3 *db = nullptr;
        const QByteArray sql =
            QByteArray("PRAGMA cipher_compatibility = 3; PRAGMA cache_size = 2; BEGIN; ") + change;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK ||
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(7);
        killed();
    });
    ASSERT_NE(fileBytes(path + QStringLiteral("-journal")).left(1), QByteArray(1, '\0'))
        << "the journal is hot";
}

// Another program killed inside a change of every definition of `path`, whose pages (all of
// them, the last ones pushed out by a filler) spill into the file before its end: its journal
// holds every page of the entry table as it was.
inline void authorsChangeCutShort(const QString &path, const QByteArray &key) {
    engineChangeCutShort(path, key,
                         "UPDATE Verbaro SET def = def || hex(randomblob(300)); "
                         "CREATE TABLE filler(x); INSERT INTO filler VALUES (zeroblob(50000));");
}

// Another program killed inside a change of every entry's visibility of `path` (a dictionary of
// enough entries to fill more pages than the cache holds).
inline void leaveUnfinishedChange(const QString &path, const QByteArray &key) {
    engineChangeCutShort(path, key, "UPDATE Verbaro SET visible = 1 - visible;");
}

// The user's copy `user` of the author's dictionary `author`, with an entry of the user's own
// ("zzmine", ID 1000), and beside it the hot journal of the author's change cut short
// (authorsChangeCutShort) on the author's file.
inline void authorsJournalBesideUsersCopy(const QString &author, const QString &user, const QByteArray &key) {
    QDir().mkpath(QFileInfo(user).absolutePath());
    ASSERT_TRUE(QFile::copy(author, user));
    {
        dico::Connection c = dico::connectDictionary(user, key);
        ASSERT_TRUE(c.db) << c.error.toStdString();
        c.db->execute(
            QStringLiteral("INSERT INTO Verbaro (ID, mot, def, tag, visible) VALUES (1000, 'zzmine', "
                           "'<p>mine</p>', 0, 1);"));
    }
    authorsChangeCutShort(author, key);
    ASSERT_TRUE(QFile::rename(author + QStringLiteral("-journal"), user + QStringLiteral("-journal")));
}

}  // namespace testsupport
