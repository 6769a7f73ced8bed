// The shown entry's attachment copies (written whole from a read-only BLOB handle, reused once
// there), the size attributes of its picture, the printable page and the quiz of the properties
// row.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cstdlib>

#include "app/verbaro.h"
#include "dictionary/attachments/attachment_files.h"
#include "dictionary/attachments/pending_attachments.h"
#include "pages/definition_page.h"
#include "pages/printable_page.h"
#include "platform/database.h"
#include "platform/temp_folder.h"
#include "support/test_support.h"

using dico::Copy;

namespace {

// A plain database with the columns the copies read.
struct BlobTable {
    testsupport::TempFolder folder;
    platform::Database db;
    BlobTable() {
        db.open(folder.file("t.db"), {}, platform::Database::Mode::ReadWriteCreate);
        db.execute("CREATE TABLE Verbaro (ID INTEGER PRIMARY KEY, img BLOB, son BLOB, pdf BLOB);");
    }
    void put(qint64 id, const char *column, const QByteArray &bytes) {
        db.execute(QStringLiteral("INSERT OR IGNORE INTO Verbaro (ID) VALUES (?)"), {id});
        db.execute(QStringLiteral("UPDATE Verbaro SET %1 = ? WHERE ID = ?").arg(QLatin1String(column)),
                   {bytes, id});
    }
};

}  // namespace

TEST(DefinitionAttachments, CellCopiedWholeOnceAndNeverHalfWritten) {
    Verbaro app;
    app.Session = "run1";
    BlobTable t;
    const QByteArray big = testsupport::patternedBytes(300 * 1000 + 17);  // several pieces
    t.put(5, "pdf", big);
    t.put(6, "son", QByteArray());
    const QString name = Verbaro::AssigneTempName("pdf", 5);
    platform::removeTempFile(name);

    const dico::CopyResult first = dico::copyCellToTempFile(t.db, "pdf", 5, name);
    ASSERT_EQ(first.status, Copy::Written) << first.error.toStdString();
    EXPECT_EQ(QFileInfo(first.path).absolutePath(), QDir(platform::privateTempFolder()).absolutePath());
    QFile f(first.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), big);
    f.close();

    // Shown again in the same run: the copy is reused as it is.
    t.put(5, "pdf", "changed");
    EXPECT_EQ(dico::copyCellToTempFile(t.db, "pdf", 5, name).status, Copy::Existing);
    EXPECT_EQ(QFileInfo(first.path).size(), big.size());

    // An empty cell, a missing row: nothing is left behind under the name.
    const QString empty = Verbaro::AssigneTempName("wav", 6);
    EXPECT_EQ(dico::copyCellToTempFile(t.db, "son", 6, empty).status, Copy::Empty);
    EXPECT_FALSE(QFile::exists(platform::tempFilePath(empty)));
    const QString missing = Verbaro::AssigneTempName("wav", 99);
    EXPECT_EQ(dico::copyCellToTempFile(t.db, "son", 99, missing).status, Copy::Failed);
    EXPECT_FALSE(QFile::exists(platform::tempFilePath(missing)));
    const QStringList leftovers =
        QDir(platform::privateTempFolder()).entryList({"*.pdf.*", "*.wav.*"}, QDir::Files);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(' ').toStdString();
    dico::removeEntryTempFiles(5);
    EXPECT_FALSE(QFile::exists(first.path));
}

TEST(DefinitionAttachments, CellOfAReadOnlyFileIsCopied) {
    Verbaro app;
    app.Session = "run2";
    testsupport::TempFolder folder;
    const QString path = folder.file("ro.db");
    {
        platform::Database db;
        db.open(path, {}, platform::Database::Mode::ReadWriteCreate);
        db.execute("CREATE TABLE Verbaro (ID INTEGER PRIMARY KEY, img BLOB, son BLOB, pdf BLOB);");
        db.execute("INSERT INTO Verbaro (ID, son) VALUES (?, ?)", {3, testsupport::patternedBytes(2500)});
    }
    platform::Database ro;
    ro.open(path, {}, platform::Database::Mode::ReadOnly);
    const QString name = Verbaro::AssigneTempName("mp3", 3);
    platform::removeTempFile(name);
    const dico::CopyResult copy = dico::copyCellToTempFile(ro, "son", 3, name);
    ASSERT_EQ(copy.status, Copy::Written) << copy.error.toStdString();
    EXPECT_EQ(QFileInfo(copy.path).size(), 2500);
}

TEST(DefinitionAttachments, PictureSavedAsJpegAndPendingNames) {
    Verbaro app;
    app.Session = "run3";
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(Qt::red);
    const QString name = Verbaro::AssigneTempName("jpg", 8);
    platform::removeTempFile(name);
    const dico::CopyResult copy = dico::savePictureToTempFile(png, name);
    ASSERT_EQ(copy.status, Copy::Written);
    QFile f(copy.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(3).startsWith("\xFF\xD8\xFF"));  // JPEG, whatever the stored format
    f.close();
    EXPECT_TRUE(dico::EncodeJPG(png).startsWith("data:image/jpg;base64,/9j/"));
    EXPECT_TRUE(dico::EncodeJPG(QImage()).isEmpty());

    // Opening the entry for modification moves its copies to the pending names.
    QFile sound(platform::tempFilePath(Verbaro::AssigneTempName("mp3", 8)));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.close();
    dico::takePerEntryCopies(8, "chant.mp3");
    EXPECT_FALSE(QFile::exists(copy.path));
    EXPECT_TRUE(QFile::exists(platform::tempFilePath("verbaro3temp.jpg")));
    EXPECT_TRUE(QFile::exists(platform::tempFilePath("verbaro3temp.mp3")));
    dico::removeAllTempFiles();
    EXPECT_TRUE(QFile::exists(platform::tempFilePath("verbaro3temp.jpg")));  // not an entry copy
}

// A stored picture too large to be decoded whole (an ordinary 48-megapixel photo) is read at a
// size the screen can show; what cannot be decoded at all gives no picture, and its bytes are
// left to the caller.
TEST(DefinitionAttachments, AStoredPictureTooLargeToDecodeWholeIsReadScaled) {
    const QByteArray photo = testsupport::pictureBytes(8000, 6000, Qt::darkCyan, "JPG");
    ASSERT_TRUE(QImage::fromData(photo).isNull()) << "the picture reader decodes it whole";
    const QByteArray png = testsupport::pictureBytes(300, 200, Qt::red);
    const struct {
        const char *what;
        QByteArray bytes;
        QSize read;  // empty: no picture
    } cases[] = {
        {"48-megapixel photo", photo, {1440, 1080}},
        {"ordinary picture, larger than the bound", png, {300, 200}},
        {"cut short", png.left(png.size() / 2), {}},
        {"not a picture", "RIFF\x10\0\0\0WEBPVP8 ", {}},
        {"nothing", {}, {}},
    };
    for (const auto &c : cases) {
        const QImage read = dico::readStoredPicture(c.bytes, QSize(1920, 1080));
        EXPECT_EQ(read.isNull(), c.read.isEmpty()) << c.what;
        if (!read.isNull()) {
            EXPECT_EQ(read.size(), c.read) << c.what;
        }
    }
    // The photo's own colour, not a grey stand-in.
    const QColor centre = dico::readStoredPicture(photo, QSize(1920, 1080)).pixelColor(720, 540);
    EXPECT_LE(std::abs(centre.green() - QColor(Qt::darkCyan).green()), 8);
    EXPECT_LE(centre.red(), 8);
}

// A picture too large to decode whole is shown from its screen copy in the temporary folder
// only when that copy has the shown size: the file under the copy's name may since have been
// written at another size (Save picture writes the picture whole there), and is then not taken.
TEST(DefinitionAttachments, AShownPictureTakesOnlyAScreenCopyOfItsShownSize) {
    const QByteArray photo = testsupport::pictureBytes(8000, 6000, Qt::darkCyan, "JPG");
    const QSize bound(1920, 1080), shown(1440, 1080);
    const QString name = QStringLiteral("verbaro3temp_shown_copy_test.jpg");
    const QString path = platform::tempFilePath(name);
    ASSERT_FALSE(path.isEmpty());
    const struct {
        const char *what;
        QSize copy;  // empty: no file under the copy's name
        bool taken;
    } cases[] = {
        {"no copy", {}, false},
        {"a copy of the shown size", shown, true},
        {"a file of another size", {2000, 1500}, false},
        {"a file smaller than shown", {300, 225}, false},
    };
    for (const auto &c : cases) {
        QFile::remove(path);
        if (!c.copy.isEmpty()) {
            QImage copy(c.copy, QImage::Format_RGB32);
            copy.fill(Qt::red);
            ASSERT_TRUE(copy.save(path, "JPG")) << c.what;
        }
        const QImage read = dico::readShownPicture(photo, bound, name);
        EXPECT_EQ(read.size(), shown) << c.what;
        const QColor centre = read.pixelColor(shown.width() / 2, shown.height() / 2);
        EXPECT_EQ(centre.red() > 200 && centre.green() < 60, c.taken) << c.what;
    }
    QFile::remove(path);
}

// A folder that stands where an entry's copy goes is no copy: the copy fails and the folder stays.
TEST(DefinitionAttachments, AFolderInTheCopysPlaceIsNoCopy) {
    Verbaro app;
    app.Session = "run4";
    BlobTable t;
    t.put(9, "son", testsupport::patternedBytes(1000));
    const QString name = Verbaro::AssigneTempName("wav", 9);
    const QString path = platform::tempFilePath(name);
    ASSERT_TRUE(QDir().mkpath(path));
    testsupport::writeFile(QDir(path).filePath("inside"), "x");
    const dico::CopyResult copy = dico::copyCellToTempFile(t.db, "son", 9, name);
    EXPECT_EQ(copy.status, Copy::Failed);
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Nor is it taken for the entry's copy when editing starts.
    dico::takePerEntryCopies(9, "cri.wav");
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_FALSE(QFileInfo::exists(platform::tempFilePath("verbaro3temp.wav")));
    QDir(path).removeRecursively();
}

TEST(DefinitionAttachments, OneEntrysCleanUpRemovesItsCopiesOnly) {
    Verbaro app;
    app.Session = "run4";
    const struct {
        QString name;
        bool removed;
    } files[] = {
        {Verbaro::AssigneTempName("jpg", 12), true},
        {Verbaro::AssigneTempName("wav", 12), true},  // both sound types, whatever the entry's
        {Verbaro::AssigneTempName("mp3", 12), true},
        {Verbaro::AssigneTempName("pdf", 12), true},
        {Verbaro::AssigneTempName("html", 12), true},
        {Verbaro::AssigneTempName("htm", 12), true},
        {Verbaro::AssigneTempName("ogg", 12), false},  // never a sound type of an entry
        {Verbaro::AssigneTempName("png", 12), false},
        {Verbaro::AssigneTempHtmlPdf("htm", 12), false},  // its PDF source page: left to the sweep
        {Verbaro::AssigneTempName("jpg", 120), false},    // other entries
        {Verbaro::AssigneTempName("jpg", 1), false},
        {"verbaro3temp.jpg", false},  // the pending attachments
        {"verbaro3temp.wav", false},
    };
    for (const auto &f : files) testsupport::writeFile(platform::tempFilePath(f.name), "x");
    dico::removeEntryTempFiles(12);
    for (const auto &f : files)
        EXPECT_EQ(QFile::exists(platform::tempFilePath(f.name)), !f.removed) << f.name.toStdString();
    for (const auto &f : files) platform::removeTempFile(f.name);
}

TEST(DefinitionAttachments, PictureSizeAttributes) {
    const QSize window(1000, 700), viewer(600, 480);
    const struct {
        QSize picture, window;
        qint64 divisor;
        const char *expected;
    } cases[] = {
        {{300, 200}, window, 3, "width=\"200px\""},  // wider than a third of the viewer
        {{150, 100}, window, 3, "width=\"150px\""},  // fits
        {{1200, 500}, window, 1, "width=\"95%\""},   // wider than the window
        {{1200, 500}, window, 3, "width=\"200px\""},
        {{200, 300}, window, 3, "height=\"300px\""},  // fits the viewer's height
        {{200, 600}, window, 3, "height=\"160px\""},  // taller than the viewer
        {{200, 900}, window, 1, "height=\"95%\""},    // taller than the window
        {{200, 900}, window, 3, "height=\"480px\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dico::RetourneTailleImg(c.picture, c.window, viewer, c.divisor), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " /" << c.divisor;
    // Printed sizes: whole centimetres of the pixel size, a third of the width beside a
    // definition, a tall picture halved past half the page, never below one millimetre.
    const struct {
        QSize pixels;
        qint64 divisor;
        const char *style;
    } printed[] = {
        {{800, 600}, 3, "width: 63mm;"},     {{800, 600}, 1, "width: 190mm;"},
        {{200, 100}, 3, "width: 50mm;"},     {{600, 800}, 3, "height: 105mm;"},
        {{400, 540}, 3, "height: 140mm;"},   {{400, 570}, 3, "height: 75mm;"},
        {{1200, 2000}, 3, "height: 143mm;"}, {{37, 37}, 3, "width: 1mm;"},
        {{300, 200}, 3, "width: 63mm;"},     {{100, 50}, 3, "width: 20mm;"},
        {{200, 3000}, 1, "height: 143mm;"},  {{10, 30}, 3, "width: 1mm;"},
    };
    for (const auto &p : printed)
        EXPECT_EQ(dico::RetourneTailleImgPDF(p.pixels, 190, 287, p.divisor),
                  QStringLiteral("style=\"") + p.style + QLatin1Char('"'))
            << p.pixels.width() << "x" << p.pixels.height() << " /" << p.divisor;
}

TEST(DefinitionAttachments, PrintableStyleSheetOneEntryAndListForms) {
    pages::PageOptions o;
    o.mot = {"#D6E3F5", "#800080", "Times New Roman", 0};
    o.def = {"#FFFFFF", "#FF0000", "Georgia", 14};
    o.ref = {"#FFFFFF", "#000000", "Verdana</style>", 11};
    o.notes = {"#FFFFFF", "#000000", "Courier", 10};
    const QString one = pages::CSSforPrinting(o, "left", false);
    const QString list = pages::CSSforPrinting(o, "left", true);
    const struct {
        const char *rule;
        bool inOne, inList;
    } cases[] = {
        {"a {text-decoration: none; color : black;}a:hover {color : blue;}.tab {margin-left: 3em;}", true,
         true},
        {"img { page-break-inside: avoid; } img { max-width: 100%  !important;} img {max-height: 100%  "
         "!important;}",
         true, true},
        {"thead { display: table-header-group; }tfoot { display: table-row-group; }tr { page-break-inside: "
         "avoid; }table, tr, td, th, tbody, thead, tfoot, td div {page-break-inside: avoid !important;}",
         true, true},
        {"img#imgdef, img.imgdef {border: 0px; border-radius: 5px; padding: 3px; float: left; padding-left: "
         "8px}",
         true, false},
        {"hr#hrmot, hr.hrmot {page-break-inside: avoid;}p#motdef, p.motdef {page-break-inside: avoid;}"
         "img#imgdef, img.imgdef {border: 0px; border-radius: 5px; padding: 3px; padding-left: 8px}"
         "table#idtitre {border: 3px solid grey;width:100%;height:29.7cm;}h1 {font-size:0px;}",
         false, true},
        // A font name with blanks stays unquoted; a size of 0 is 0 pixels; nothing ends the sheet.
        {"td#idmot, td.idmot {vertical-align: middle; color: black; font-family: Times New "
         "Roman,Arial,Helvetica,sans-serif; font-weight: bold; font-size:0px;}",
         true, true},
        {"td#iddef, td.iddef {text-align: justify; margin-right: 10px; padding: 5px 5px 5px 5px; "
         "vertical-align: top; color: black; font-family: Georgia,Arial,Helvetica,sans-serif; font-weight: "
         "normal; font-size:14px;}",
         true, true},
        {"td#idref, td.idref {padding: 5px 5px 5px 5px; vertical-align: top; color: black; font-family: "
         "Verdana/style,Arial,Helvetica,sans-serif; font-weight: normal; font-size:11px; }",
         true, true},
        {"td#idnotes, td.idnotes {padding: 5px 5px 5px 5px; vertical-align: top; color: black; font-family: "
         "Courier,Arial,Helvetica,sans-serif; font-weight: normal; font-size:10px;}div.breakafter "
         "{page-break-after: always;}</style></head><body>",
         true, true},
        {"#FF0000", false, false},  // the field's own colours are not printed
        {"float", true, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(one.contains(c.rule), c.inOne) << c.rule;
        EXPECT_EQ(list.contains(c.rule), c.inList) << c.rule;
    }
    EXPECT_TRUE(
        one.startsWith("<!DOCTYPE html><html><head><meta charset='utf-8'><META HTTP-EQUIV='Pragma' "
                       "CONTENT='no-cache'><style type='text/css'>a {"));
    EXPECT_TRUE(pages::CSSforPrinting(o, "center", false).contains("float: right;"));
}

TEST(DefinitionAttachments, PrintableTableRowsFollowTheEntrysFields) {
    const pages::RowCaptions captions{"voir <aussi>", "R&D"};
    const QString prefix = "file:///d/";
    const struct {
        pages::PrintableEntry entry;
        const char *table;
    } cases[] = {
        {{"", "R&D <b>x</b>", "style=\"width: 20mm;\"", "<b>def</b>", "", ""},
         "<table width='100%' height='100%'><tr><td id='idmot'>R&amp;D &lt;b&gt;x&lt;/b&gt;<hr /></td></tr>"
         "<tr><td id='iddef'><p><b>def</b></p><br /></td></tr></table>"},
        {{"verbaro3temp_r_7.jpg", "chat", "style=\"width: 20mm;\"", "", "voir <i>chien</i>", "n"},
         "<table width='100%' height='100%'><tr><td id='idmot'>chat<hr /></td></tr><tr><td id='iddef'><p>"
         "<img style=\"width: 20mm;\" id='imgdef' src='verbaro3temp_r_7.jpg' /></p><br /></td></tr>"
         "<tr><td id='idref'><br />&sim;&nbsp;voir &lt;aussi&gt;&nbsp;&sim;<p>voir <i>chien</i></p></td></tr>"
         "<tr><td id='idnotes'><br />&equiv;&nbsp;R&amp;D&nbsp;&equiv;<p>n</p></td></tr></table>"},
        // Relative picture links go under the dictionary's folder; a source written "file://" and a
        // path without its leading slash gains the third slash.
        {{"", "x", "", "<img src='img/a.png'><img src=\"file://C:/b.png\">", "",
          "<img src='file://C:/c.png'><img src='file:///e/d.png'>"},
         "<table width='100%' height='100%'><tr><td id='idmot'>x<hr /></td></tr><tr><td id='iddef'><p>"
         "<img src='file:///d/img/a.png'><img src=\"file:///C:/b.png\"></p><br /></td></tr>"
         "<tr><td id='idnotes'><br />&equiv;&nbsp;R&amp;D&nbsp;&equiv;<p><img src='file:///C:/c.png'>"
         "<img src='file:///e/d.png'></p></td></tr></table>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pages::HTMLforPrinting(c.entry, captions, prefix), QString::fromUtf8(c.table))
            << qPrintable(c.entry.headword);
}

TEST(DefinitionAttachments, PrintedCaptionsAreTheDictionarysOwnElseTheInterfaces) {
    const struct {
        const char *dicoReferences, *dicoNotes, *references, *notes;
    } cases[] = {
        {"", "", "R\u00e9f\u00e9rences", "Notes"},
        {"Voir aussi", "", "Voir aussi", "Notes"},
        {"", "remarques", "R\u00e9f\u00e9rences", "Remarques"},  // the notes caption starts with a capital
        {"voir", "\u00e9tymologie", "voir", "\u00c9tymologie"},  // the references caption is kept as it is
    };
    Verbaro app;
    app.Str_References = QString::fromUtf8("R\u00e9f\u00e9rences");
    app.Str_Notes = "notes";
    for (const auto &c : cases) {
        app.Dico_StrRef = QString::fromUtf8(c.dicoReferences);
        app.Dico_StrNotes = QString::fromUtf8(c.dicoNotes);
        const pages::RowCaptions captions = pages::rowCaptions(app);
        EXPECT_EQ(captions.references, QString::fromUtf8(c.references)) << c.dicoReferences;
        EXPECT_EQ(captions.notes, QString::fromUtf8(c.notes)) << c.dicoNotes;
    }
}

TEST(DefinitionAttachments, PropertiesRowNeverTakesThePreviousNotesQuiz) {
    const QString quiz = "<QUIZZ></0 1 /0></1 oui /1></QUIZZ>";
    pages::PageOptions o;
    o.strMotAbout = "! ABOUT";
    for (const pages::EntryRow &row :
         {pages::EntryRow{1, "! ABOUT", "d", "", "record", 2147483647, "", "", ""},
          pages::EntryRow{9, "x", "d", "", "", 2147483647, "", "", ""}}) {
        pages::PageInput in;
        in.row = row;
        in.values = pages::pageValues(row, o);
        in.memoNotes = quiz;  // left in the notes field by the entry shown before
        const pages::Page p = pages::buildPage(in, o);
        EXPECT_FALSE(p.head.contains("nbquestions")) << row.id;
    }
}
