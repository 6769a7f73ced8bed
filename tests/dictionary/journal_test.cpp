// Journals beside a dictionary: the program's own, left by a write transaction that was killed,
// is rolled back at the next opening; any other (come from another copy of the file, left before
// the file was replaced, a "-wal" or "-shm", not a regular file) is set aside unused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>

#include "dictionary/dico_file.h"
#include "dictionary/integrity.h"
#include "dictionary/messages.h"
#include "support/dictionary_fixture.h"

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
            c.db->execute(QStringLiteral(
                "PRAGMA cache_size = 2; BEGIN; UPDATE Verbaro SET def = def || '<p>x</p>' WHERE ID > 1; "
                "CREATE TABLE filler(x); INSERT INTO filler VALUES (zeroblob(50000));"));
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

}  // namespace
