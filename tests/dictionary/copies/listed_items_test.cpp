// The items of a pictures folder listed before its deletion, and that deletion by the list
// alone: a link is listed as a link and removed as one, never followed; listed folders go
// deepest first, so that the whole tree goes; and nothing is removed from another folder that
// has come under the listed folder's name, even one holding the very items listed.
#include "dictionary/copies/listed_items.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/test_support.h"

using namespace dico;

namespace {

QStringList names(const std::vector<ListedItem> &items) {
    QStringList out;
    for (const ListedItem &item : items)
        out << QString::fromUtf8(item.name) + (item.folder ? QStringLiteral("/") : QString());
    return out;
}

bool present(const QString &path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// A folder holding a file, a link to a folder outside it and a link to a file outside it: the
// links are listed as links (no folder, nothing of what they lead to), the folder is emptied and
// removed with them, and what they lead to stays as it was.
TEST(ListedItems, ALinkIsListedAndRemovedAsALink) {
    testsupport::TempFolder dir;
    const QString folder = dir.file(QStringLiteral("Lexique_img"));
    const QString outside = dir.file(QStringLiteral("outside"));
    testsupport::writeFile(QDir(folder).filePath(QStringLiteral("a.png")), "a");
    testsupport::writeFile(QDir(outside).filePath(QStringLiteral("kept.png")), "kept");
    testsupport::writeFile(dir.file(QStringLiteral("alone.png")), "alone");
    ASSERT_TRUE(QFile::link(outside, QDir(folder).filePath(QStringLiteral("to-folder"))));
    ASSERT_TRUE(
        QFile::link(dir.file(QStringLiteral("alone.png")), QDir(folder).filePath(QStringLiteral("to-file"))));

    const std::vector<ListedItem> items = listFolderItems(folder);
    EXPECT_EQ(names(items), (QStringList{"a.png", "to-file", "to-folder"}));
    const ListedRemoval removal = removeListedItems(folder, platform::fileIdentity(folder), items);
    EXPECT_FALSE(removal.error) << removal.error.message();
    EXPECT_TRUE(removal.folderRemoved);
    EXPECT_FALSE(present(folder));
    EXPECT_EQ(testsupport::fileBytes(QDir(outside).filePath(QStringLiteral("kept.png"))), QByteArray("kept"));
    EXPECT_EQ(testsupport::fileBytes(dir.file(QStringLiteral("alone.png"))), QByteArray("alone"));
}

// Folders nested three deep, with files at every depth and a second branch: every folder goes,
// each once emptied, and then the listed folder itself.
TEST(ListedItems, NestedFoldersGoDeepestFirstAndTheWholeTreeGoes) {
    testsupport::TempFolder dir;
    const QString folder = dir.file(QStringLiteral("Lexique_img"));
    for (const char *file : {"a/b/c/deep.png", "a/b/mid.png", "a/top.png", "a/z/other.png", "z/last.png"})
        testsupport::writeFile(QDir(folder).filePath(QString::fromLatin1(file)), file);
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("a/b/c/empty")));

    const std::vector<ListedItem> items = listFolderItems(folder);
    EXPECT_EQ(names(items),
              (QStringList{"a/", "a/b/", "a/b/c/", "a/b/c/deep.png", "a/b/c/empty/", "a/b/mid.png",
                           "a/top.png", "a/z/", "a/z/other.png", "z/", "z/last.png"}));
    const ListedRemoval removal = removeListedItems(folder, platform::fileIdentity(folder), items);
    EXPECT_FALSE(removal.error) << removal.error.message();
    EXPECT_TRUE(removal.left.empty());
    EXPECT_TRUE(removal.folderRemoved);
    EXPECT_FALSE(present(folder));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{});
}

// The listed folder moved away and another put under its name, holding the listed items (a
// listed folder moved into it with its file untouched): the deletion is of the folder listed,
// by its identity, so nothing goes from the other one.
TEST(ListedItems, AnotherFolderUnderTheListedNameKeepsTheItemsMovedIntoIt) {
    testsupport::TempFolder dir;
    const QString folder = dir.file(QStringLiteral("Lexique_img"));
    testsupport::writeFile(QDir(folder).filePath(QStringLiteral("sous/x.png")), "x");
    const platform::FileIdentity listed = platform::fileIdentity(folder);
    const std::vector<ListedItem> items = listFolderItems(folder);
    ASSERT_EQ(names(items), (QStringList{"sous/", "sous/x.png"}));

    const QString other = dir.file(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(QFile::rename(QDir(folder).filePath(QStringLiteral("sous")),
                              QDir(other).filePath(QStringLiteral("sous"))));
    ASSERT_TRUE(QFile::rename(folder, dir.file(QStringLiteral("moved-away"))));
    ASSERT_TRUE(QFile::rename(other, folder));
    const ListedRemoval removal = removeListedItems(folder, listed, items);
    EXPECT_FALSE(removal.folderRemoved);
    EXPECT_EQ(testsupport::fileBytes(QDir(folder).filePath(QStringLiteral("sous/x.png"))), QByteArray("x"));
    EXPECT_TRUE(present(dir.file(QStringLiteral("moved-away"))));
}

}  // namespace
