#include "dictionary/file/structure_proof.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFileInfo>
#include <QtEndian>
#include <optional>

#include "dictionary/favourites.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/schema_check.h"
#include "dictionary/messages.h"
#include "platform/database.h"
#include "support/dictionary_fixture.h"

using namespace dico;

namespace {

// Enough entries and favourites that each table is a tree of several pages.
const char kFill[] =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 120) "
    "INSERT INTO Verbaro (mot, def, tag, visible) SELECT 'mot' || x, printf('%.80c', 'd'), 0, 1 FROM c;"
    "CREATE TABLE favoris (id INTEGER NOT NULL PRIMARY KEY, position INTEGER, entree TEXT, id_entree TEXT);"
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 60) "
    "INSERT INTO favoris (position, entree, id_entree) SELECT x, printf('%.60c', 'f'), x + 1 FROM c;";

void setRightChild(QByteArray &page, quint32 child) { qToBigEndian<quint32>(child, page.data() + 8); }

}  // namespace

class StructureProof : public testsupport::DictionaryTest {
protected:
    void SetUp() override {
        testsupport::DictionaryTest::SetUp();
        QFile::remove(structureVerdictsPath());
        app.Msg_StructureEndommagee =
            QStringLiteral("Les pages de ce fichier ne tiennent pas ensemble. Trouvé :");
        app.Msg_StructureNonVerifiee = QStringLiteral("Ce fichier n'a pas pu être vérifié.");
        setStructureProofShowing({});
    }
    void TearDown() override {
        setStructureProofShowing({});
        testsupport::DictionaryTest::TearDown();
    }

    // A dictionary of many entries and favourites, then `craft` done on it by its author.
    // A leaf of the entries' tree: the page the right-most pointer of its root names.
    quint32 entriesLeaf(const QString &path) {
        const QByteArray key = keyText(app);
        const quint32 leaf = testsupport::rightmostChild(
            testsupport::readPlainPage(path, key, int(testsupport::rootPageOf(path, key, "Verbaro"))));
        EXPECT_GT(leaf, 0u) << "the entries' root is no interior page";
        return leaf;
    }
    // The favourites' root moved onto a leaf of the entries' tree.
    void rootFavouritesOnALeaf(const QString &path) {
        testsupport::runAsAuthor(path, keyText(app),
                                 "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = " +
                                     QByteArray::number(entriesLeaf(path)) + " WHERE name = 'favoris';");
    }

    QString craftedDictionary(const QString &name, const std::function<void(const QString &)> &craft = {}) {
        const QString path = testsupport::createDictionaryIn(app, dir.path(), name);
        app.DB.reset();
        testsupport::runAsAuthor(path, keyText(app), kFill);
        if (craft) craft(path);
        return path;
    }

    // Opens the file as the program does, its favourites tidied as the window's opening does.
    void open(const QString &path) {
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        (void)refreshFavourites(*app.DB);
    }
};

// Files whose sqlite_master rows pass the schema check but whose pages do not hold together:
// each opens and reads, writes nothing while it opens, and its first write walks it once and
// is refused with the engine's words; the file stays byte for byte as it was, and a
// later opening refuses again without a second walk.
TEST_F(StructureProof, FilesWhosePagesDoNotHoldTogetherAreReadButNeverWritten) {
    struct Case {
        const char *name;
        std::function<void(const QString &)> craft;
        const char *found;  // a word of what the engine's walk says
    };
    const QByteArray key = keyText(app);
    const Case cases[] = {
        // The favourites' root is a page of the entries' tree.
        {"leaf.dico", [&](const QString &path) { rootFavouritesOnALeaf(path); }, "reference"},
        // Below distinct roots, the favourites' tree takes in a leaf of the entries' tree.
        {"shared.dico",
         [&](const QString &path) {
             const quint32 leaf = entriesLeaf(path);
             const int favourites = int(testsupport::rootPageOf(path, key, "favoris"));
             QByteArray page = testsupport::readPlainPage(path, key, favourites);
             ASSERT_GT(testsupport::rightmostChild(page), 0u);
             setRightChild(page, leaf);
             testsupport::writePlainPage(path, key, favourites, page);
         },
         "reference"},
        // A cell pointer of a leaf of the entries' tree points outside its page.
        {"cell.dico",
         [&](const QString &path) {
             const int leaf = int(entriesLeaf(path));
             QByteArray page = testsupport::readPlainPage(path, key, leaf);
             ASSERT_EQ(quint8(page.at(0)), 0x0D);
             qToBigEndian<quint16>(0xFFF0, page.data() + 8);
             testsupport::writePlainPage(path, key, leaf, page);
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = craftedDictionary(QString::fromLatin1(c.name), c.craft);
        const QByteArray before = testsupport::fileBytes(path);
        const qint64 walks = structureWalksStarted();
        open(path);
        // The opening wrote nothing and walked nothing.
        EXPECT_EQ(testsupport::fileBytes(path), before);
        EXPECT_EQ(structureWalksStarted(), walks);
        EXPECT_FALSE(app.DB->writesAdmittedAtOnce());
        EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = 2")),
                  QStringLiteral("mot1"));
        // The first write walks the file, is refused, and says so once.
        try {
            placeFavourite(*app.DB, 2, QStringLiteral("mot1"));
            ADD_FAILURE() << "the write was let through";
        } catch (const platform::DatabaseError &e) {
            EXPECT_TRUE(refusedForWriting(e));
            EXPECT_TRUE(e.message().startsWith(app.Msg_StructureEndommagee)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.found))) << e.message().toStdString();
        }
        EXPECT_EQ(structureWalksStarted(), walks + 1);
        EXPECT_THROW(dropFavourites(*app.DB), platform::DatabaseError);
        EXPECT_THROW(app.DB->execute(QStringLiteral("VACUUM")), platform::DatabaseError);
        EXPECT_EQ(structureWalksStarted(), walks + 1);
        app.DB.reset();
        EXPECT_EQ(testsupport::fileBytes(path), before);
        // The verdict is remembered: a later opening refuses without walking again.
        open(path);
        EXPECT_THROW(placeFavourite(*app.DB, 2, QStringLiteral("mot1")), platform::DatabaseError);
        EXPECT_EQ(structureWalksStarted(), walks + 1);
        app.DB.reset();
        EXPECT_EQ(testsupport::fileBytes(path), before);
    }
}

// A file whose structure holds is walked once at its first write; the program's own writes
// carry the verdict over, so its next openings write without a walk; a write by another
// program makes the next first write walk again.
TEST_F(StructureProof, AFileOfTheProgramsOwnIsWalkedOnce) {
    const QString path = craftedDictionary(QStringLiteral("bon.dico"));
    const qint64 walks = structureWalksStarted();
    open(path);
    EXPECT_FALSE(app.DB->writesAdmittedAtOnce());
    EXPECT_TRUE(replaceFavourite(*app.DB, 1, 3, QStringLiteral("mot2")));
    EXPECT_EQ(structureWalksStarted(), walks + 1);
    EXPECT_TRUE(app.DB->writesAdmittedAtOnce());
    dropFavourites(*app.DB);
    EXPECT_EQ(structureWalksStarted(), walks + 1);
    app.DB.reset();
    for (int opening = 0; opening < 2; ++opening) {
        open(path);
        EXPECT_TRUE(app.DB->writesAdmittedAtOnce());
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES (?, 0, 1)"),
                        {QStringLiteral("zz%1").arg(opening)});
        app.DB.reset();
    }
    EXPECT_EQ(structureWalksStarted(), walks + 1);
    testsupport::runAsAuthor(path, keyText(app),
                             "INSERT INTO Verbaro (mot, tag, visible) VALUES ('autre', 0, 1);");
    open(path);
    EXPECT_FALSE(app.DB->writesAdmittedAtOnce());
    app.DB->execute(QStringLiteral("DELETE FROM Verbaro WHERE mot = 'autre'"), {});
    EXPECT_EQ(structureWalksStarted(), walks + 2);
}

// The favourites' tidy-up (a favourite whose entry is gone is blanked) is made in memory: no
// opening writes it, whether the file is proven or not, and the first write after the walk
// writes it with its own.
TEST_F(StructureProof, TheOpeningWritesNothingAndTheTidyUpGoesWithTheFirstWrite) {
    const QString path = craftedDictionary(QStringLiteral("favoris.dico"), [&](const QString &p) {
        testsupport::runAsAuthor(p, keyText(app), "DELETE FROM Verbaro WHERE mot = 'mot5';");
    });
    const auto blanked = [&] {
        return app.DB->scalar(QStringLiteral("SELECT count(*) FROM favoris WHERE entree = ''")).toInt();
    };
    const auto blankInMemory = [&] {
        int blank = 0;
        for (const Favourite &f : refreshFavourites(*app.DB)) blank += f.idEntree.isEmpty() ? 1 : 0;
        return blank;
    };
    const qint64 walks = structureWalksStarted();
    for (const bool proven : {false, true}) {
        SCOPED_TRACE(proven ? "a proven file" : "a file not proven");
        const QByteArray before = testsupport::fileBytes(path);
        const platform::FileIdentity identity = platform::fileIdentity(path);
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        EXPECT_EQ(app.DB->writesAdmittedAtOnce(), proven);
        EXPECT_EQ(blankInMemory(), proven ? 2 : 1);
        EXPECT_EQ(blanked(), proven ? 1 : 0);
        EXPECT_EQ(testsupport::fileBytes(path), before);
        EXPECT_EQ(platform::fileIdentity(path), identity);
        EXPECT_EQ(structureWalksStarted(), walks + 1 - (proven ? 0 : 1));
        // The first write: the walk when one is due, then the tidy-up and the write.
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('zz', 0, 1)"), {});
        EXPECT_EQ(blanked(), proven ? 2 : 1);
        EXPECT_EQ(structureWalksStarted(), walks + 1);
        // The program's own deletion, then the next opening: a proven file.
        app.DB->execute(QStringLiteral("DELETE FROM Verbaro WHERE mot = 'mot7'"), {});
        app.DB.reset();
    }
}

// A file changed by another program keeping its size and its times (`cp -p` of a crafted file of
// the same length over a proven one, the same inode and modification time), also behind a link
// the dictionary was opened through: its next opening writes nothing into it, though one of
// its favourites waits to be blanked, and its first write walks it again and is refused.
TEST_F(StructureProof, AFileChangedKeepingItsSizeAndTimesIsWalkedAgain) {
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "opened through a link" : "opened by its name");
        const QString name = throughLink ? QStringLiteral("lien") : QStringLiteral("copie");
        const QString path = craftedDictionary(name + QStringLiteral(".dico"), [&](const QString &p) {
            testsupport::runAsAuthor(p, keyText(app), "DELETE FROM Verbaro WHERE mot = 'mot5';");
        });
        const QString opened = throughLink ? dir.file(name + QStringLiteral("-lien.dico")) : path;
        if (throughLink) {
            ASSERT_TRUE(QFile::link(path, opened));
        }
        // Proven, by a write of the program's own that tidies its favourites too.
        open(opened);
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('zz', 0, 1)"), {});
        app.DB.reset();
        // The same file with the favourites' root on a leaf of the entries, of the same length.
        const QString crafted = dir.file(name + QStringLiteral("-v2.dico"));
        ASSERT_TRUE(QFile::copy(path, crafted));
        rootFavouritesOnALeaf(crafted);
        ASSERT_EQ(QFileInfo(crafted).size(), QFileInfo(path).size());
        testsupport::rewriteKeepingTimes(path, testsupport::fileBytes(crafted));
        const QByteArray v2 = testsupport::fileBytes(path);
        const qint64 walks = structureWalksStarted();
        open(opened);
        EXPECT_EQ(testsupport::fileBytes(path), v2);
        EXPECT_EQ(structureWalksStarted(), walks);
        EXPECT_FALSE(app.DB->writesAdmittedAtOnce());
        EXPECT_THROW(app.DB->execute(QStringLiteral("DELETE FROM Verbaro WHERE mot = 'mot9'"), {}),
                     platform::DatabaseError);
        EXPECT_EQ(structureWalksStarted(), walks + 1);
        EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro WHERE mot = 'mot9'")), 1);
        app.DB.reset();
        EXPECT_EQ(testsupport::fileBytes(path), v2);
    }
}

// Within one opening: once walked, a file that another program changes is walked again at the
// next write, and refused when its pages no longer hold together.
TEST_F(StructureProof, AFileChangedByAnotherProgramAfterItsWalkIsWalkedAgain) {
    const QString path = craftedDictionary(QStringLiteral("pendant.dico"));
    open(path);
    app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('zz', 0, 1)"), {});
    const qint64 walks = structureWalksStarted();
    EXPECT_TRUE(app.DB->writesAdmittedAtOnce());
    rootFavouritesOnALeaf(path);  // while the dictionary is open
    const QByteArray changed = testsupport::fileBytes(path);
    EXPECT_FALSE(app.DB->writesAdmittedAtOnce());
    try {
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('yy', 0, 1)"), {});
        ADD_FAILURE() << "the write was let through";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(refusedForWriting(e)) << e.message().toStdString();
    }
    EXPECT_EQ(structureWalksStarted(), walks + 1);
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(path), changed);
}

// A write asked while the walk runs (the walk's box keeps the event loop going) is refused, and
// the write that asked for the walk goes through once it proves the file.
TEST_F(StructureProof, AWriteAskedWhileTheWalkRunsIsRefused) {
    const QString path = craftedDictionary(QStringLiteral("marche.dico"));
    open(path);
    bool asked = false;
    std::optional<QString> refusal;
    StructureProofShowing showing;
    showing.waitForWalk = [&](StructureWalkRun &run) {
        if (!asked) {
            asked = true;
            try {
                app.DB->execute(
                    QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('pendant', 0, 1)"), {});
            } catch (const platform::DatabaseError &e) {
                if (refusedForWriting(e)) refusal = e.message();
            }
        }
        return run.result();
    };
    setStructureProofShowing(showing);
    const qint64 walks = structureWalksStarted();
    app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('apres', 0, 1)"), {});
    EXPECT_TRUE(asked);
    ASSERT_TRUE(refusal) << "the write asked during the walk was let through";
    EXPECT_TRUE(refusal->startsWith(app.Msg_StructureNonVerifiee)) << refusal->toStdString();
    EXPECT_EQ(structureWalksStarted(), walks + 1);
    const auto count = [&](const char *mot) {
        return app.DB
            ->scalar(QStringLiteral("SELECT count(*) FROM Verbaro WHERE mot = ?"), {QString::fromLatin1(mot)})
            .toInt();
    };
    EXPECT_EQ(count("pendant"), 0);
    EXPECT_EQ(count("apres"), 1);
}

// A walk the user stops proves nothing and is not remembered: the write is refused, and the
// next write walks again.
TEST_F(StructureProof, AStoppedWalkRefusesTheWriteAndIsNotRemembered) {
    const QString path = craftedDictionary(QStringLiteral("arret.dico"));
    StructureProofShowing showing;
    showing.waitForWalk = [](StructureWalkRun &run) {
        run.stop();
        return run.result();
    };
    setStructureProofShowing(showing);
    const qint64 walks = structureWalksStarted();
    open(path);
    try {
        placeFavourite(*app.DB, 2, QStringLiteral("mot1"));
        ADD_FAILURE() << "the write was let through";
    } catch (const platform::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(app.Msg_StructureNonVerifiee)) << e.message().toStdString();
    }
    setStructureProofShowing({});
    EXPECT_TRUE(replaceFavourite(*app.DB, 1, 3, QStringLiteral("mot2")));
    EXPECT_EQ(structureWalksStarted(), walks + 2);
}

// An old record that the opening completes is a write like any other: a file whose pages hold
// together is walked at its opening and gets its whole record; one that fails the walk opens
// with its record as it is, and nothing is written into it.
TEST_F(StructureProof, AnOldRecordIsCompletedOnlyInAFileWhosePagesHoldTogether) {
    const QString oldRecord = testsupport::distinctRecordValues().mid(0, 53).join(QStringLiteral("\r\n"));
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        const QString path =
            craftedDictionary(whole ? QStringLiteral("ancien.dico") : QStringLiteral("ancien-partage.dico"),
                              [&](const QString &p) {
                                  testsupport::storeNotes(app, p, oldRecord);
                                  if (!whole) rootFavouritesOnALeaf(p);
                              });
        const QByteArray before = testsupport::fileBytes(path);
        const qint64 walks = structureWalksStarted();
        Connection connection = connectDictionary(path, keyText(app));
        ASSERT_EQ(connection.status, Connection::Status::Connected);
        const OpenedDictionary opened = installDictionary(app, path, std::move(connection));
        EXPECT_EQ(opened.recordWritten, whole);
        EXPECT_EQ(structureWalksStarted(), walks + 1);
        EXPECT_EQ(testsupport::fileBytes(path) == before, !whole);
        app.DB.reset();
    }
}
