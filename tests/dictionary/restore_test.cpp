#include "dictionary/restore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "dictionary/backup.h"
#include "dictionary/dico_file.h"
#include "dictionary/messages.h"
#include "support/dictionary_fixture.h"

using namespace dico;

namespace {

qint64 entryCount(Verbaro &app, const QString &path) {
    const Connection c = connectDictionary(path, keyText(app));
    return c.db ? c.db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong() : -1;
}

QStringList folderItems(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// An open dictionary "Lexique.dico" with one picture, and a backup copy of it taken before
// an entry and a second picture were added.
struct RestoreFixture {
    testsupport::TempFolder dir;
    Verbaro app;
    QString dicos, path, pictures, copy;

    RestoreFixture() {
        testsupport::setFrenchTexts(app);
        dicos = QDir(dir.path()).filePath(QStringLiteral("dicos"));
        QDir().mkpath(dicos);
        path = testsupport::createDictionaryIn(app, dicos, QStringLiteral("Lexique.dico"));
        pictures = picturesFolderPath(path);
        testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("ancienne.png")), "old");
        app.BackupPath = QDir(dir.path()).filePath(QStringLiteral("copies"));
        QDir().mkpath(app.BackupPath);
        const BackupOutcome out = makeBackupCopy(app, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        EXPECT_TRUE(out.ok());
        copy = out.copyPath;
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 1, 1)"));
        QFile::remove(QDir(pictures).filePath(QStringLiteral("ancienne.png")));
        testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("nouvelle.png")), "new");
    }
};

}  // namespace

TEST(Restore, BackupCopyReplacesTheOpenDictionaryAndItsPictures) {
    RestoreFixture f;
    int closes = 0;
    const RestoreOutcome out = restoreBackup(f.app, f.copy, [&] {
        ++closes;
        EXPECT_FALSE(f.app.DB) << "the connection is closed before the window forgets the dictionary";
    });
    ASSERT_EQ(out.result, RestoreOutcome::Result::Restored);
    EXPECT_EQ(out.path, QDir::toNativeSeparators(f.path));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(entryCount(f.app, f.path), 1);
    EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("ancienne.png")});
    EXPECT_EQ(folderItems(f.dicos),
              (QStringList{QStringLiteral("Lexique.dico"), QStringLiteral("Lexique_img")}));
    EXPECT_TRUE(QFileInfo(f.copy).isFile()) << "the backup copy stays";
    EXPECT_EQ(restoreBox(f.app, out).message, QStringLiteral("Opération réussie."));
    EXPECT_EQ(restoreBox(f.app, out).align, 1);
}

TEST(Restore, CopyWithoutPicturesLeavesTheDictionaryNone) {
    RestoreFixture f;
    QDir(picturesFolderPath(f.copy)).removeRecursively();
    ASSERT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
    EXPECT_FALSE(QFileInfo::exists(f.pictures));
    EXPECT_EQ(entryCount(f.app, f.path), 1);
}

TEST(Restore, PicturesAreMadeWhenTheDictionaryHadNone) {
    RestoreFixture f;
    QDir(f.pictures).removeRecursively();
    ASSERT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::Restored);
    EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("ancienne.png")});
}

TEST(Restore, RefusalsLeaveTheOpenDictionaryWholeAndOpen) {
    RestoreFixture f;
    const QString text = QDir(f.dir.path()).filePath(QStringLiteral("texte.dico"));
    testsupport::writeFile(text, "pas un dico");
    // Another copy whose pictures folder is the dictionary's own.
    const QString twin = QDir(f.dir.path()).filePath(QStringLiteral("jumeau/Lexique.dico"));
    QDir().mkpath(QFileInfo(twin).absolutePath());
    ASSERT_TRUE(QFile::copy(f.copy, twin));
    ASSERT_TRUE(QFile::link(f.pictures, picturesFolderPath(twin)));

    struct Case {
        QString chosen;
        RestoreOutcome::Result result;
    };
    const Case cases[] = {
        {f.path, RestoreOutcome::Result::SameFile},
        {twin, RestoreOutcome::Result::SameFile},
        {text, RestoreOutcome::Result::NotADictionary},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        int closes = 0;
        const RestoreOutcome out = restoreBackup(f.app, c.chosen, [&] { ++closes; });
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(closes, 0);
        ASSERT_TRUE(f.app.DB && f.app.DB->isOpen());
        EXPECT_EQ(f.app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 2);
        EXPECT_EQ(folderItems(f.pictures), QStringList{QStringLiteral("nouvelle.png")});
        EXPECT_EQ(folderItems(f.dicos),
                  (QStringList{QStringLiteral("Lexique.dico"), QStringLiteral("Lexique_img")}));
        EXPECT_TRUE(restoreBox(f.app, out).message.startsWith(f.app.Msg_OperationImpossible));
    }

    const QString open = f.app.DicoPathName;
    f.app.DicoPathName = QDir(f.dicos).filePath(QStringLiteral("absent.dico"));
    EXPECT_EQ(restoreBackup(f.app, f.copy).result, RestoreOutcome::Result::DictionaryMissing);
    f.app.DicoPathName = open;
}
