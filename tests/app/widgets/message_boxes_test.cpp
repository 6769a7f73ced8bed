/*
 * Provokes failures in saving and reading settings and in opening a help page, then compares the
 * title and text of the message box with what is expected. The tests set the message texts on a
 * local Verbaro, point XDG_CONFIG_HOME at a temporary place, and create a BoxReader before the
 * call that is to show a box. Saves that succeed are checked through the file they leave.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "app/widgets/settings_ui.h"
#include "support/box_reader.h"
#include "support/small_disk.h"
#include "support/test_support.h"

namespace {

using testsupport::BoxReader;

// Points the configuration folder somewhere else for one test.
class ConfigFolder {
public:
    // The old value is read in the initializer, before the body overwrites the variable. Declared
    // after the temporary folder, this object is destroyed first, so the variable is restored
    // while that folder object still exists.
    explicit ConfigFolder(const QString &path) : old_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    ~ConfigFolder() { qputenv("XDG_CONFIG_HOME", old_); }

private:
    QByteArray old_;
};

void setTexts(Verbaro &app) {
    app.Str_Attention = "Attention";
    app.Msg_OperationImpossible = "Opération impossible.";
    app.Str_Erreur = "Erreur";
    app.Str_DeuxPoints = " :";
    app.Msg_ErreurBrowser = "Le navigateur ne s'ouvre pas.";
    app.Msg_InfoParametres = "Paramètres";
    app.Msg_ErreurChargement = "Erreur de chargement.";
    app.Msg_ParametresParDefaut = "Paramètres par défaut.";
    app.Msg_ParametresNonEnregistres = "Les paramètres n'ont pas pu être gardés.";
    app.Msg_RaisonNonCree = "ne peut pas être créé";
    app.Msg_DisquePlein = "Le disque est plein.";
}

}  // namespace

// With a plain file named verbaro in the way, the settings folder cannot be created. The box joins
// the general message, a blank line, the path that failed and the reason, and the language chosen
// in memory stays 5.
TEST(SettingsMessages, FailedSaveIsShownAndSettingsStay) {
    Verbaro app;
    setTexts(app);
    Verbaro::ValeursParDefaut();
    app.Langue = 5;
    testsupport::TempFolder dir;
    QFile blocker(dir.file("verbaro"));  // a file where the settings folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ConfigFolder config(dir.path());
    BoxReader box;
    EXPECT_FALSE(Verbaro::SauveParametres());
    EXPECT_EQ(box.title, "Attention");
    EXPECT_EQ(box.text, QStringLiteral("Les paramètres n'ont pas pu être gardés.\r\n\r\n") +
                            dir.file("verbaro") + QStringLiteral("\nne peut pas être créé"));
    EXPECT_EQ(app.Langue, 5);
}

// On a full disk the save says so, and the file as it was stays.
TEST(SettingsMessages, ASaveOnAFullDiskIsToldAndKeepsTheFileAsItWas) {
    testsupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    Verbaro app;
    setTexts(app);
    Verbaro::ValeursParDefaut();
    ConfigFolder config(disk.path());
    // The first save, with language 2, gives the reference bytes. Language 5 is set only after the
    // disk is full, so the failing save has a changed setting to write and the comparison can
    // reveal a touched file.
    app.Langue = 2;
    ASSERT_TRUE(Verbaro::SauveParametres());
    const QByteArray old = testsupport::fileBytes(disk.file("verbaro/verbaro.cfg"));
    disk.fill();
    app.Langue = 5;
    BoxReader box;
    EXPECT_FALSE(Verbaro::SauveParametres());
    EXPECT_EQ(box.title, "Attention");
    // The path named here is the settings file itself, since its folder already exists from the
    // first save.
    EXPECT_EQ(box.text, QStringLiteral("Les paramètres n'ont pas pu être gardés.\r\n\r\n") +
                            disk.file("verbaro/verbaro.cfg") + QStringLiteral("\nLe disque est plein."));
    EXPECT_TRUE(testsupport::fileBytes(disk.file("verbaro/verbaro.cfg")) == old);
}

// A failed save is said once: the saves that follow it (the list's width, the quit's) fail
// without a word while the failure is the same; once a save succeeds, a new failure is said.
TEST(SettingsMessages, AFailureIsSaidOnceUntilASaveSucceeds) {
    // Traced through the count: three failures give 1, the successful save adds nothing, and two
    // more failures give 2 with the same text as before.
    Verbaro app;
    setTexts(app);
    Verbaro::ValeursParDefaut();
    testsupport::TempFolder dir;
    ConfigFolder config(dir.path());
    const QString file = dir.file("verbaro/verbaro.cfg");
    ASSERT_TRUE(QDir().mkpath(file));  // a folder under the settings file's name: the writer refuses it
    BoxReader box;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Verbaro::SauveParametres());
    EXPECT_EQ(box.count, 1);
    ASSERT_TRUE(QDir(file).removeRecursively());
    EXPECT_TRUE(Verbaro::SauveParametres());
    EXPECT_EQ(box.count, 1);
    // The successful save left a real file under this name, which has to go before a folder can
    // take its place and block the writer again.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Verbaro::SauveParametres());
    EXPECT_EQ(box.count, 2);
    EXPECT_EQ(box.texts.value(0), box.texts.value(1));
    ASSERT_TRUE(QDir(file).removeRecursively());
    // What has been told outlives the local Verbaro, so a last successful save is needed to clear
    // it.
    EXPECT_TRUE(Verbaro::SauveParametres());  // the next test begins with nothing told
}

TEST(SettingsMessages, SaveWritesTheUsersFile) {
    Verbaro app;
    Verbaro::ValeursParDefaut();
    testsupport::TempFolder dir;
    ConfigFolder config(dir.path());
    EXPECT_TRUE(Verbaro::SauveParametres());
    EXPECT_TRUE(QFile::exists(dir.file("verbaro/verbaro.cfg")));
}

TEST(SettingsMessages, ReadErrorMessage) {
    Verbaro app;
    setTexts(app);
    BoxReader box;
    ShowSettingsReadError();
    EXPECT_EQ(box.title, QStringLiteral("Paramètres"));
    EXPECT_EQ(box.text, QStringLiteral("Erreur de chargement.\r\nParamètres par défaut."));
}

TEST(HelpPages, MissingHelpPageIsReported) {
    Verbaro app;
    setTexts(app);
    // Language 1 is what makes the expected path run through doc/fr.
    app.Langue = 1;
    BoxReader box;
    Verbaro::AfficheAide("Sommaire", "no-such-page.html");
    EXPECT_EQ(box.title, "Attention");
    // "Erreur : " is Str_Erreur, then Str_DeuxPoints with its leading space, then one more space.
    // Only the start and the end of the path are compared, as the folder before doc depends on
    // where the program lies.
    EXPECT_TRUE(box.text.startsWith("Le navigateur ne s'ouvre pas.\r\n\r\nErreur : "));
    EXPECT_TRUE(box.text.contains("doc/fr/no-such-page.html"));
}
