// Installing a dictionary delivered beside the program into the dictionaries folder.
#include "dictionary/copies/delivered_dictionary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/verbaro.h"
#include "support/test_support.h"

using namespace dico;
using Outcome = DeliveredInstall::Outcome;
using testsupport::fileBytes;
using testsupport::writeFile;

namespace {

// Each test gets a fresh temporary root with the program and dictionaries folders made in it. The
// documents and desktop folders are only named, so they exist just where a test creates them.
struct Delivered : ::testing::Test {
    Verbaro app;
    testsupport::TempFolder root;
    DeliveredPlaces places;
    QString program, dicos;

    void SetUp() override {
        program = root.file(QStringLiteral("program"));
        dicos = root.file(QStringLiteral("dicos"));
        QDir().mkpath(program);
        QDir().mkpath(dicos);
        places.programFolder = program;
        // Native separators and a closing slash are given here, which is why the tests turn
        // installedPath back with fromNativeSeparators before comparing it with a QDir path.
        places.dicosPath = QDir::toNativeSeparators(dicos + QLatin1Char('/'));
        places.documents = root.file(QStringLiteral("documents"));
        places.desktop = root.file(QStringLiteral("desktop"));
        // The record lies outside the dictionaries folder, so a listing of that folder's files
        // shows dictionaries alone.
        places.recordFile = root.file(QStringLiteral("config/delivered.cfg"));
    }
    // The marker, the dictionary and (optionally) a pictures folder of one picture.
    void deliver(const QByteArray &markerLine = "Lexique.dico\r\nOther.dico\r\n", bool pictures = true) {
        // The default marker has two lines ended by CR LF: the install must drop the CR as well,
        // or the name would not match the file on disk.
        writeFile(QDir(program).filePath(QString::fromLatin1(kBundleMarker)), markerLine);
        writeFile(QDir(program).filePath(QStringLiteral("Lexique.dico")), "delivered dictionary");
        if (pictures) writeFile(QDir(program).filePath(QStringLiteral("Lexique_img/a.png")), "picture");
    }
    // True for a folder as well as a file, so it serves for Lexique_img too.
    bool inProgram(const QString &name) const { return QFileInfo::exists(QDir(program).filePath(name)); }
};

}  // namespace

// Three installs in a row on the same folders: the second and third depend on what the one before
// left on disk.
TEST_F(Delivered, InstallsTheDictionaryAndPicturesThenRemovesTheDeliveredFiles) {
    deliver();
    const DeliveredInstall done = installDeliveredDictionary(places);
    // Fatal on failure, as the checks below read the paths of a finished install.
    ASSERT_EQ(done.outcome, Outcome::Installed);
    EXPECT_FALSE(done.editorModeOn());
    EXPECT_EQ(done.name, QStringLiteral("Lexique.dico"));  // the second line is not read
    EXPECT_EQ(done.picturesName, QStringLiteral("Lexique_img"));
    EXPECT_EQ(QDir::fromNativeSeparators(done.installedPath),
              QDir(dicos).filePath(QStringLiteral("Lexique.dico")));
    EXPECT_FALSE(done.renamed);
    EXPECT_FALSE(done.leftInPlace);
    EXPECT_EQ(fileBytes(done.installedPath), QByteArray("delivered dictionary"));
    EXPECT_EQ(fileBytes(QDir(dicos).filePath(QStringLiteral("Lexique_img/a.png"))), QByteArray("picture"));
    EXPECT_FALSE(inProgram(QString::fromLatin1(kBundleMarker)));
    EXPECT_FALSE(inProgram(QStringLiteral("Lexique.dico")));
    EXPECT_FALSE(inProgram(QStringLiteral("Lexique_img")));

    // The build (or a folder that could not be emptied) puts the same files back: while the
    // installed copy exists, nothing is installed again.
    deliver();
    const DeliveredInstall again = installDeliveredDictionary(places);
    EXPECT_EQ(again.outcome, Outcome::AlreadyInstalled);
    EXPECT_TRUE(again.editorModeOn());
    EXPECT_TRUE(inProgram(QStringLiteral("Lexique.dico")));
    // A second install would show here as a further name beside the first, such as "Lexique
    // (2).dico".
    EXPECT_EQ(QDir(dicos).entryList(QDir::Files), QStringList{QStringLiteral("Lexique.dico")});

    // Once the user has removed the installed copy, it is installed afresh.
    QFile::remove(done.installedPath);
    // No new delivery is needed, because the AlreadyInstalled run left the files in the program
    // folder. The pictures of the first install are still in the dictionaries folder, so only the
    // outcome is checked, not the name.
    EXPECT_EQ(installDeliveredDictionary(places).outcome, Outcome::Installed);
}

// A name is free only if neither the dictionary nor its pictures folder exists: "Lexique" is taken
// by a dictionary, "Lexique (2)" by pictures alone, so both parts go to "Lexique (3)".
TEST_F(Delivered, NeverReplacesADictionaryOfTheSameName) {
    writeFile(QDir(dicos).filePath(QStringLiteral("Lexique.dico")), "the user's own");
    writeFile(QDir(dicos).filePath(QStringLiteral("Lexique (2)_img/b.png")), "the user's picture");
    deliver();
    const DeliveredInstall done = installDeliveredDictionary(places);
    ASSERT_EQ(done.outcome, Outcome::Installed);
    EXPECT_TRUE(done.renamed);
    // "Lexique (2)" has a pictures folder already: the next free name is taken.
    EXPECT_EQ(QFileInfo(done.installedPath).fileName(), QStringLiteral("Lexique (3).dico"));
    EXPECT_EQ(fileBytes(QDir(dicos).filePath(QStringLiteral("Lexique.dico"))), QByteArray("the user's own"));
    EXPECT_EQ(fileBytes(QDir(dicos).filePath(QStringLiteral("Lexique (3)_img/a.png"))),
              QByteArray("picture"));
    // The delivered pictures are not merged into the folder that was already there.
    EXPECT_FALSE(QFileInfo::exists(QDir(dicos).filePath(QStringLiteral("Lexique (2)_img/a.png"))));
}

// Two of the lines end in .dico but hold a path, and the last has nothing before the extension, so
// checking the extension alone would not be enough.
TEST_F(Delivered, MarkersThatNameNoPlainDictionaryAreDeleted) {
    for (const QByteArray &line : {QByteArray(""), QByteArray("notes.txt"), QByteArray("../Lexique.dico"),
                                   QByteArray("sub/Lexique.dico"), QByteArray(".dico")}) {
        // Written anew on each pass, since the pass before deleted the marker.
        deliver(line);
        const DeliveredInstall done = installDeliveredDictionary(places);
        EXPECT_EQ(done.outcome, Outcome::BadMarker) << line.constData();
        EXPECT_TRUE(done.editorModeOn());
        EXPECT_FALSE(inProgram(QString::fromLatin1(kBundleMarker))) << line.constData();
        EXPECT_TRUE(inProgram(QStringLiteral("Lexique.dico")));
    }
}

TEST_F(Delivered, NameWithBlanksAndCapitalsQualifies) {
    deliver("  Lexique.DICO  \n", false);
    // deliver() writes the name in small letters; the rename makes the file match the marker where
    // the file system tells case apart.
    QFile::rename(QDir(program).filePath(QStringLiteral("Lexique.dico")),
                  QDir(program).filePath(QStringLiteral("Lexique.DICO")));
    const DeliveredInstall done = installDeliveredDictionary(places);
    ASSERT_EQ(done.outcome, Outcome::Installed);
    // The extension is accepted in capitals and keeps its spelling in the installed name.
    EXPECT_EQ(QFileInfo(done.installedPath).fileName(), QStringLiteral("Lexique.DICO"));
    EXPECT_EQ(done.picturesName, QStringLiteral("Lexique_img"));
    // picturesName is filled in even when no pictures were delivered, so it does not prove that
    // the folder exists.
    EXPECT_FALSE(QFileInfo::exists(QDir(dicos).filePath(QStringLiteral("Lexique_img"))));
}

// The steps share one set of folders, and their order matters: the marker written for the missing
// dictionary is the one the NotAFile step reads.
TEST_F(Delivered, OutcomesThatInstallNothing) {
    // No marker at all: the ordinary start.
    DeliveredInstall done = installDeliveredDictionary(places);
    EXPECT_EQ(done.outcome, Outcome::NoMarker);
    EXPECT_TRUE(done.editorModeOn());

    // The named dictionary is missing: the marker stays for the next start.
    writeFile(QDir(program).filePath(QString::fromLatin1(kBundleMarker)), "Lexique.dico");
    done = installDeliveredDictionary(places);
    EXPECT_EQ(done.outcome, Outcome::Absent);
    EXPECT_TRUE(done.editorModeOn());
    EXPECT_TRUE(inProgram(QString::fromLatin1(kBundleMarker)));

    // A folder of that name: nothing happens, editor mode is not switched on.
    QDir(program).mkdir(QStringLiteral("Lexique.dico"));
    done = installDeliveredDictionary(places);
    EXPECT_EQ(done.outcome, Outcome::NotAFile);
    EXPECT_FALSE(done.editorModeOn());
    // The folder must go before deliver() can write a file under the same name.
    QDir(program).rmdir(QStringLiteral("Lexique.dico"));

    // The dictionaries folder is the program's own folder.
    deliver();
    places.dicosPath = program;
    done = installDeliveredDictionary(places);
    EXPECT_EQ(done.outcome, Outcome::SameFolder);
    // Editor mode stays off here, as after NotAFile and Installed; the other outcomes tested in
    // this file switch it on.
    EXPECT_FALSE(done.editorModeOn());
    EXPECT_TRUE(inProgram(QString::fromLatin1(kBundleMarker)));
    EXPECT_TRUE(inProgram(QStringLiteral("Lexique_img/a.png")));

    // No dictionaries, documents or desktop folder.
    places.dicosPath = root.file(QStringLiteral("gone"));
    // The files come from the SameFolder step, which left them in place.
    done = installDeliveredDictionary(places);
    EXPECT_EQ(done.outcome, Outcome::NoDestination);
    EXPECT_TRUE(done.editorModeOn());
    EXPECT_TRUE(inProgram(QStringLiteral("Lexique.dico")));
}

TEST_F(Delivered, AMissingDictionariesFolderSendsItToDocuments) {
    QDir().mkpath(places.documents);
    // Only the documents folder exists besides the program's, so the install has a single place to
    // fall back on.
    places.dicosPath = root.file(QStringLiteral("gone/"));
    deliver();
    const DeliveredInstall done = installDeliveredDictionary(places);
    ASSERT_EQ(done.outcome, Outcome::Installed);
    EXPECT_EQ(QDir::fromNativeSeparators(done.installedPath),
              QDir(places.documents).filePath(QStringLiteral("Lexique.dico")));
    EXPECT_TRUE(QFileInfo::exists(QDir(places.documents).filePath(QStringLiteral("Lexique_img/a.png"))));
}

TEST_F(Delivered, AProgramFolderThatCannotBeWrittenInstallsOnce) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    deliver();
    // Without write permission the files can still be read and copied, but no entry can be removed
    // from the folder, so the marker stays.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const DeliveredInstall done = installDeliveredDictionary(places);
    // Not fatal, unlike in the other tests, so that the permissions are given back below even if
    // it fails.
    EXPECT_EQ(done.outcome, Outcome::Installed);
    EXPECT_TRUE(done.leftInPlace);
    // The same marker is met again, and the install must recognise its earlier copy, or each start
    // would add another.
    EXPECT_EQ(installDeliveredDictionary(places).outcome, Outcome::AlreadyInstalled);
    // Write permission is needed again for the temporary folder to be emptied.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
