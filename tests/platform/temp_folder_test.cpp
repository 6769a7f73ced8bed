/*
 * Checks where the program's temporary files go and what its clean-up may delete. OwnTempLocation
 * points TMPDIR at a fresh folder and RuntimeFolder sets or unsets XDG_RUNTIME_DIR; both put the
 * environment back when they go out of scope, so they must outlive the calls they are meant to
 * influence. Within that setting the tests plant links, files or loose permissions, then look at
 * the folder chosen and at what is left on disk. The last test checks the user's special folders
 * against an isolated home.
 */
#include "platform/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/print_qstring.h"
#include "platform/special_folders.h"
#include "support/test_support.h"

namespace {

void touch(const QString &path) { testsupport::writeFile(path, "x"); }

// lstat looks at a link itself, not its target. The mask drops the file type but keeps the setuid,
// setgid and sticky bits, so comparing with 0700 also proves those are off. The zeroed struct
// makes a failed lstat give 0.
mode_t modeOf(const QString &path) {
    struct stat st {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Moves the system temporary location to a fresh folder for one test.
class OwnTempLocation {
public:
    // The members are initialised before the body runs, so old_ holds the value from before the
    // change.
    OwnTempLocation() : old_(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(dir_.path())); }
    ~OwnTempLocation() { qputenv("TMPDIR", old_); }
    QString path() const { return dir_.path(); }
    // The name expected in the shared location carries the effective user id: user 1000 gets
    // "verbaro-1000".
    QString privatePath() const {
        return QDir(dir_.path()).filePath(QStringLiteral("verbaro-%1").arg(geteuid()));
    }

private:
    testsupport::TempFolder dir_;
    QByteArray old_;
};

}  // namespace

TEST(PrivateTempFolder, OnePrivateFolderForTheUser) {
    OwnTempLocation tmp;
    const QString folder = platform::privateTempFolder();
    EXPECT_EQ(folder, tmp.privatePath());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), 0700u);
    // A second call must accept the folder the first one made.
    EXPECT_EQ(platform::privateTempFolder(), folder);
    EXPECT_EQ(platform::specialFolder(platform::SpecialFolder::Temporary), folder);
    EXPECT_EQ(platform::tempFilePath("a.htm"), QDir(folder).filePath("a.htm"));
}

TEST(PrivateTempFolder, TooOpenFolderIsTightened) {
    OwnTempLocation tmp;
    QDir().mkpath(tmp.privatePath());
    // Set with chmod because the umask would trim the mode given when a folder is created.
    chmod(QFile::encodeName(tmp.privatePath()).constData(), 0777);
    EXPECT_EQ(platform::privateTempFolder(), tmp.privatePath());
    EXPECT_EQ(modeOf(tmp.privatePath()), 0700u);
}

// Sets the session's runtime folder for one test (unset with an empty value).
class RuntimeFolder {
public:
    explicit RuntimeFolder(const QString &path)
        : had_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), old_(qgetenv("XDG_RUNTIME_DIR")) {
        if (path.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }
    ~RuntimeFolder() {
        if (had_)
            qputenv("XDG_RUNTIME_DIR", old_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    // Tells an unset variable from one set to nothing, since qgetenv gives an empty value for both
    // and the destructor must restore the right one.
    bool had_;
    QByteArray old_;
};

TEST(PrivateTempFolder, LinkOrFileInItsPlaceIsRefused) {
    OwnTempLocation tmp;
    // With no runtime folder there is nothing to fall back to, so a refusal shows as an empty
    // path.
    RuntimeFolder none{QString()};
    testsupport::TempFolder elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), tmp.privatePath()));
    EXPECT_EQ(platform::privateTempFolder(), QString());
    EXPECT_EQ(platform::tempFilePath("a.htm"), QString());
    // Removes the link itself, which frees the name for the plain file tried next.
    QFile::remove(tmp.privatePath());
    touch(tmp.privatePath());
    EXPECT_EQ(platform::privateTempFolder(), QString());
}

TEST(PrivateTempFolder, TakenNameFallsBackToTheSessionsRuntimeFolder) {
    OwnTempLocation tmp;
    testsupport::TempFolder elsewhere, runtime;
    ASSERT_TRUE(QFile::link(elsewhere.path(), tmp.privatePath()));  // planted in the shared place
    {
        chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        RuntimeFolder session{runtime.path()};
        const QString folder = platform::privateTempFolder();
        // Inside the session's runtime folder the name has no user id.
        EXPECT_EQ(folder, QDir(runtime.path()).filePath(QStringLiteral("verbaro")));
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(platform::tempFilePath("a.htm"), QDir(folder).filePath("a.htm"));
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());  // nothing went where the link points
    }
    {
        // A runtime folder others may enter is no place for the program's files either.
        chmod(QFile::encodeName(runtime.path()).constData(), 0755);
        // The "verbaro" folder made above is still there with mode 0700, so the refusal comes from
        // the mode of its parent.
        RuntimeFolder session{runtime.path()};
        EXPECT_EQ(platform::privateTempFolder(), QString());
    }
}

TEST(PrivateTempFolder, OnlyPlainFileNames) {
    // An empty name, the two dot names and anything with a slash give no path, so a caller cannot
    // be led out of the private folder.
    for (const char *bad : {"", ".", "..", "../x", "a/b", "/etc/passwd"})
        EXPECT_EQ(platform::tempFilePath(bad), QString()) << bad;
    EXPECT_FALSE(platform::removeTempFile("../x"));
}

TEST(PrivateTempFolder, CleanUpDeletesOnlyMatchingFilesInside) {
    OwnTempLocation tmp;
    const QDir inside(platform::privateTempFolder());
    touch(inside.filePath("verbaro3temp_1_2.html"));
    touch(inside.filePath("verbaro3temp_footer.htm"));
    touch(inside.filePath("quillet3.html"));
    touch(inside.filePath("other.txt"));
    inside.mkdir("verbaro3temp_folder");
    // Both this folder's name and the lack of a matching prefix on the file in it matter: the
    // folder must stay, and its contents with it.
    touch(inside.filePath("verbaro3temp_folder/kept.htm"));
    // Same names beside the private folder, and a link inside pointing out of it.
    touch(QDir(tmp.path()).filePath("verbaro3temp_outside.html"));
    testsupport::TempFolder elsewhere;
    touch(elsewhere.file("target.htm"));
    ASSERT_TRUE(QFile::link(elsewhere.file("target.htm"), inside.filePath("verbaro3temp_link.htm")));

    // The four are the two "verbaro3temp_" files, "quillet3.html" and the link, which is removed
    // without touching its target.
    EXPECT_EQ(platform::removeTempFiles({"verbaro3temp_", "quillet"}), 4);
    EXPECT_EQ(inside.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"other.txt", "verbaro3temp_folder"}));
    EXPECT_TRUE(QFile::exists(inside.filePath("verbaro3temp_folder/kept.htm")));
    EXPECT_TRUE(QFile::exists(QDir(tmp.path()).filePath("verbaro3temp_outside.html")));
    EXPECT_TRUE(QFile::exists(elsewhere.file("target.htm")));
    // Every name starts with an empty prefix, yet it must match nothing; "other.txt" is still
    // there to be lost if it did.
    EXPECT_EQ(platform::removeTempFiles({""}), 0);
}

TEST(PrivateTempFolder, CleanUpIgnoresLetterCaseAndListsEverythingBeforeDeleting) {
    OwnTempLocation tmp;
    const QDir inside(platform::privateTempFolder());
    // Prefixes match in any letter case but must be complete and at the start: "verbaro3temp.pdf"
    // lacks the underscore, "a_verbaro3temp_1.htm" has the prefix too late, and "quille.htm" stops
    // short of "quillet".
    const struct {
        const char *name;
        bool removed;
    } files[] = {
        {"VERBARO3TEMP_S_1.JPG", true}, {"Verbaro3Temp_cover.htm", true}, {"QUILLET2.HTML", true},
        {"verbaro3temp.pdf", false},    {"a_verbaro3temp_1.htm", false},  {"quille.htm", false},
    };
    for (const auto &f : files) touch(inside.filePath(f.name));
    inside.mkdir("Quillet_dir");
    // A link to a folder is an item of its own: it goes, the folder it points to stays.
    testsupport::TempFolder elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), inside.filePath("verbaro3temp_dirlink")));

    // The six files plus the folder and the link to a folder make 8 items.
    const qsizetype items = qsizetype(std::size(files)) + 2;
    QList<qsizetype> positions;
    QStringList seenAtTheLastItem;
    // The callback is given the position of every item, matching or not, counting from 1. At
    // position 8 the folder must still hold all 8, which shows that deletion starts after the
    // listing.
    const int removed = platform::removeTempFiles({"verbaro3temp_", "quillet"}, [&](qsizetype position) {
        positions << position;
        // Nothing is deleted before the whole folder has been listed.
        if (position == items)
            seenAtTheLastItem = inside.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    });
    // Three files and the link; "Quillet_dir" matches a prefix but is a real folder, so it is not
    // counted.
    EXPECT_EQ(removed, 4);
    // Stops here on a wrong count, since the loop below indexes up to items - 1.
    ASSERT_EQ(positions.size(), items);
    for (qsizetype i = 0; i < items; ++i) EXPECT_EQ(positions[i], i + 1);
    EXPECT_EQ(seenAtTheLastItem.size(), items);
    for (const auto &f : files) EXPECT_EQ(QFile::exists(inside.filePath(f.name)), !f.removed) << f.name;
    EXPECT_TRUE(QFileInfo(inside.filePath("Quillet_dir")).isDir());
    // isSymLink asks about the link itself; an existence check would follow it.
    EXPECT_FALSE(QFileInfo(inside.filePath("verbaro3temp_dirlink")).isSymLink());
    EXPECT_TRUE(QFileInfo(elsewhere.path()).isDir());
}

TEST(PrivateTempFolder, RemoveOneFile) {
    OwnTempLocation tmp;
    const QDir inside(platform::privateTempFolder());
    touch(inside.filePath("verbaro3temp_s_5.jpg"));
    EXPECT_TRUE(platform::removeTempFile("verbaro3temp_s_5.jpg"));
    EXPECT_FALSE(QFile::exists(inside.filePath("verbaro3temp_s_5.jpg")));
    // The result says whether the name is free of a file afterwards, so a missing file counts as
    // success, while a folder below is refused and kept.
    EXPECT_TRUE(platform::removeTempFile("verbaro3temp_s_5.jpg"));  // already gone
    inside.mkdir("verbaro3temp_dir");
    EXPECT_FALSE(platform::removeTempFile("verbaro3temp_dir"));
    EXPECT_TRUE(QFileInfo(inside.filePath("verbaro3temp_dir")).isDir());
}

TEST(SpecialFolders, FollowTheUserFolders) {
    const QString home = testsupport::isolatedHome();
    for (auto which : {platform::SpecialFolder::ApplicationData, platform::SpecialFolder::Documents,
                       platform::SpecialFolder::Desktop, platform::SpecialFolder::Pictures,
                       platform::SpecialFolder::Music, platform::SpecialFolder::Temporary}) {
        // The slash added to home keeps a sibling such as "/tmp/ab" from passing for something
        // inside "/tmp/a".
        const QString path = platform::specialFolder(which);
        EXPECT_TRUE(path.startsWith(home + '/')) << path.toStdString();
    }
    EXPECT_EQ(platform::specialFolder(platform::SpecialFolder::ApplicationData),
              QDir(home).filePath("config"));
}
