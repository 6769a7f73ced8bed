#include "dictionary/file/recent_dictionaries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "support/small_disk.h"
#include "support/test_support.h"

using namespace dico;

namespace {

using testsupport::fileBytes;
using testsupport::writeFile;

// The real file in the test's throw-away configuration folder, removed before each test, with
// a few dictionary files that exist.
class RecentDictionaries : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(QFileInfo(recentDictionariesFilePath()).absolutePath()).removeRecursively();
        for (int i = 0; i < 15; ++i) {
            const QString path = dir.file(QStringLiteral("dico %1.dico").arg(i));
            writeFile(path, "x");
            dicos.append(path);
        }
        QObject::connect(&app, &Verbaro::FavorisChanged, [this] { ++changes; });
    }
    QString file() const { return recentDictionariesFilePath(); }

    Verbaro app;
    testsupport::TempFolder dir;
    QStringList dicos;
    int changes = 0;
};

}  // namespace

TEST(RecentList, PutFirstAndRemoveLast) {
    QStringList list{"/b", "/a", "/c", "/a"};
    putFirst(list, "/a", "/a");
    EXPECT_EQ(list, (QStringList{"/a", "/b", "/c"}));  // every older twin goes
    putFirst(list, "/B", "/B");                        // file names are case-sensitive: another file
    EXPECT_EQ(list, (QStringList{"/B", "/a", "/b", "/c"}));
    putFirst(list, "c", "/c");  // named another way: still listed once
    EXPECT_EQ(list, (QStringList{"/c", "/B", "/a", "/b"}));

    list = {"/x", "/y", "/x"};
    EXPECT_TRUE(removeLast(list, "/x"));
    EXPECT_EQ(list, (QStringList{"/x", "/y"}));  // only the lower one
    EXPECT_FALSE(removeLast(list, "/z"));
    EXPECT_EQ(list, (QStringList{"/x", "/y"}));
}

TEST_F(RecentDictionaries, UsingDictionariesRewritesTheFileWithTheNewestFirst) {
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(file()).absolutePath()));  // the folder is made
    EXPECT_TRUE(Verbaro::UpdateFavoris(dicos[0], dicos[0]));
    EXPECT_TRUE(Verbaro::UpdateFavoris(dicos[1], dicos[1]));
    EXPECT_TRUE(Verbaro::UpdateFavoris(dicos[0], dicos[0]));
    EXPECT_EQ(app.Favoris, (QStringList{dicos[0], dicos[1]}));
    EXPECT_EQ(fileBytes(file()), dicos[0].toUtf8() + "\r\n" + dicos[1].toUtf8() + "\r\n\r\n\r\n");
    EXPECT_EQ(changes, 3);

    // A relative file name is stored as the full path.
    const QString current = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(Verbaro::UpdateFavoris("dico 2.dico", "dico 2.dico"));
    QDir::setCurrent(current);
    EXPECT_EQ(app.Favoris.first(), dicos[2]);

    // No file: refused before anything changes.
    const QByteArray before = fileBytes(file());
    EXPECT_FALSE(Verbaro::UpdateFavoris(dicos[3], QString()));
    EXPECT_EQ(app.Favoris, (QStringList{dicos[2], dicos[0], dicos[1]}));
    EXPECT_EQ(fileBytes(file()), before);
    EXPECT_EQ(changes, 4);
}

TEST_F(RecentDictionaries, RemovingEntries) {
    for (int i = 2; i >= 0; --i) Verbaro::UpdateFavoris(dicos[i], dicos[i]);
    const QByteArray before = fileBytes(file());

    EXPECT_TRUE(Verbaro::SupprimeUnFavori("/nowhere.dico"));  // nothing to remove: no write
    EXPECT_EQ(fileBytes(file()), before);
    EXPECT_EQ(changes, 3);

    EXPECT_TRUE(Verbaro::SupprimeUnFavori(dicos[1]));
    EXPECT_EQ(app.Favoris, (QStringList{dicos[0], dicos[2]}));
    EXPECT_TRUE(Verbaro::SupprimeUnFavori(dicos[0]));
    EXPECT_TRUE(Verbaro::SupprimeUnFavori(dicos[2]));
    EXPECT_TRUE(app.Favoris.isEmpty());
    EXPECT_EQ(fileBytes(file()), "\r\n\r\n");  // from which the next start restores nothing
    EXPECT_TRUE(loadRecentDictionaries(file()).paths.isEmpty());
}

TEST_F(RecentDictionaries, OnlyAFileCanBeOpenedFromTheList) {
    EXPECT_TRUE(isOpenable(dicos[0]));
    EXPECT_FALSE(isOpenable(dir.path()));  // a folder now stands there
    EXPECT_FALSE(isOpenable(dir.file("gone.dico")));
    EXPECT_FALSE(isOpenable(QString()));
}

TEST_F(RecentDictionaries, WriteFailuresAreReportedAndLoseNothing) {
    // A folder where the file should be: the list changes, the folder stays, the caller is told,
    // in the interface's language.
    i18n::SwitchLanguage(app, 3);
    QDir().mkpath(file());
    QString error;
    EXPECT_FALSE(Verbaro::UpdateFavoris(dicos[0], dicos[0], &error));
    EXPECT_EQ(error, QDir::toNativeSeparators(file()) + ": ist ein Ordner");
    EXPECT_EQ(app.Favoris, QStringList{dicos[0]});
    EXPECT_TRUE(QFileInfo(file()).isDir());

    // A file where the folder should be.
    const QString folder = QFileInfo(file()).absolutePath();
    QDir(folder).removeRecursively();
    writeFile(QDir(folder).absolutePath() + "_", "");
    QFile::rename(QDir(folder).absolutePath() + "_", folder);
    error.clear();
    EXPECT_FALSE(writeRecentFile(file(), {dicos[0]}, &error));
    EXPECT_EQ(error, QDir::toNativeSeparators(folder) + ": kann nicht erstellt werden");
    EXPECT_TRUE(QFileInfo(folder).isFile());
    QFile::remove(folder);
}

// A path holding a line end would be written as two lines: the entry dropped at the next start
// and its second half looked up as a path of its own. It is refused, and never written.
TEST_F(RecentDictionaries, APathHoldingALineEndIsNeverWrittenBroken) {
    app.Msg_CheminFinDeLigne = QStringLiteral("its path holds a line end");
    ASSERT_TRUE(Verbaro::UpdateFavoris(dicos[0], dicos[0]));
    const QByteArray before = fileBytes(file());
    for (const char *end : {"\n", "\r", "\r\n"}) {
        const QString broken =
            dir.file(QStringLiteral("un") + QLatin1String(end) + QStringLiteral("deux.dico"));
        writeFile(broken, "x");
        QString error;
        EXPECT_FALSE(Verbaro::UpdateFavoris(broken, broken, &error));
        EXPECT_EQ(error, app.Msg_CheminFinDeLigne);
        EXPECT_EQ(app.Favoris, QStringList{dicos[0]});
        EXPECT_EQ(fileBytes(file()), before);

        // Handed to the writer among others, it is left out; the others read back whole.
        ASSERT_TRUE(writeRecentFile(file(), {dicos[1], broken, dicos[2]}));
        EXPECT_EQ(fileBytes(file()), dicos[1].toUtf8() + "\r\n" + dicos[2].toUtf8() + "\r\n\r\n\r\n");
        EXPECT_EQ(loadRecentDictionaries(file()).paths, (QStringList{dicos[1], dicos[2]}));
        ASSERT_TRUE(writeRecentFile(file(), app.Favoris));
    }
}

// On a full disk the list's file is kept as it was and the writer says why.
TEST_F(RecentDictionaries, AFullDiskKeepsTheListFileAndSaysWhy) {
    testsupport::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString onDisk = disk.file(QStringLiteral("verbaro/favoris.cfg"));
    ASSERT_TRUE(writeRecentFile(onDisk, {dicos[0]}));
    const QByteArray before = fileBytes(onDisk);
    disk.fill();
    QString error;
    EXPECT_FALSE(writeRecentFile(onDisk, {dicos[1], dicos[0]}, &error));
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(fileBytes(onDisk), before);
    EXPECT_EQ(QDir(disk.file(QStringLiteral("verbaro"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("favoris.cfg")});
}

TEST(RecentFile, ReadsAnyLineEndUpToTheFirstBlankLine) {
    testsupport::TempFolder dir;
    const QString path = dir.file("favoris.cfg");
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"/a\r\n/b\r\n\r\n\r\n", {"/a", "/b"}},
        {"/a\n/b\n", {"/a", "/b"}},
        {"/a\r/b\r", {"/a", "/b"}},
        {"/a\r\n/b\n/c\r/d", {"/a", "/b", "/c", "/d"}},  // mixed, last line unterminated
        {"/a\n\n/b\n", {"/a"}},
        {"/a\n   \n/b\n", {"/a"}},   // a line of spaces ends the list too
        {"  /a b \n", {"  /a b "}},  // lines are kept as they stand
        {"\n/a\n", {}},
        {"", {}},
        {"/d\xc3\xa9j\xc3\xa0.dico\r\n", {QString::fromUtf8("/déjà.dico")}},
        {"\xef\xbb\xbf/a\r\n", {"/a"}},
    };
    for (const Case &c : cases) {
        writeFile(path, c.bytes);
        const ReadResult read = readRecentFile(path);
        EXPECT_EQ(read.status, ReadResult::Status::Read);
        EXPECT_EQ(read.lines, c.lines) << c.bytes.toStdString();
    }

    QByteArray fifteen;
    for (int i = 1; i <= 15; ++i) fifteen += "/p" + QByteArray::number(i) + "\r\n";
    writeFile(path, fifteen);
    const QStringList twelve = readRecentFile(path).lines;
    ASSERT_EQ(twelve.size(), kMaxLinesRead);
    EXPECT_EQ(twelve.first(), "/p1");
    EXPECT_EQ(twelve.last(), "/p12");

    EXPECT_EQ(readRecentFile(dir.file("missing.cfg")).status, ReadResult::Status::NoFile);
    EXPECT_EQ(readRecentFile(dir.path()).status, ReadResult::Status::NoFile);
    EXPECT_EQ(readRecentFile(QString()).status, ReadResult::Status::NoFile);
}

TEST_F(RecentDictionaries, LoadingDropsMissingPathsAndRewritesOnlyThen) {
    // Fifteen existing paths: twelve come back, the file is left with all fifteen.
    for (int i = 14; i >= 0; --i) Verbaro::UpdateFavoris(dicos[i], dicos[i]);
    const QByteArray all = fileBytes(file());
    LoadResult load = loadRecentDictionaries(file());
    EXPECT_TRUE(load.ok);
    EXPECT_FALSE(load.dropped);
    EXPECT_EQ(load.paths, dicos.mid(0, 12));
    EXPECT_EQ(fileBytes(file()), all);

    // The third no longer exists: lines 1, 2 and 4-12, and the file holds only those.
    QFile::remove(dicos[2]);
    load = loadRecentDictionaries(file());
    EXPECT_TRUE(load.ok);
    EXPECT_TRUE(load.dropped);
    QStringList expected = dicos.mid(0, 12);
    expected.removeAt(2);
    EXPECT_EQ(load.paths, expected);
    EXPECT_EQ(readRecentFile(file()).lines, expected);

    // A folder counts as existing; the same path twice stays twice.
    writeFile(file(), (dir.path() + "\n" + dicos[0] + "\n" + dicos[0] + "\n").toUtf8());
    EXPECT_EQ(loadRecentDictionaries(file()).paths, (QStringList{dir.path(), dicos[0], dicos[0]}));

    // No file: nothing read, nothing created.
    QFile::remove(file());
    load = loadRecentDictionaries(file());
    EXPECT_TRUE(load.ok);
    EXPECT_TRUE(load.paths.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(RecentDictionaries, AnUnreadableFileIsKept) {
    // Reading the process's own memory at offset 0 fails with an input/output error, whoever
    // runs the test; a link to it stands for a file that cannot be read.
    QDir().mkpath(QFileInfo(file()).absolutePath());
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), file()));
    LoadResult load = loadRecentDictionaries(file());
    EXPECT_FALSE(load.ok);
    EXPECT_FALSE(load.error.isEmpty());
    EXPECT_TRUE(load.paths.isEmpty());
    EXPECT_EQ(QFileInfo(file()).symLinkTarget(), QStringLiteral("/proc/self/mem"));
    QFile::remove(file());

    if (geteuid() != 0) {  // permissions do not stop the superuser
        writeFile(file(), (dicos[0] + "\r\n").toUtf8());
        QFile::setPermissions(file(), QFileDevice::WriteOwner);
        load = loadRecentDictionaries(file());
        EXPECT_FALSE(load.ok);
        QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(fileBytes(file()), (dicos[0] + "\r\n").toUtf8());
    }
}

TEST(RecentList, FileSitsBesideTheSettingsFile) {
    Verbaro app;
    EXPECT_EQ(QFileInfo(recentDictionariesFilePath()).fileName(), "favoris.cfg");
    EXPECT_EQ(QFileInfo(recentDictionariesFilePath()).absolutePath(),
              QFileInfo(Verbaro::SettingsFilePath()).absolutePath());
}
