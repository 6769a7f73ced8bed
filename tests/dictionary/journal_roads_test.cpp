// What each road leaves beside a hot journal that nothing proves the program's own, tried on a
// private copy before the user is asked: the program's own save cut short between its page
// writes (the file alone damaged, the journal giving it back whole), an author's journal beside
// the user's copy (undoing it takes the user's entry away), no room for the copy, the user's stop,
// and a journal changed since it was tried.
#include "dictionary/journal_roads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <functional>

#include "dictionary/file/dico_file.h"
#include "dictionary/messages.h"
#include "platform/record_secret.h"
#include "platform/temp_folder.h"
#include "platform/work_tick.h"
#include "support/cut_short_changes.h"
#include "support/dictionary_fixture.h"
#include "support/folder_use.h"
#include "support/small_disk.h"

using namespace dico;
using platform::JournalRoad;

namespace {

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// Appends to `journal` the engine's record of a super-journal named `name`.
void nameSuperJournal(const QString &journal, const QByteArray &name) {
    quint32 sum = 0;
    for (const char c : name) sum += quint8(c);
    QFile f(journal);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bigEndian(0x40000000 / 1024 + 1) + name + bigEndian(quint32(name.size())) + bigEndian(sum) +
            QByteArray::fromHex("d9d505f920a163d7"));
}

qint64 privateFolderUse() { return testsupport::folderUse(platform::privateTempFolder()); }

QStringList names(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

class JournalRoadsTest : public testsupport::DictionaryTest {
protected:
    QByteArray key() const { return keyText(app); }

    QStringList entriesAlone(const QString &path) { return testsupport::entryLinesAlone(path, key()); }

    void ownSaveCutShort(const QString &path) {
        testsupport::ownSaveCutShort(path, key(), dir.file(QStringLiteral("another-home")));
    }

    // What the trial left in the private temporary folder.
    static QStringList trialsLeft() {
        return QDir(platform::privateTempFolder())
            .entryList({QStringLiteral("verbaro3temp_roads-*")}, QDir::AllEntries | QDir::Hidden);
    }
};

}  // namespace

// The program's own save cut short, opened from another home: kept as is, the dictionary stays
// damaged, so that road is not offered; undone, it reads whole with the entries it had before the
// save. Nothing of the dictionary or its journal is touched by the trial, and the road taken for
// the journal tried gives what the trial said.
TEST_F(JournalRoadsTest, TheProgramsOwnSaveCutShortIsUndoneAndNotKept) {
    const QString folder = dir.file(QStringLiteral("dicos"));
    const QString path = testsupport::makeLexique(folder), journal = path + QStringLiteral("-journal");
    const QStringList before = entriesAlone(path);
    ownSaveCutShort(path);
    const QByteArray file = testsupport::fileBytes(path), planted = testsupport::fileBytes(journal);
    const QStringList beside = names(folder);

    const JournalRoads roads = workOutJournalRoads(path, journal, key());
    ASSERT_EQ(roads.status, JournalRoads::Status::WorkedOut) << roads.reason.toStdString();
    EXPECT_FALSE(roads.keep.whole());
    EXPECT_EQ(roads.keep.wholeness.result, Wholeness::Result::Damaged);
    EXPECT_TRUE(roads.undo.whole()) << roads.undo.wholeness.reason.toStdString()
                                    << roads.undo.failure.toStdString();
    EXPECT_EQ(roads.undo.entries, 40);
    EXPECT_FALSE(roads.offers(JournalRoad::KeepFile));
    EXPECT_TRUE(roads.offers(JournalRoad::UndoChange));
    EXPECT_FALSE(roads.seal.sha256.isEmpty());

    EXPECT_EQ(testsupport::fileBytes(path), file);
    EXPECT_EQ(testsupport::fileBytes(journal), planted);
    EXPECT_EQ(names(folder), beside);
    EXPECT_TRUE(trialsLeft().isEmpty()) << qPrintable(trialsLeft().join(' '));

    platform::takeJournalRoad(path, key(), JournalRoad::UndoChange, roads.seal);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_TRUE(checkDictionaryWhole(path, key()).whole());
    EXPECT_EQ(entriesAlone(path), before);
}

// An author's change cut short, its journal put beside the user's copy, which holds an entry of
// the user's own: both roads leave a whole dictionary, and undoing the change takes the user's
// entry away, by name.
TEST_F(JournalRoadsTest, AnAuthorsJournalBesideTheUsersCopyWouldTakeTheUsersEntryAway) {
    const QString author = testsupport::makeLexique(dir.file(QStringLiteral("author")));
    const QString user = dir.file(QStringLiteral("user/Lexique.dico"));
    testsupport::authorsJournalBesideUsersCopy(author, user, key());

    const JournalRoads roads = workOutJournalRoads(user, user + QStringLiteral("-journal"), key());
    ASSERT_EQ(roads.status, JournalRoads::Status::WorkedOut) << roads.reason.toStdString();
    EXPECT_TRUE(roads.keep.whole()) << roads.keep.wholeness.reason.toStdString();
    EXPECT_EQ(roads.keep.entries, 41);
    EXPECT_EQ(roads.removedByUndo.headwords, QStringList{"zzmine"});
    EXPECT_EQ(roads.removedByUndo.count, 1);
    EXPECT_TRUE(roads.offers(JournalRoad::KeepFile));
    EXPECT_EQ(entriesAlone(user).size(), 42) << "the user's file is untouched";
}

// A road is taken only for the journal that was tried beside the file that was tried: a journal
// replaced by a copy of itself, one whose bytes were rewritten keeping its times, or a dictionary
// written since, leave both roads refused, and nothing is done.
TEST_F(JournalRoadsTest, ARoadIsTakenOnlyForTheJournalThatWasTried) {
    const struct {
        const char *what;
        std::function<void(const QString &path, const QString &journal)> change;
    } changes[] = {
        {"the journal replaced by a copy of itself",
         [](const QString &, const QString &journal) {
             ASSERT_TRUE(QFile::copy(journal, journal + QStringLiteral(".new")));
             ASSERT_EQ(::rename(QFile::encodeName(journal + QStringLiteral(".new")).constData(),
                                QFile::encodeName(journal).constData()),
                       0);
         }},
        {"the journal rewritten, its times kept",
         [](const QString &, const QString &journal) {
             QByteArray bytes = testsupport::fileBytes(journal);
             bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
             testsupport::rewriteKeepingTimes(journal, bytes);
         }},
        {"the dictionary written",
         [](const QString &path, const QString &) {
             testsupport::rewriteKeepingTimes(path, testsupport::fileBytes(path));
         }},
    };
    int n = 0;
    for (const auto &c : changes) {
        for (const JournalRoad road : {JournalRoad::UndoChange, JournalRoad::KeepFile}) {
            SCOPED_TRACE(std::string(c.what) + (road == JournalRoad::KeepFile ? ", kept" : ", undone"));
            const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
            const QString path = testsupport::makeLexique(folder),
                          journal = path + QStringLiteral("-journal");
            ownSaveCutShort(path);
            const JournalRoads roads = workOutJournalRoads(path, journal, key());
            ASSERT_EQ(roads.status, JournalRoads::Status::WorkedOut);
            c.change(path, journal);
            const QByteArray file = testsupport::fileBytes(path), planted = testsupport::fileBytes(journal);
            const QStringList beside = names(folder);
            EXPECT_THROW(platform::takeJournalRoad(path, key(), road, roads.seal), platform::JournalChanged);
            EXPECT_EQ(testsupport::fileBytes(path), file);
            EXPECT_EQ(testsupport::fileBytes(journal), planted);
            EXPECT_EQ(names(folder), beside);
        }
    }
}

// Where the private temporary folder has no room for the copy, the roads are not worked out, the
// system's reason is kept for the box, and both roads are offered; nothing of the trial is left.
TEST_F(JournalRoadsTest, WithoutRoomForTheCopyTheRoadsAreOfferedUntried) {
    testsupport::SmallDisk disk(64);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk (needs root)";
    const QString path = testsupport::makeLexique(dir.file(QStringLiteral("dicos")), 200);
    ASSERT_GT(QFileInfo(path).size(), 64 * 1024);
    ownSaveCutShort(path);
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(disk.path()));
    const JournalRoads roads = workOutJournalRoads(path, path + QStringLiteral("-journal"), key());
    const QStringList left = trialsLeft();
    qputenv("TMPDIR", tmp);
    EXPECT_EQ(roads.status, JournalRoads::Status::NotWorkedOut);
    EXPECT_EQ(roads.reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_TRUE(roads.offers(JournalRoad::KeepFile));
    EXPECT_TRUE(roads.offers(JournalRoad::UndoChange));
    EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(' '));
    app.Msg_RoutesNonEtudiees = QStringLiteral("Pas de place pour essayer :");
    const BoxText box = leftJournalBox(app, path + QStringLiteral("-journal"), roads);
    EXPECT_TRUE(box.message.contains(app.Msg_RoutesNonEtudiees + QStringLiteral("\n") + app.Str_Erreur +
                                     QStringLiteral(" : ") + roads.reason))
        << qPrintable(box.message);
}

// The trial ends at the user's stop, and is told as changed when the journal changes while it
// goes: in neither case is anything of it left.
TEST_F(JournalRoadsTest, AStoppedOrOvertakenTrialEndsSo) {
    const struct {
        const char *what;
        std::function<void(const QString &journal)> atTick;
        JournalRoads::Status expected;
    } cases[] = {
        {"stopped", [](const QString &) { platform::stopChecks(); }, JournalRoads::Status::Stopped},
        {"the journal grown",
         [](const QString &journal) {
             QFile f(journal);
             if (f.open(QIODevice::Append)) f.write("x");
         },
         JournalRoads::Status::Changed},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = testsupport::makeLexique(dir.file(QStringLiteral("dicos%1").arg(n++)));
        const QString journal = path + QStringLiteral("-journal");
        ownSaveCutShort(path);
        bool done = false;
        JournalRoads roads;
        {
            const platform::WorkTicks ticks([&](platform::WorkStep step, const QString &) {
                if (step != platform::WorkStep::Checking || std::exchange(done, true)) return;
                c.atTick(journal);
            });
            roads = workOutJournalRoads(path, journal, key());
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(roads.status, c.expected);
        EXPECT_TRUE(trialsLeft().isEmpty()) << qPrintable(trialsLeft().join(' '));
    }
}

// The box says, for each road, whether the dictionary reads whole and how many entries it holds,
// names the entries undoing takes away, brings back or holds otherwise (five headwords, then
// the rest only counted), and says why a road is not offered.
TEST_F(JournalRoadsTest, TheBoxSaysWhatEachRoadLeaves) {
    app.Str_Attention = QStringLiteral("Attention");
    app.Msg_JournalLaisse = QStringLiteral("Une modification inachevée attend.");
    app.Msg_RoutesEtudiees = QStringLiteral("Essayé sur une copie :");
    app.Msg_RouteEntiere = QStringLiteral("le dico se lit en entier");
    app.Msg_RouteEndommagee = QStringLiteral("le dico ne se lit pas en entier");
    app.Msg_RouteNonOfferte = QStringLiteral("Non proposé.");
    app.Msg_RouteImpossible = QStringLiteral("pas essayé :");
    app.Str_EntreesTenues = QStringLiteral("entrées");
    app.Msg_RouteRetire = QStringLiteral("entrées qu'il enlève");
    app.Msg_RouteRamene = QStringLiteral("entrées qu'il rend");
    app.Msg_RouteChange = QStringLiteral("entrées qu'il tient autrement");
    app.Str_DefaireModif = QStringLiteral("Annuler &modif");
    app.Str_GarderTel = QStringLiteral("Garder tel quel");
    JournalRoads roads;
    roads.status = JournalRoads::Status::WorkedOut;
    roads.keep.wholeness.result = Wholeness::Result::Damaged;
    roads.keep.entries = 41;
    roads.undo.wholeness.result = Wholeness::Result::Whole;
    roads.undo.entries = 47;
    for (const char *word : {"a", "b", "c", "d", "e", "f", "g"})
        roads.broughtBackByUndo.add(QString::fromLatin1(word));
    roads.heldOtherwise.add(QStringLiteral("zz"));
    const QString shownJournal = QStringLiteral("/d/Lexique.dico-journal");
    EXPECT_EQ(leftJournalBox(app, shownJournal, roads).message,
              QStringLiteral("Une modification inachevée attend.\n"
                             "Essayé sur une copie :\n"
                             "Annuler modif : le dico se lit en entier, entrées : 47.\n"
                             "    entrées qu'il rend (7) : a, b, c, d, e, …\n"
                             "    entrées qu'il tient autrement (1) : zz\n"
                             "Garder tel quel : le dico ne se lit pas en entier, entrées : 41. Non proposé.\n"
                             "Fichier : /d/Lexique.dico-journal"));
    roads.undo.failure = QStringLiteral("disk I/O error");
    EXPECT_TRUE(leftJournalBox(app, shownJournal, roads)
                    .message.contains(QStringLiteral("\nAnnuler modif : pas essayé : disk I/O error\n")));
    EXPECT_TRUE(roads.offers(JournalRoad::KeepFile)) << "neither road leaves the dictionary whole";
}

// A road refused for its journal says so in the user's words, with the system's reason or the
// file the journal names after them, and is not offered; the other road still is.
TEST_F(JournalRoadsTest, TheBoxSaysWhyARoadIsRefused) {
    app.Msg_RouteImpossible = QStringLiteral("pas essayé :");
    app.Msg_RouteJournalIlisible = QStringLiteral("non proposé, illisible :");
    app.Msg_RouteJournalEtranger = QStringLiteral("non proposé, pas de ce programme :");
    app.Str_DefaireModif = QStringLiteral("Annuler modif");
    const struct {
        RoadResult::Refusal refusal;
        QString failure, line;
    } cases[] = {
        {RoadResult::Refusal::UnreadableJournal, QString::fromLocal8Bit(std::strerror(EACCES)),
         QStringLiteral("\nAnnuler modif : non proposé, illisible : ") +
             QString::fromLocal8Bit(std::strerror(EACCES)) + QStringLiteral("\n")},
        {RoadResult::Refusal::SuperJournal, QStringLiteral("/home/someone/.config/verbaro/record-secret"),
         QStringLiteral("\nAnnuler modif : non proposé, pas de ce programme : "
                        "/home/someone/.config/verbaro/record-secret\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        JournalRoads roads;
        roads.status = JournalRoads::Status::WorkedOut;
        roads.keep.wholeness.result = Wholeness::Result::Whole;
        roads.undo.refused = c.refusal;
        roads.undo.failure = c.failure;
        const QString message = leftJournalBox(app, QStringLiteral("/d/Lexique.dico-journal"), roads).message;
        EXPECT_TRUE(message.contains(c.line)) << qPrintable(message);
        EXPECT_FALSE(message.contains(app.Msg_RouteImpossible)) << qPrintable(message);
        EXPECT_FALSE(roads.offers(JournalRoad::UndoChange));
        EXPECT_TRUE(roads.offers(JournalRoad::KeepFile));
    }
}

// A road that leaves the dictionary damaged is counted as the program reads a damaged file:
// every entry that still reads, past the damaged pages, not only those before the first.
TEST_F(JournalRoadsTest, ADamagedRoadCountsEveryEntryThatStillReads) {
    for (const testsupport::Damage damage :
         {testsupport::Damage::EntryLeaf, testsupport::Damage::OverflowMiddle}) {
        SCOPED_TRACE(testsupport::damageName(damage));
        const QString folder = dir.file(QString::fromLatin1(testsupport::damageName(damage)));
        QDir().mkpath(folder);
        const QString whole = testsupport::makeUndamagedCopy(damage, folder, QStringLiteral("whole.dico"));
        const QString path = testsupport::makeDamagedCopy(damage, folder, QStringLiteral("Lexique.dico"));
        const testsupport::RowsReadOneByOne rows = testsupport::readOneByOne(path, whole);
        ASSERT_LT(rows.whole.size(), rows.all.size());
        // A journal the engine finds nothing in to roll back: both roads leave the file as it is.
        testsupport::writeFile(path + QStringLiteral("-journal"), QByteArray(4096, 'j'));

        const JournalRoads roads = workOutJournalRoads(path, path + QStringLiteral("-journal"), key());
        ASSERT_EQ(roads.status, JournalRoads::Status::WorkedOut) << roads.reason.toStdString();
        EXPECT_FALSE(roads.keep.whole());
        EXPECT_EQ(roads.keep.entries, rows.whole.size() - (rows.whole.contains(kPropertiesRowId) ? 1 : 0));
        EXPECT_EQ(roads.undo.entries, roads.keep.entries);
        EXPECT_EQ(roads.removedByUndo.count + roads.broughtBackByUndo.count + roads.heldOtherwise.count, 0);
        EXPECT_TRUE(roads.offers(JournalRoad::KeepFile));
        EXPECT_TRUE(roads.offers(JournalRoad::UndoChange));
    }
}

// A journal whose end names a "super-journal" is none of the program's: the trial does not roll
// it back, and neither does either road, so the file it names, given by its absolute path, by a
// path from the working folder, or being the user's record secret, stays byte for byte, after the
// trial and after each road. "Keep as is" sets the journal aside.
TEST_F(JournalRoadsTest, AJournalNamingASuperJournalReachesNoOtherFile) {
    const QString secret = platform::recordSecretPath();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    testsupport::writeFile(dir.file(QStringLiteral("victim.txt")), "the victim's own bytes");
    testsupport::writeFile(dir.file(QStringLiteral("victim-rel.txt")), "another victim's bytes");
    const struct {
        const char *what;
        QString victim;
        QByteArray named;
    } cases[] = {
        {"an absolute path", dir.file(QStringLiteral("victim.txt")), QFile::encodeName(dir.file(QStringLiteral("victim.txt")))},
        {"a path from the working folder", dir.file(QStringLiteral("victim-rel.txt")), "victim-rel.txt"},
        {"the record secret", secret, QFile::encodeName(QDir(dir.path()).relativeFilePath(secret))},
    };
    int n = 0;
    for (const auto &c : cases) {
        for (const JournalRoad road : {JournalRoad::UndoChange, JournalRoad::KeepFile}) {
            SCOPED_TRACE(std::string(c.what) + (road == JournalRoad::KeepFile ? ", kept" : ", undone"));
            const QString author = testsupport::makeLexique(dir.file(QStringLiteral("author%1").arg(n)));
            const QString user = dir.file(QStringLiteral("user%1/Lexique.dico").arg(n++));
            const QString journal = user + QStringLiteral("-journal");
            testsupport::authorsJournalBesideUsersCopy(author, user, key());
            ASSERT_TRUE(QFileInfo::exists(c.victim));
            const QByteArray victim = testsupport::fileBytes(c.victim), file = testsupport::fileBytes(user);
            nameSuperJournal(journal, c.named);
            ASSERT_EQ(platform::namedSuperJournal(journal), QString::fromLocal8Bit(c.named));

            const JournalRoads roads = workOutJournalRoads(user, journal, key());
            ASSERT_EQ(roads.status, JournalRoads::Status::WorkedOut) << roads.reason.toStdString();
            EXPECT_EQ(testsupport::fileBytes(c.victim), victim) << "after the trial";
            EXPECT_EQ(roads.undo.refused, dico::RoadResult::Refusal::SuperJournal);
            EXPECT_FALSE(roads.offers(JournalRoad::UndoChange));
            EXPECT_TRUE(roads.offers(JournalRoad::KeepFile));
            if (road == JournalRoad::UndoChange) {
                EXPECT_THROW(platform::takeJournalRoad(user, key(), road, roads.seal), platform::DatabaseError);
                EXPECT_TRUE(QFileInfo::exists(journal));
            } else {
                EXPECT_EQ(platform::takeJournalRoad(user, key(), road, roads.seal).size(), 1u);
                EXPECT_FALSE(QFileInfo::exists(journal));
            }
            // Opened again, nothing rolls it back either.
            dico::Connection c2 = dico::connectDictionary(user, key());
            EXPECT_EQ(testsupport::fileBytes(c.victim), victim) << "after the road";
            EXPECT_EQ(testsupport::fileBytes(user), file);
        }
    }
    QDir::setCurrent(previous);
}

// A sparse journal four times the file's size, of the author's records: the trial reads and
// writes what its records hold, not its size, and the user's stop during the seal's reading
// ends the trial as "Not now".
TEST_F(JournalRoadsTest, ASparseJournalCostsItsRecordsOnly) {
    const QString author = testsupport::makeLexique(dir.file(QStringLiteral("author")), 200);
    const QString user = dir.file(QStringLiteral("user/Lexique.dico"));
    const QString journal = user + QStringLiteral("-journal");
    testsupport::authorsJournalBesideUsersCopy(author, user, key());
    const qint64 records = QFileInfo(journal).size();
    ASSERT_EQ(::truncate(QFile::encodeName(journal).constData(), off_t(4 * QFileInfo(user).size())), 0);
    ASSERT_GT(QFileInfo(journal).size(), 3 * QFileInfo(user).size());

    const qint64 before = privateFolderUse();
    qint64 peak = 0;
    JournalRoads roads;
    {
        const platform::WorkTicks ticks(
            [&](platform::WorkStep, const QString &) { peak = std::max(peak, privateFolderUse() - before); });
        roads = workOutJournalRoads(user, journal, key());
    }
    ASSERT_EQ(roads.status, JournalRoads::Status::WorkedOut) << roads.reason.toStdString();
    EXPECT_TRUE(roads.undo.whole()) << roads.undo.failure.toStdString();
    EXPECT_EQ(roads.removedByUndo.headwords, QStringList{"zzmine"});
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, records + 64 * 1024) << "the private writes stay within the journal's records";
    EXPECT_TRUE(trialsLeft().isEmpty());

    bool sealing = false;
    {
        const platform::WorkTicks ticks([&](platform::WorkStep, const QString &) {
            sealing = trialsLeft().isEmpty();  // nothing of the trial made yet: the seal reads
            platform::stopChecks();
        });
        roads = workOutJournalRoads(user, journal, key());
    }
    EXPECT_TRUE(sealing);
    EXPECT_EQ(roads.status, JournalRoads::Status::Stopped);
    EXPECT_TRUE(trialsLeft().isEmpty());
}

// A journal the user cannot read is sealed by its identity: "Undo change" is not offered (the
// engine could not read it either), with the reason, and "Keep as is" sets it aside.
TEST_F(JournalRoadsTest, AnUnreadableJournalIsKeptAsideNeverUndone) {
    const QString path = testsupport::makeLexique(dir.file(QStringLiteral("dicos")));
    const QString journal = path + QStringLiteral("-journal");
    ownSaveCutShort(path);
    // The decision over a seal made as for an unreadable journal, wherever the tests run.
    platform::JournalSeal seal = platform::sealJournal(path, journal);
    seal.sha256.clear();
    seal.unreadable = true;
    seal.unreadReason = QString::fromLocal8Bit(std::strerror(EACCES));
    EXPECT_TRUE(platform::sealHolds(seal));
    EXPECT_THROW(platform::takeJournalRoad(path, key(), JournalRoad::UndoChange, seal), platform::DatabaseError);
    EXPECT_TRUE(QFileInfo::exists(journal));
    EXPECT_EQ(platform::takeJournalRoad(path, key(), JournalRoad::KeepFile, seal).size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

TEST_F(JournalRoadsTest, AJournalOfAnotherAccountIsOfferedToBeKeptAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "run as root, which reads every file: run as another user";
    const QString path = testsupport::makeLexique(dir.file(QStringLiteral("dicos")));
    const QString journal = path + QStringLiteral("-journal");
    ownSaveCutShort(path);
    ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0), 0);
    const JournalRoads roads = workOutJournalRoads(path, journal, key());
    ASSERT_EQ(roads.status, JournalRoads::Status::WorkedOut) << roads.reason.toStdString();
    EXPECT_TRUE(roads.seal.unreadable);
    EXPECT_EQ(roads.undo.failure, QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_FALSE(roads.offers(JournalRoad::UndoChange));
    EXPECT_TRUE(roads.offers(JournalRoad::KeepFile));
    EXPECT_EQ(platform::takeJournalRoad(path, key(), JournalRoad::KeepFile, roads.seal).size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(journal));
}
