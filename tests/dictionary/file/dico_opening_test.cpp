/*
 * Checks the path from a file on disk to an open dictionary. connectDictionary gives a Connection
 * with a status and, on success, a database; refusedConnectionBox words a refusal, while
 * installDictionary moves an accepted connection into the shared app object and finishOpening then
 * clears the editing flags. Creating a dictionary leaves it open in app.DB, so the tests that call
 * connectDictionary reset app.DB first. The remaining tests cover the boxes for files that cannot
 * be reached, the fonts substituted for display and the marks that tell one opening from another.
 */
#include "dictionary/file/dico_opening.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <algorithm>
#include <limits>

#include "dictionary/entries/display_fonts.h"
#include "dictionary/file/open_state.h"
#include "dictionary/messages.h"
#include "i18n/language_switch.h"
#include "support/dictionary_fixture.h"

using namespace dico;

using DicoOpening = testsupport::DictionaryTest;

// Two kinds of refusal are kept apart: UnknownFormat when the file cannot be read as a database
// with the given key, NotADictionary when it can be read but lacks the expected table or row. Each
// kind has its own box title and text.
TEST_F(DicoOpening, FilesThatAreNoDictionaryAreRefusedWithTheirMessage) {
    // The titles below are compared with French literals, so the switch must succeed before
    // anything else is checked.
    ASSERT_TRUE(i18n::SwitchLanguage(app, 1).empty());
    const QString good = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("bon.dico"));
    // Closes the new dictionary, so that the copy is taken from a file no connection is still
    // using.
    app.DB.reset();
    // A dictionary whose schema format (header bytes 44-47) only a newer engine writes.
    const QString newer = dir.file(QStringLiteral("recent.dico"));
    ASSERT_TRUE(QFile::copy(good, newer));
    // Eight hex digits fill the four header bytes with the value 5, one above 4, the highest
    // schema format SQLite defines. The file keeps the right key, so the format alone causes the
    // refusal.
    testsupport::runAsAuthor(newer, keyText(app), testsupport::headerBytesStatement(44, "00000005"));

    const QString plain = dir.file(QStringLiteral("plain.dico"));
    {
        platform::Database db;
        db.open(plain, QByteArray(), platform::Database::Mode::ReadWriteCreate);
        // The table bears the expected name, so the refusal of this file cannot be put down to a
        // missing table.
        db.execute(QStringLiteral("CREATE TABLE Verbaro (ID INTEGER PRIMARY KEY, tag INTEGER, notes TEXT);"));
    }
    const QString text = dir.file(QStringLiteral("text.dico"));
    testsupport::writeFile(text, "Ceci n'est pas un dico.\nSeulement du texte.\n");
    const QString empty = dir.file(QStringLiteral("vide.dico"));
    // SQLite takes a file of zero bytes for an empty database, hence NotADictionary below and not
    // UnknownFormat as for the text file.
    testsupport::writeFile(empty, QByteArray());
    const QString noRow = dir.file(QStringLiteral("sansligne.dico"));
    const QString wrongTag = dir.file(QStringLiteral("mauvaistag.dico"));
    const QString noTable = dir.file(QStringLiteral("sanstable.dico"));
    // All three are made with the right key and differ in content alone: a table without rows, a
    // row with the wrong tag, and no Verbaro table at all.
    for (const QString &path : {noRow, wrongTag, noTable}) {
        platform::Database db;
        db.open(path, keyText(app), platform::Database::Mode::ReadWriteCreate);
        if (path == noTable) {
            db.execute(QStringLiteral("CREATE TABLE autre (x);"));
            continue;
        }
        db.execute(createTableStatement());
        if (path == wrongTag) db.execute(QStringLiteral("INSERT INTO Verbaro (mot, tag) VALUES ('a', 5);"));
    }

    struct Case {
        QString path;
        // Null stands for the application's own key.
        const char *key;
        Connection::Status status;
    };
    // The same good file comes first with a wrong key and last with the right one, so its refusal
    // is due to the key, and the refused attempt did not spoil it.
    const Case cases[] = {
        {good, "aes256:une autre clé", Connection::Status::UnknownFormat},
        {plain, nullptr, Connection::Status::UnknownFormat},
        {text, nullptr, Connection::Status::UnknownFormat},
        {newer, nullptr, Connection::Status::UnknownFormat},
        {empty, nullptr, Connection::Status::NotADictionary},
        {noRow, nullptr, Connection::Status::NotADictionary},
        {wrongTag, nullptr, Connection::Status::NotADictionary},
        {noTable, nullptr, Connection::Status::NotADictionary},
        {good, nullptr, Connection::Status::Connected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray key = c.key ? QByteArray(c.key) : keyText(app);
        // Read before connecting, so that a write made by the attempt itself would show in the
        // comparison below.
        const QByteArray before = testsupport::fileBytes(c.path);
        const Connection connection = connectDictionary(c.path, key);
        EXPECT_EQ(connection.status, c.status);
        // A refused connection hands over no database, whichever refusal it is.
        EXPECT_EQ(bool(connection.db), c.status == Connection::Status::Connected);
        const BoxText box = refusedConnectionBox(app, connection, c.path);
        if (c.status == Connection::Status::UnknownFormat) {
            // Why, that it was left unchanged, and which file, in the user's words.
            EXPECT_EQ(box.title, QStringLiteral("Ouvrir un dico"));
            // Only the file with the newer format gets the message about a more recent format; the
            // wrong key, the plain database and the text file share the other one.
            EXPECT_EQ(box.message.toStdString(),
                      ((c.path == newer ? app.Msg_FormatPlusRecent : app.Msg_PasUneBaseLisible) +
                       QStringLiteral("\n") + app.LabelColon(app.Str_Fichier) + c.path)
                          .toStdString());
            // Both messages tell the user that the file is unchanged, which the byte comparison
            // below holds them to.
            EXPECT_TRUE(app.Msg_FormatPlusRecent.contains(QStringLiteral("inchangé")));
            EXPECT_TRUE(app.Msg_PasUneBaseLisible.contains(QStringLiteral("inchangé")));
            EXPECT_EQ(testsupport::fileBytes(c.path), before);
        } else if (c.status == Connection::Status::NotADictionary) {
            EXPECT_EQ(box.title, QStringLiteral("Ouvrir ce dico par défaut"));
            EXPECT_EQ(box.message.toStdString(),
                      (app.Msg_OperationImpossible + QStringLiteral("\n") + app.Msg_ChargementDicoImpossible +
                       QStringLiteral("\n") + app.LabelColon(app.Str_Fichier) + c.path)
                          .toStdString());
            EXPECT_EQ(box.height, 0);
        }
    }
    // The two lines written above are 24 and 20 bytes long with their line ends, 44 together.
    EXPECT_EQ(QFile(text).size(), 44) << "a refused file is left as it was";
}

TEST_F(DicoOpening, MissingFilesAndFoldersAreNotAccessible) {
    // The folder exists, yet it is refused: being present is not enough, the path must lead to a
    // file.
    EXPECT_FALSE(dictionaryFileAccessible(dir.path()));
    EXPECT_FALSE(dictionaryFileAccessible(dir.file(QStringLiteral("absent.dico"))));
    EXPECT_FALSE(dictionaryFileAccessible(QString()));
    const BoxText box = notAccessibleBox(app, QStringLiteral("/x/absent.dico"));
    EXPECT_EQ(box.title, QStringLiteral("Ouvrir un dico"));
    EXPECT_EQ(box.message,
              QStringLiteral("Accès au répertoire ou au fichier impossible.\nFichier : /x/absent.dico\n"
                             "Essayez de restaurer une sauvegarde."));
    EXPECT_EQ(box.height, 300);
    // The number given is appended after a blank line, so 57 ends the message as "index: 57".
    EXPECT_EQ(missingValueBox(app, 57).message, app.Msg_PbOptions + QStringLiteral("\n\nindex: 57"));
    EXPECT_EQ(missingValueBox(app, 57).title, QStringLiteral("Ouvrir un dico"));  // no "&" shown
    EXPECT_EQ(wrongPasswordBox(app).message,
              QStringLiteral("Le mot de passe ne correspond pas. Impossible de charger ce dico."));
}

TEST_F(DicoOpening, InstallingSetsNamesAndViewSettings) {
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("Lexique.dico"));
    // Zero goes into the record on purpose: the installed value is expected to be 4.
    app.Dico_MinHyperlink = 0;
    app.Dico_PassObligatoire = true;
    app.Dico_Langue = 2;
    // Must come before the write, which is given only app.ProprietesDico and not the fields set
    // above.
    AssigneProprietesDuDico(app);
    writePropertiesRecord(*app.DB, app.ProprietesDico);
    app.DB.reset();
    app.DicoPathName.clear();
    app.RequeteParDefaut.clear();
    // Both flags start true so that the checks after finishOpening prove they were cleared.
    app.DicoModified = true;
    app.Redacteur = true;

    Connection connection = connectDictionary(path, keyText(app));
    ASSERT_EQ(connection.status, Connection::Status::Connected);
    // The connection is given away here; from now on the database is reached through app.DB.
    const OpenedDictionary opened = installDictionary(app, path, std::move(connection));
    EXPECT_TRUE(app.DB && app.DB->isOpen());
    EXPECT_EQ(app.DicoFileName, QStringLiteral("Lexique.dico"));
    EXPECT_EQ(app.DicoDossierImages, QStringLiteral("Lexique_img"));
    EXPECT_EQ(app.DossierDuDico, QDir::toNativeSeparators(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(app.Dico_MinHyperlink, 4);
    EXPECT_EQ(app.RequeteParDefaut, QStringLiteral("ORDER BY mot_ascii COLLATE NOCASE ASC, ID"));
    EXPECT_EQ(app.Str_MotAbout, QStringLiteral("! ABOUT THIS DICT..."));  // the dictionary's language
    // The connection is ready for the entry list: its search function and its page cache.
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT verbaro_fieldtext('<p>mot&nbsp;</p>')")).toString(),
              QStringLiteral("mot"));
    // SQLite reads a negative cache size as KiB, so this is 65536 KiB, or 64 MiB, whatever the
    // page size.
    EXPECT_EQ(app.DB->scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -65536);
    EXPECT_TRUE(opened.passwordRequired);
    // The minimum of 4 replaces the stored 0 in memory, and the opening reports no write of the
    // record.
    EXPECT_FALSE(opened.recordWritten);
    finishOpening(app);
    EXPECT_FALSE(app.DicoModified);
    EXPECT_FALSE(app.Redacteur);
    EXPECT_FALSE(app.Session.isEmpty());
}

TEST_F(DicoOpening, MissingFontsAreReplacedForDisplayOnly) {
    const QString installed = QFontDatabase::families().value(0);
    // With no font installed the first family would be an empty name, and the checks below would
    // mean nothing.
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_TRUE(app.FontAvailable(installed));
    EXPECT_EQ(displayFontName(installed), installed);
    const QString replacement = replacementFont();
    // Arial is accepted as the replacement even where it is not installed; another name must be
    // available.
    EXPECT_TRUE(replacement == QStringLiteral("Arial") || app.FontAvailable(replacement));
    EXPECT_EQ(displayFontName(QStringLiteral("Police Introuvable 42")), replacement);
    EXPECT_EQ(displayFontName(QString()), replacement);

    // Opening never rewrites the names the author chose.
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    app.Dico_DefFontName = QStringLiteral("Police Introuvable 42");
    AssigneProprietesDuDico(app);
    writePropertiesRecord(*app.DB, app.ProprietesDico);
    app.DB.reset();
    installDictionary(app, path, connectDictionary(path, keyText(app)));
    EXPECT_EQ(app.Dico_DefFontName, QStringLiteral("Police Introuvable 42"));
}

// A mark names one opening of one file: once another file is open, the same file opened again,
// its connection closed or no dictionary open, it is no longer the open dictionary.
TEST_F(DicoOpening, AMarkNamesOneOpeningOfOneFile) {
    const QString a = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    const QString b = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("b.dico"));
    // Creating b left b open, so a has to be opened again before its mark is taken.
    ASSERT_TRUE(testsupport::openDictionary(app, a));
    const DictionaryMark first = markOfOpenDictionary(app);
    EXPECT_EQ(first.path, QDir::toNativeSeparators(a));
    EXPECT_TRUE(isStillOpen(app, first));

    ASSERT_TRUE(testsupport::openDictionary(app, b));
    EXPECT_FALSE(isStillOpen(app, first));
    ASSERT_TRUE(testsupport::openDictionary(app, a));
    EXPECT_FALSE(isStillOpen(app, first));  // the same file, another opening
    const DictionaryMark again = markOfOpenDictionary(app);
    EXPECT_TRUE(isStillOpen(app, again));
    // A closed database still held by app.DB and an empty app.DB are separate states; the mark
    // must fail in both.
    app.DB->close();
    EXPECT_FALSE(isStillOpen(app, again));
    app.DB.reset();
    EXPECT_FALSE(isStillOpen(app, again));
    EXPECT_TRUE(markOfOpenDictionary(app).path.isEmpty());
    // With nothing open the mark has an empty path, and it must not match even though the state
    // has not changed since it was taken.
    EXPECT_FALSE(isStillOpen(app, markOfOpenDictionary(app)));
}
