// Saving the open dictionary under another name, with its pictures folder, on real encrypted
// dictionaries and real folders.
#include "dictionary/copies/save_as.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstring>

#include "dictionary/file/dico_file.h"
#include "platform/file_errors.h"
#include "support/dictionary_fixture.h"

using namespace dico;
using testsupport::writeFile;

namespace {

// The folder dir and the application state app used by the tests come from DictionaryTest; this
// class adds only the suite's name.
class SaveAs : public testsupport::DictionaryTest {};

}  // namespace

// A target whose pictures name is the open dictionary's own pictures folder (any name of the
// same stem and length): the copy would merge its pictures into themselves, and is refused.
TEST_F(SaveAs, SaveAsRefusesTheOpenDictionarysOwnPicturesAsTheCopysPictures) {
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {{"mot", "", "", ""}});
    // The pictures folder is named after the stem of the file name, followed by _img, so a.dico
    // and a.dicx both lead to a_img although they are two distinct files.
    writeFile(dir.file(QStringLiteral("a_img/p.png")), "p");
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const SaveAsOutcome out = saveDictionaryAs(app, dir.file(QStringLiteral("a.dicx")));
    EXPECT_EQ(out.result, SaveAsOutcome::Result::PicturesRefused);
    EXPECT_EQ(out.folder, QDir::toNativeSeparators(dir.file(QStringLiteral("a_img"))));
    // The refusal has to come before the file is copied, or a copy without its pictures would be
    // left.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("a.dicx"))));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("a_img"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("p.png")});
}

TEST_F(SaveAs, SaveAsCopiesTheFileAndThePicturesTreeBesideTheCopy) {
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {{"mot", "def", "", ""}});
    writeFile(dir.file(QStringLiteral("a_img/p.png")), "p");
    // Same name as the picture one level up but other bytes: a copy that flattened the tree or
    // mixed up the two files would not read back "nested".
    writeFile(dir.file(QStringLiteral("a_img/sub/p.png")), "nested");
    ASSERT_TRUE(testsupport::openDictionary(app, path));

    // One target changes the stem in the same folder, the other keeps the name in another folder.
    // The pictures folder has to follow the target both times, as b_img and as other/a_img.
    struct Case {
        QString target;
        QString pictures;
    } cases[] = {
        {dir.file(QStringLiteral("b.dico")), dir.file(QStringLiteral("b_img"))},
        {dir.file(QStringLiteral("other/a.dico")), dir.file(QStringLiteral("other/a_img"))},
    };
    // A save does not create the target's folder (missing/c.dico below fails for that reason), so
    // it is made here.
    QDir().mkpath(dir.file(QStringLiteral("other")));
    for (const Case &c : cases) {
        const SaveAsOutcome out = saveDictionaryAs(app, c.target);
        EXPECT_EQ(out.result, SaveAsOutcome::Result::Saved) << c.target.toStdString();
        // The copy opens with the key of the open dictionary, so a save under another name leaves
        // the key unchanged.
        EXPECT_EQ(connectDictionary(c.target, keyText(app)).status, Connection::Status::Connected);
        QFile nested(c.pictures + QStringLiteral("/sub/p.png"));
        ASSERT_TRUE(nested.open(QIODevice::ReadOnly)) << c.target.toStdString();
        EXPECT_EQ(nested.readAll(), "nested");
        EXPECT_FALSE(QFileInfo::exists(c.pictures + QStringLiteral("/sub.png")));
    }
    // The open dictionary is still open and usable.
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = 2")).toString(), "mot");

    // A name that differs only in case counts as the open file, even where the file system tells
    // the two apart. The check below that A.dico does not exist needs such a file system;
    // elsewhere it would find a.dico itself.
    const QString upper = dir.file(QStringLiteral("A.dico"));
    EXPECT_EQ(saveDictionaryAs(app, upper).result, SaveAsOutcome::Result::SameFile);
    // Paths are compared once resolved: other/.. leads back to the dictionary's own folder, so
    // this spelling is a.dico too.
    EXPECT_EQ(saveDictionaryAs(app, dir.file(QStringLiteral("./other/../a.dico"))).result,
              SaveAsOutcome::Result::SameFile);
    EXPECT_FALSE(QFileInfo::exists(upper));

    const SaveAsOutcome failed = saveDictionaryAs(app, dir.file(QStringLiteral("missing/c.dico")));
    EXPECT_EQ(failed.result, SaveAsOutcome::Result::CopyFailed);
    EXPECT_EQ(failed.errorCode, platform::kDestinationFolderMissing);
}

TEST_F(SaveAs, SaveAsIntoThePicturesFolderIsRefusedBeforeCopying) {
    const QString path =
        testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {{"mot", "def", "", ""}});
    writeFile(dir.file(QStringLiteral("a_img/p.png")), "p");
    // Left empty, so that anything a save wrote in it before refusing would show.
    QDir().mkpath(dir.file(QStringLiteral("a_img/sub")));
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    // The second target lies one level down, so comparing the target's parent folder with a_img
    // would not be enough to refuse it.
    for (const char *target : {"a_img/b.dico", "a_img/sub/b.dico"}) {
        EXPECT_EQ(saveDictionaryAs(app, dir.file(QString::fromUtf8(target))).result,
                  SaveAsOutcome::Result::InsidePictures)
            << target;
        EXPECT_EQ(QDir(dir.file(QStringLiteral("a_img"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({"p.png", "sub"}));
        EXPECT_TRUE(QDir(dir.file(QStringLiteral("a_img/sub"))).isEmpty());
    }
}

// A copy cut short (the program ended during it) leaves "<target>.copy-<id>" beside the target:
// the next save into that folder removes such leftovers, and only those.
TEST_F(SaveAs, SaveAsRemovesTheUnfinishedCopiesOfEarlierSavesInItsFolder) {
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {});
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const QString other = dir.file(QStringLiteral("other"));
    // What is removed is a dictionary name, with its extension in either case, then .copy- and
    // exactly twelve lowercase hexadecimal digits. It need not be the target's name: the save
    // below writes c.dico and still clears what b.dico and Autre nom.DICO left.
    const struct {
        const char *name;
        bool removed;
    } cases[] = {
        {"b.dico.copy-0123456789ab", true},
        {"Autre nom.DICO.copy-a1b2c3d4e5f6", true},
        {"b.dico.copy-0123456789a", false},  // not our suffix
        {"b.dico.copy-0123456789abc", false},
        {"b.dico.copy-0123456789AB", false},
        {"b.dico.restore-0123456789ab", false},  // another operation's
        {"photo.png.copy-0123456789ab", false},  // not a dictionary
        {"b.dico", false},
        {"notes.txt", false},
    };
    for (const auto &c : cases) writeFile(QDir(other).filePath(QString::fromUtf8(c.name)), "x");
    QDir().mkpath(QDir(other).filePath(QStringLiteral("d.dico.copy-0123456789ab")));  // a folder stays
    EXPECT_EQ(saveDictionaryAs(app, QDir(other).filePath(QStringLiteral("c.dico"))).result,
              SaveAsOutcome::Result::Saved);
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(QDir(other).filePath(QString::fromUtf8(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(QDir(other).filePath(QStringLiteral("d.dico.copy-0123456789ab"))).isDir());
    EXPECT_TRUE(QFileInfo(QDir(other).filePath(QStringLiteral("c.dico"))).isFile());
    // The four are the three b.dico names with a wrong suffix and photo.png.copy-0123456789ab. The
    // folder d.dico.copy-0123456789ab is not counted, because of QDir::Files; a fifth file would
    // be a working copy left by this save itself.
    EXPECT_EQ(QDir(other).entryList({"*.copy-*"}, QDir::Files).size(), 4);
}

TEST_F(SaveAs, ADictionaryWithoutPicturesIsSavedWithoutAPicturesFolder) {
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {});
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    EXPECT_EQ(saveDictionaryAs(app, dir.file(QStringLiteral("b.dico"))).result, SaveAsOutcome::Result::Saved);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("b_img"))));
}

// A save whose pictures do not fit (here a file-size limit in place of a full disk) says so
// naming the copy's pictures folder, the picture and the system's reason; nothing of the copy
// is left.
TEST_F(SaveAs, ASaveWhosePicturesDoNotFitNamesTheTargetAndThePicture) {
    const QString path = testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), {});
    writeFile(dir.file(QStringLiteral("a_img/petite.png")), "p");
    // Twice the limit set below, while petite.png at one byte fits: this is the one picture that
    // can fail, so the expected item does not depend on the order of copying.
    writeFile(dir.file(QStringLiteral("a_img/grande.png")), QByteArray(512 * 1024, 'g'));
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const QString other = dir.file(QStringLiteral("autre"));
    QDir().mkpath(other);
    // The dictionary file must stay under the limit; otherwise its own copy would fail first and
    // the result would not be about the pictures.
    ASSERT_LT(QFileInfo(path).size(), 256 * 1024);
    SaveAsOutcome out;
    {
        rlimit limit{}, small{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        small = limit;
        // The soft limit alone goes down: with the hard limit kept, the process may raise it again
        // afterwards without privileges.
        small.rlim_cur = 256 * 1024;
        auto *previous = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        out = saveDictionaryAs(app, QDir(other).filePath(QStringLiteral("b.dico")));
        // Restored before the outcome is checked, since the limit holds for the whole process and
        // not just for the save. The signal's handling follows, once writes no longer meet the
        // lowered limit.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(out.result, SaveAsOutcome::Result::PicturesCopyFailed);
    EXPECT_EQ(out.folder, QDir::toNativeSeparators(QDir(other).filePath(QStringLiteral("b_img"))));
    // The picture is named by its path in the copy, not by the one in the source folder a_img.
    EXPECT_EQ(out.item, QDir::toNativeSeparators(QDir(other).filePath(QStringLiteral("b_img/grande.png"))));
    EXPECT_EQ(out.error, QString::fromLocal8Bit(strerror(EFBIG)));
    // Hidden is in the filter so that a dot file would show too. The copied b.dico, petite.png and
    // any working file have to be gone, whichever were already written.
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}
