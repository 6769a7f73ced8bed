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
#include <optional>

#include "dictionary/favourites.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/properties_record.h"
#include "dictionary/messages.h"
#include "platform/record_secret.h"
#include "platform/special_folders.h"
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

// The roads are compared by everything the user calls the dictionary, each kind of change cut
// short by another program (its pages spilled into the file before its end): a deletion, whose
// undoing brings the entry back (its headword of two lines named on one); entries changed or
// hidden, held otherwise (the hidden ones counted apart); a change of the properties row alone,
// whose settings are named (the editor password only said to differ, never shown); the
// favourites moved.
TEST_F(JournalRoadsTest, TheRoadsAreComparedByAllTheDictionaryHolds) {
    const auto execute = [this](const QString &path, const QString &sql, const QVariantList &values = {}) {
        Connection c = connectDictionary(path, key());
        ASSERT_TRUE(c.db) << c.error.toStdString();
        c.db->execute(sql, values);
    };
    const auto literal = [](QString text) { return QLatin1Char('\'') + text.replace('\'', "''") + '\''; };
    const struct {
        const char *what;
        std::function<void(const QString &path)> before;  // committed before the change
        std::function<QString(const QString &path)> change;
        std::function<void(const JournalRoads &roads)> expect;
    } cases[] = {
        {"an entry deleted",
         [&](const QString &path) {
             execute(
                 path,
                 QStringLiteral(
                     "INSERT INTO Verbaro (ID, mot, def, tag, visible) VALUES (500, ?, '<p>b</p>', 0, 1)"),
                 {QStringLiteral("deux\nlignes")});
         },
         [](const QString &) { return QStringLiteral("DELETE FROM Verbaro WHERE ID = 500;"); },
         [](const JournalRoads &roads) {
             EXPECT_EQ(roads.broughtBackByUndo.headwords, QStringList{"deux lignes"});
             EXPECT_EQ(roads.broughtBackByUndo.count, 1);
             EXPECT_EQ(roads.removedByUndo.count + roads.heldOtherwise.count, 0);
             EXPECT_FALSE(roads.settings.any());
         }},
        {"an entry changed and another hidden",
         {},
         [](const QString &) {
             return QStringLiteral(
                 "UPDATE Verbaro SET def = '<p>autre</p>' WHERE mot = 'entree007'; "
                 "UPDATE Verbaro SET visible = 0 WHERE mot = 'entree003';");
         },
         [](const JournalRoads &roads) {
             EXPECT_EQ(roads.heldOtherwise.headwords, (QStringList{"entree003", "entree007"}));
             EXPECT_EQ(roads.removedByUndo.count + roads.broughtBackByUndo.count, 0);
             EXPECT_EQ(roads.undo.entries, 40);
             EXPECT_EQ(roads.undo.hidden, 0);
             EXPECT_EQ(roads.keep.hidden, 1) << "the change spilled into the file";
             EXPECT_FALSE(roads.settings.any());
             EXPECT_FALSE(roads.favouritesDiffer);
         }},
        {"the properties row alone",
         {},
         [&](const QString &path) {
             Connection c = connectDictionary(path, key(), platform::Database::Mode::FileAlone);
             QStringList record = splitPropertiesRecord(
                 c.db->scalar(QStringLiteral("SELECT notes FROM Verbaro WHERE ID = 1")).toString());
             record[0] = QStringLiteral("Autre titre");
             record[4] = QStringLiteral("mypass77");
             return QStringLiteral(
                        "UPDATE Verbaro SET notes = %1, def = 'autre description', "
                        "pdfname = 'droits.pdf' WHERE ID = 1;")
                 .arg(literal(record.join(QStringLiteral("\r\n"))));
         },
         [&](const JournalRoads &roads) {
             EXPECT_TRUE(roads.settings.title);
             EXPECT_TRUE(roads.settings.description);
             EXPECT_TRUE(roads.settings.rights);
             EXPECT_TRUE(roads.settings.editorPassword);
             EXPECT_FALSE(roads.settings.other);
             EXPECT_EQ(roads.removedByUndo.count + roads.broughtBackByUndo.count + roads.heldOtherwise.count,
                       0);
             app.Str_ReglagePass = QStringLiteral("le mot de passe diffère");
             const QString message = leftJournalBox(app, QStringLiteral("/d/j"), roads).message;
             EXPECT_TRUE(message.contains(app.Str_ReglagePass)) << qPrintable(message);
             EXPECT_FALSE(message.contains(QStringLiteral("mypass77")));
             EXPECT_FALSE(message.contains(app.PassRedacteurParDefaut));
         }},
        {"the favourites moved",
         [&](const QString &path) {
             Connection c = connectDictionary(path, key());
             ASSERT_TRUE(c.db);
             placeFavourite(*c.db, 5, QStringLiteral("entree003"));
         },
         [](const QString &) { return QStringLiteral("UPDATE favoris SET position = 7;"); },
         [](const JournalRoads &roads) {
             EXPECT_TRUE(roads.favouritesDiffer);
             EXPECT_EQ(roads.removedByUndo.count + roads.broughtBackByUndo.count + roads.heldOtherwise.count,
                       0);
             EXPECT_FALSE(roads.settings.any());
         }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = testsupport::makeLexique(dir.file(QStringLiteral("compared%1").arg(n++)));
        if (c.before) c.before(path);
        const QByteArray change =
            (c.change(path) + QStringLiteral(" CREATE TABLE filler(x); "
                                             "INSERT INTO filler VALUES (zeroblob(50000));"))
                .toUtf8();
        testsupport::engineChangeCutShort(path, key(), change.constData());
        const JournalRoads roads = workOutJournalRoads(path, path + QStringLiteral("-journal"), key());
        ASSERT_EQ(roads.status, JournalRoads::Status::WorkedOut) << roads.reason.toStdString();
        ASSERT_TRUE(roads.undo.whole()) << roads.undo.wholeness.reason.toStdString();
        c.expect(roads);
    }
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
    app.Str_DeuxPoints = QStringLiteral(" :");
    const BoxText box = leftJournalBox(app, path + QStringLiteral("-journal"), roads);
    EXPECT_TRUE(box.message.contains(app.Msg_RoutesNonEtudiees + QStringLiteral("\n") + app.Str_Erreur +
                                     QStringLiteral(" : ") + roads.reason))
        << qPrintable(box.message);
}

// A rollback needs no new record: where none can be written (the records' folder a link, or the
// configuration folder's disk full), "Undo change" is still tried, the road the user chose is
// taken, and only then does the dictionary open read-only, saying why.
TEST_F(JournalRoadsTest, WithoutANewRecordUndoChangeIsTriedAndTaken) {
    enum class Where { RecordsALink, ConfigOnAFullDisk };
    const struct {
        const char *what;
        Where where;
        int error;
    } cases[] = {
        {"the records' folder a link", Where::RecordsALink, ENOTDIR},
        {"the configuration folder on a full disk", Where::ConfigOnAFullDisk, ENOSPC},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<testsupport::SmallDisk> disk;
        if (c.where == Where::ConfigOnAFullDisk) {
            disk.emplace(512);
            SKIP_WITHOUT_SMALL_DISK(*disk);
        }
        const QString path = testsupport::makeLexique(dir.file(QStringLiteral("dicos%1").arg(n)));
        const QString journal = path + QStringLiteral("-journal");
        const QStringList before = entriesAlone(path);
        ownSaveCutShort(path);  // under another home: nothing here proves the journal
        const testsupport::ConfigFolderAt config(disk ? disk->file(QStringLiteral("config"))
                                                      : dir.file(QStringLiteral("config%1").arg(n)));
        ++n;
        platform::recordSecret();  // made by an earlier run
        const QString records =
            QDir(platform::programConfigFolder()).filePath(QStringLiteral("open-for-writing"));
        if (disk) {
            ASSERT_TRUE(QDir().mkpath(records));
            disk->fill();
        } else {
            const QString elsewhere = dir.file(QStringLiteral("elsewhere%1").arg(n));
            ASSERT_TRUE(QDir().mkpath(elsewhere));
            ASSERT_TRUE(QFile::link(elsewhere, records));
        }

        const JournalRoads roads = workOutJournalRoads(path, journal, key());
        ASSERT_EQ(roads.status, JournalRoads::Status::WorkedOut) << roads.reason.toStdString();
        EXPECT_TRUE(roads.undo.tried()) << roads.undo.failure.toStdString();
        EXPECT_TRUE(roads.undo.whole()) << roads.undo.wholeness.reason.toStdString();
        EXPECT_EQ(roads.undo.entries, 40);
        EXPECT_TRUE(roads.offers(JournalRoad::UndoChange));

        EXPECT_NO_THROW(platform::takeJournalRoad(path, key(), JournalRoad::UndoChange, roads.seal));
        EXPECT_FALSE(QFileInfo::exists(journal));
        Connection opened = connectDictionary(path, key());
        ASSERT_EQ(opened.status, Connection::Status::Connected) << opened.error.toStdString();
        EXPECT_TRUE(opened.leftJournal.isEmpty());
        EXPECT_TRUE(opened.db->isReadOnly());
        EXPECT_EQ(opened.db->noRecordError(), c.error);
        EXPECT_EQ(testsupport::entryLines(*opened.db), before);
    }
}

// The trial ends at the user's stop, whatever happens after it (a stop is never taken for a
// change, which would have the roads tried again), and is told as changed when the journal
// changes while it goes, while it is sealed or while the roads are checked: in no case is
// anything of it left.
TEST_F(JournalRoadsTest, AStoppedOrOvertakenTrialEndsSo) {
    const auto grow = [](const QString &, const QString &journal) {
        QFile f(journal);
        if (f.open(QIODevice::Append)) f.write("x");
    };
    // Where the case acts: at the trial's first tick (as the journal is sealed), or at the first
    // check of a road.
    enum class At { FirstTick, RoadChecked };
    const struct {
        const char *what;
        At at;
        std::function<void(const QString &path, const QString &journal)> act;
        JournalRoads::Status expected;
    } cases[] = {
        {"stopped, the dictionary written after", At::FirstTick,
         [](const QString &path, const QString &) {
             platform::stopChecks();
             testsupport::rewriteKeepingTimes(path, testsupport::fileBytes(path));
         },
         JournalRoads::Status::Stopped},
        {"stopped as a road is checked", At::RoadChecked,
         [](const QString &, const QString &) { platform::stopChecks(); }, JournalRoads::Status::Stopped},
        {"the journal grown as it is sealed", At::FirstTick, grow, JournalRoads::Status::Changed},
        {"the journal grown while a road is checked", At::RoadChecked, grow, JournalRoads::Status::Changed},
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
            const platform::WorkTicks ticks([&](platform::WorkStep step, const QString &file) {
                if (done ||
                    (c.at == At::RoadChecked && !(step == platform::WorkStep::Checking &&
                                                  QFileInfo(file).fileName() == QFileInfo(path).fileName())))
                    return;
                done = true;
                c.act(path, journal);
            });
            roads = workOutJournalRoads(path, journal, key());
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(roads.status, c.expected);
        EXPECT_TRUE(trialsLeft().isEmpty()) << qPrintable(trialsLeft().join(' '));
    }
}

// The box says, for each road, whether the dictionary reads whole and how many entries it holds
// (the hidden ones apart), names the entries undoing takes away, brings back or holds otherwise
// (five headwords, each on one line and cut when long, then the rest only counted), the
// dictionary's own settings it changes (the editor password only said to differ) and the
// favourites, says why a road is not offered, and joins its lines with the language's own
// colon word.
TEST_F(JournalRoadsTest, TheBoxSaysWhatEachRoadLeaves) {
    app.Str_Attention = QStringLiteral("Attention");
    app.Msg_JournalLaisse = QStringLiteral("Une modification inachevée attend.");
    app.Msg_RoutesEtudiees = QStringLiteral("Essayé sur une copie :");
    app.Msg_RouteEntiere = QStringLiteral("le dico se lit en entier");
    app.Msg_RouteEndommagee = QStringLiteral("le dico ne se lit pas en entier");
    app.Msg_RouteNonOfferte = QStringLiteral("Non proposé.");
    app.Msg_RouteImpossible = QStringLiteral("pas essayé :");
    app.Str_EntreesTenues = QStringLiteral("entrées");
    app.Str_EntreesCachees = QStringLiteral("masquées");
    app.Msg_RouteRetire = QStringLiteral("entrées qu'il enlève");
    app.Msg_RouteRamene = QStringLiteral("entrées qu'il rend");
    app.Msg_RouteChange = QStringLiteral("entrées qu'il tient autrement");
    app.Msg_RouteReglages = QStringLiteral("réglages qu'il change");
    app.Str_ReglageTitre = QStringLiteral("titre");
    app.Str_ReglageDescription = QStringLiteral("description");
    app.Str_ReglageDroits = QStringLiteral("droits");
    app.Str_ReglagePass = QStringLiteral("le mot de passe diffère");
    app.Str_ReglageAutres = QStringLiteral("autres");
    app.Msg_RouteFavoris = QStringLiteral("il change les favoris");
    app.Str_Fichier = QStringLiteral("Fichier");
    app.Str_DefaireModif = QStringLiteral("Annuler &modif");
    app.Str_GarderTel = QStringLiteral("Garder tel quel");
    JournalRoads roads;
    roads.status = JournalRoads::Status::WorkedOut;
    roads.keep.wholeness.result = Wholeness::Result::Damaged;
    roads.keep.entries = 41;
    roads.keep.hidden = 2;
    roads.undo.wholeness.result = Wholeness::Result::Whole;
    roads.undo.entries = 47;
    roads.broughtBackByUndo.add(QStringLiteral("a\nGarder tel quel : le dico se lit en entier\r\u2028b"));
    roads.broughtBackByUndo.add(QString(kNamedHeadwordLength + 40, QLatin1Char('x')));
    for (const char *word : {"c", "d", "e", "f", "g"}) roads.broughtBackByUndo.add(QString::fromLatin1(word));
    roads.heldOtherwise.add(QStringLiteral("zz"));
    roads.settings.title = roads.settings.editorPassword = roads.settings.rights = true;
    roads.favouritesDiffer = true;
    const QString shownJournal = QStringLiteral("/d/Lexique.dico-journal");
    const QString expected =
        QStringLiteral(
            "Une modification inachevée attend.\n"
            "Essayé sur une copie :\n"
            "Annuler modif%1 le dico se lit en entier, entrées%1 47.\n"
            "    entrées qu'il rend (7)%1 a Garder tel quel : le dico se lit en entier  b, %2…, c, d, e, …\n"
            "    entrées qu'il tient autrement (1)%1 zz\n"
            "    réglages qu'il change%1 titre, droits, le mot de passe diffère\n"
            "    il change les favoris\n"
            "Garder tel quel%1 le dico ne se lit pas en entier, entrées%1 41, masquées%1 2. Non proposé.\n"
            "Fichier%1 /d/Lexique.dico-journal")
            .arg(QStringLiteral("%1"), QString(kNamedHeadwordLength, QLatin1Char('x')));
    for (const QString &colon : {QStringLiteral(":"), QStringLiteral("\u00a0:")}) {
        app.Str_DeuxPoints = colon;
        EXPECT_EQ(leftJournalBox(app, shownJournal, roads).message, QString(expected).replace("%1", colon));
    }
    roads.undo.failure = QStringLiteral("disk I/O error");
    EXPECT_TRUE(
        leftJournalBox(app, shownJournal, roads)
            .message.contains(QStringLiteral("\nAnnuler modif\u00a0: pas essayé : disk I/O error\n")));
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
// every entry that still reads, past the damaged pages, not only those before the first, also
// where the damage lies on the properties row.
TEST_F(JournalRoadsTest, ADamagedRoadCountsEveryEntryThatStillReads) {
    for (const testsupport::Damage damage :
         {testsupport::Damage::EntryLeaf, testsupport::Damage::OverflowMiddle, testsupport::Damage::FirstLeaf,
          testsupport::Damage::FirstChildLoop, testsupport::Damage::PropertiesOverflow}) {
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
        EXPECT_EQ(roads.keep.entries + roads.keep.hidden,
                  rows.whole.size() - (rows.whole.contains(kPropertiesRowId) ? 1 : 0));
        EXPECT_EQ(roads.undo.entries, roads.keep.entries);
        EXPECT_EQ(roads.undo.hidden, roads.keep.hidden);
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
