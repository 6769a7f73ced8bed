/*
 * Checks how a new dictionary file is made, from the request to the bytes on disk. A test fills a
 * NewDictionary request or lets the fixture do it, passes it to createDictionary and then compares
 * three things: the outcome returned, the options and connection left in the application object,
 * and the row stored in the file. That row, ID 1, carries the dictionary's own properties, logo
 * and usage rights document. Content is read back through app.DB, a second connection or the
 * sqlcipher shell, so that what memory holds and what the file holds are checked separately.
 */
#include "dictionary/file/dico_creation.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "dictionary/format/blob_stream.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/file/properties_record.h"
#include "dictionary/file/reference_text.h"
#include "support/breaking_document.h"
#include "support/dictionary_fixture.h"

using namespace dico;

using DicoCreation = testsupport::DictionaryTest;

namespace {

// Opens a second connection with the same key text, apart from app.DB, so that the rows read come
// from the file and not from the state of the connection that wrote them. The caller owns it, and
// it closes when the pointer goes out of scope.
std::unique_ptr<platform::Database> openFile(Verbaro &app, const QString &path) {
    auto db = std::make_unique<platform::Database>();
    db->open(path, keyText(app));
    return db;
}

}  // namespace

// Reads the new file from the outside in: names and options in the application object, the
// folder's content, the schema, then each column of the single row.
TEST_F(DicoCreation, NewFileHasExactlyTheSchemaAndThePropertiesRow) {
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("Lexique.dico"));
    EXPECT_EQ(path, QDir(dir.path()).filePath(QStringLiteral("Lexique.dico")));
    ASSERT_TRUE(app.DB && app.DB->isOpen());
    EXPECT_EQ(app.DicoFileName, QStringLiteral("Lexique.dico"));
    // The image folder's name derives from the file's: "Lexique.dico" gives "Lexique_img".
    // Creation sets the name only; the folder itself must not exist yet, as checked below.
    EXPECT_EQ(app.DicoDossierImages, QStringLiteral("Lexique_img"));
    EXPECT_EQ(app.DicoPathName, QDir::toNativeSeparators(path));
    EXPECT_FALSE(app.DicoModified);
    EXPECT_FALSE(app.Session.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("Lexique_img"))));
    // QDir::Files leaves folders out, hence the separate check of the image folder above. A
    // journal or working file left beside the dictionary would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Lexique.dico")});

    auto db = openFile(app, path);
    // sqlite_master has one row per table, index, view and trigger, automatic indexes included, so
    // a second step that finds nothing proves the table stands alone.
    auto schema = db->prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master"));
    ASSERT_TRUE(schema.step());
    EXPECT_EQ(schema.text(0), QStringLiteral("table"));
    EXPECT_EQ(schema.text(1), QStringLiteral("Verbaro"));
    // SQLite keeps the text of CREATE TABLE without its final semicolon, so one is added before
    // comparing with the whole statement. The comparison is exact: a change of spacing or case in
    // the statement fails it too.
    EXPECT_EQ(schema.text(2) + QLatin1Char(';'), createTableStatement());
    EXPECT_FALSE(schema.step()) << "no favoris table, index, view or trigger";

    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 1);
    // typeof(tag) is asked for because SQLite lets a column hold a value of another type and
    // int64() would convert a text silently; only the stored type tells the two apart.
    auto row =
        db->prepare(QStringLiteral("SELECT ID, tag, typeof(tag), visible, mot, mot_ascii, def, notes, ref, "
                                   "img, imgname, son, sonname, pdf, pdfname FROM Verbaro"));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.int64(0), 1);
    EXPECT_EQ(row.int64(1), 2147483647);
    EXPECT_EQ(row.text(2), QStringLiteral("integer"));
    EXPECT_EQ(row.int64(3), 1);
    EXPECT_EQ(row.text(4), QStringLiteral("! À PROPOS DE CE DICO..."));
    // The search form of the headword has lost its accent: "À" becomes "A", and the rest is the
    // same.
    EXPECT_EQ(row.text(5), QStringLiteral("! A PROPOS DE CE DICO..."));
    EXPECT_EQ(row.text(6), QStringLiteral("Un dico<br />d'essai"));
    EXPECT_EQ(row.text(7), app.ProprietesDico);
    // 68 parts mean 67 CR LF separators, so a line added to the record or dropped from it is
    // noticed even if app.ProprietesDico changed in the same way.
    EXPECT_EQ(row.text(7).split(QStringLiteral("\r\n")).size(), 68);
    EXPECT_EQ(row.text(8),
              QStringLiteral("Dico créé le ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral("<br /><a href='https://verbaro.example/fr'>verbaro.example</a>"));
    // Columns 9 to 14 are img, imgname, son, sonname, pdf and pdfname, counted from 0 in the
    // SELECT. Without attachments they must be NULL, not empty texts or blobs.
    for (int column = 9; column <= 14; ++column)
        EXPECT_TRUE(row.isNull(column)) << row.columnName(column).toStdString();
}

// The key text is the passphrase of the files, so any change to it, even of one character, makes
// the dictionaries created before unreadable. The lengths catch a character lost or added, the
// beginning a changed prefix.
TEST_F(DicoCreation, KeyTextIsThePrefixAndTheKeySetting) {
    EXPECT_EQ(app.DicoKey.size(), 29);
    EXPECT_EQ(keyText(app).size(), 37);
    EXPECT_TRUE(keyText(app).startsWith("aes256:Ko92="));
}

// An independent program opens the file, which shows that nothing in it depends on this program's
// own connection code. Where the shell is not installed the test is skipped, not failed.
TEST_F(DicoCreation, TheSqlcipherShellReadsTheNewFileWithTheKeyText) {
    if (QStandardPaths::findExecutable(QStringLiteral("sqlcipher")).isEmpty())
        GTEST_SKIP() << "no sqlcipher shell";
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("Lexique.dico"));
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {path});
    ASSERT_TRUE(shell.waitForStarted());
    // The key must come before any statement that reads the file. A quote inside the SQL literal
    // is written twice, otherwise it would end the key early.
    QByteArray input = "PRAGMA key='" + keyText(app).replace('\'', "''") + "';\n";
    input += ".schema\nSELECT ID, tag, visible, mot FROM Verbaro;\n.quit\n";
    shell.write(input);
    // Closing the channel gives the shell its end of input; the wait is bounded at 20 seconds so
    // that a stuck shell fails the test instead of blocking the run.
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(20000));
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    EXPECT_TRUE(out.contains(createTableStatement())) << out.toStdString();
    // The shell's default list mode joins the columns with "|", which gives ID, tag, visible and
    // headword on one line.
    EXPECT_TRUE(out.contains(QStringLiteral("1|2147483647|1|! À PROPOS DE CE DICO..."))) << out.toStdString();

    // Without the key the shell cannot read it.
    QProcess locked;
    // Opening a file reads nothing yet, so the shell starts normally and the error comes with the
    // first SELECT, on the error channel.
    locked.start(QStringLiteral("sqlcipher"), {path});
    ASSERT_TRUE(locked.waitForStarted());
    locked.write("SELECT count(*) FROM Verbaro;\n.quit\n");
    locked.closeWriteChannel();
    ASSERT_TRUE(locked.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(locked.readAllStandardError()).contains(QStringLiteral("not a database")));
}

// The path is the trimmed name under app.DicosPath, or under the user's documents folder when that
// setting is empty. A name that is blank, holds a slash or is "." or ".." gives an empty path.
TEST_F(DicoCreation, NameIsTrimmedAndGoesToDocumentsWithoutDictionariesFolder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(newDictionaryPath(app, QStringLiteral("  Essai.dico ")),
              QDir(documents).filePath(QStringLiteral("Essai.dico")));
    app.DicosPath = QStringLiteral("/somewhere/dicos/");
    EXPECT_EQ(newDictionaryPath(app, QStringLiteral(" Essai.dico")),
              QStringLiteral("/somewhere/dicos/Essai.dico"));
    for (const char *bad : {"", "   ", "a/b.dico", "..", "."})
        EXPECT_TRUE(newDictionaryPath(app, QString::fromUtf8(bad)).isEmpty()) << bad;

    // Back to the empty setting, so that createDictionary itself, not just the path function, is
    // seen to use the documents folder.
    app.DicosPath.clear();
    const auto out =
        createDictionary(app, testsupport::newDictionaryRequest(app, QStringLiteral(" Essai.dico ")), false);
    ASSERT_EQ(out.status, CreationOutcome::Status::Created) << out.error.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(documents).filePath(QStringLiteral("Essai.dico"))).isFile());
    // This file lies outside the fixture's temporary folder and has to be removed by hand. The
    // connection is closed first, as Windows does not delete a file that SQLite holds open.
    app.DB.reset();
    QFile::remove(out.path);
}

// The image goes through JPEG first, to show that the stored format does not follow the source:
// the bytes begin with the PNG signature and the size stays 40 by 20, while imgname keeps
// "logo.jpg" as given.
TEST_F(DicoCreation, LogoIsStoredAsPngUnderItsChosenName) {
    app.DicosPath = dir.path();
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "JPG"));
    NewDictionary request = testsupport::newDictionaryRequest(app, QStringLiteral("a.dico"));
    request.logo = QImage::fromData(jpeg, "JPG");
    request.logoName = QStringLiteral("logo.jpg");
    ASSERT_EQ(createDictionary(app, request, false).status, CreationOutcome::Status::Created);
    const QByteArray stored =
        app.DB->scalar(QStringLiteral("SELECT img FROM Verbaro WHERE ID = 1")).toByteArray();
    EXPECT_TRUE(stored.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(stored).size(), QSize(40, 20));
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT imgname FROM Verbaro WHERE ID = 1")).toString(),
              QStringLiteral("logo.jpg"));
}

TEST_F(DicoCreation, DocumentIsWrittenInPiecesOfAtMost1000Bytes) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    // The sizes cover a last partial piece (1000, 1000, 500), an exact multiple, which must not
    // end with an empty piece, and an empty document, which reports no piece. Each round writes to
    // the same cell, so a shorter document must also leave nothing of the longer one before it.
    for (int size : {2500, 1000, 0}) {
        QByteArray document = testsupport::patternedBytes(size);
        QBuffer source(&document);
        source.open(QIODevice::ReadOnly);
        QList<int> pieces;
        ASSERT_EQ(writeBlobFromStream(*app.DB, QStringLiteral("pdf"), 1, source, [&](int n) { pieces << n; }),
                  BlobWrite::Written);
        const QList<int> expected = size == 2500   ? QList<int>{1000, 1000, 500}
                                    : size == 1000 ? QList<int>{1000}
                                                   : QList<int>{};
        EXPECT_EQ(pieces, expected) << size;
        EXPECT_EQ(app.DB->readBlob(QStringLiteral("Verbaro"), QStringLiteral("pdf"), 1), document) << size;
    }
    QByteArray document = testsupport::patternedBytes(10);
    QBuffer source(&document);
    source.open(QIODevice::ReadOnly);
    // The file has just the row with ID 1, so there is no blob to open for 99: this is reported as
    // NoHandle, apart from an error while writing.
    EXPECT_EQ(writeBlobFromStream(*app.DB, QStringLiteral("pdf"), 99, source), BlobWrite::NoHandle);
}

TEST_F(DicoCreation, UsageRightsDocumentIsStoredWholeOrNotAtAll) {
    app.DicosPath = dir.path();
    const QByteArray document = testsupport::patternedBytes(2500);
    // The request holds a plain pointer to the device, which therefore has to be open and to
    // outlive the call to createDictionary.
    QBuffer good;
    good.setData(document);
    good.open(QIODevice::ReadOnly);
    NewDictionary request = testsupport::newDictionaryRequest(app, QStringLiteral("a.dico"));
    request.usageRights = &good;
    request.usageRightsName = QStringLiteral("droits.pdf");
    auto out = createDictionary(app, request, false);
    ASSERT_EQ(out.status, CreationOutcome::Status::Created);
    EXPECT_EQ(out.usageRights, BlobWrite::Written);
    EXPECT_EQ(app.DB->readBlob(QStringLiteral("Verbaro"), QStringLiteral("pdf"), 1), document);
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT pdfname FROM Verbaro")).toString(),
              QStringLiteral("droits.pdf"));

    // A document that fails on the way does not undo the creation: the status is still Created and
    // b.dico becomes the open dictionary, while out.usageRights alone reports the error. The name
    // is left NULL with the content, so that the row does not announce a document it lacks.
    testsupport::BreakingDocument broken(2500, kBlobPieceSize);
    request = testsupport::newDictionaryRequest(app, QStringLiteral("b.dico"));
    request.usageRights = &broken;
    request.usageRightsName = QStringLiteral("droits.pdf");
    out = createDictionary(app, request, false);
    ASSERT_EQ(out.status, CreationOutcome::Status::Created);
    EXPECT_EQ(out.usageRights, BlobWrite::WriteError);
    EXPECT_EQ(app.DicoFileName, QStringLiteral("b.dico"));
    auto row = app.DB->prepare(QStringLiteral("SELECT pdf, pdfname FROM Verbaro WHERE ID = 1"));
    ASSERT_TRUE(row.step());
    EXPECT_TRUE(row.isNull(0)) << "no half-written document";
    EXPECT_TRUE(row.isNull(1));
}

// The file in the way is not even a dictionary. Without leave to replace it, its bytes stay and no
// connection is opened; with leave, the result must open as a dictionary under the key.
TEST_F(DicoCreation, AnExistingFileIsReplacedOnlyWhenAsked) {
    app.DicosPath = dir.path();
    const QString path = dir.file(QStringLiteral("a.dico"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    auto out = createDictionary(app, testsupport::newDictionaryRequest(app, QStringLiteral("a.dico")), false);
    EXPECT_EQ(out.status, CreationOutcome::Status::NotReplaced);
    EXPECT_FALSE(app.DB);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    f.close();
    out = createDictionary(app, testsupport::newDictionaryRequest(app, QStringLiteral("a.dico")), true);
    EXPECT_EQ(out.status, CreationOutcome::Status::Created);
    EXPECT_EQ(connectDictionary(path, keyText(app)).status, Connection::Status::Connected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no working file left behind";
}

// Covers the order of a creation while another dictionary is open: the new file is made first,
// then the callback closes the open one with its own options still in the application object, and
// then the new options take their place.
TEST_F(DicoCreation, TheOpenDictionaryClosesWithItsOwnOptionsAndKeepsThemOnFailure) {
    const QString openPath = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("ouvert.dico"));
    app.Dico_Titre = QStringLiteral("Titre du dico ouvert");
    // Captured after the title is set, so that applyTo below puts back this very title, whatever
    // preparing the request did to the application object.
    const DicoSettings openSettings = DicoSettings::capture(app);

    // The form of the new dictionary, copied aside; the application object keeps the open one's.
    NewDictionary request = testsupport::newDictionaryRequest(app, QStringLiteral("nouveau.dico"));
    request.settings.Dico_Titre = QStringLiteral("Titre du nouveau");
    // The properties text is stored as it stands and holds the title too, as its first line, so
    // changing Dico_Titre alone would leave the old title in the record.
    request.settings.ProprietesDico.replace(QStringLiteral("Lexique d'essai"), request.settings.Dico_Titre);
    openSettings.applyTo(app);

    // A failure (a folder has the name) leaves the open dictionary as it was.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("nouveau.dico")));
    int closes = 0;
    auto closeOpen = [&] {
        ++closes;
        // What closing does with the record: it writes the open dictionary's own options.
        EXPECT_EQ(app.DB->path(), openPath);
        writePropertiesRecord(*app.DB, buildPropertiesRecord(app));
    };
    auto out = createDictionary(app, request, true, closeOpen);
    EXPECT_EQ(out.status, CreationOutcome::Status::DatabaseError);
    EXPECT_FALSE(out.error.isEmpty());
    // The callback must not have run: closing before the new file is known to be good would leave
    // the user with no dictionary open after a failure.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(app.Dico_Titre, QStringLiteral("Titre du dico ouvert"));
    EXPECT_EQ(app.DB->path(), openPath);
    // The folder has to go, or the second attempt with the same request would fail in the same
    // way.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("nouveau.dico")));

    out = createDictionary(app, request, true, closeOpen);
    ASSERT_EQ(out.status, CreationOutcome::Status::Created);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(app.Dico_Titre, QStringLiteral("Titre du nouveau"));
    // The old file's record begins with its own title, which proves that the callback ran before
    // the new options were applied; in the other order both files would carry "Titre du nouveau".
    EXPECT_TRUE(
        testsupport::storedNotes(app, openPath).startsWith(QStringLiteral("Titre du dico ouvert\r\n")));
    EXPECT_TRUE(testsupport::storedNotes(app, out.path).startsWith(QStringLiteral("Titre du nouveau\r\n")));
}

// The language comes from the request's settings, not from the interface: with 2, the headword and
// the reference text are stored in English. Str_MotAbout follows the dictionary too and changes in
// the application object.
TEST_F(DicoCreation, PropertiesRowHeadwordIsInTheDictionarysLanguage) {
    app.DicosPath = dir.path();
    NewDictionary request = testsupport::newDictionaryRequest(app, QStringLiteral("English.dico"));
    request.settings.Dico_Langue = 2;  // the interface texts stay French
    const auto out = createDictionary(app, request, false);
    ASSERT_EQ(out.status, CreationOutcome::Status::Created) << out.error.toStdString();
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = 1")).toString(),
              QStringLiteral("! ABOUT THIS DICT..."));
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT mot_ascii FROM Verbaro WHERE ID = 1")).toString(),
              QStringLiteral("! ABOUT THIS DICT..."));
    EXPECT_TRUE(app.DB->scalar(QStringLiteral("SELECT ref FROM Verbaro WHERE ID = 1"))
                    .toString()
                    .startsWith(QStringLiteral("Dico created on ")));
    EXPECT_EQ(app.Str_MotAbout, QStringLiteral("! ABOUT THIS DICT..."));
    // The new connection is ready for the entry list like an opened one.
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT verbaro_fieldtext('<b>x</b>')")).toString(),
              QStringLiteral("x"));
    // A negative cache_size counts KiB: -65536 is 64 MiB. The setting lasts as long as the
    // connection and has to be made on each new one.
    EXPECT_EQ(app.DB->scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -65536);
}

// The creation works on the application object it is given, also when that is not App() (a
// scratch object that builds a file while the program's own one stays as it is).
TEST_F(DicoCreation, AScratchApplicationObjectLeavesTheProgramsOneAlone) {
    // Taken before the scratch object creates anything. Language 2 changes the headword text and
    // creation fills Session, so code reaching for the global object instead of its parameter
    // would alter these two values.
    const QString texts = app.Str_MotAbout, session = app.Session;
    Verbaro scratch;
    testsupport::setFrenchTexts(scratch);
    scratch.DicosPath = dir.path();
    NewDictionary request = testsupport::newDictionaryRequest(scratch, QStringLiteral("Scratch.dico"));
    request.settings.Dico_Langue = 2;
    ASSERT_EQ(createDictionary(scratch, request, false).status, CreationOutcome::Status::Created);
    EXPECT_EQ(scratch.Str_MotAbout, QStringLiteral("! ABOUT THIS DICT..."));
    EXPECT_FALSE(scratch.Session.isEmpty());
    EXPECT_EQ(app.Str_MotAbout, texts);
    EXPECT_EQ(app.Session, session);
}
