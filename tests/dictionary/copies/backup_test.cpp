#include "dictionary/copies/backup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>

#include "app/print_qstring.h"
#include "dictionary/copies/copy_records.h"
#include "dictionary/copies/file_copy.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/file/database_length.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/integrity.h"
#include "dictionary/maintenance.h"
#include "dictionary/messages.h"
#include "i18n/language_switch.h"
#include "platform/work_tick.h"
#include "support/dictionary_fixture.h"

using namespace dico;

using Backup = testsupport::DictionaryTest;

namespace {

const QDateTime kWhen(QDate(2026, 3, 5), QTime(9, 7, 3));

}  // namespace

TEST_F(Backup, CopyNamesCarryTheDateAndTime) {
    EXPECT_EQ(backupPrefix(kWhen), QStringLiteral("copie_du_05-03-2026_a_09h07min03s_"));
    EXPECT_EQ(backupPrefix(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5))),
              QStringLiteral("copie_du_01-01-2026_a_00h00min05s_"));
    EXPECT_EQ(backupPrefix(kWhen).size(), 34);
    struct Case {
        const char *name;
        bool isCopy;
    };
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
    testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("sous/a.png")), "sub a");
    testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("sous/plus/c.png")), "c");
    QDir().mkpath(QDir(pictures).filePath(QStringLiteral("vide")));
    ASSERT_TRUE(QFile::link(QStringLiteral("a.png"), QDir(pictures).filePath(QStringLiteral("lien.png"))));
    app.BackupPath = QDir(dir.path()).filePath(QStringLiteral("copies")) + QLatin1Char('/');
    QDir().mkpath(app.BackupPath);

    const BackupOutcome out = makeBackupCopy(app, kWhen);
    ASSERT_EQ(out.result, BackupOutcome::Result::Success);
    EXPECT_TRUE(out.ok());
    // The copy's name: the date and time, the tag of the dictionary's folder, its file name.
    const QString tagged =
        QStringLiteral("copie_du_05-03-2026_a_09h07min03s_") + backupFolderTag(app.DicoPathName);
    EXPECT_EQ(backupFolderTag(app.DicoPathName).size(), 8);
    const QString copy = QDir(app.BackupPath).filePath(tagged + QStringLiteral("_Lexique.dico"));
    EXPECT_EQ(out.copyPath, copy);
    const Connection c = connectDictionary(copy, keyText(app));
    ASSERT_EQ(c.status, Connection::Status::Connected);
    EXPECT_EQ(c.db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 2);
    const QString copiedPictures = QDir(app.BackupPath).filePath(tagged + QStringLiteral("_Lexique_img"));
    EXPECT_EQ(testsupport::fileBytes(QDir(copiedPictures).filePath(QStringLiteral("a.png"))), "a");
    EXPECT_EQ(testsupport::fileBytes(QDir(copiedPictures).filePath(QStringLiteral("sous/a.png"))), "sub a");
    EXPECT_EQ(testsupport::fileBytes(QDir(copiedPictures).filePath(QStringLiteral("sous/plus/c.png"))), "c");
    EXPECT_TRUE(QFileInfo(QDir(copiedPictures).filePath(QStringLiteral("vide"))).isDir());
    EXPECT_TRUE(QFileInfo(QDir(copiedPictures).filePath(QStringLiteral("lien.png"))).isSymLink());
    EXPECT_EQ(QDir(app.BackupPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2)
        << "no working files";

    const BoxText box = backupBox(app, out);
    EXPECT_EQ(box.title, QStringLiteral("Faire une sauvegarde de ce dico"));
    EXPECT_EQ(box.message, QStringLiteral("Copie réussie.\nFichier : ") + copy);
}

// A dictionary that another program changes while it is copied (a sync or indexing tool setting
// its times, here at each piece of the copy) is copied once more: changed once, the backup is
// made whole; changed again, no backup is made and the box says so in its own words, not as a
// fault of the disk; no working file is left in the copies' folder.
TEST_F(Backup, ADictionaryChangedWhileItIsCopiedIsCopiedAgainOnceThenRefusedInItsOwnWords) {
    i18n::SwitchLanguage(app, 1);  // the words of the French table
    for (const int changes : {1, 2}) {
        SCOPED_TRACE(changes);
        const QString place = dir.file(QString::number(changes));
        QDir().mkpath(place);
        testsupport::createDictionaryIn(app, place, QStringLiteral("Lexique.dico"));
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('chat', 1, 1)"));
        app.BackupPath = QDir(place).filePath(QStringLiteral("copies")) + QLatin1Char('/');
        QDir().mkpath(app.BackupPath);
        int left = changes;
        BackupOutcome out;
        {
            const platform::WorkTicks ticking([&](platform::WorkStep step, const QString &) {
                if (step != platform::WorkStep::Copying || left == 0) return;
                --left;
                const timespec times[2] = {{1000000000 + left, 0}, {1000000000 + left, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(app.DicoPathName).constData(), times, 0),
                          0);
            });
            out = makeBackupCopy(app, kWhen);
        }
        EXPECT_EQ(left, 0);
        const QStringList copies = QDir(app.BackupPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (changes == 1) {
            ASSERT_EQ(out.result, BackupOutcome::Result::Success);
            EXPECT_FALSE(out.sourceChanged);
            const Connection c = connectDictionary(out.copyPath, keyText(app));
            ASSERT_EQ(c.status, Connection::Status::Connected);
            EXPECT_EQ(c.db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 2);
            EXPECT_EQ(copies.size(), 1) << qPrintable(copies.join(' '));
        } else {
            ASSERT_EQ(out.result, BackupOutcome::Result::CopyFailed);
            EXPECT_TRUE(out.sourceChanged);
            EXPECT_EQ(out.failedItem, QDir::toNativeSeparators(app.DicoPathName));
            EXPECT_EQ(
                backupBox(app, out).message.toStdString(),
                (app.Msg_OperationImpossible +
                 QStringLiteral("\nLa copie n'a pas pu se faire.\nLe dictionnaire a été modifié par un "
                                "autre programme pendant sa copie\u00A0: aucune sauvegarde n'a été faite "
                                "cette fois.\nFichier\u00A0: ") +
                 out.failedItem)
                    .toStdString());
            EXPECT_EQ(copies, QStringList()) << qPrintable(copies.join(' '));
        }
    }
}

TEST_F(Backup, NoCopyIsTakenWhileATransactionIsOpen) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    app.BackupPath = dir.path();
    {
        platform::Transaction tx(*app.DB);
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot) VALUES ('à moitié')"));
        EXPECT_EQ(makeBackupCopy(app, kWhen).result, BackupOutcome::Result::CopyFailed);
    }
    EXPECT_FALSE(
        QFileInfo::exists(dir.file(backupCopyPrefix(kWhen, app.DicoPathName) + QStringLiteral("a.dico"))));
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
    for (const QString &setting : {QString(), dir.file(QStringLiteral("absent/"))}) {
        app.BackupPath = setting;
        const BackupOutcome out = makeBackupCopy(app, kWhen);
        ASSERT_EQ(out.result, BackupOutcome::Result::Success);
        const QString prefix = backupCopyPrefix(kWhen, app.DicoPathName);
        EXPECT_EQ(out.copyPath, QDir(documents).filePath(prefix + QStringLiteral("b.dico")));
        EXPECT_FALSE(QFileInfo::exists(QDir(documents).filePath(prefix + QStringLiteral("b_img"))));
        QFile::remove(out.copyPath);
    }
    app.DicoPathName = dir.file(QStringLiteral("gone.dico"));
    EXPECT_EQ(makeBackupCopy(app, kWhen).result, BackupOutcome::Result::NoAccess);
}

TEST_F(Backup, CopyFileOrFolderReportsFailures) {
    const QString source = dir.file(QStringLiteral("source.txt"));
    testsupport::writeFile(source, "contenu");
    EXPECT_FALSE(CopyFileOrFolder(source, dir.file(QStringLiteral("pas/de/dossier/copie.txt"))));
    EXPECT_FALSE(
        CopyFileOrFolder(dir.file(QStringLiteral("absent.txt")), dir.file(QStringLiteral("copie.txt"))));

    const QString into = dir.file(QStringLiteral("dans"));
    QDir().mkpath(into);
    EXPECT_TRUE(CopyFileOrFolder(source, into));
    EXPECT_EQ(testsupport::fileBytes(QDir(into).filePath(QStringLiteral("source.txt"))), "contenu");
    const QString existing = dir.file(QStringLiteral("existant.txt"));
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
    // The copy, its pictures and the record of the copies' verdicts.
    EXPECT_EQ(QDir(app.BackupPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              3);
    EXPECT_TRUE(QFileInfo(QDir(app.BackupPath).filePath(copyRecordsName(app.DicoPathName))).isFile());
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
        EXPECT_EQ(backupBox(app, out).message, app.Msg_MemeNom + "\nFolder : " + folder);
    }
    // The pictures folder copy itself refuses a target inside its source.
    EXPECT_FALSE(copyPicturesFolder(pictures, pictures, QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(QDir(pictures).filePath(QStringLiteral("x"))));
    // Beside the pictures folder, with a name that starts like it, the copy is made.
    app.BackupPath = dir.file(QStringLiteral("c_img2"));
    QDir().mkpath(app.BackupPath);
    EXPECT_TRUE(makeBackupCopy(app, kWhen).ok());
}

namespace {

// Appends `bytes` zero bytes to the file.
void appendZeros(const QString &path, qint64 bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(QByteArray(bytes, '\0')), bytes);
}

// The backup copies of `dicoPath` in `folder`.
QStringList copiesIn(const QString &folder, const QString &dicoPath) {
    QStringList copies;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (isBackupCopyOf(name, dicoPath)) copies << name;
    return copies;
}

}  // namespace

// A file is what its database holds: ten megabytes of zeros past the last page are neither
// copied nor read, and neither the file nor its copy is called damaged for them.
TEST_F(Backup, ACopyHoldsTheDatabasesPagesAndNothingPastThem) {
    const QString dicos = QDir(dir.path()).filePath(QStringLiteral("dicos"));
    QDir().mkpath(dicos);
    const QString path = testsupport::makeDictionary(
        dicos, QStringLiteral("Lexique.dico"), {{"chat", "<p>un chat</p>", "", ""}, {"chien", "", "", ""}});
    const qint64 databaseSize = QFileInfo(path).size();
    appendZeros(path, 10 * 1024 * 1024);
    EXPECT_TRUE(checkDictionaryWhole(path, keyText(app)).whole());
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    app.BackupPath = QDir(dir.path()).filePath(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);

    const BackupOutcome out = makeBackupCopy(app, kWhen);
    ASSERT_EQ(out.result, BackupOutcome::Result::Success) << out.error.toStdString();
    EXPECT_EQ(QFileInfo(out.copyPath).size(), databaseSize);
    EXPECT_TRUE(checkDictionaryWhole(out.copyPath, keyText(app)).whole());
    const Connection c = connectDictionary(out.copyPath, keyText(app));
    ASSERT_EQ(c.status, Connection::Status::Connected);
    EXPECT_EQ(c.db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 3);

    // What lies past the database is told at opening, and cut off when the user says so.
    EXPECT_EQ(bytesPastDatabase(path, *app.DB, true), 10 * 1024 * 1024);
    const ProvenCut cut = provenCut(path, *app.DB, keyText(app));
    EXPECT_EQ(cut.bytes, 10 * 1024 * 1024);
    QString error;
    ASSERT_TRUE(cutToDatabase(path, *app.DB, cut, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), databaseSize);
    EXPECT_EQ(bytesPastDatabase(path, *app.DB, true), 0);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 3);
    EXPECT_TRUE(checkDictionaryWhole(path, keyText(app)).whole());
}

// A dictionary opened through a link: what lies past its database is that of the file the link
// leads to, told and cut there, the link left a link.
TEST_F(Backup, PastTheDatabaseIsMeasuredAndCutInTheFileALinkLeadsTo) {
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("Lexique.dico"),
                                                     {{"chat", "<p>un chat</p>", "", ""}});
    const qint64 databaseSize = QFileInfo(path).size();
    appendZeros(path, 1024 * 1024);
    const QString link = dir.file(QStringLiteral("lien.dico"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(testsupport::openDictionary(app, link));
    EXPECT_EQ(bytesPastDatabase(link, *app.DB, true), 1024 * 1024);
    QString error;
    ASSERT_TRUE(cutToDatabase(link, *app.DB, provenCut(link, *app.DB, keyText(app)), &error))
        << error.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), databaseSize);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesPastDatabase(link, *app.DB, true), 0);
}

// Six closings of a damaged dictionary, three whole copies kept from before: the whole copies
// stay, and beside them one damaged copy at most, whether the file changed between the closings
// or not; an unchanged damaged file makes no new copy.
TEST_F(Backup, ClosingsOfADamagedDictionaryLeaveTheWholeCopiesAndOneDamagedCopy) {
    const QString dicos = QDir(dir.path()).filePath(QStringLiteral("dicos"));
    QDir().mkpath(dicos);
    const QString path =
        testsupport::makeDictionary(dicos, QStringLiteral("Lexique.dico"),
                                    {{QStringLiteral("alpha"), QStringLiteral("<p>a</p>"), {}, {}},
                                     {QStringLiteral("long"), testsupport::longDefinition(), {}, {}}});
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    app.BackupPath = QDir(dir.path()).filePath(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    QStringList whole;
    for (int i = 0; i < 3; ++i) {
        const BackupOutcome out = makeBackupCopy(app, kWhen.addSecs(i));
        ASSERT_TRUE(out.ok());
        whole << QFileInfo(out.copyPath).fileName();
    }
    app.DB.reset();
    testsupport::flipByteInLastPage(path);
    ASSERT_TRUE(testsupport::openDictionary(app, path));

    for (int closing = 0; closing < 6; ++closing) {
        SCOPED_TRACE(closing);
        if (closing % 3 == 2) {  // the file changed since the last closing (its time, here)
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(closing),
                                         QFileDevice::FileModificationTime));
        }
        const QStringList before = copiesIn(app.BackupPath, path);
        const BackupOutcome made = makeBackupCopy(app, kWhen.addSecs(100 + closing));
        ASSERT_EQ(made.result, BackupOutcome::Result::Damaged);
        EXPECT_EQ(made.newestWhole, whole.last());
        const RotationOutcome out = rotateBackupCopies(
            {app.BackupPath, path, keyText(app), 3, QFileInfo(made.copyPath).fileName(), false, {}});
        EXPECT_TRUE(out.justMadeDamaged);
        EXPECT_EQ(out.newestWhole, whole.last());
        EXPECT_EQ(out.damaged, QStringList{QFileInfo(made.copyPath).fileName()});
        const QStringList after = copiesIn(app.BackupPath, path);
        for (const QString &name : whole) EXPECT_TRUE(after.contains(name)) << name.toStdString();
        EXPECT_EQ(after.size(), whole.size() + 1) << after.join(QLatin1Char(' ')).toStdString();
        if (closing % 3 != 2 && closing > 0) {
            EXPECT_EQ(after, before) << "no new copy of an unchanged file";
        }
    }
}

// Two instances closing the same dictionary in the same second: the other's copy put in place
// under the same name while this one was made, this copy takes a free name (dated a second
// earlier, past a copy there already); both stay whole, each with its pictures, and no copy is
// refused as "busy".
TEST_F(Backup, ASecondCopyInTheSameSecondTakesAFreeName) {
    for (const bool earlierTaken : {false, true}) {
        SCOPED_TRACE(earlierTaken ? "the second before taken too" : "the second before free");
        testsupport::TempFolder here;
        testsupport::createDictionaryIn(app, here.path(), QStringLiteral("Lexique.dico"));
        testsupport::writeFile(here.file(QStringLiteral("Lexique_img/a.png")), "a");
        app.BackupPath = here.file(QStringLiteral("copies"));
        QDir().mkpath(app.BackupPath);
        const QString first =
            QDir(app.BackupPath)
                .filePath(backupCopyPrefix(kWhen, app.DicoPathName) + QStringLiteral("Lexique.dico"));
        const QString earlier = QDir(app.BackupPath)
                                    .filePath(backupCopyPrefix(kWhen.addSecs(-1), app.DicoPathName) +
                                              QStringLiteral("Lexique.dico"));
        const QString earliest = QDir(app.BackupPath)
                                     .filePath(backupCopyPrefix(kWhen.addSecs(-2), app.DicoPathName) +
                                               QStringLiteral("Lexique.dico"));
        if (earlierTaken) {
            ASSERT_TRUE(makeBackupCopy(app, kWhen.addSecs(-1)).ok());
        }
        BackupOutcome other;
        bool otherMade = false;
        setCopyStepHook([&](CopyStep step) {
            if (step != CopyStep::PicturesCopied || otherMade) return;
            otherMade = true;
            other = makeBackupCopy(app, kWhen);  // the other instance's closing
        });
        const BackupOutcome out = makeBackupCopy(app, kWhen);
        setCopyStepHook({});
        ASSERT_EQ(other.result, BackupOutcome::Result::Success);
        EXPECT_EQ(other.copyPath, QDir::toNativeSeparators(first));
        ASSERT_EQ(out.result, BackupOutcome::Result::Success) << out.error.toStdString();
        EXPECT_EQ(out.copyPath, QDir::toNativeSeparators(earlierTaken ? earliest : earlier));
        for (const QString &copy : {first, earlier, earliest}) {
            if (copy == earliest && !earlierTaken) continue;
            EXPECT_EQ(checkDictionaryWhole(copy, keyText(app)).result, Wholeness::Result::Whole);
            EXPECT_EQ(
                testsupport::fileBytes(QDir(picturesFolderPath(copy)).filePath(QStringLiteral("a.png"))),
                "a");
        }
        app.DB.reset();
    }
}
