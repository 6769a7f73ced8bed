// The shown entry's attachment copies (written whole from a read-only BLOB handle, reused once
// there), the size attributes of its picture, the printable page and the quiz of the properties
// row.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "app/verbaro.h"
#include "dictionary/attachment_files.h"
#include "dictionary/pending_attachments.h"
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

TEST(DefinitionAttachments, PrintablePageEscapesTextValues) {
    pages::PageOptions o;
    o.titre = "A & B";
    o.def = {"#FFFFFF", "#FF0000", "Georgia", 14};
    const QString head = pages::CSSforPrinting(o, "left", false);
    EXPECT_TRUE(head.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(head.endsWith("</style></head><body>"));
    EXPECT_TRUE(head.contains("<title>A &amp; B</title>"));
    EXPECT_TRUE(head.contains("img#imgdef {float: left;"));
    EXPECT_FALSE(head.contains("#FF0000"));                                  // printed in black
    EXPECT_TRUE(head.contains("td#iddef, td.iddef {vertical-align: top;"));  // also the PDF body's cells
    EXPECT_FALSE(pages::CSSforPrinting(o, "left", true).contains("img#imgdef"));
    pages::PrintableEntry e{7,       "verbaro3temp_r_7.jpg", "<chat>", "style=\"width: 20mm;\"",
                            "right", "<b>def</b>",           "",       "n"};
    const QString table = pages::HTMLforPrinting(o, e, false, "Références", "Notes");
    EXPECT_TRUE(
        table.startsWith("<table><tr><td id='idmot'>&lt;chat&gt;</td></tr><tr><td id='iddef'>"
                         "<img id='imgdef' src='verbaro3temp_r_7.jpg' style=\"width: 20mm;\" alt='' />"
                         "<b>def</b></td></tr>"));
    EXPECT_FALSE(table.contains("idref"));
    EXPECT_TRUE(table.endsWith("<td id='idnotes'>n</td></tr></table>"));
    EXPECT_TRUE(pages::HTMLforPrinting(o, e, true, "", "").contains("align='right'"));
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
