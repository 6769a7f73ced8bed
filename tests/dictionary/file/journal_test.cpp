// Journals beside a dictionary: the program's own, left by a write transaction that was killed,
// is rolled back at the next opening; any other (come from another copy of the file, left before
// the file was replaced, a "-wal" or "-shm", not a regular file) is set aside unused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>

#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "dictionary/messages.h"
#include "platform/file_operations.h"
#include "platform/special_folders.h"
#include "support/config_folder_at.h"
#include "support/dictionary_fixture.h"
#include "support/small_disk.h"

using namespace dico;

namespace {

// A regular file's bytes; nothing for anything else (a FIFO would hold the reader).
QByteArray bytes(const QString &path) {
    if (!QFileInfo(path).isFile()) return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ends the process at once, as a crash does: nothing is closed or rolled back.
[[noreturn]] void killed() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(4);
}

// Runs `work` in a child process; the work ends it with killed() while its connection is open.
void inKilledChild(const std::function<void()> &work) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            work();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with " << status;
}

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

    // A write transaction on `path` whose pages spill into the file, killed before it ends:
    // the journal beside the file is hot.
    void crashMidTransaction(const QString &path) {
        inKilledChild([&] {
            Connection c = connectDictionary(path, key());
            if (!c.db) ::_exit(6);
            c.db->execute(kSpillingTransaction);
            killed();
        });
        ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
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

    // The user's own entry, added to the user's copy.
    void addOwnEntry(const QString &path) {
        Connection c = connectDictionary(path, key());
        ASSERT_TRUE(c.db) << c.error.toStdString();
        c.db->execute(
            QStringLiteral("INSERT INTO Verbaro (ID, mot, def, tag, visible) VALUES (1000, 'mine', "
                           "'<p>my own</p>', 0, 1);"));
    }

    static void moveBeside(const QString &from, const QString &toDico, const char *suffix) {
        ASSERT_TRUE(QFile::rename(from + QLatin1String(suffix), toDico + QLatin1String(suffix)));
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

// A journal or WAL that this program cannot prove its own is moved aside under a name of its
// own, unused: the user's own entry stays, and the file reads whole.
TEST_F(Journals, AForeignJournalIsSetAsideUnused) {
    const struct {
        const char *what;
        std::function<void(Journals &, const QString &author, const QString &user)> plant;
        QStringList suffixes;  // what is set aside
    } cases[] = {
        {"a journal come from the author's copy",
         [](Journals &t, const QString &author, const QString &user) {
             t.crashMidTransaction(author);
             moveBeside(author, user, "-journal");
         },
         {"-journal"}},
        {"a journal of the program's own crash, but the file replaced since",
         [](Journals &t, const QString &, const QString &user) {
             // The user's file as it was, put back over it after the crash: another file under
             // the same name.
             ASSERT_TRUE(QFile::copy(user, user + QStringLiteral(".kept")));
             t.crashMidTransaction(user);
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
         {"-wal", "-shm"}},
        {"a FIFO under the journal's name",
         [](Journals &, const QString &, const QString &user) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(user + QStringLiteral("-journal")).constData(), 0600), 0);
         },
         {"-journal"}},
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

        Connection opened = connectDictionary(user, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_EQ(count(opened, QStringLiteral("mot = 'mine'")), 1);
        EXPECT_EQ(count(opened, QStringLiteral("mot = 'article'")), 1);
        EXPECT_EQ(count(opened, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
        ASSERT_EQ(opened.setAside.size(), size_t(c.suffixes.size()));
        for (int i = 0; i < c.suffixes.size(); ++i) {
            const platform::SetAsideFile &moved = opened.setAside[size_t(i)];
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

using testsupport::ConfigFolderAt;

// A child process that did `work` and then stopped itself with its connections open, in the
// middle of what it was doing; killed when the object goes, if not before.
class StoppedChild {
public:
    explicit StoppedChild(const std::function<void()> &work) {
        pid_ = ::fork();
        if (pid_ == 0) {
            try {
                work();
            } catch (...) {
                ::_exit(3);
            }
            ::raise(SIGSTOP);
            ::_exit(5);
        }
        int status = 0;
        if (pid_ > 0 && !(::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status))) pid_ = -1;
    }
    ~StoppedChild() { kill(); }
    StoppedChild(const StoppedChild &) = delete;
    StoppedChild &operator=(const StoppedChild &) = delete;

    bool stopped() const { return pid_ > 0; }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

QStringList folderNames(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QString recordFolder() {
    return QDir(platform::programConfigFolder()).filePath(QStringLiteral("open-for-writing"));
}

// The records that say this program had `path` open for writing (of this test's files only: the
// records of other tests stay in the same folder).
QStringList recordsOf(const QString &path) {
    const QDir folder(recordFolder());
    QStringList found;
    for (const QString &name : folder.entryList(QDir::Files))
        if (testsupport::fileBytes(folder.filePath(name))
                .startsWith("path=" + QFile::encodeName(QFileInfo(path).canonicalFilePath()) + '\n'))
            found << name;
    return found;
}

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Another program writing the dictionary (another configuration of this one, stopped in the
// middle of its transaction), or another connection of this process: its journal is in use. The
// opening moves nothing and says that the dictionary is in use; once the writer is dead, the
// file is rolled back whole by its own next opening.
TEST_F(Journals, AJournalWhoseWriterLivesIsLeftAlone) {
    app.Msg_DicoEnUsage = QStringLiteral("Un autre programme écrit dans ce dico en ce moment.");
    const QString elsewhere = dir.file(QStringLiteral("other-config"));
    const struct {
        const char *what;
        bool wal;
    } cases[] = {{"a write transaction in rollback mode", false}, {"a connection in WAL mode", true}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
        const QString path = makeLexique(folder);
        StoppedChild writer([&] {
            const ConfigFolderAt other(elsewhere);
            Connection w = connectDictionary(path, key());
            if (!w.db) ::_exit(6);
            w.db->execute(c.wal
                              ? QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                               "UPDATE Verbaro SET mot = 'rewritten' WHERE mot = 'article';")
                              : kSpillingTransaction);
            w.db.release();  // stays open until the process is killed
        });
        ASSERT_TRUE(writer.stopped());
        const QString inUse = path + QLatin1String(c.wal ? "-wal" : "-journal");
        ASSERT_GT(QFileInfo(inUse).size(), 0);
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
        if (c.wal) {
            // Nothing proves the WAL the program's own: it is set aside, and the file is as it was.
            Connection after = connectDictionary(path, key());
            ASSERT_EQ(after.status, Connection::Status::Connected) << after.error.toStdString();
            EXPECT_EQ(after.setAside.size(), size_t(2));
            EXPECT_EQ(count(after, QStringLiteral("mot = 'article'")), 1);
        } else {
            const ConfigFolderAt other(elsewhere);  // the writer's own next start
            Connection after = connectDictionary(path, key());
            ASSERT_EQ(after.status, Connection::Status::Connected) << after.error.toStdString();
            EXPECT_TRUE(after.setAside.empty());
            EXPECT_EQ(count(after, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
            EXPECT_FALSE(QFileInfo::exists(inUse));
        }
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

// Without the record that the file is open for writing, a journal a crash leaves could not be
// told the program's own: the dictionary opens read-only, nothing can be written to it, and the
// box names the records' folder and the system's reason.
TEST_F(Journals, WithoutItsRecordTheDictionaryIsNotWritten) {
    app.Msg_SansRegistreEcriture = QStringLiteral("Ce dico est ouvert en lecture seule.");
    app.Str_Dossier = QStringLiteral("Dossier");
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "the records' folder on a full disk"
                              : "a plain file under the folder's name");
        const QString path =
            makeLexique(dir.file(fullDisk ? QStringLiteral("full") : QStringLiteral("plain")));
        std::optional<testsupport::SmallDisk> disk;
        std::optional<ConfigFolderAt> config;
        if (fullDisk) {
            disk.emplace();
            SKIP_WITHOUT_SMALL_DISK(*disk);
        }
        config.emplace(fullDisk ? disk->path() : dir.file(QStringLiteral("config")));
        const QString records = recordFolder();
        if (fullDisk) {
            ASSERT_TRUE(QDir().mkpath(records));
            disk->fill();
        } else {
            testsupport::writeFile(records, "a plain file");
        }
        const QByteArray before = bytes(path);

        Connection opened = connectDictionary(path, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_TRUE(opened.db->isReadOnly());
        EXPECT_EQ(opened.db->noRecordFolder(), QDir::toNativeSeparators(records));
        EXPECT_EQ(opened.db->noRecordReason(), reason(fullDisk ? ENOSPC : ENOTDIR));
        // A write is refused, naming the folder and the reason too.
        try {
            opened.db->execute(
                QStringLiteral("INSERT INTO Verbaro (ID, mot, tag, visible) VALUES (1000, 'zzkill', 0, 1);"));
            ADD_FAILURE() << "written without a record";
        } catch (const platform::DatabaseError &e) {
            EXPECT_TRUE(e.message().endsWith(QLatin1Char('\n') + QDir::toNativeSeparators(records) +
                                             QStringLiteral(": ") + reason(fullDisk ? ENOSPC : ENOTDIR)))
                << e.message().toStdString();
        }
        const BoxText box = noRecordBox(app, opened.db->noRecordFolder(), opened.db->noRecordReason());
        EXPECT_EQ(box.message, app.Msg_SansRegistreEcriture + QStringLiteral("\nDossier : ") +
                                   QDir::toNativeSeparators(records) + QLatin1Char('\n') +
                                   reason(fullDisk ? ENOSPC : ENOTDIR));
        opened.db.reset();
        EXPECT_EQ(bytes(path), before);
        EXPECT_FALSE(platform::itemPresent(path + QStringLiteral("-journal")));
    }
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
            std::optional<ConfigFolderAt> other;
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
    {
        Connection c = connectDictionary(path, key());
        ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
        EXPECT_TRUE(c.setAside.empty());
    }
    EXPECT_TRUE(recordsOf(path).isEmpty());
    crashMidTransaction(author);
    moveBeside(author, path, "-journal");
    Connection c = connectDictionary(path, key());
    ASSERT_EQ(c.status, Connection::Status::Connected) << c.error.toStdString();
    EXPECT_EQ(c.setAside.size(), size_t(1));
    EXPECT_EQ(count(c, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
    c.db.reset();
    EXPECT_TRUE(checkDictionaryWhole(path, key()).whole());
}

// A record left by an earlier version of the program, named by the file's path, still proves
// the journal of its crash the program's own.
TEST_F(Journals, ARecordNamedByThePathStillProvesTheJournal) {
    const QString path = makeLexique(dir.file(QStringLiteral("dicos")));
    crashMidTransaction(path);
    const QStringList records = recordsOf(path);
    ASSERT_EQ(records.size(), 1);
    const QString byPath =
        QString::fromLatin1(
            QCryptographicHash::hash(QFileInfo(path).canonicalFilePath().toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(32)) +
        records[0].mid(32);
    ASSERT_TRUE(QDir(recordFolder()).rename(records[0], byPath));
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
// beside it is set aside under a name of its own that fits the folder.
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

        Connection opened = connectDictionary(user, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        ASSERT_EQ(opened.setAside.size(), size_t(1));
        const QFileInfo to(opened.setAside[0].to);
        EXPECT_EQ(to.absolutePath(), QFileInfo(user).absolutePath());
        EXPECT_LE(QFile::encodeName(to.fileName()).size(), 255);
        EXPECT_EQ(bytes(to.filePath()), planted);
        EXPECT_EQ(count(opened, QStringLiteral("def LIKE '%<p>x</p>'")), 0);
    }
}

}  // namespace
