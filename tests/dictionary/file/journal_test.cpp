// Journals beside a dictionary: the program's own, left by a write transaction that was killed,
// is rolled back at the next opening; a hot journal nothing proves the program's own (come from
// another copy of the file, left before the file was replaced, another program's) waits in place
// for the user to undo its change or keep the file as it is; anything else (a "-wal" or "-shm",
// not a regular file) is set aside unused.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>

#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "dictionary/journal_roads.h"
#include "dictionary/messages.h"
#include "platform/file_operations.h"
#include "platform/record_secret.h"
#include "platform/special_folders.h"
#include "platform/writing_records.h"
#include "support/config_folder_at.h"
#include "support/cut_short_changes.h"
#include "support/dictionary_fixture.h"
#include "support/forked_child.h"
#include "support/killed_writes.h"
#include "support/small_disk.h"

using namespace dico;

namespace {

// A regular file's bytes; nothing for anything else (a FIFO would hold the reader).
QByteArray bytes(const QString &path) {
    if (!QFileInfo(path).isFile()) return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using testsupport::inKilledChild;
using testsupport::killed;
namespace crash = testsupport::crash;

using testsupport::ConfigFolderAt;

// The work of a forked child that does `work` and then holds what it opened (its connections in
// the middle of what they were doing) until it is killed (ForkedChild::kill) or the test ends:
// it says 'h' once it holds.
std::function<int(testsupport::ForkedChild &)> thenHold(const std::function<void()> &work) {
    return [work](testsupport::ForkedChild &self) {
        try {
            work();
        } catch (...) {
            return 3;
        }
        self.say('h');
        self.awaitWord('\0');  // never said: the test's end
        return 0;
    };
}

QStringList folderNames(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                  QDir::Name);
}

QString recordFolder() {
    return QDir(platform::programConfigFolder()).filePath(QStringLiteral("open-for-writing"));
}

// The records that say this program had `path` open for writing, in the configuration folder
// (of this test's files only: the records of other tests stay in the same folder), or beside the
// file.
QStringList recordsIn(const QString &folderPath, const QString &path) {
    const QDir folder(folderPath);
    QStringList found;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (testsupport::fileBytes(folder.filePath(name))
                .contains("\npath=" + QFile::encodeName(QFileInfo(path).canonicalFilePath()) + '\n'))
            found << name;
    return found;
}
QStringList recordsOf(const QString &path) { return recordsIn(recordFolder(), path); }
QStringList besideRecordsOf(const QString &path) { return recordsIn(QFileInfo(path).absolutePath(), path); }

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The name an earlier build gave its record beside `path` for the run `run`: from the hash of
// the file's name, in its folder.
QString besideRecordName(const QString &path, const QString &run) {
    return QDir(QFileInfo(path).absolutePath())
        .filePath(QStringLiteral(".verbaro-writing-") +
                  QString::fromLatin1(QCryptographicHash::hash(QFileInfo(path).fileName().toUtf8(),
                                                               QCryptographicHash::Sha256)
                                          .toHex()
                                          .left(16)) +
                  QLatin1Char('-') + run);
}

// What an earlier build wrote there: the record's text (the file's canonical path, its device
// and inode, the run), and last its MAC under the user's secret, bound to the record's name.
QByteArray earlierBuildsRecord(const QString &path, const QString &run) {
    const platform::FileIdentity id = platform::fileIdentity(QFileInfo(path).canonicalFilePath());
    const QByteArray text = platform::recordBytes(
        {QStringLiteral("verbaro writing record"),
         {{QStringLiteral("path"), QFileInfo(path).canonicalFilePath()},
          {QStringLiteral("identity"), QStringLiteral("%1 %2").arg(id.device).arg(id.inode)},
          {QStringLiteral("run"), run}}});
    return text + "mac=" + platform::recordMac(QFileInfo(besideRecordName(path, run)).fileName(), text) + '\n';
}

// A run of a process that no longer runs, nor can: its number is past the system's bound.
QString goneRun(int record = 1) {
    QFile bound(QStringLiteral("/proc/sys/kernel/pid_max"));
    const qint64 max = bound.open(QIODevice::ReadOnly) ? bound.readAll().trimmed().toLongLong() : 4194304;
    return QStringLiteral("%1-%2").arg(max + 1).arg(record);
}

// This program started with another configuration folder of the same user, who carries the
// record secret there (its records then prove its runs): the folder `path`, holding a copy of
// the secret of the configuration folder in use.
class SameUsersConfigAt {
public:
    explicit SameUsersConfigAt(const QString &path) : secret_(platform::recordSecret()), config_(path) {
        const QString to = platform::recordSecretPath();
        QDir().mkpath(QFileInfo(to).absolutePath());
        testsupport::writeFile(to, secret_);
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

private:
    QByteArray secret_;
    ConfigFolderAt config_;
};

// A write transaction whose pages spill into the file before its end: the journal beside the
// file is synced, and the file is half written.
const QString kSpillingTransaction = QStringLiteral(
    "PRAGMA cache_size = 2; BEGIN; UPDATE Verbaro SET def = def || '<p>x</p>' WHERE ID > 1; "
    "CREATE TABLE filler(x); INSERT INTO filler VALUES (zeroblob(50000));");

class Journals : public testsupport::DictionaryTest {
public:
    QByteArray key() const { return keyText(app); }

    // A dictionary of 40 entries, "article" among them.
    QString makeLexique(const QString &folder) {
        QDir().mkpath(folder);
        std::vector<EntryValues> entries{
            {QStringLiteral("article"), QStringLiteral("<p>un article</p>"), {}, {}}};
        for (int i = 0; i < 39; ++i)
            entries.push_back(
                {QStringLiteral("mot%1").arg(i), QStringLiteral("<p>%1</p>").arg(QString(400, 'm')), {}, {}});
        return testsupport::makeDictionary(folder, QStringLiteral("Lexique.dico"), entries);
    }

    // A write transaction on `path` whose pages spill into the file, killed before it ends
    // (under the configuration folder `config`, when one is given): the journal beside the file
    // is hot, and the file alone does not read whole.
    void crashMidTransaction(const QString &path, const QString &config = {}) {
        inKilledChild([&] {
            std::optional<SameUsersConfigAt> other;
            if (!config.isEmpty()) other.emplace(config);
            Connection c = connectDictionary(path, key());
            if (!c.db) ::_exit(6);
            c.db->execute(kSpillingTransaction);
            killed();
        });
        ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
    }

    // A commit that frees pages (30 of the 39 "mot" entries deleted) on `path` (under the
    // configuration folder `config`, when one is given), killed once the journal is synced and
    // the first page is written into the file: the journal beside the file is hot, and the file
    // alone does not read whole (its first page counts as free pages that its tree still uses).
    // `sameSecret`: the configuration folder carries this user's record secret.
    void crashMidCommit(const QString &path, const QString &config = {}, bool sameSecret = true) {
        inKilledChild([&] {
            std::optional<SameUsersConfigAt> other;
            std::optional<ConfigFolderAt> anotherAccount;
            if (!config.isEmpty() && sameSecret) other.emplace(config);
            if (!config.isEmpty() && !sameSecret) anotherAccount.emplace(config);
            crash::install();
            Connection c = connectDictionary(path, key());
            if (!c.db) ::_exit(6);
            c.db->execute(QStringLiteral("BEGIN; DELETE FROM Verbaro WHERE mot >= 'mot1' AND mot < 'mot4';"));
            crash::killAtDatabaseWrite(2);
            c.db->execute(QStringLiteral("COMMIT;"));
        });
        ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
        ASSERT_FALSE(checkDictionaryWhole(path, key()).whole()) << "the file alone is half written";
    }

    // The opening of `path` leaves its hot journal in place, unproven: the file is read alone,
    // read-only, and neither it nor the journal is touched.
    void expectLeftInPlace(const QString &path) {
        const QString journal = path + QStringLiteral("-journal");
        const QByteArray file = bytes(path), planted = bytes(journal);
        {
            Connection opened = connectDictionary(path, key());
            ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
            EXPECT_TRUE(opened.setAside.empty());
            EXPECT_EQ(opened.leftJournal, QDir::toNativeSeparators(journal));
            EXPECT_TRUE(opened.db->isReadOnly());
        }
        EXPECT_EQ(bytes(path), file);
        EXPECT_EQ(bytes(journal), planted);
    }

    // The opening of `path` rolls the program's own commit cut short (crashMidCommit) back: the
    // file opens for writing with every entry, whole, and the journal is gone.
    void expectRolledBack(const QString &path) {
        {
            Connection opened = connectDictionary(path, key());
            ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
            EXPECT_TRUE(opened.setAside.empty());
            EXPECT_TRUE(opened.leftJournal.isEmpty());
            EXPECT_FALSE(opened.db->isReadOnly());
            EXPECT_EQ(count(opened, QStringLiteral("mot LIKE 'mot%'")), 39);
        }
        EXPECT_FALSE(platform::itemPresent(path + QStringLiteral("-journal")));
        const Wholeness w = checkDictionaryWhole(path, key());
        EXPECT_TRUE(w.whole()) << w.reason.toStdString();
    }

    // A committed change kept in a "-wal" (not checkpointed): "article" rewritten.
    void crashInWalMode(const QString &path) {
        inKilledChild([&] {
            Connection c = connectDictionary(path, key());
            if (!c.db) ::_exit(6);
            c.db->execute(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"));
            c.db->execute(QStringLiteral("UPDATE Verbaro SET mot = 'rewritten' WHERE mot = 'article';"));
            killed();
        });
        ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    }

    // The user's file as it was, and then changed (an entry added), kept beside it as
    // "<name>.kept": another file, to be put back under the file's name.
    void keepChangedCopy(const QString &path) {
        const QString kept = path + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::copy(path, kept));
        Connection c = connectDictionary(kept, key());
        ASSERT_TRUE(c.db) << c.error.toStdString();
        c.db->execute(
            QStringLiteral("INSERT INTO Verbaro (ID, mot, def, tag, visible) VALUES (1001, 'later', "
                           "'<p>kept</p>', 0, 1);"));
    }

    // The user's own entry, added to the user's copy.
    void addOwnEntry(const QString &path) {
        Connection c = connectDictionary(path, key());
        ASSERT_TRUE(c.db) << c.error.toStdString();
        c.db->execute(
            QStringLiteral("INSERT INTO Verbaro (ID, mot, def, tag, visible) VALUES (1000, 'mine', "
                           "'<p>my own</p>', 0, 1);"));
    }

    // Another program's connection to `path`, which runs `sql`: the engine alone, no record of
    // this program's written. Ends the process when it fails.
    void anotherProgramWrites(const QString &path, const char *sql) {
        sqlite3 *db = nullptr;
        const QByteArray k = key();
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_key(db, k.constData(), int(k.size())) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA cipher_compatibility = 3;", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(7);
    }

    // Another program's transaction on `path` (the engine alone: no record of this program's
    // anywhere) whose pages spill into the file, killed before it ends: the journal beside the
    // file is hot.
    void anotherProgramKilledMidTransaction(const QString &path) {
        inKilledChild([&] {
            anotherProgramWrites(path,
                                 "PRAGMA cache_size = 2; BEGIN; "
                                 "UPDATE Verbaro SET def = def || hex(randomblob(300));");
            killed();
        });
        ASSERT_NE(bytes(path + QStringLiteral("-journal")).left(1), QByteArray(1, '\0')) << "hot";
    }

    static void moveBeside(const QString &from, const QString &toDico, const char *suffix) {
        ASSERT_TRUE(QFile::rename(from + QLatin1String(suffix), toDico + QLatin1String(suffix)));
    }

    // What an earlier version left of the crash of `path`: only its record in the configuration
    // folder, named by the file's path.
    static void asEarlierVersionsRecord(const QString &path) {
        const QStringList records = recordsOf(path);
        ASSERT_EQ(records.size(), 1);
        const QString byPath =
            QString::fromLatin1(QCryptographicHash::hash(QFileInfo(path).canonicalFilePath().toUtf8(),
                                                         QCryptographicHash::Sha256)
                                    .toHex()
                                    .left(32)) +
            records[0].mid(32);
        ASSERT_TRUE(QDir(recordFolder()).rename(records[0], byPath));
        // Signed for its name, as the program signs every record.
        const QString renamed = QDir(recordFolder()).filePath(byPath);
        QByteArray text = testsupport::fileBytes(renamed);
        text.truncate(text.lastIndexOf("mac="));
        ASSERT_TRUE(QFile::remove(renamed));
        testsupport::writeFile(renamed, text + "mac=" + platform::recordMac(byPath, text) + '\n');
        for (const QString &beside : besideRecordsOf(path))
            ASSERT_TRUE(QDir(QFileInfo(path).absolutePath()).remove(beside));
    }

    // A dictionary of 400 entries, each visible, on many leaf pages.
    QString makeManyLeaves(const QString &folder) {
        QDir().mkpath(folder);
        std::vector<EntryValues> entries;
        for (int i = 0; i < 400; ++i)
            entries.push_back({QStringLiteral("mot%1").arg(i, 3, 10, QLatin1Char('0')),
                               QString(300, QLatin1Char('d')),
                               {},
                               {}});
        return testsupport::makeDictionary(folder, QStringLiteral("Lexique.dico"), entries);
    }

    // Another program (the engine alone, no record of this program's) commits a change of every
    // entry of `path` (each one's visibility turned over) and is killed between the pages it
    // writes into the file: the journal beside the file is hot, and the file alone reads whole,
    // half of its entries changed.
    void anotherProgramsCommitCutShort(const QString &path) {
        inKilledChild([&] {
            crash::install();
            sqlite3 *db = nullptr;
            const QByteArray k = key();
            if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                    SQLITE_OK ||
                sqlite3_key(db, k.constData(), int(k.size())) != SQLITE_OK ||
                sqlite3_exec(
                    db, "PRAGMA cipher_compatibility = 3; BEGIN; UPDATE Verbaro SET visible = 1 - visible;",
                    nullptr, nullptr, nullptr) != SQLITE_OK)
                ::_exit(7);
            crash::killAtDatabaseWrite(8);
            sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        });
        ASSERT_NE(bytes(path + QStringLiteral("-journal")).left(1), QByteArray(1, '\0')) << "hot";
        const Wholeness w = checkDictionaryWhole(path, key());
        ASSERT_TRUE(w.whole()) << w.reason.toStdString();
    }

    // How many entries of `path` read alone are visible.
    qint64 visibleAlone(const QString &path) {
        Connection c = connectDictionary(path, key(), platform::Database::Mode::FileAlone);
        return c.db ? count(c, QStringLiteral("visible = 1")) : -1;
    }

    // The user keeps the file as it is: the journals left in place are set aside. What was moved,
    // each by the tail of its name after the dictionary's.
    QStringList keepAsIs(const QString &path) {
        QStringList moved;
        for (const platform::SetAsideFile &file :
             platform::takeJournalRoad(path, key(), platform::JournalRoad::KeepFile))
            moved << file.from.mid(QDir::toNativeSeparators(path).size());
        return moved;
    }

    static qint64 count(Connection &c, const QString &where) {
        return c.db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro WHERE ") + where).toLongLong();
    }
};

// The program's own crash mid-transaction: the next opening rolls it back, as the engine means.
TEST_F(Journals, TheProgramsOwnCrashIsRolledBack) {
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    crashMidTransaction(path);
    Connection c = connectDictionary(path, key());
    ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
    EXPECT_TRUE(c.setAside.empty());
    EXPECT_EQ(count(c, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
    EXPECT_EQ(
        c.db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'filler'")).toInt(), 0);
    c.db.reset();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    EXPECT_TRUE(checkDictionaryWhole(path, key()).whole());
    EXPECT_EQ(QDir(dir.file(QStringLiteral("dicos"))).entryList(QDir::Files), QStringList{"Lexique.dico"});
}

// A crash of the program started with another configuration folder of the same user (other
// settings, the user's secret carried there): its record lies in that folder alone, nothing
// beside the dictionary. This configuration has no proof of the journal: it waits in place, the
// file read alone, read-only. Started again with that folder, the program rolls the file back
// whole, and the crashed run's record goes.
TEST_F(Journals, ACrashUnderAnotherConfigurationIsRolledBackThere) {
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    const QString elsewhere = dir.file(QStringLiteral("other-config"));
    crashMidCommit(path, elsewhere);
    ASSERT_TRUE(recordsOf(path).isEmpty());
    EXPECT_TRUE(besideRecordsOf(path).isEmpty()) << "nothing beside the dictionary";
    expectLeftInPlace(path);

    const SameUsersConfigAt there(elsewhere);
    ASSERT_EQ(recordsOf(path).size(), 1);
    expectRolledBack(path);
    EXPECT_TRUE(recordsOf(path).isEmpty()) << "the crashed run's record went with its journal";
    EXPECT_EQ(QDir(dir.file(QStringLiteral("dicos"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Lexique.dico"});
}

// The same crash under a configuration folder without this user's secret (another account): its
// record, even put among this configuration's own records, proves nothing, and its journal is
// neither rolled back nor replayed without the user: it stays in place and the file is read-only.
TEST_F(Journals, ARecordSignedWithAnotherSecretProvesNothing) {
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    const QString account = dir.file(QStringLiteral("another-account"));
    crashMidCommit(path, account, false);
    EXPECT_TRUE(besideRecordsOf(path).isEmpty());
    QString theirs;
    {
        const ConfigFolderAt there(account);
        theirs = recordFolder();
    }
    const QStringList records = recordsIn(theirs, path);
    ASSERT_EQ(records.size(), 1);
    QDir().mkpath(recordFolder());
    ASSERT_TRUE(QFile::copy(QDir(theirs).filePath(records[0]), QDir(recordFolder()).filePath(records[0])));
    ASSERT_EQ(recordsOf(path), records);
    const QString journal = path + QStringLiteral("-journal");
    const QByteArray held = bytes(journal);
    ASSERT_FALSE(held.isEmpty());
    Connection c = connectDictionary(path, key());
    ASSERT_TRUE(c.db) << c.error.toStdString();
    EXPECT_TRUE(c.setAside.empty());
    EXPECT_TRUE(c.db->isReadOnly());
    c.db.reset();
    EXPECT_EQ(bytes(journal), held) << "the journal stays in place, untouched";
}

// A journal or WAL that this program cannot prove its own is moved aside under a name of its
// own, unused: the user's own entry stays, and the file reads whole. A hot journal waits for the
// user in place (the file read alone, read-only), and is set aside when the user keeps the file
// as it is.
TEST_F(Journals, AForeignJournalIsSetAsideUnused) {
    const struct {
        const char *what;
        std::function<void(Journals &, const QString &author, const QString &user)> plant;
        QStringList suffixes;  // what is set aside
        bool waits = true;     // a hot journal: left in place until the user keeps the file as it is
    } cases[] = {
        {"a journal come from the author's copy",
         [](Journals &t, const QString &author, const QString &user) {
             t.crashMidTransaction(author);
             moveBeside(author, user, "-journal");
         },
         {"-journal"}},
        {"a journal come from the author's copy with the record an earlier build left beside the "
         "author's crash (the folder copied)",
         [](Journals &t, const QString &author, const QString &user) {
             t.crashMidTransaction(author);
             moveBeside(author, user, "-journal");
             const QString record = besideRecordName(author, goneRun());
             testsupport::writeFile(record, earlierBuildsRecord(author, goneRun()));
             ASSERT_TRUE(QFile::rename(record, besideRecordName(user, goneRun())));
         },
         {"-journal"}},
        {"a journal of the program's own crash, but the file replaced since",
         [](Journals &t, const QString &, const QString &user) {
             // The user's file as it was, put back over it after the crash: another file under
             // the same name.
             t.keepChangedCopy(user);
             t.crashMidTransaction(user);
             ASSERT_TRUE(QFile::remove(user));
             ASSERT_TRUE(QFile::rename(user + QStringLiteral(".kept"), user));
         },
         {"-journal"}},
        {"a journal of an earlier version's crash (its record named by the path), but the file "
         "replaced since",
         [](Journals &t, const QString &, const QString &user) {
             t.keepChangedCopy(user);
             t.crashMidTransaction(user);
             t.asEarlierVersionsRecord(user);
             ASSERT_TRUE(QFile::remove(user));
             ASSERT_TRUE(QFile::rename(user + QStringLiteral(".kept"), user));
         },
         {"-journal"}},
        {"a WAL and its index, in a dictionary kept in rollback mode",
         [](Journals &t, const QString &author, const QString &user) {
             t.crashInWalMode(author);
             moveBeside(author, user, "-wal");
             moveBeside(author, user, "-shm");
         },
         {"-wal", "-shm"},
         false},
        {"a FIFO under the journal's name",
         [](Journals &, const QString &, const QString &user) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(user + QStringLiteral("-journal")).constData(), 0600), 0);
         },
         {"-journal"},
         false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString author = makeLexique(dir.file(QStringLiteral("author%1").arg(n)));
        const QString user = dir.file(QStringLiteral("dicos%1/Lexique.dico").arg(n++));
        QDir().mkpath(QFileInfo(user).absolutePath());
        ASSERT_TRUE(QFile::copy(author, user));
        addOwnEntry(user);
        c.plant(*this, author, user);
        QList<QByteArray> planted;
        for (const QString &suffix : c.suffixes) planted << bytes(user + suffix);
        const QStringList before = testsupport::entryLinesAlone(user, key());

        Connection opened = connectDictionary(user, key());
        std::vector<platform::SetAsideFile> setAside = opened.setAside;
        if (c.waits) {
            EXPECT_TRUE(setAside.empty());
            EXPECT_EQ(opened.leftJournal, QDir::toNativeSeparators(user + QStringLiteral("-journal")));
            ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
            EXPECT_TRUE(opened.db->isReadOnly());
            EXPECT_EQ(testsupport::entryLines(*opened.db), before);
            opened = Connection();
            EXPECT_EQ(bytes(user + QStringLiteral("-journal")), planted[0]);
            setAside = platform::takeJournalRoad(user, key(), platform::JournalRoad::KeepFile);
            opened = connectDictionary(user, key());
            EXPECT_TRUE(opened.leftJournal.isEmpty());
            EXPECT_TRUE(opened.setAside.empty());
        }
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_FALSE(opened.db->isReadOnly());
        EXPECT_EQ(testsupport::entryLines(*opened.db).join(QLatin1Char('\n')).toStdString(),
                  before.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(count(opened, QStringLiteral("mot = 'mine'")), 1);
        EXPECT_EQ(count(opened, QStringLiteral("mot = 'article'")), 1);
        EXPECT_EQ(count(opened, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
        ASSERT_EQ(setAside.size(), size_t(c.suffixes.size()));
        for (int i = 0; i < c.suffixes.size(); ++i) {
            const platform::SetAsideFile &moved = setAside[size_t(i)];
            EXPECT_EQ(moved.from, QDir::toNativeSeparators(user + c.suffixes[i]));
            EXPECT_FALSE(QFileInfo::exists(moved.from) || QFileInfo(moved.from).isSymLink());
            EXPECT_NE(moved.to, moved.from);
            EXPECT_TRUE(moved.to.startsWith(moved.from + QLatin1Char('.')));
            EXPECT_EQ(bytes(moved.to), planted[i]);  // kept as it was
        }
        opened.db.reset();
        const Wholeness w = checkDictionaryWhole(user, key());
        EXPECT_TRUE(w.whole()) << w.reason.toStdString();
    }
}

// From the judgement of what lies beside the file until all is moved, the engine's shared lock is
// held: no other connection can take the file for writing (nor roll a journal back) meanwhile,
// before the first move nor between the moves.
TEST_F(Journals, TheSharedLockIsHeldUntilAllIsMoved) {
    const QString author = makeLexique(dir.file(QStringLiteral("author")));
    const QString user = dir.file(QStringLiteral("dicos/Lexique.dico"));
    QDir().mkpath(QFileInfo(user).absolutePath());
    ASSERT_TRUE(QFile::copy(author, user));
    crashMidTransaction(author);
    moveBeside(author, user, "-journal");
    testsupport::writeFile(user + QStringLiteral("-wal"), "not this file's");
    // Another connection asks for the file for writing: the engine's answer.
    const auto takeForWriting = [&] {
        sqlite3 *db = nullptr;
        const QByteArray k = key();
        int rc = sqlite3_open_v2(QFile::encodeName(user).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_key(db, k.constData(), int(k.size()));
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "PRAGMA cipher_compatibility = 3;", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc;
    };
    QStringList answers;  // at each move: what moves, and the engine's answer
    platform::setJournalCheckHook([&](platform::JournalCheckStep step, const QString &path) {
        if (step == platform::JournalCheckStep::BeforeMove)
            answers << path.mid(user.size()) + QLatin1Char(' ') +
                           QString::fromUtf8(sqlite3_errstr(takeForWriting()));
    });
    const QStringList moved = keepAsIs(user);
    platform::setJournalCheckHook({});
    EXPECT_EQ(moved, (QStringList{"-wal", "-journal"}));
    const QString busy = QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY));
    EXPECT_EQ(answers, (QStringList{"-wal " + busy, "-journal " + busy}));
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("-journal")));
    EXPECT_EQ(takeForWriting(), SQLITE_OK);
    EXPECT_TRUE(checkDictionaryWhole(user, key()).whole());
}

// The user is told which file was set aside, under which name, and why.
TEST_F(Journals, TheBoxNamesWhatWasSetAside) {
    app.Str_Attention = QStringLiteral("Attention");
    app.Msg_JournalEcarte = QStringLiteral("Un fichier posé à côté de ce dico... mis de côté :");
    const BoxText box =
        setAsideJournalsBox(app, {{QStringLiteral("/d/Lexique.dico-journal"),
                                   QStringLiteral("/d/Lexique.dico-journal.set-aside-0123456789ab")}});
    EXPECT_EQ(box.title, app.Str_Attention);
    EXPECT_EQ(
        box.message,
        app.Msg_JournalEcarte +
            QStringLiteral("\n/d/Lexique.dico-journal -> /d/Lexique.dico-journal.set-aside-0123456789ab"));
}

// A name that is not a regular file is never opened: a FIFO would hold the first read.
TEST_F(Journals, AFifoUnderTheDictionarysNameIsRefused) {
    const QString fifo = dir.file(QStringLiteral("Lexique.dico"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const auto mode : {platform::Database::Mode::ReadWrite, platform::Database::Mode::ReadOnly,
                            platform::Database::Mode::ReadWriteCreate}) {
        platform::Database db;
        EXPECT_THROW(db.open(fifo, key(), mode), platform::DatabaseError);
    }
    EXPECT_EQ(connectDictionary(fifo, key()).status, Connection::Status::ConnectionError);
}

// A writer of the dictionary that lives (this program started with another configuration folder,
// stopped in the middle of its transaction, or another program, whatever lock it holds): what
// lies beside the file is its own, in use. The opening touches nothing and says that the
// dictionary is in use; once the writer is dead, the program's own journal is rolled back, what
// nothing proves its own is set aside, and a hot journal nothing proves waits for the user (here
// keeping the file as it is).
TEST_F(Journals, AJournalWhoseWriterLivesIsLeftAlone) {
    app.Msg_DicoEnUsage = QStringLiteral("Un autre programme écrit dans ce dico en ce moment.");
    const QString elsewhere = dir.file(QStringLiteral("other-config"));
    const struct {
        const char *what;
        std::function<void(Journals &, const QString &path)> write;
        const char *inUse;          // what the writer keeps beside the file
        QStringList setAsideAfter;  // once the writer is dead
        bool here = false;          // the writer has this configuration, whose record proves its journal
    } cases[] = {
        {"this program's write transaction in rollback mode (an exclusive lock)",
         [](Journals &t, const QString &path) {
             Connection w = connectDictionary(path, t.key());
             if (!w.db) ::_exit(6);
             w.db->execute(kSpillingTransaction);
             w.db.release();  // stays open until the process is killed
         },
         "-journal",
         {},
         true},
        {"this program's connection in WAL mode (the WAL index in use)",
         [](Journals &t, const QString &path) {
             Connection w = connectDictionary(path, t.key());
             if (!w.db) ::_exit(6);
             w.db->execute(
                 QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                "UPDATE Verbaro SET mot = 'rewritten' WHERE mot = 'article';"));
             w.db.release();
         },
         "-wal",
         {"-wal", "-shm"}},
        {"another program in WAL mode with exclusive locking (no WAL index)",
         [](Journals &t, const QString &path) {
             t.anotherProgramWrites(path,
                                    "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; "
                                    "UPDATE Verbaro SET mot = 'rewritten' WHERE mot = 'article';");
         },
         "-wal",
         {"-wal"}},
        {"another program holding only the reserved lock, its journal's header written",
         [](Journals &t, const QString &path) {
             t.anotherProgramWrites(path,
                                    "PRAGMA synchronous = OFF; BEGIN; "
                                    "UPDATE Verbaro SET mot = 'rewritten' WHERE mot = 'article';");
         },
         "-journal",
         {"-journal"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
        const QString path = makeLexique(folder);
        testsupport::ForkedChild writer(thenHold([&] {
            std::optional<SameUsersConfigAt> other;
            if (!c.here) other.emplace(elsewhere);
            c.write(*this, path);
        }));
        ASSERT_EQ(writer.heard(), 'h');
        const QString inUse = path + QLatin1String(c.inUse);
        ASSERT_GT(QFileInfo(inUse).size(), 0);
        ASSERT_NE(bytes(inUse).at(0), '\0') << "the journal looks hot";
        const QStringList before = folderNames(folder);
        const QByteArray journal = bytes(inUse);

        Connection opened = connectDictionary(path, key());
        EXPECT_EQ(opened.status, Connection::Status::ConnectionError);
        EXPECT_FALSE(opened.db);
        EXPECT_TRUE(opened.setAside.empty());
        ASSERT_TRUE(opened.journalRefusal);
        EXPECT_EQ(*opened.journalRefusal, platform::JournalRefusal::Why::InUse);
        EXPECT_EQ(opened.refusalPath, QDir::toNativeSeparators(inUse));
        const BoxText box = refusedConnectionBox(app, opened, path);
        EXPECT_EQ(box.message,
                  app.Msg_DicoEnUsage + QStringLiteral("\nFichier : ") + QDir::toNativeSeparators(inUse));
        EXPECT_EQ(folderNames(folder), before);
        EXPECT_EQ(bytes(inUse), journal);

        writer.kill();
        Connection after = connectDictionary(path, key());
        ASSERT_EQ(after.status, Connection::Status::Connected) << after.error.toStdString();
        QStringList setAside;
        for (const platform::SetAsideFile &moved : after.setAside)
            setAside << moved.from.mid(QDir::toNativeSeparators(path).size());
        if (!after.leftJournal.isEmpty()) {
            after = Connection();
            setAside << keepAsIs(path);
            after = connectDictionary(path, key());
            ASSERT_EQ(after.status, Connection::Status::Connected) << after.error.toStdString();
        }
        EXPECT_EQ(setAside, c.setAsideAfter);
        EXPECT_EQ(count(after, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
        EXPECT_EQ(count(after, QStringLiteral("mot = 'article'")), 1);
        after.db.reset();
        EXPECT_FALSE(QFileInfo::exists(inUse));
        const Wholeness w = checkDictionaryWhole(path, key());
        EXPECT_TRUE(w.whole()) << w.reason.toStdString();
    }
}

// The same for a connection of this very process, whose locks the system does not report to it.
TEST_F(Journals, AJournalOfAnotherConnectionOfTheProcessIsLeftAlone) {
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    platform::Database writer;
    writer.open(path, key());
    writer.execute(kSpillingTransaction);
    const QString journal = path + QStringLiteral("-journal");
    const QByteArray written = bytes(journal);
    ASSERT_FALSE(written.isEmpty());
    Connection opened = connectDictionary(path, key());
    EXPECT_EQ(opened.status, Connection::Status::ConnectionError);
    ASSERT_TRUE(opened.journalRefusal);
    EXPECT_EQ(*opened.journalRefusal, platform::JournalRefusal::Why::InUse);
    EXPECT_EQ(bytes(journal), written);
    writer.execute(QStringLiteral("ROLLBACK;"));
    writer.close();
    const Wholeness w = checkDictionaryWhole(path, key());
    EXPECT_TRUE(w.whole()) << w.reason.toStdString();
    Connection after = connectDictionary(path, key());
    ASSERT_EQ(after.status, Connection::Status::Connected) << after.error.toStdString();
    EXPECT_EQ(count(after, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
}

// Without the records that the file is open for writing, a journal a crash leaves could not be
// told the program's own: the dictionary opens read-only, nothing can be written to it, and the
// box names the folder where a record could not be written and the system's reason.
TEST_F(Journals, WithoutItsRecordTheDictionaryIsNotWritten) {
    app.Msg_SansRegistreEcriture = QStringLiteral("Ce dico est ouvert en lecture seule.");
    app.Str_Dossier = QStringLiteral("Dossier");
    app.Str_DeuxPoints = QStringLiteral(" :");
    app.Str_Erreur = QStringLiteral("Erreur");
    app.Msg_RegistrePlein = QStringLiteral("Plus de place sur son disque : libérez-en.");
    app.Msg_RegistreAcces = QStringLiteral("Le programme ne peut pas y écrire.");
    enum class Where { ConfigIsAFile, ConfigOnAFullDisk };
    const struct {
        const char *what;
        Where where;
        int error;
        QString words;  // why, in the box
    } cases[] = {
        {"a plain file under the records' folder's name", Where::ConfigIsAFile, ENOTDIR,
         app.Msg_RegistreAcces + QStringLiteral("\nErreur : ") + reason(ENOTDIR)},
        {"the records' folder on a full disk", Where::ConfigOnAFullDisk, ENOSPC, app.Msg_RegistrePlein},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<testsupport::SmallDisk> disk;
        if (c.where != Where::ConfigIsAFile) {
            disk.emplace(512);
            SKIP_WITHOUT_SMALL_DISK(*disk);
        }
        const QString path = makeLexique(dir.file(QStringLiteral("dicos%1").arg(n)));
        const ConfigFolderAt config(
            c.where == Where::ConfigOnAFullDisk ? disk->path() : dir.file(QStringLiteral("config%1").arg(n)));
        ++n;
        const QString records = recordFolder();
        const QString &failed = records;
        if (c.where == Where::ConfigIsAFile) {
            testsupport::writeFile(records, "a plain file");
        } else {
            ASSERT_TRUE(QDir().mkpath(records));
            disk->fill();
        }
        const QByteArray before = bytes(path);
        platform::recordSecret();  // made before the opening, as any earlier run made it
        const QStringList configBefore = folderNames(QFileInfo(records).absolutePath());

        Connection opened = connectDictionary(path, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_TRUE(opened.db->isReadOnly());
        EXPECT_EQ(opened.db->noRecordFolder(), QDir::toNativeSeparators(failed));
        EXPECT_EQ(opened.db->noRecordReason(), reason(c.error));
        // A write is refused, naming the folder and the reason too.
        try {
            opened.db->execute(
                QStringLiteral("INSERT INTO Verbaro (ID, mot, tag, visible) VALUES (1000, 'zzkill', 0, 1);"));
            ADD_FAILURE() << "written without a record";
        } catch (const platform::DatabaseError &e) {
            EXPECT_TRUE(e.message().endsWith(QLatin1Char('\n') + QDir::toNativeSeparators(failed) +
                                             QStringLiteral(": ") + reason(c.error)))
                << e.message().toStdString();
        }
        EXPECT_EQ(opened.db->noRecordError(), c.error);
        const BoxText box = noRecordBox(app, opened.db->noRecordFolder(), opened.db->noRecordReason(),
                                        opened.db->noRecordError());
        EXPECT_EQ(box.message, app.Msg_SansRegistreEcriture + QStringLiteral("\nDossier : ") +
                                   QDir::toNativeSeparators(failed) + QLatin1Char('\n') + c.words);
        opened.db.reset();
        EXPECT_EQ(bytes(path), before);
        EXPECT_FALSE(platform::itemPresent(path + QStringLiteral("-journal")));
        // No record of the opening is left anywhere.
        EXPECT_TRUE(besideRecordsOf(path).isEmpty());
        if (c.where != Where::ConfigIsAFile) {
            EXPECT_TRUE(recordsOf(path).isEmpty());
        }
        EXPECT_EQ(folderNames(QFileInfo(records).absolutePath()), configBefore);
    }
}

// A rollback needs no new record: the program's own save cut short, its record written while
// the configuration folder's disk still had room, is rolled back at the next opening once that
// disk is full, and only then is the dictionary read-only, the box saying why and what to do.
TEST_F(Journals, TheProgramsOwnJournalIsRolledBackWhereNoNewRecordCanBeWritten) {
    testsupport::SmallDisk disk(512);
    SKIP_WITHOUT_SMALL_DISK(disk);
    app.Msg_RegistrePlein = QStringLiteral("Plus de place sur son disque : libérez-en.");
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    const QString config = disk.file(QStringLiteral("config"));
    const QStringList before = testsupport::entryLinesAlone(path, key());
    crashMidCommit(path, config);
    const SameUsersConfigAt atDisk(config);
    ASSERT_FALSE(recordsOf(path).isEmpty()) << "the crashed run's record proves the journal";
    disk.fill();

    Connection opened = connectDictionary(path, key());
    ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
    EXPECT_TRUE(opened.leftJournal.isEmpty());
    EXPECT_FALSE(platform::itemPresent(path + QStringLiteral("-journal")));
    EXPECT_EQ(testsupport::entryLines(*opened.db), before) << "the deletion rolled back";
    EXPECT_TRUE(opened.db->isReadOnly());
    EXPECT_EQ(opened.db->noRecordFolder(), QDir::toNativeSeparators(recordFolder()));
    EXPECT_EQ(opened.db->noRecordError(), ENOSPC);
    EXPECT_TRUE(
        noRecordBox(app, opened.db->noRecordFolder(), opened.db->noRecordReason(), opened.db->noRecordError())
            .message.endsWith(QLatin1Char('\n') + app.Msg_RegistrePlein));
    opened.db.reset();
    EXPECT_TRUE(checkDictionaryWhole(path, key()).whole());
    EXPECT_FALSE(recordsOf(path).isEmpty()) << "the earlier run's record is not forgotten without a new one";
}

// The record lies in the configuration folder alone: a dictionary whose folder is on a full disk
// is opened for writing all the same, and nothing is written beside it.
TEST_F(Journals, ADictionaryOnAFullDiskIsOpenedForWriting) {
    testsupport::SmallDisk disk(512);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString folder = disk.file(QStringLiteral("dicos"));
    const QString path = makeLexique(folder);
    disk.fill();
    const QStringList before = folderNames(folder);
    Connection opened = connectDictionary(path, key());
    ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
    EXPECT_FALSE(opened.db->isReadOnly());
    EXPECT_TRUE(opened.db->noRecordFolder().isEmpty());
    EXPECT_EQ(recordsOf(path).size(), 1);
    EXPECT_EQ(folderNames(folder), before);
    opened = Connection();
    EXPECT_TRUE(recordsOf(path).isEmpty());
    EXPECT_EQ(folderNames(folder), before);
}

// A kill before the journal's header was written leaves a cold journal, which the engine ignores:
// so does every later opening, without a word, whether a record says it is the program's own or
// not (it was left under another configuration), and nothing is set aside.
TEST_F(Journals, AColdJournalIsLeftToTheEngine) {
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "left by another configuration" : "left by this one");
        const QString folder = dir.file(elsewhere ? QStringLiteral("elsewhere") : QStringLiteral("here"));
        const QString path = makeLexique(folder);
        inKilledChild([&] {
            std::optional<SameUsersConfigAt> other;
            if (elsewhere) other.emplace(dir.file(QStringLiteral("other-config")));
            Connection c = connectDictionary(path, key());
            if (!c.db) ::_exit(6);
            c.db->execute(QStringLiteral("BEGIN; UPDATE Verbaro SET def = 'changed' WHERE mot = 'article';"));
            killed();
        });
        const QString journal = path + QStringLiteral("-journal");
        ASSERT_GT(QFileInfo(journal).size(), 0);
        ASSERT_EQ(bytes(journal).at(0), '\0') << "the header was written";
        for (int opening = 0; opening < 3; ++opening) {
            SCOPED_TRACE(opening);
            Connection c = connectDictionary(path, key());
            ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
            EXPECT_TRUE(c.setAside.empty());
            EXPECT_EQ(count(c, QStringLiteral("mot = 'article' AND def = '<p>un article</p>'")), 1);
        }
        EXPECT_EQ(folderNames(folder), (QStringList{"Lexique.dico", "Lexique.dico-journal"}));
        EXPECT_TRUE(checkDictionaryWhole(path, key()).whole());
    }
}

// Once the program's own journal is rolled back, the record of the run that left it goes: it
// proves nothing that lies later under the journal's name.
TEST_F(Journals, AnEarlierRunsRecordProvesOnlyItsOwnJournal) {
    const QString author = makeLexique(dir.file(QStringLiteral("author")));
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    crashMidTransaction(path);
    ASSERT_EQ(recordsOf(path).size(), 1);
    EXPECT_TRUE(besideRecordsOf(path).isEmpty()) << "nothing beside the dictionary";
    {
        Connection c = connectDictionary(path, key());
        ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
        EXPECT_TRUE(c.setAside.empty());
    }
    EXPECT_TRUE(recordsOf(path).isEmpty());
    EXPECT_TRUE(besideRecordsOf(path).isEmpty());
    crashMidTransaction(author);
    moveBeside(author, path, "-journal");
    Connection c = connectDictionary(path, key());
    ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
    EXPECT_EQ(c.leftJournal, QDir::toNativeSeparators(path + QStringLiteral("-journal")));
    EXPECT_TRUE(c.db->isReadOnly());
    EXPECT_EQ(count(c, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
    c.db.reset();
    EXPECT_TRUE(checkDictionaryWhole(path, key()).whole());
}

// A later run that made its records and was ended before the engine rolled the journal back
// (its first read), or whose first read left it: the crashed run's records stay while the
// journal lies there (and so does what an earlier build left beside the file), and the next
// opening rolls it back whole, and takes them up.
TEST_F(Journals, AnEarlierRunsRecordStaysWhileItsJournalLies) {
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    crashMidTransaction(path);
    testsupport::writeFile(besideRecordName(path, goneRun()), earlierBuildsRecord(path, goneRun()));
    const QStringList config = recordsOf(path), beside = besideRecordsOf(path);
    ASSERT_EQ(config.size(), 1);
    ASSERT_EQ(beside.size(), 1);
    {
        const platform::OpenForWriting later(path);
        ASSERT_TRUE(later.written());
        later.forgetEarlierRuns();
    }
    EXPECT_EQ(recordsOf(path), config);
    EXPECT_EQ(besideRecordsOf(path), beside);
    Connection c = connectDictionary(path, key());
    ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
    EXPECT_TRUE(c.setAside.empty());
    EXPECT_TRUE(c.leftJournal.isEmpty());
    EXPECT_EQ(count(c, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
    c.db.reset();
    EXPECT_TRUE(checkDictionaryWhole(path, key()).whole());
    EXPECT_TRUE(recordsOf(path).isEmpty());
    EXPECT_TRUE(besideRecordsOf(path).isEmpty());
}

// A hot journal that nothing proves the program's own, beside a file that does not read whole
// without it (the folder copied after a crash: the copy is another file; the crash of an earlier
// version under another configuration, whose record this one cannot see): it may be what keeps
// the file whole, and stays where it lies, unused. The file is read as it lies, read-only; a
// write is refused naming the journal, and the box names it.
TEST_F(Journals, AnUnprovenJournalBesideAFileThatDoesNotReadWholeIsLeftInPlace) {
    app.Str_Attention = QStringLiteral("Attention");
    app.Msg_JournalLaisse = QStringLiteral("Un fichier posé à côté de ce dico a été laissé :");
    const QString copy = dir.file(QStringLiteral("copied/Lexique.dico"));
    const struct {
        const char *what;
        std::function<QString(const QString &crashed)> make;  // gives the file to open
    } cases[] = {
        {"the folder copied after a crash",
         [&copy](const QString &crashed) {
             QDir().mkpath(QFileInfo(copy).absolutePath());
             const QString folder = QFileInfo(crashed).absolutePath();
             for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                 EXPECT_TRUE(QFile::copy(QDir(folder).filePath(name),
                                         QDir(QFileInfo(copy).absolutePath()).filePath(name)));
             return copy;
         }},
        {"a crash whose record lies in another configuration folder only",
         [](const QString &crashed) {
             for (const QString &beside : besideRecordsOf(crashed))
                 EXPECT_TRUE(QDir(QFileInfo(crashed).absolutePath()).remove(beside));
             return crashed;
         }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString crashed = makeLexique(dir.file(QStringLiteral("dicos%1").arg(n++)));
        crashMidCommit(crashed, dir.file(QStringLiteral("other-config")));
        const QString path = c.make(crashed);
        const QString journal = path + QStringLiteral("-journal");
        const QByteArray file = bytes(path), planted = bytes(journal);
        ASSERT_FALSE(planted.isEmpty());
        ASSERT_FALSE(checkDictionaryWhole(path, key()).whole());

        Connection opened = connectDictionary(path, key());
        EXPECT_TRUE(opened.setAside.empty());
        EXPECT_EQ(opened.leftJournal, QDir::toNativeSeparators(journal));
        app.Str_DeuxPoints = QStringLiteral(" :");
        const BoxText box =
            leftJournalBox(app, opened.leftJournal, workOutJournalRoads(path, opened.leftJournal, key()));
        EXPECT_TRUE(box.message.startsWith(app.Msg_JournalLaisse + QLatin1Char('\n')))
            << qPrintable(box.message);
        EXPECT_TRUE(box.message.endsWith(QStringLiteral("\nFichier : ") + QDir::toNativeSeparators(journal)));
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_TRUE(opened.db->isReadOnly());
        EXPECT_EQ(count(opened, QStringLiteral("mot = 'article'")), 1);
        try {
            opened.db->execute(
                QStringLiteral("INSERT INTO Verbaro (ID, mot, tag, visible) VALUES (1000, 'zzkill', 0, 1);"));
            ADD_FAILURE() << "written beside a journal left in place";
        } catch (const platform::DatabaseError &e) {
            EXPECT_TRUE(e.message().endsWith(QLatin1Char('\n') + QDir::toNativeSeparators(journal)))
                << e.message().toStdString();
        }
        opened.db.reset();
        EXPECT_EQ(bytes(path), file);
        EXPECT_EQ(bytes(journal), planted);
        EXPECT_TRUE(besideRecordsOf(path).isEmpty());
    }
}

// A record in the configuration folder named by the file's path, as earlier versions named them
// (none beside the file), signed for that name, still proves the journal of its crash the program's own.
TEST_F(Journals, ARecordNamedByThePathStillProvesTheJournal) {
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    crashMidTransaction(path);
    asEarlierVersionsRecord(path);
    Connection c = connectDictionary(path, key());
    ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
    EXPECT_TRUE(c.setAside.empty());
    EXPECT_EQ(count(c, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
    c.db.reset();
    EXPECT_TRUE(recordsOf(path).isEmpty());
    EXPECT_TRUE(checkDictionaryWhole(path, key()).whole());
}

// Under the journal's name of a file the program had open, something that is not a regular file
// is never the program's own, whatever the record says: it is set aside unopened.
TEST_F(Journals, AJournalThatIsNoRegularFileIsNeverTheProgramsOwn) {
    const struct {
        const char *what;
        std::function<void(const QString &journal, const QString &kept)> plant;
    } cases[] = {
        {"a link to the journal",
         [](const QString &journal, const QString &kept) {
             ASSERT_EQ(::symlink(QFile::encodeName(kept).constData(), QFile::encodeName(journal).constData()),
                       0);
         }},
        {"a folder", [](const QString &journal, const QString &) { ASSERT_TRUE(QDir().mkdir(journal)); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = makeLexique(dir.file(QStringLiteral("dicos%1").arg(n++)));
        crashMidTransaction(path);
        const QString journal = path + QStringLiteral("-journal"), kept = path + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::rename(journal, kept));
        c.plant(journal, kept);
        const Connection opened = connectDictionary(path, key());
        ASSERT_EQ(opened.setAside.size(), size_t(1)) << opened.error.toStdString();
        EXPECT_EQ(opened.setAside[0].from, QDir::toNativeSeparators(journal));
        EXPECT_FALSE(QFileInfo::exists(journal) || QFileInfo(journal).isSymLink());
    }
}

// A crash while the file was open under one of its names (hard links): opened under another,
// the file's own journal lies beside the first name, which the box names; the file is left as
// it is, and opened under that name it is rolled back whole.
TEST_F(Journals, AfterACrashUnderAnotherNameThatNameIsNamed) {
    app.Msg_JournalAutreNom = QStringLiteral("Ouvrez ce dico sous ce nom :");
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    const QString link = dir.file(QStringLiteral("ailleurs/Lien.dico"));
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    crashMidTransaction(path);
    const QByteArray before = bytes(path);

    Connection opened = connectDictionary(link, key());
    EXPECT_EQ(opened.status, Connection::Status::ConnectionError);
    ASSERT_TRUE(opened.journalRefusal);
    EXPECT_EQ(*opened.journalRefusal, platform::JournalRefusal::Why::JournalElsewhere);
    EXPECT_EQ(opened.refusalPath, QDir::toNativeSeparators(path));
    EXPECT_FALSE(opened.damaged);
    EXPECT_EQ(refusedConnectionBox(app, opened, link).message,
              app.Msg_JournalAutreNom + QStringLiteral("\nFichier : ") + QDir::toNativeSeparators(path));
    EXPECT_EQ(bytes(path), before);
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal")));

    Connection c = connectDictionary(path, key());
    ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
    EXPECT_TRUE(c.setAside.empty());
    EXPECT_EQ(count(c, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
    c.db.reset();
    EXPECT_TRUE(checkDictionaryWhole(link, key()).whole());
    EXPECT_EQ(connectDictionary(link, key()).status, Connection::Status::Connected);
}

// The program's own journal in a folder that cannot be written cannot be rolled back: the
// opening names the journal and the system's reason.
TEST_F(Journals, TheOwnJournalInAFolderThatCannotBeWrittenIsNamed) {
    testsupport::SmallDisk disk(8192);
    const bool root = ::geteuid() == 0;
    if (root) SKIP_WITHOUT_SMALL_DISK(disk);
    const QString folder = root ? disk.file(QStringLiteral("dicos")) : dir.file(QStringLiteral("dicos"));
    const QString path = makeLexique(folder);
    crashMidTransaction(path);
    if (root)
        ASSERT_TRUE(disk.makeReadOnly());
    else
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const Connection opened = connectDictionary(path, key());
    EXPECT_EQ(opened.status, Connection::Status::ConnectionError);
    EXPECT_EQ(opened.error, QDir::toNativeSeparators(path + QStringLiteral("-journal")) +
                                QStringLiteral(": ") + reason(root ? EROFS : EACCES));
    if (!root)
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A dictionary whose name leaves room for its journal's name and no more: a foreign journal
// beside it, the file kept as it is, is set aside under a name of its own that fits the folder.
TEST_F(Journals, AForeignJournalBesideALongNameIsSetAsideUnderANameThatFits) {
    for (const int length : {225, 240, 247}) {
        SCOPED_TRACE(length);
        const QString author = makeLexique(dir.file(QStringLiteral("author%1").arg(length)));
        const QString user = dir.file(QStringLiteral("dicos%1/").arg(length) +
                                      QString(length - 5, QLatin1Char('L')) + QStringLiteral(".dico"));
        QDir().mkpath(QFileInfo(user).absolutePath());
        ASSERT_TRUE(QFile::copy(author, user));
        crashMidTransaction(author);
        moveBeside(author, user, "-journal");
        const QByteArray planted = bytes(user + QStringLiteral("-journal"));

        const std::vector<platform::SetAsideFile> moved =
            platform::takeJournalRoad(user, key(), platform::JournalRoad::KeepFile);
        Connection opened = connectDictionary(user, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        ASSERT_EQ(moved.size(), size_t(1));
        const QFileInfo to(moved[0].to);
        EXPECT_EQ(to.absolutePath(), QFileInfo(user).absolutePath());
        EXPECT_LE(QFile::encodeName(to.fileName()).size(), 255);
        EXPECT_EQ(bytes(to.filePath()), planted);
        EXPECT_EQ(count(opened, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
    }
}

// Another program's commit of a change to every entry, killed between its page writes: the file
// alone reads whole, with half of the change. Nothing proves the journal this program's own, so
// it is neither replayed nor set aside until the user chooses: the dictionary is read alone,
// read-only; undone, the entries are as before the transaction; kept as it is, the file keeps
// its half and the journal lies under a name of its own; neither, nothing is touched.
TEST_F(Journals, AnotherProgramsCommitCutShortWaitsForTheUsersRoad) {
    const struct {
        const char *what;
        std::optional<platform::JournalRoad> road;
    } cases[] = {
        {"neither road (Return, Escape)", std::nullopt},
        {"undo the unfinished change", platform::JournalRoad::UndoChange},
        {"keep the file as it is", platform::JournalRoad::KeepFile},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
        const QString path = makeManyLeaves(folder), journal = path + QStringLiteral("-journal");
        const qint64 before = visibleAlone(path);
        ASSERT_EQ(before, 401) << "the entries and the properties row";
        anotherProgramsCommitCutShort(path);
        const qint64 half = visibleAlone(path);
        ASSERT_GT(half, 0);
        ASSERT_LT(half, before) << "the file alone holds part of the change";
        const QByteArray file = bytes(path), planted = bytes(journal);

        Connection opened = connectDictionary(path, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_TRUE(opened.setAside.empty());
        EXPECT_EQ(opened.leftJournal, QDir::toNativeSeparators(journal));
        EXPECT_TRUE(opened.db->isReadOnly());
        EXPECT_EQ(count(opened, QStringLiteral("visible = 1")), half);
        opened = Connection();
        EXPECT_EQ(bytes(path), file);
        EXPECT_EQ(bytes(journal), planted);
        if (!c.road) {
            EXPECT_EQ(folderNames(folder), (QStringList{"Lexique.dico", "Lexique.dico-journal"}));
            continue;
        }
        const std::vector<platform::SetAsideFile> moved = platform::takeJournalRoad(path, key(), *c.road);
        Connection after = connectDictionary(path, key());
        ASSERT_EQ(after.status, Connection::Status::Connected) << after.error.toStdString();
        EXPECT_TRUE(after.leftJournal.isEmpty());
        EXPECT_FALSE(after.db->isReadOnly());
        EXPECT_FALSE(QFileInfo::exists(journal));
        if (*c.road == platform::JournalRoad::UndoChange) {
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(count(after, QStringLiteral("visible = 1")), before);
        } else {
            EXPECT_EQ(count(after, QStringLiteral("visible = 1")), half);
            ASSERT_EQ(moved.size(), size_t(1));
            EXPECT_EQ(moved[0].from, QDir::toNativeSeparators(journal));
            EXPECT_EQ(bytes(moved[0].to), planted);
        }
        after = Connection();
        QStringList left{"Lexique.dico"};
        for (const platform::SetAsideFile &file : moved) left << QFileInfo(file.to).fileName();
        EXPECT_EQ(folderNames(folder), left);
        const Wholeness w = checkDictionaryWhole(path, key());
        EXPECT_TRUE(w.whole()) << w.reason.toStdString();
    }
}

// A record beside the dictionary written by hand, with the identity of the user's file (what
// `stat` tells anyone), proves nothing: the journal beside the file waits for the user, and the
// file is not touched.
TEST_F(Journals, AHandWrittenRecordBesideTheFileProvesNothing) {
    const auto signedRecord = [](const QString &path, const QString &id, const QString &run) {
        return platform::WorkingRecord{
            QStringLiteral("verbaro writing record"),
            {{QStringLiteral("path"), path}, {QStringLiteral("identity"), id}, {QStringLiteral("run"), run}}};
    };
    const struct {
        const char *what;
        std::function<void(const QString &path, const QString &id)> plant;
    } cases[] = {
        {"the two lines of an earlier version, naming another path",
         [&](const QString &path, const QString &id) {
             testsupport::writeFile(besideRecordName(path, QStringLiteral("4000000-1")),
                                    "path=/nowhere/Lexique.dico\nidentity=" + id.toUtf8() + '\n');
         }},
        {"a record naming another path",
         [&](const QString &path, const QString &id) {
             ASSERT_TRUE(platform::writeWorkingRecord(
                 besideRecordName(path, QStringLiteral("4000000-1")),
                 signedRecord(QStringLiteral("/nowhere/Lexique.dico"), id, QStringLiteral("4000000-1"))));
         }},
        {"this very file's record, written by hand without its MAC",
         [&](const QString &path, const QString &id) {
             testsupport::writeFile(besideRecordName(path, QStringLiteral("4000000-1")),
                                    platform::recordBytes(signedRecord(QFileInfo(path).canonicalFilePath(),
                                                                       id, QStringLiteral("4000000-1"))));
         }},
        {"a record of another run than its name's",
         [&](const QString &path, const QString &id) {
             ASSERT_TRUE(platform::writeWorkingRecord(
                 besideRecordName(path, QStringLiteral("4000000-1")),
                 signedRecord(QFileInfo(path).canonicalFilePath(), id, QStringLiteral("4000001-1"))));
         }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
        const QString path = makeManyLeaves(folder), journal = path + QStringLiteral("-journal");
        anotherProgramsCommitCutShort(path);
        const platform::FileIdentity id = platform::fileIdentity(QFileInfo(path).canonicalFilePath());
        c.plant(path, QStringLiteral("%1 %2").arg(id.device).arg(id.inode));
        const QByteArray file = bytes(path), planted = bytes(journal);
        Connection opened = connectDictionary(path, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_EQ(opened.leftJournal, QDir::toNativeSeparators(journal));
        EXPECT_TRUE(opened.db->isReadOnly());
        opened = Connection();
        EXPECT_EQ(bytes(path), file);
        EXPECT_EQ(bytes(journal), planted);
    }
}

// A writer of another program that takes the reserved lock and writes its journal's header after
// the journal check has asked for its shared lock: before it reads the journals, or once it has
// read them and before it looks at the locks (the journals are read first, as the engine reads
// them, so that a writer that began meanwhile holds its lock by then). Its journal is in use, and
// nothing is touched.
TEST_F(Journals, AWriterThatBeginsDuringTheCheckIsLeftAlone) {
    const struct {
        const char *what;
        platform::JournalCheckStep step;
    } cases[] = {
        {"before the journals are read", platform::JournalCheckStep::LockTaken},
        {"between the journals read and the locks looked at", platform::JournalCheckStep::JournalsRead},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
        const QString path = makeLexique(folder), journal = path + QStringLiteral("-journal");
        std::optional<testsupport::ForkedChild> writer;
        bool holding = false;
        QByteArray written;  // the writer's journal as it left it
        platform::setJournalCheckHook([&](platform::JournalCheckStep step, const QString &) {
            if (step != c.step || writer) return;
            writer.emplace(thenHold([&] {
                anotherProgramWrites(path,
                                     "PRAGMA synchronous = OFF; BEGIN; "
                                     "UPDATE Verbaro SET mot = 'rewritten' WHERE mot = 'article';");
            }));
            holding = writer->heard() == 'h';
            written = bytes(journal);
        });
        Connection opened = connectDictionary(path, key());
        platform::setJournalCheckHook({});
        ASSERT_TRUE(writer && holding);
        ASSERT_NE(written.left(1), QByteArray(1, '\0')) << "the writer's journal looks hot";
        EXPECT_EQ(opened.status, Connection::Status::ConnectionError);
        EXPECT_TRUE(opened.leftJournal.isEmpty());
        ASSERT_TRUE(opened.journalRefusal);
        EXPECT_EQ(*opened.journalRefusal, platform::JournalRefusal::Why::InUse);
        EXPECT_EQ(opened.refusalPath, QDir::toNativeSeparators(journal));
        EXPECT_EQ(folderNames(folder), (QStringList{"Lexique.dico", "Lexique.dico-journal"}));
        EXPECT_EQ(bytes(journal), written);
    }
}

// A writer of another program that begins just before a file beside the dictionary is moved
// (the locks are looked at again before each move): one that takes the reserved lock and writes
// its journal before a "-shm" is set aside at the opening or a cold journal is deleted before the
// file is replaced, and one that takes up a "-wal" lying there (the engine opens any "-wal" beside
// a file, whatever the file's mode) before it is set aside. Nothing is moved: the writer's files
// are left as it left them, and the check says that the dictionary is in use.
TEST_F(Journals, AWriterThatBeginsBeforeAMoveKeepsItsFiles) {
    const auto opening = [](Journals &t, const QString &path, const char *inUse) {
        const Connection opened = connectDictionary(path, t.key());
        EXPECT_EQ(opened.status, Connection::Status::ConnectionError);
        ASSERT_TRUE(opened.journalRefusal);
        EXPECT_EQ(*opened.journalRefusal, platform::JournalRefusal::Why::InUse);
        EXPECT_EQ(opened.refusalPath, QDir::toNativeSeparators(path + QLatin1String(inUse)));
    };
    const struct {
        const char *what;
        std::function<void(Journals &, const QString &path)> plant;
        std::function<void(Journals &, const QString &path)> check;  // asserts the refusal
        QStringList names;  // in the folder, from the writer's beginning on
    } cases[] = {
        {"a \"-shm\" set aside at the opening",
         [](Journals &, const QString &path) {
             testsupport::writeFile(path + QStringLiteral("-shm"), "not this file's");
         },
         [&](Journals &t, const QString &path) { opening(t, path, "-shm"); },
         {"Lexique.dico", "Lexique.dico-journal", "Lexique.dico-shm"}},
        {"a \"-wal\" set aside at the opening",
         [](Journals &, const QString &path) {
             testsupport::writeFile(path + QStringLiteral("-wal"), "not this file's");
         },
         [&](Journals &t, const QString &path) { opening(t, path, "-wal"); },
         {"Lexique.dico", "Lexique.dico-shm", "Lexique.dico-wal"}},
        {"a cold journal deleted before the file is replaced",
         [](Journals &t, const QString &path) {
             inKilledChild([&] {
                 Connection c = connectDictionary(path, t.key());
                 if (!c.db) ::_exit(6);
                 c.db->execute(QStringLiteral("BEGIN; UPDATE Verbaro SET def = 'changed' WHERE mot = 'article';"));
                 killed();
             });
             ASSERT_EQ(bytes(path + QStringLiteral("-journal")).left(1), QByteArray(1, '\0')) << "cold";
         },
         [](Journals &, const QString &path) {
             try {
                 platform::clearJournalsForReplacing(path);
                 ADD_FAILURE() << "the journals were cleared";
             } catch (const platform::JournalRefusal &e) {
                 EXPECT_EQ(e.why(), platform::JournalRefusal::Why::InUse);
                 EXPECT_EQ(e.path(), QDir::toNativeSeparators(path + QStringLiteral("-journal")));
             }
         },
         {"Lexique.dico", "Lexique.dico-journal"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
        const QString path = makeLexique(folder);
        c.plant(*this, path);
        const auto contents = [&] {
            QMap<QString, QByteArray> found;
            for (const QString &name : folderNames(folder)) found[name] = bytes(QDir(folder).filePath(name));
            return found;
        };
        const QMap<QString, QByteArray> planted = contents();
        std::optional<testsupport::ForkedChild> writer;
        bool holding = false;
        QMap<QString, QByteArray> atTheMove;  // the folder as the writer left it
        platform::setJournalCheckHook([&](platform::JournalCheckStep step, const QString &) {
            if (step != platform::JournalCheckStep::BeforeMove || writer) return;
            writer.emplace(thenHold([&] {
                anotherProgramWrites(path,
                                     "PRAGMA synchronous = OFF; BEGIN; "
                                     "UPDATE Verbaro SET mot = 'rewritten' WHERE mot = 'article';");
            }));
            holding = writer->heard() == 'h';
            atTheMove = contents();
        });
        c.check(*this, path);
        platform::setJournalCheckHook({});
        ASSERT_TRUE(writer && holding);
        EXPECT_EQ(atTheMove.keys(), c.names);
        EXPECT_NE(atTheMove, planted) << "the writer wrote beside the file";
        EXPECT_EQ(contents(), atTheMove);
    }
}

// When the engine's handle on the file cannot be had, or its lock answers anything but done or
// busy, nothing beside the file is moved, and the opening says why.
TEST_F(Journals, WithoutTheEnginesLockNothingIsMoved) {
    const struct {
        const char *what;
        std::function<void()> fail;
        int code;  // the engine's code the reason tells
    } cases[] = {
        {"the handle cannot be opened", [] { crash::databaseOpenFails = true; }, SQLITE_CANTOPEN},
        {"the lock fails", [] { crash::lockAnswer = SQLITE_IOERR_LOCK; }, SQLITE_IOERR_LOCK},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
        const QString path = makeLexique(folder);
        testsupport::writeFile(path + QStringLiteral("-wal"), "not this file's");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            crash::install();
            c.fail();
            try {
                platform::setAsideForeignJournals(path);
            } catch (const platform::DatabaseError &e) {
                ::_exit(e.message() == QDir::toNativeSeparators(path + QStringLiteral("-wal")) +
                                           QStringLiteral(": ") + QString::fromUtf8(sqlite3_errstr(c.code))
                            ? 0
                            : 2);
            }
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
        EXPECT_EQ(folderNames(folder), (QStringList{"Lexique.dico", "Lexique.dico-wal"}));
    }
}

// Beside a journal left in place the file read alone may hold half of a change: a refused write
// and any damage met are told as the journal's, with what to do, never as damage to restore.
TEST_F(Journals, BesideAJournalLeftInPlaceTheReasonIsTheJournal) {
    app.Msg_ErreurDB = QStringLiteral("Erreur");
    app.Msg_JournalEmpecheEcriture = QStringLiteral("Rouvrez le dico et choisissez :");
    app.Msg_DicoEndommage = QStringLiteral("Ce dico est endommagé.");
    const QString crashed = makeLexique(dir.file(QStringLiteral("dicos")));
    crashMidCommit(crashed, dir.file(QStringLiteral("other-config")));
    for (const QString &beside : besideRecordsOf(crashed))
        ASSERT_TRUE(QDir(QFileInfo(crashed).absolutePath()).remove(beside));
    const QString journal = QDir::toNativeSeparators(crashed + QStringLiteral("-journal"));
    Connection opened = connectDictionary(crashed, key());
    ASSERT_EQ(opened.leftJournal, journal);
    const QString told = app.Msg_JournalEmpecheEcriture + QStringLiteral("\nFichier : ") + journal;
    ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
    Connection damaged;
    damaged.leftJournal = opened.leftJournal;
    damaged.status = Connection::Status::ConnectionError;
    damaged.damaged = true;
    EXPECT_EQ(refusedConnectionBox(app, damaged, crashed).message, told);
    app.DB = std::move(opened.db);
    try {
        app.DB->execute(QStringLiteral("DELETE FROM Verbaro WHERE mot = 'article';"));
        ADD_FAILURE() << "written beside a journal left in place";
    } catch (const platform::DatabaseError &e) {
        EXPECT_EQ(databaseErrorBox(app, e).message, told);
    }
    EXPECT_EQ(databaseErrorBox(app, platform::DatabaseError(QStringLiteral("page"), SQLITE_CORRUPT)).message,
              told);
    app.DB.reset();
}

// Nothing lying beside the dictionary proves a journal the program's own: neither what a real
// session left there, copied while the dictionary was open and put back after its clean quit,
// nor a record an earlier build signed there with the user's secret. Put back beside another
// program's journal (its transaction killed on another copy of the file), it leaves the journal
// unproven: the journal waits in place, the file is read alone, read-only, its rows as they were.
TEST_F(Journals, NothingBesideTheFileProvesAJournal) {
    using Kept = QMap<QString, QByteArray>;  // the files to put back, by path
    const struct {
        const char *what;
        std::function<Kept(Journals &, const QString &user)> keep;
    } cases[] = {
        {"what a session left beside the file, copied while it was open",
         [](Journals &t, const QString &user) {
             Kept kept;
             Connection session = connectDictionary(user, t.key());
             EXPECT_EQ(session.status, Connection::Status::Connected) << session.error.toStdString();
             EXPECT_TRUE(session.db && !session.db->isReadOnly());
             const QDir folder(QFileInfo(user).absolutePath());
             for (const QString &name : folderNames(folder.path()))
                 if (name != QFileInfo(user).fileName()) kept[folder.filePath(name)] = bytes(folder.filePath(name));
             session = Connection();  // the clean quit
             EXPECT_TRUE(recordsOf(user).isEmpty()) << "the quit removed its record";
             return kept;
         }},
        {"a record an earlier build signed beside the file, of a run that is gone",
         [](Journals &, const QString &user) {
             return Kept{{besideRecordName(user, goneRun()), earlierBuildsRecord(user, goneRun())}};
         }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString author = makeLexique(dir.file(QStringLiteral("author%1").arg(n)));
        const QString user = dir.file(QStringLiteral("dicos%1/Lexique.dico").arg(n++));
        QDir().mkpath(QFileInfo(user).absolutePath());
        ASSERT_TRUE(QFile::copy(author, user));
        addOwnEntry(user);
        const Kept kept = c.keep(*this, user);
        anotherProgramKilledMidTransaction(author);
        moveBeside(author, user, "-journal");
        for (auto it = kept.begin(); it != kept.end(); ++it) testsupport::writeFile(it.key(), it.value());
        const QStringList before = testsupport::entryLinesAlone(user, key());
        ASSERT_EQ(before.size(), 42) << "the properties row, the 40 entries and the user's own";
        ASSERT_TRUE(before.contains(QStringLiteral("1000 mine <p>my own</p>")));
        expectLeftInPlace(user);
        EXPECT_EQ(testsupport::entryLinesAlone(user, key()), before);
    }
}

// A record an earlier build left beside the file, whatever its form, is taken up by the next
// opening for writing once its writer is gone and no hot journal lies beside the file; one whose
// writer runs stays, and so does anything under such a name that is no regular file.
TEST_F(Journals, WhatEarlierBuildsLeftBesideTheFileIsTakenUpOnceItsWriterIsGone) {
    const QString author = makeLexique(dir.file(QStringLiteral("author")));
    const QString folder = dir.file(QStringLiteral("dicos"));
    const QString path = makeLexique(folder), journal = path + QStringLiteral("-journal");
    const platform::FileIdentity id = platform::fileIdentity(QFileInfo(path).canonicalFilePath());
    const QByteArray lines = "path=" + QFile::encodeName(QFileInfo(path).canonicalFilePath()) +
                             "\nidentity=" + QByteArray::number(id.device) + ' ' +
                             QByteArray::number(id.inode) + '\n';
    const QByteArray signedRecord = earlierBuildsRecord(path, goneRun(2));
    const QString liveRun = QStringLiteral("%1-1").arg(::getppid());
    const struct {
        const char *what;
        QString run;
        QByteArray bytes;  // empty: a FIFO
        bool stays;
    } cases[] = {
        {"the two lines of an earlier version", goneRun(1), lines, false},
        {"signed", goneRun(2), signedRecord, false},
        {"without its MAC", goneRun(3), signedRecord.left(signedRecord.indexOf("mac=")), false},
        {"cut short in its first line", goneRun(4), "verbaro wri", false},
        {"of a writer that runs", liveRun, earlierBuildsRecord(path, liveRun), true},
        {"a FIFO", goneRun(5), {}, true},
    };
    for (const auto &c : cases) {
        const QString name = besideRecordName(path, c.run);
        if (c.bytes.isEmpty())
            ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        else
            testsupport::writeFile(name, c.bytes);
    }
    const auto left = [&] {
        QStringList names;
        for (const auto &c : cases)
            if (platform::itemPresent(besideRecordName(path, c.run))) names << QString::fromLatin1(c.what);
        return names;
    };
    QStringList all, staying;
    for (const auto &c : cases) {
        all << QString::fromLatin1(c.what);
        if (c.stays) staying << QString::fromLatin1(c.what);
    }
    // While a hot journal lies beside the file, all stays.
    anotherProgramKilledMidTransaction(author);
    moveBeside(author, path, "-journal");
    {
        Connection opened = connectDictionary(path, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_EQ(opened.leftJournal, QDir::toNativeSeparators(journal));
    }
    EXPECT_EQ(left(), all);
    ASSERT_TRUE(QFile::rename(journal, dir.file(QStringLiteral("author/taken away"))));
    {
        Connection opened = connectDictionary(path, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_FALSE(opened.db->isReadOnly());
    }
    EXPECT_EQ(left(), staying);
}

// A record in a configuration folder that is not the user's alone (others may read or enter it,
// or it is another user's) could be a copy put back: it proves nothing, and the journal of the
// program's own crash waits for the user. The same folder made the user's alone again, the next
// opening rolls the crash back whole.
TEST_F(Journals, ARecordInAFolderNotTheUsersAloneProvesNothing) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char *what;
        std::function<bool(const QString &folder)> expose;  // false: cannot be done here
    } cases[] = {
        {"readable by its group",
         [](const QString &folder) { return platform::setPermissions(folder, 0750); }},
        {"open to everyone", [](const QString &folder) { return platform::setPermissions(folder, 0755); }},
        {"another user's",
         [root](const QString &folder) {
             return root && ::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0;
         }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ConfigFolderAt home(dir.file(QStringLiteral("config%1").arg(n)));
        const QString path = makeLexique(dir.file(QStringLiteral("dicos%1").arg(n++)));
        crashMidCommit(path);
        ASSERT_EQ(recordsOf(path).size(), 1);
        const QString records = recordFolder();
        ASSERT_EQ(platform::permissionsOf(records), 0700u);
        if (!c.expose(records)) continue;  // another owner can be given by root only
        expectLeftInPlace(path);
        ASSERT_EQ(::chown(QFile::encodeName(records).constData(), ::geteuid(), ::getegid()), 0);
        ASSERT_TRUE(platform::setPermissions(records, 0700));
        expectRolledBack(path);
    }
}

// The program makes its record folder the user's alone, one left open to others included, and
// each record in it readable by the user alone, whatever the process's file mode mask: the
// user's own crash is then rolled back, never left to the box.
TEST_F(Journals, TheRecordsAndTheirFolderAreMadeTheUsersAlone) {
    const struct {
        const char *what;
        unsigned before;  // the folder's mode before the first record; 0: no folder yet
    } cases[] = {{"no folder yet", 0}, {"a folder its group can read", 0750}, {"a folder open to all", 0777}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ConfigFolderAt home(dir.file(QStringLiteral("config%1").arg(n)));
        const QString path = makeLexique(dir.file(QStringLiteral("dicos%1").arg(n++)));
        if (c.before) {
            ASSERT_TRUE(QDir().mkpath(recordFolder()));
            ASSERT_TRUE(platform::setPermissions(recordFolder(), c.before));
        }
        const mode_t mask = ::umask(0);
        {
            const platform::OpenForWriting record(path);
            ASSERT_TRUE(record.written());
            EXPECT_EQ(platform::permissionsOf(recordFolder()), 0700u);
            const QStringList records = recordsOf(path);
            ASSERT_EQ(records.size(), 1);
            EXPECT_EQ(platform::permissionsOf(QDir(recordFolder()).filePath(records.first())), 0600u);
        }
        ::umask(mask);
        if (c.before) {
            ASSERT_TRUE(platform::setPermissions(recordFolder(), c.before));
        }
        crashMidCommit(path);
        expectRolledBack(path);
    }
}

}  // namespace
