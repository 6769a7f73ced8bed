/*
 * Backs up real dictionaries in the fixture's folder and checks names, copied contents, refusals
 * and the message shown. A typical test creates a dictionary in app, sets app.BackupPath and makes
 * that folder, calls makeBackupCopy with a fixed time, then inspects the outcome, the folder and
 * the text from backupBox. The folder has to exist before the call, since an empty or missing one
 * sends the copy to Documents. Using one fixed time makes each copy's name predictable, so two
 * backups of the same dictionary in the same folder aim at the same name.
 */
#include "dictionary/backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstring>

#include "dictionary/dico_file.h"
#include "dictionary/messages.h"
#include "support/dictionary_fixture.h"

using namespace dico;

using Backup = testsupport::DictionaryTest;

namespace {

// Day, month, hour, minute and second are all below ten, so a missing leading zero would show in
// the name; day 5 and month 3 differ, so swapping them would show too.
const QDateTime kWhen(QDate(2026, 3, 5), QTime(9, 7, 3));

}  // namespace

TEST_F(Backup, CopyNamesCarryTheDateAndTime) {
    EXPECT_EQ(backupPrefix(kWhen), QStringLiteral("copie_du_05-03-2026_a_09h07min03s_"));
    EXPECT_EQ(backupPrefix(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5))),
              QStringLiteral("copie_du_01-01-2026_a_00h00min05s_"));
    // The length is constant because each field is zero-padded: 9 for "copie_du_", 10 for the
    // date, 3 for "_a_", 11 for "09h07min03s" and 1 for the last underscore make 34.
    EXPECT_EQ(backupPrefix(kWhen).size(), 34);
    struct Case {
        const char *name;
        bool isCopy;
    };
    // What follows the 34 characters must be exactly the dictionary's file name: an extra "x_"
    // before it or ".bak" after it is refused. The prefix is held to its exact shape as well, so a
    // one-digit day or "mn" for "min" is no copy name.
    const Case cases[] = {
        {"copie_du_05-03-2026_a_09h07min03s_lexique.dico", true},
        {"copie_du_05-03-2026_a_09h07min03s_x_lexique.dico", false},
        {"copie_du_05-03-2026_a_09h07min03s_lexique.dico.bak", false},
        {"copie_du_5-03-2026_a_09h07min03s_lexique.dico", false},
        {"copie_du_05-03-2026_a_09h07mn03s_lexique.dico", false},
        {"lexique.dico", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isBackupCopyName(QString::fromUtf8(c.name), QStringLiteral("lexique.dico")), c.isCopy)
            << c.name;
    // The name refused above for lexique.dico is accepted here, because the answer depends on
    // which dictionary is asked about.
    EXPECT_TRUE(isBackupCopyName(QStringLiteral("copie_du_05-03-2026_a_09h07min03s_x_lexique.dico"),
                                 QStringLiteral("x_lexique.dico")));
}

TEST_F(Backup, OpenDictionaryIsCopiedWithItsWholePicturesTree) {
    const QString dicos = QDir(dir.path()).filePath(QStringLiteral("dicos"));
    QDir().mkpath(dicos);
    testsupport::createDictionaryIn(app, dicos, QStringLiteral("Lexique.dico"));
    app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('chat', 1, 1)"));
    const QString pictures = QDir(dicos).filePath(QStringLiteral("Lexique_img"));
    testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("a.png")), "a");
    // The same file name at two levels with different contents: a copy that flattened the tree
    // would overwrite one with the other.
    testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("sous/a.png")), "sub a");
    testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("sous/plus/c.png")), "c");
    // An empty folder holds no file that would cause it to be created, so the copy has to carry
    // folders in their own right.
    QDir().mkpath(QDir(pictures).filePath(QStringLiteral("vide")));
    // The link's target is relative, so it is resolved from the folder the link lies in.
    ASSERT_TRUE(QFile::link(QStringLiteral("a.png"), QDir(pictures).filePath(QStringLiteral("lien.png"))));
    // The setting ends with a slash here, and the expected path below has a single separator all
    // the same.
    app.BackupPath = QDir(dir.path()).filePath(QStringLiteral("copies")) + QLatin1Char('/');
    QDir().mkpath(app.BackupPath);

    const BackupOutcome out = makeBackupCopy(app, kWhen);
    ASSERT_EQ(out.result, BackupOutcome::Result::Success);
    EXPECT_TRUE(out.ok());
    // The copy's name: the date and time, the tag of the dictionary's folder, its file name.
    const QString tagged =
        QStringLiteral("copie_du_05-03-2026_a_09h07min03s_") + backupFolderTag(app.DicoPathName);
    // The tag has a fixed width, so this copy's name is 34 + 8 + 1 + 12 = 55 characters long:
    // prefix, tag, underscore, "Lexique.dico".
    EXPECT_EQ(backupFolderTag(app.DicoPathName).size(), 8);
    const QString copy = QDir(app.BackupPath).filePath(tagged + QStringLiteral("_Lexique.dico"));
    EXPECT_EQ(out.copyPath, copy);
    const Connection c = connectDictionary(copy, keyText(app));
    ASSERT_EQ(c.status, Connection::Status::Connected);
    // Only one row was inserted above; the other is already there in a newly created dictionary.
    EXPECT_EQ(c.db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 2);
    const QString copiedPictures = QDir(app.BackupPath).filePath(tagged + QStringLiteral("_Lexique_img"));
    EXPECT_EQ(testsupport::fileBytes(QDir(copiedPictures).filePath(QStringLiteral("a.png"))), "a");
    EXPECT_EQ(testsupport::fileBytes(QDir(copiedPictures).filePath(QStringLiteral("sous/a.png"))), "sub a");
    EXPECT_EQ(testsupport::fileBytes(QDir(copiedPictures).filePath(QStringLiteral("sous/plus/c.png"))), "c");
    EXPECT_TRUE(QFileInfo(QDir(copiedPictures).filePath(QStringLiteral("vide"))).isDir());
    // The link must arrive as a link, not as a second file with the contents of a.png.
    EXPECT_TRUE(QFileInfo(QDir(copiedPictures).filePath(QStringLiteral("lien.png"))).isSymLink());
    // The two entries are the copied dictionary and its pictures folder.
    EXPECT_EQ(QDir(app.BackupPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2)
        << "no working files";

    const BoxText box = backupBox(app, out);
    EXPECT_EQ(box.title, QStringLiteral("Faire une sauvegarde de ce dico"));
    EXPECT_EQ(box.message, QStringLiteral("Copie réussie.\nFichier : ") + copy);
}

TEST_F(Backup, NoCopyIsTakenWhileATransactionIsOpen) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    app.BackupPath = dir.path();
    {
        // The inner block bounds the life of the transaction: it ends at the closing brace, which
        // is what lets the later backup succeed.
        platform::Transaction tx(*app.DB);
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot) VALUES ('à moitié')"));
        EXPECT_EQ(makeBackupCopy(app, kWhen).result, BackupOutcome::Result::CopyFailed);
    }
    // The copies' folder is also the dictionary's own folder here, so the check looks for the
    // copy's full name rather than for an empty folder.
    EXPECT_FALSE(
        QFileInfo::exists(dir.file(backupCopyPrefix(kWhen, app.DicoPathName) + QStringLiteral("a.dico"))));
    // With no failed item or error text in the outcome, the message stops after its second line.
    EXPECT_EQ(backupBox(app, {BackupOutcome::Result::CopyFailed, {}, {}, {}, {}}).message,
              app.Msg_OperationImpossible + QStringLiteral("\nLa copie n'a pas pu se faire."));
    // Once it is closed the copy is made, and the database is still usable.
    EXPECT_TRUE(makeBackupCopy(app, kWhen).ok());
    app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot) VALUES ('après')"));
}

TEST_F(Backup, WithoutBackupFolderTheCopyGoesToDocuments) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("b.dico"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    // Two ways to have no usable folder: no setting at all, and a setting whose folder does not
    // exist. The missing folder is not a failure; both lead to Documents.
    for (const QString &setting : {QString(), dir.file(QStringLiteral("absent/"))}) {
        app.BackupPath = setting;
        const BackupOutcome out = makeBackupCopy(app, kWhen);
        ASSERT_EQ(out.result, BackupOutcome::Result::Success);
        const QString prefix = backupCopyPrefix(kWhen, app.DicoPathName);
        EXPECT_EQ(out.copyPath, QDir(documents).filePath(prefix + QStringLiteral("b.dico")));
        // This dictionary has no pictures folder, so the backup succeeds without making one.
        EXPECT_FALSE(QFileInfo::exists(QDir(documents).filePath(prefix + QStringLiteral("b_img"))));
        // Both rounds use the same time and so the same name; the copy is removed so that the
        // second round starts without it.
        QFile::remove(out.copyPath);
    }
    // The database is still open, but the path now names no file: that gives NoAccess, not
    // CopyFailed.
    app.DicoPathName = dir.file(QStringLiteral("gone.dico"));
    EXPECT_EQ(makeBackupCopy(app, kWhen).result, BackupOutcome::Result::NoAccess);
}

TEST_F(Backup, CopyFileOrFolderReportsFailures) {
    const QString source = dir.file(QStringLiteral("source.txt"));
    testsupport::writeFile(source, "contenu");
    // Missing parent folders of the target are not created.
    EXPECT_FALSE(CopyFileOrFolder(source, dir.file(QStringLiteral("pas/de/dossier/copie.txt"))));
    EXPECT_FALSE(
        CopyFileOrFolder(dir.file(QStringLiteral("absent.txt")), dir.file(QStringLiteral("copie.txt"))));

    const QString into = dir.file(QStringLiteral("dans"));
    QDir().mkpath(into);
    // When the target is an existing folder, the file goes into it under its own name.
    EXPECT_TRUE(CopyFileOrFolder(source, into));
    EXPECT_EQ(testsupport::fileBytes(QDir(into).filePath(QStringLiteral("source.txt"))), "contenu");
    const QString existing = dir.file(QStringLiteral("existant.txt"));
    // The old content is longer than the new, 24 bytes against 7, so an overwrite that did not
    // shorten the file would leave a tail.
    testsupport::writeFile(existing, "ancien contenu plus long");
    EXPECT_TRUE(CopyFileOrFolder(source, existing));
    EXPECT_EQ(testsupport::fileBytes(existing), "contenu");

    // A folder whose sub-folder cannot be made in the destination: false, earlier items stay.
    const QString folder = dir.file(QStringLiteral("dossier"));
    testsupport::writeFile(QDir(folder).filePath(QStringLiteral("s/x.png")), "x");
    const QString dest = dir.file(QStringLiteral("dest"));
    testsupport::writeFile(QDir(dest).filePath(QStringLiteral("s")), "a file where the folder goes");
    EXPECT_FALSE(CopyFileOrFolder(folder, dest));
    // The destination folder is never created.
    EXPECT_FALSE(CopyFileOrFolder(dir.file(QStringLiteral("dans")), dir.file(QStringLiteral("dans2"))));
}

// A backup whose pictures folder cannot be wholly copied is no backup: nothing stays under its
// name (a restore of it would replace the pictures by part of them), and the box says the copy
// failed, even for the automatic backup at closing.
TEST_F(Backup, PicturesThatCannotBeCopiedLeaveNoBackup) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("c.dico"));
    const QString pictures = dir.file(QStringLiteral("c_img"));
    testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("a.png")), "a");
    // A named pipe is no file the copy can take.
    ASSERT_EQ(mkfifo(QFile::encodeName(QDir(pictures).filePath(QStringLiteral("tube"))).constData(), 0600),
              0);
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    const BackupOutcome out = makeBackupCopy(app, kWhen);
    EXPECT_EQ(out.result, BackupOutcome::Result::CopyFailed);
    EXPECT_FALSE(out.ok());
    // Hidden entries are listed too, so a leftover working file with a dot name would also fail
    // the test.
    EXPECT_EQ(QDir(app.BackupPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    // The box says which picture could not be copied, and why.
    EXPECT_EQ(backupBox(app, out).message,
              app.Msg_OperationImpossible + QStringLiteral("\nLa copie n'a pas pu se faire.\n") +
                  app.Str_Erreur + QStringLiteral(" : ") + QString::fromLocal8Bit(strerror(EINVAL)) +
                  QStringLiteral("\nFichier : ") +
                  QDir::toNativeSeparators(QDir(pictures).filePath(QStringLiteral("tube"))));
    // A second backup in the same second replaces the first.
    QFile::remove(QDir(pictures).filePath(QStringLiteral("tube")));
    EXPECT_TRUE(makeBackupCopy(app, kWhen).ok());
    testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("b.png")), "b");
    const BackupOutcome again = makeBackupCopy(app, kWhen);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(QDir(picturesFolderPath(again.copyPath)).entryList(QDir::Files),
              QStringList({"a.png", "b.png"}));
    // Still one dictionary and one pictures folder after two backups: the second took the place of
    // both instead of adding a pair.
    EXPECT_EQ(QDir(app.BackupPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              2);
}

// A copies' folder inside the pictures folder would copy that folder into itself, level after
// level: refused with its box before anything is copied.
TEST_F(Backup, ACopiesFolderInsideThePicturesFolderIsRefusedBeforeCopying) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("c.dico"));
    const QString pictures = dir.file(QStringLiteral("c_img"));
    testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("a.png")), "a");
    QDir().mkpath(QDir(pictures).filePath(QStringLiteral("copies/plus")));
    ASSERT_TRUE(
        QFile::link(QDir(pictures).filePath(QStringLiteral("copies")), dir.file(QStringLiteral("lien"))));
    app.Msg_MemeNom = QStringLiteral("You cannot copy this file onto itself.");
    app.Str_Dossier = QStringLiteral("Folder");
    // The pictures folder itself, a folder two levels below it, and a link that lies outside but
    // leads inside. The last shows that comparing the paths as written is not enough.
    for (const QString &folder : {pictures, QDir(pictures).filePath(QStringLiteral("copies/plus")),
                                  dir.file(QStringLiteral("lien"))}) {
        app.BackupPath = folder;
        const BackupOutcome out = makeBackupCopy(app, kWhen);
        EXPECT_EQ(out.result, BackupOutcome::Result::InsidePictures) << qPrintable(folder);
        EXPECT_EQ(QDir(pictures).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList({"a.png", "copies"}));
        EXPECT_EQ(QDir(QDir(pictures).filePath(QStringLiteral("copies/plus")))
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        // The box names the folder as it was set, so for the link it shows the link's path and not
        // where it leads.
        EXPECT_EQ(backupBox(app, out).message, app.Msg_MemeNom + "\nFolder : " + folder);
    }
    // The pictures folder copy itself refuses a target inside its source.
    EXPECT_FALSE(copyPicturesFolder(pictures, pictures, QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(QDir(pictures).filePath(QStringLiteral("x"))));
    // Beside the pictures folder, with a name that starts like it, the copy is made.
    app.BackupPath = dir.file(QStringLiteral("c_img2"));
    // The path of c_img2 begins with the text of c_img, so a plain prefix test without the
    // separator would wrongly refuse it.
    QDir().mkpath(app.BackupPath);
    EXPECT_TRUE(makeBackupCopy(app, kWhen).ok());
}
