// The open dictionary's pictures folder on a real temporary folder, and its explanation text.
#include "editing/logic/pictures_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/verbaro.h"
#include "support/test_support.h"

using namespace editing;

namespace {

// Gives each test an app whose dictionary folder exists but whose pictures folder does not; a test
// that needs one makes it. The messages are short fragments, so that the expected texts show where
// each one lands.
class PicturesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder ends with a slash because the tests, like the expected paths, append the
        // pictures folder's name directly to it.
        dico = dir.file(QStringLiteral("Mes dicos")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(dico));
        app.DossierDuDico = dico;
        app.DicoDossierImages = QStringLiteral("botanique_img");
        app.Str_NexistePas = QStringLiteral(" n'existe pas.");
        app.Msg_SiDossierImg = QStringLiteral("Si : ");
        app.Msg_PathDossierImg = QStringLiteral(" dans : ");
        app.Msg_UneFoisVotreImage = QStringLiteral("Une fois dans ");
        app.Msg_FormatURL = QStringLiteral(", ainsi :");
        app.Msg_CreerRepertoire = QStringLiteral("Créer ");
        app.Str_Interrogation = QStringLiteral(" ?");
    }
    testsupport::TempFolder dir;
    QString dico;
    Verbaro app;
};

}  // namespace

TEST_F(PicturesFolder, ThePathIsThereOnlyWhenTheFolderExists) {
    const QString folder = dico + QStringLiteral("botanique_img");
    EXPECT_EQ(picturesFolder(app), folder);
    EXPECT_EQ(existingPicturesFolder(app), QString());
    // A file of that name is no pictures folder.
    QFile f(folder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(existingPicturesFolder(app), QString());
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(existingPicturesFolder(app), folder);

    // With no dictionary folder or pictures folder name filled in, both answers are empty rather
    // than a partial path.
    Verbaro none;
    EXPECT_EQ(picturesFolder(none), QString());
    EXPECT_EQ(existingPicturesFolder(none), QString());
}

// The flag alone decides on the opening "n'existe pas" sentence and the closing question: the
// folder is absent from the disk in both calls, yet false gives neither. The full path appears in
// the opening sentence, while the question uses the bare name.
TEST_F(PicturesFolder, TheExplanationNamesTheFolderAndAsksOnlyWhenItIsMissing) {
    EXPECT_EQ(picturesFolderExplanation(app, false),
              QStringLiteral("Si : botanique_img\n\nbotanique_img dans : ") + dico +
                  QStringLiteral(
                      "\n\nUne fois dans botanique_img, ainsi :\n<img src=\"botanique_img/image04.jpg\" />"));
    const QString missing = picturesFolderExplanation(app, true);
    EXPECT_TRUE(missing.startsWith(dico + QStringLiteral("botanique_img n'existe pas.\n\nSi : ")));
    EXPECT_TRUE(missing.endsWith(QStringLiteral("image04.jpg\" />\n\nCréer botanique_img ?")));
}

// The paths are compared without any of them existing on disk. A ".." step is resolved first and a
// slash at the end of the folder is ignored, but a subfolder, another letter case or an empty path
// does not qualify.
TEST_F(PicturesFolder, AFileLiesDirectlyInAFolderWithItsLetterCase) {
    const QString folder = dico + QStringLiteral("botanique_img");
    EXPECT_TRUE(liesDirectlyIn(folder + QStringLiteral("/rose.jpg"), folder));
    EXPECT_TRUE(
        liesDirectlyIn(folder + QStringLiteral("/../botanique_img/rose.jpg"), folder + QLatin1Char('/')));
    EXPECT_FALSE(liesDirectlyIn(folder + QStringLiteral("/sous/rose.jpg"), folder));
    EXPECT_FALSE(liesDirectlyIn(dico + QStringLiteral("Botanique_img/rose.jpg"), folder));
    EXPECT_FALSE(liesDirectlyIn(dico + QStringLiteral("rose.jpg"), folder));
    EXPECT_FALSE(liesDirectlyIn(QString(), folder));
}

// A pictures folder that is a link gives pages no folder at all, and is the one told about; a
// real one is read, and a missing one is neither read nor told about.
TEST_F(PicturesFolder, ALinkedPicturesFolderGivesPagesNoFiles) {
    const QString folder = dico + QStringLiteral("botanique_img");
    app.DicoPathName = dico + QStringLiteral("botanique.dico");
    testsupport::writeFile(app.DicoPathName, "dictionary");
    // The relative targets are resolved from the link's own place: "." is the dictionary's folder
    // and ".." the one above it. Every target is an existing folder, so a link is refused for
    // being a link, not for leading nowhere.
    const struct {
        const char *target;  // where the folder's link leads; null: a real folder; "": none
        bool readable;
    } cases[] = {{nullptr, true}, {"", false}, {"/", false}, {".", false}, {"..", false}};
    for (const auto &c : cases) {
        // The order matters: remove() takes away the previous row's link itself and fails
        // harmlessly on a real folder, which removeRecursively() then deletes. Without the first
        // call, the second would go through the link and empty its target, which is "/" in one
        // row.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        if (!c.target) {
            ASSERT_TRUE(QDir().mkpath(folder));
        } else if (*c.target) {
            ASSERT_TRUE(QFile::link(QString::fromUtf8(c.target), folder));
        }
        const QString name = c.target ? QString::fromUtf8(c.target) : QStringLiteral("(folder)");
        EXPECT_EQ(readablePicturesFolder(app), c.readable ? folder : QString()) << qPrintable(name);
        // Only a link is reported as refused. The row with no folder gives an empty path from both
        // functions, so an empty readable folder does not by itself mean a refusal.
        EXPECT_EQ(refusedPicturesFolder(app), c.target && *c.target ? folder : QString()) << qPrintable(name);
        // The lists for pages and for PDF must both follow the same rule as
        // readablePicturesFolder().
        EXPECT_EQ(pageReadableFolders(app).contains(folder), c.readable) << qPrintable(name);
        EXPECT_EQ(pdfReadableFolders(app).contains(folder), c.readable) << qPrintable(name);
    }
}
