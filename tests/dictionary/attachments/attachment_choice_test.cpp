// The attachment commands' decisions on real files of a temporary folder and of the private
// temporary folder: the size limit and its message, pending files written whole (a failed
// write keeps the previous one), exports byte for byte or converted to PNG, and the outside
// player's command line.
#include "dictionary/attachments/attachment_choice.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>

#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "platform/file_errors.h"
#include "platform/temp_folder.h"
#include "support/test_support.h"

using dico::AttachmentKind;
using testsupport::fileBytes;
using testsupport::writeFile;

namespace {

// A file that opens but whose reading fails (reading this process's memory at address 0).
QString unreadableFile(const testsupport::TempFolder &dir, const char *name) {
    // Works on Linux only, as it needs /proc. The link lets the copy get past opening the file and
    // fail while reading, which is another path than that of a missing file.
    const QString link = dir.file(name);
    QFile::link(QStringLiteral("/proc/self/mem"), link);
    return link;
}

// The name may include a folder, which must already exist, as opening a file for writing does not
// create one. The script is only there to be found; the tests look at the command built and do not
// run it.
QString executable(const testsupport::TempFolder &dir, const QString &name) {
    const QString path = dir.file(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n");
    f.close();
    // A file made by QFile has no execute permission at first, so it is added here for the file to
    // count as a program.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}  // namespace

TEST(AttachmentChoice, SizeLimitIsWholeMegabytesOfAMillionBytes) {
    const struct {
        qint64 bytes, limit;
        bool refused;
    } cases[] = {
        {10000000, 10, false}, {10000001, 10, true}, {0, 0, false}, {1, 0, true}, {999999, 1, false}};
    for (const auto &c : cases)
        EXPECT_EQ(dico::exceedsSizeLimit(c.bytes, c.limit), c.refused) << c.bytes << " / " << c.limit;
}

TEST(AttachmentChoice, SizeRefusalNamesTheFileItsSizeAndTheLimit) {
    // Fixes the decimal separator as a point whatever the machine's settings. It is a setting of
    // the whole process and stays in force after this test.
    QLocale::setDefault(QLocale::c());
    Verbaro app;
    i18n::SwitchLanguage(app, 1);
    // Rounded to two decimals, with trailing zeros dropped: 12.345678 gives 12.35, 1.5 stays as it
    // is, and 3.00 becomes 3.
    EXPECT_EQ(dico::megabytesText(12345678), "12.35");
    EXPECT_EQ(dico::megabytesText(1500000), "1.5");
    EXPECT_EQ(dico::megabytesText(3000000), "3");
    EXPECT_EQ(dico::sizeRefusal(app, "grand.png", 12345678, 10),
              app.Msg_FichierTropVolumineux + "\n\ngrand.png = 12.35Mo\nMo (max) = 10Mo");
}

TEST(AttachmentChoice, PendingSoundNameFollowsTheChosenName) {
    const struct {
        const char *chosen, *pending;
    } cases[] = {{"cri.MP3", "verbaro3temp.mp3"},
                 {"cri.mp3", "verbaro3temp.mp3"},
                 {"cri.wav", "verbaro3temp.wav"},
                 {"cri.mpeg3", "verbaro3temp.wav"},
                 {"", "verbaro3temp.wav"}};
    // Only the ending .mp3 counts, in either letter case; other names, "cri.mpeg3" and the empty
    // one included, get the .wav name.
    for (const auto &c : cases) EXPECT_EQ(dico::pendingSoundName(c.chosen), c.pending) << c.chosen;
}

TEST(AttachmentChoice, PendingFilesAreReplacedWholeOrNotAtAll) {
    testsupport::TempFolder dir;
    const QString pending = platform::tempFilePath("verbaro3temp.pdf");
    // Removes what an earlier run may have left, so that the first copy starts with no pending
    // file.
    QFile::remove(pending);
    // The second content is shorter, 70001 bytes against 150003, so a copy that wrote over the
    // first without cutting it would leave a tail and fail the comparison.
    const QByteArray first = testsupport::patternedBytes(150 * 1000 + 3),
                     second = testsupport::patternedBytes(70001);
    writeFile(dir.file("a.pdf"), first);
    writeFile(dir.file("b.pdf"), second);

    ASSERT_EQ(dico::copyToPending(dir.file("a.pdf"), "verbaro3temp.pdf"), 0);
    EXPECT_EQ(fileBytes(pending), first);
    // A second copy replaces the first (a plain file copy refuses to overwrite).
    ASSERT_EQ(dico::copyToPending(dir.file("b.pdf"), "verbaro3temp.pdf"), 0);
    EXPECT_EQ(fileBytes(pending), second);

    // A missing file and a file that cannot be read: an error code, the previous file kept, no
    // half-written file left beside it.
    EXPECT_EQ(dico::copyToPending(dir.file("absent.pdf"), "verbaro3temp.pdf"), platform::kFileNotFound);
    EXPECT_NE(dico::copyToPending(unreadableFile(dir, "bad.pdf"), "verbaro3temp.pdf"), 0);
    EXPECT_EQ(fileBytes(pending), second);
    // The trailing star also finds names that only begin with the pending name, which is how a
    // partial file beside it would show up.
    EXPECT_EQ(QDir(platform::privateTempFolder()).entryList({"verbaro3temp.pdf*"}, QDir::Files),
              QStringList{"verbaro3temp.pdf"});
    QFile::remove(pending);

    // The pending picture is a JPEG of the picture, whatever it was read from.
    QImage picture(64, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_EQ(dico::writePendingPicture(picture), 0);
    const QString jpg = platform::tempFilePath("verbaro3temp.jpg");
    // Looks at the content, not the extension. JPEG loses detail, so the size is compared below
    // and not the pixels.
    EXPECT_TRUE(fileBytes(jpg).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(QImage(jpg).size(), QSize(64, 40));
    // A null image is refused with an error, and the picture written before must still be there.
    EXPECT_NE(dico::writePendingPicture(QImage()), 0);
    EXPECT_EQ(QImage(jpg).size(), QSize(64, 40));
    QFile::remove(jpg);
}

TEST(AttachmentChoice, ExportSourceFiltersAndOfferedName) {
    Verbaro app;
    // The session is part of the file name outside editing: "r7" and the number 12 give
    // verbaro3temp_r7_12.jpg. While editing, the source is the pending file, whose name has
    // neither.
    app.Session = "r7";
    const struct {
        AttachmentKind kind;
        const char *stored;
        bool editing;
        const char *source, *firstFilter, *offered;
    } cases[] = {
        {AttachmentKind::Picture, "chat.JPG", false, "verbaro3temp_r7_12.jpg", "image/jpeg", "chat.JPG"},
        {AttachmentKind::Picture, "chat.png", false, "verbaro3temp_r7_12.jpg", "image/jpeg", "chat.jpg"},
        {AttachmentKind::Picture, "chat.jpeg", true, "verbaro3temp.jpg", "image/jpeg", "chat.jpeg"},
        {AttachmentKind::Sound, "cri.MP3", false, "verbaro3temp_r7_12.mp3", "audio/mpeg3", "cri.MP3"},
        {AttachmentKind::Sound, "cri.ogg", true, "verbaro3temp.wav", "audio/x-wav", "cri.ogg"},
        {AttachmentKind::Sound, "cri.mpeg3", false, "verbaro3temp_r7_12.wav", "audio/x-wav", "cri.mpeg3"},
        {AttachmentKind::Pdf, "doc.pdf", true, "verbaro3temp.pdf", "pdf/pdf", "doc.pdf"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QFileInfo(dico::exportSource(c.kind, c.editing, c.stored, 12)).fileName(), c.source)
            << c.stored;
        EXPECT_TRUE(dico::exportFilters(c.kind, c.stored).first().startsWith(c.firstFilter)) << c.stored;
        // A picture named .jpg or .jpeg keeps its name and letter case, but chat.png is offered as
        // chat.jpg, since its source is a JPEG. Sounds and PDF files keep their names.
        EXPECT_EQ(dico::exportOfferedName(c.kind, c.stored), c.offered);
    }
    EXPECT_EQ(dico::exportFilters(AttachmentKind::Picture, "x.png").size(), 2);

    // A stored name is a name, never a place: the dialog is offered its bare file name.
    const struct {
        const char *stored, *sound, *picture;
    } names[] = {
        {"../.xprofile", ".xprofile", ".jpg"},
        {"../../evil.html", "evil.html", "evil.jpg"},
        {"/etc/cron.d/x", "x", "x.jpg"},
        {"C:\\Users\\a\\b?.wav", "b?.wav", "b?.jpg"},
        {"a\\b?", "b?", "b?.jpg"},
        {"dossier/", "", ""},
        {"", "", ""},
        {"..", "", ""},
        {".", "", ""},
        {"chat.JPG", "chat.JPG", "chat.JPG"},
    };
    for (const auto &n : names) {
        EXPECT_EQ(dico::exportOfferedName(AttachmentKind::Sound, n.stored), n.sound) << n.stored;
        EXPECT_EQ(dico::exportOfferedName(AttachmentKind::Pdf, n.stored), n.sound) << n.stored;
        EXPECT_EQ(dico::exportOfferedName(AttachmentKind::Picture, n.stored), n.picture) << n.stored;
    }
    EXPECT_TRUE(dico::exportFilters(AttachmentKind::Picture, "x.png")[1].contains("*.PNG"));
}

TEST(AttachmentChoice, ExportCopiesBytesOrConvertsThePictureToPng) {
    testsupport::TempFolder dir;
    const QByteArray sound = testsupport::patternedBytes(33333);
    writeFile(dir.file("src.wav"), sound);
    // The destination exists beforehand, so the export has to replace it.
    writeFile(dir.file("out.wav"), "old bytes that are longer than nothing at all");
    ASSERT_EQ(dico::exportAttachment(AttachmentKind::Sound, dir.file("src.wav"), dir.file("out.wav")), 0);
    EXPECT_EQ(fileBytes(dir.file("out.wav")), sound);

    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.file("src.jpg"), "JPG"));
    ASSERT_EQ(dico::exportAttachment(AttachmentKind::Picture, dir.file("src.jpg"), dir.file("copie.jpg")), 0);
    // Equal bytes show that the picture was copied as it is; encoding it again could change them.
    EXPECT_EQ(fileBytes(dir.file("copie.jpg")), fileBytes(dir.file("src.jpg")));
    // The destination's extension selects the conversion, and upper case counts as well.
    ASSERT_EQ(dico::exportAttachment(AttachmentKind::Picture, dir.file("src.jpg"), dir.file("copie.PNG")), 0);
    EXPECT_TRUE(fileBytes(dir.file("copie.PNG")).startsWith("\x89PNG"));
    EXPECT_EQ(QImage(dir.file("copie.PNG")).size(), QSize(30, 20));

    // A missing source: the error code, and no destination file made.
    EXPECT_EQ(dico::exportAttachment(AttachmentKind::Pdf, dir.file("gone.pdf"), dir.file("x.pdf")),
              platform::kFileNotFound);
    EXPECT_FALSE(QFile::exists(dir.file("x.pdf")));
    // The source exists this time, so the missing folder is the only cause of failure and must
    // have its own error code.
    EXPECT_EQ(dico::exportAttachment(AttachmentKind::Pdf, dir.file("src.wav"), dir.file("no/such/x.pdf")),
              platform::kDestinationFolderMissing);
}

TEST(AttachmentChoice, SameFileByResolvedPathWithLetterCase) {
    testsupport::TempFolder dir;
    writeFile(dir.file("a.pdf"), "a");
    // Needs a file system that tells letter case apart; on another one this would write over a.pdf
    // and the two names would be one file.
    writeFile(dir.file("A.pdf"), "A");
    QFile::link(dir.file("a.pdf"), dir.file("lien.pdf"));
    EXPECT_TRUE(dico::sameFile(dir.file("a.pdf"), dir.file("lien.pdf")));
    EXPECT_TRUE(dico::sameFile(dir.file("a.pdf"), dir.path() + "/./a.pdf"));
    EXPECT_FALSE(dico::sameFile(dir.file("a.pdf"), dir.file("A.pdf")));
    // A destination that does not exist yet is not the same file as the source.
    EXPECT_FALSE(dico::sameFile(dir.file("a.pdf"), dir.file("nouveau.pdf")));
}

TEST(AttachmentChoice, PlayerCommandKeepsTheFileOneArgumentAndNeverUsesAShell) {
    testsupport::TempFolder dir;
    QDir().mkpath(dir.file("mon lecteur"));
    const QString spaced = executable(dir, "mon lecteur/joue");
    const QString vlc = executable(dir, "VLC");
    // The spaces and the semicolon would split this name in a shell; here it must arrive unchanged
    // as the last argument.
    const QString file = "/tmp/x; rm -rf y.wav";

    EXPECT_FALSE(dico::playerCommand("", file));
    EXPECT_FALSE(dico::playerCommand("   ", file));
    EXPECT_FALSE(dico::playerCommand(dir.file("absent"), file));

    // An unquoted path containing a space is still found as one program, once the blanks around it
    // are removed.
    auto c = dico::playerCommand("  " + spaced + " ", file);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->program, spaced);
    EXPECT_EQ(c->arguments, QStringList{file});

    // A player called vlc, here in capitals, gets an extra argument before the file.
    c = dico::playerCommand(vlc, file);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->arguments, QStringList({"--play-and-exit", file}));

    // The quotes mark where the program ends; what follows is split at the spaces, and the file
    // comes after it.
    c = dico::playerCommand("\"" + spaced + "\" --volume 50", file);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->program, spaced);
    EXPECT_EQ(c->arguments, QStringList({"--volume", "50", file}));

    // A bare program name is looked for on the search path.
    c = dico::playerCommand("sh -c", file);
    ASSERT_TRUE(c);
    EXPECT_TRUE(QFileInfo(c->program).isAbsolute());
    EXPECT_EQ(c->arguments, QStringList({"-c", file}));
}
