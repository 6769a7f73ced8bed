/*
 * Runs the dictionary commands end to end on real files in a temporary folder, then checks the
 * boxes shown, the bytes left on disk and the state of `app`. The commands reach the window
 * through hooks, which here count into a CountingWindow. Boxes are modal, so the object that
 * answers or records them is built before the command and dies at the end of its block. Where a
 * program ended midway is tested, a step hook throws out of a copy or restore, the hook is cleared
 * and `app.DB` is dropped before the next opening. Tests that compare a file's bytes after an
 * opening that succeeded also drop the connection first.
 */
#include "dictionary/widgets/dictionary_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <map>

#include "app/print_qstring.h"
#include "dictionary/copies/backup.h"
#include "dictionary/copies/pair_copy.h"
#include "dictionary/copies/restore.h"
#include "dictionary/copies/restore_plan.h"
#include "dictionary/copies/save_as.h"
#include "dictionary/file/properties_row.h"
#include "dictionary/maintenance.h"
#include "dictionary/messages.h"
#include "dictionary/widgets/boxes.h"
#include "support/box_reader.h"
#include "support/breaking_document.h"
#include "support/dictionary_fixture.h"
#include "support/modal_script.h"
#include "support/prompt_answers.h"

using namespace dico;

namespace {

using testsupport::BoxReader;
using testsupport::PromptAnswers;

// Hooks that count their calls.
struct CountingWindow {
    // A counter goes up by one for each call of its hook, so 1 after several commands means that
    // the others did not reach the window that way, and 0 that none did.
    int noDico = 0, shown = 0, propertiesRow = 0, saved = 0, closed = 0;
    // Read when the hook is called, not when hooks() is, so a test can set `editing` between two
    // commands. `open` stays false in these tests: the commands are told that no dictionary is
    // shown.
    bool editing = false, open = false;
    // Paths in the order they were given, duplicates kept, so comparing the whole list checks the
    // number of calls as well as the paths.
    QStringList recent;
    // The lambdas hold `this`: the window must outlive the hooks and stay where it is. Several
    // sets taken from one window share its counters, which lets a test add up over successive
    // commands.
    DictionaryWindowHooks hooks() {
        DictionaryWindowHooks h;
        h.isEditingEntry = [this] { return editing; };
        h.isDictionaryShown = [this] { return open; };
        h.closeDictionary = [this] { ++closed; };
        h.noDico = [this] { ++noDico; };
        h.addToRecent = [this](const QString &path) { recent << path; };
        h.saveSettings = [this] { ++saved; };
        h.showDictionary = [this] { ++shown; };
        h.showPropertiesRow = [this] { ++propertiesRow; };
        return h;
    }
};

// GoogleTest builds a new fixture for each test, so the texts, settings and open connection of one
// test do not reach the next; a test that needs a further message sets it itself.
class DictionaryCommands : public testsupport::DictionaryTest {
protected:
    // The texts are set before any command runs because many checks look for a message with
    // `contains`, and a message left empty would be found in whatever box came.
    DictionaryCommands() {
        app.Str_NouveauDico = QStringLiteral("&Nouveau dico");
        app.Msg_DicoExiste = QStringLiteral("Un dico portant ce nom existe déjà. Voulez-vous l'effacer ?");
        app.Str_Oui = QStringLiteral("Oui");
        app.Str_Non = QStringLiteral("Non");
        app.Str_ModeRedacteur = QStringLiteral("Mode &Administrateur");
        app.Msg_EnterPassDico = QStringLiteral("Saisissez le mot de passe pour charger ");
        app.Msg_FermerEditionDef = QStringLiteral("Terminez d'abord l'édition de cette définition.");
        app.Str_ImporterDico = QStringLiteral("&Importer dans ce dico");
    }

    // A dictionary "a.dico" that asks for the editor password "Secret", closed.
    QString passwordDictionary() {
        // Leaves the new dictionary open in `app.DB`, which the properties record below is written
        // through.
        const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
        // The two password settings go into `app` first, then AssigneProprietesDuDico runs, and
        // the record is written from `app.ProprietesDico` last. The later opening has the file
        // alone to learn the password from, so the record must be stored before the connection is
        // dropped.
        app.Dico_PassObligatoire = true;
        app.Dico_PassRedacteur = QStringLiteral("Secret");
        AssigneProprietesDuDico(app);
        writePropertiesRecord(*app.DB, app.ProprietesDico);
        app.DB.reset();
        return path;
    }
};

}  // namespace

// One file meets three answers in turn: the box closed, No, then Yes. The same window serves all
// three, so the single recent path and single properties row checked at the end show that the
// first two answers added nothing.
TEST_F(DictionaryCommands, OverwriteQuestionClosedWithoutAButtonKeepsTheFile) {
    app.DicosPath = dir.path();
    // Plain text, not a dictionary: the bytes tell at once whether the file was replaced, and the
    // Yes further down has to make a working dictionary where there was none.
    testsupport::writeFile(dir.file(QStringLiteral("a.dico")), "mon fichier");
    CountingWindow window;
    {
        PromptAnswers boxes({QStringLiteral("close")});
        EXPECT_FALSE(
            CreeLeDico(testsupport::newDictionaryRequest(app, QStringLiteral("a.dico")), window.hooks()));
        // Asserted, since the next line indexes the list and would read past its end if no
        // question had come.
        ASSERT_EQ(boxes.questions.size(), 1);
        EXPECT_TRUE(boxes.questions[0].contains(app.Msg_DicoExiste));
    }
    QFile kept(dir.file(QStringLiteral("a.dico")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The content is compared, not just the file's presence: a file emptied before the question
    // was answered would still exist.
    EXPECT_EQ(kept.readAll(), QByteArray("mon fichier"));
    EXPECT_FALSE(app.DB);
    {
        // That the file outlives this No shows in the next block, where the same question comes
        // once more because a file of that name still stands.
        PromptAnswers boxes({QStringLiteral("2")});  // Non
        EXPECT_FALSE(
            CreeLeDico(testsupport::newDictionaryRequest(app, QStringLiteral("a.dico")), window.hooks()));
    }
    {
        PromptAnswers boxes({QStringLiteral("1")});  // Oui
        EXPECT_TRUE(
            CreeLeDico(testsupport::newDictionaryRequest(app, QStringLiteral("a.dico")), window.hooks()));
        EXPECT_EQ(boxes.questions.size(), 1);
        EXPECT_TRUE(boxes.messages.isEmpty()) << qPrintable(boxes.messages.join('\n'));
    }
    EXPECT_TRUE(app.DB && app.DB->isOpen());
    // One path after three calls: the two creations that were turned down did not enter the recent
    // list.
    EXPECT_EQ(window.recent, QStringList{dir.file(QStringLiteral("a.dico"))});
    EXPECT_EQ(window.propertiesRow, 1);
}

// The opening's, the creation's and the restore's questions whose Yes destroys bytes, answered
// from the keyboard: Return and Escape keep the file of that name, the bytes past the database
// and the dictionary's pictures as they are.
TEST_F(DictionaryCommands, ReturnAndEscapeOnADestructiveQuestionLoseNothing) {
    // Three questions are each met by two keys, six rounds in all, and the same four files are
    // compared after each round. A round that spoils a file belonging to another question is
    // therefore caught too.
    app.Str_Annuler = QStringLiteral("Annuler");
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    const QString named = dir.file(QStringLiteral("a.dico"));
    testsupport::writeFile(named, "mon fichier");
    const QString past = testsupport::makeDictionary(dir.path(), QStringLiteral("past.dico"),
                                                     {{"chat", "<p>un chat</p>", "", ""}});
    // The owner must be able to write: the extra bytes are appended next, and on a file that could
    // not be written an unchanged content would not show that the key refused the cut.
    QFile::setPermissions(past, QFile::ReadOwner | QFile::WriteOwner);
    // 8192 zero bytes after the last page of the database, which is what makes the opening offer a
    // cut.
    testsupport::appendToFile(past, QByteArray(8 * 1024, '\0'));
    QDir().mkpath(dir.file(QStringLiteral("dicos")));
    const QString open = testsupport::createDictionaryIn(app, dir.file(QStringLiteral("dicos")),
                                                         QStringLiteral("Lexique.dico"));
    testsupport::writeFile(QDir(picturesFolderPath(open)).filePath(QStringLiteral("actuelle.png")), "actuelle");
    const BackupOutcome backup = makeBackupCopy(app, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
    ASSERT_TRUE(backup.ok());
    // With its pictures folder gone, the copy would take the dictionary's pictures away, and that
    // is what the restore asks about.
    QDir(picturesFolderPath(backup.copyPath)).removeRecursively();  // a copy without pictures
    const QString picture = QDir(picturesFolderPath(open)).filePath(QStringLiteral("actuelle.png"));
    const std::array kept = {named, past, open, picture};
    // Taken once, before the first round, so the later rounds are measured against the untouched
    // files and not against the result of the round before.
    std::map<QString, QByteArray> before;
    for (const QString &file : kept) before[file] = testsupport::fileBytes(file);

    CountingWindow window;
    // The restore comes first, while the Lexique.dico created above is the open dictionary. The
    // last case opens past.dico instead and drops the connection, so it could not stand before the
    // restore.
    const struct {
        const char *question;
        std::function<void()> ask;
        std::deque<testsupport::Script::Step> steps;  // the answers that lead to the question
    } questions[] = {
        {"restore a copy without pictures", [&] { OpenDico(true, window.hooks()); },
         {testsupport::Script::file(backup.copyPath)}},
        {"a dictionary of that name exists",
         [&] {
             // The new dictionary goes to this folder, where the text file a.dico already has the
             // name.
             app.DicosPath = dir.path();
             CreeLeDico(testsupport::newDictionaryRequest(app, QStringLiteral("a.dico")), window.hooks());
         },
         {}},
        {"cut what lies past the database",
         [&] {
             // Refusing the cut does not refuse the opening, so the connection is dropped here
             // before the bytes are compared.
             OpenThisOne(past, false, window.hooks());
             app.DB.reset();
         },
         {}},
    };
    for (const auto &q : questions) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(q.question) + (key == Qt::Key_Return ? ", Return" : ", Escape"));
            {
                // A copy, because the steps of one question are played twice, once for each key.
                std::deque<testsupport::Script::Step> steps = q.steps;
                // Put last: the steps before it lead to the question, and the key is meant for the
                // question itself. For the restore the order is the chosen file, then the key.
                steps.push_back(testsupport::Script::key(key));
                testsupport::Script script(steps);
                q.ask();
                // Without this the test could pass for the wrong reason: if the question never
                // came, the files would be unchanged as well.
                EXPECT_TRUE(script.done());
            }
            for (const QString &file : kept) EXPECT_EQ(testsupport::fileBytes(file), before[file]) << qPrintable(file);
        }
    }
}

// A usage-rights document that cannot be stored, given to a new dictionary or to the open one's
// properties: its source breaks off after its first piece, or it is too large for a cell. The
// box says so, and nothing of it is kept: the new dictionary holds no document, the open one the
// document it held.
TEST_F(DictionaryCommands, AUsageRightsDocumentThatCannotBeStoredIsToldAndNothingOfItKept) {
    app.DicosPath = dir.path();
    // `size` is the length the source announces, `readable` the bytes it yields before it fails.
    // The first case gives one piece of three, so the write has begun when it breaks. The second
    // announces 3 << 30 = 3221225472 bytes, beyond the 2147483647 a SQLite cell can hold at most;
    // the cast comes before the shift because the result does not fit an int.
    const struct {
        const char *name;
        qint64 size, readable;
    } cases[] = {
        {"its source breaks off after its first piece", 3 * kBlobPieceSize, kBlobPieceSize},
        {"too large for a cell", qint64(3) << 30, 0},
    };
    // Counts over both cases, giving new1.dico and new2.dico. With one name for both, the second
    // creation would meet the first file and ask about overwriting it.
    int made = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected text comes from the function that words this box, so the test checks which
        // box is told and not its wording.
        const BoxText told = usageRightsErrorBox(app);
        // The stored document and its name; "null" for a column that holds nothing.
        const auto document = [&] {
            // Reads through `app.DB` at each call, so the same lambda serves right after the
            // creation and again after the properties were changed. Both columns are returned
            // together, since a new name beside old bytes would be as wrong as new bytes.
            auto row = app.DB->prepare(QStringLiteral("SELECT pdf, pdfname FROM Verbaro WHERE ID = 1"));
            EXPECT_TRUE(row.step());
            return std::make_pair(row.isNull(0) ? QByteArray("null") : row.blob(0),
                                  row.isNull(1) ? QStringLiteral("null") : row.text(1));
        };
        CountingWindow window;
        {
            testsupport::BreakingDocument broken(c.size, c.readable);
            NewDictionary request =
                testsupport::newDictionaryRequest(app, QStringLiteral("new%1.dico").arg(++made));
            request.usageRights = &broken;
            request.usageRightsName = QStringLiteral("droits.pdf");
            BoxReader boxes;
            // The creation still succeeds: the document is left out and told of, and the
            // dictionary is made, opened and added to the recent list.
            ASSERT_TRUE(CreeLeDico(request, window.hooks()));
            EXPECT_EQ(boxes.texts, QStringList{told.message});
            EXPECT_EQ(boxes.title, told.title);
            ASSERT_TRUE(app.DB && app.DB->isOpen());
            EXPECT_EQ(document(), std::make_pair(QByteArray("null"), QStringLiteral("null")));
            EXPECT_EQ(window.recent, QStringList{dir.file(QStringLiteral("new%1.dico").arg(made))});
        }
        // Two full pieces and 10 bytes more, so the comparison at the end covers several pieces
        // and a last one that is not full.
        const QByteArray stored = testsupport::patternedBytes(2 * kBlobPieceSize + 10);
        QBuffer good;
        // Must come before open(): QBuffer ignores setData once it is open.
        good.setData(stored);
        good.open(QIODevice::ReadOnly);
        ASSERT_EQ(storeUsageRights(*app.DB, good, QStringLiteral("ancien.pdf")), BlobWrite::Written);
        {
            // A source of its own, since the one given to the creation may already have been read
            // up to its breaking point.
            testsupport::BreakingDocument broken(c.size, c.readable);
            PropertiesRowEdit edit;
            // The logo is kept as stored, so the document is what this edit sets out to replace.
            edit.keepStoredLogo = true;
            edit.document = DocumentChange::Replace;
            edit.usageRights = &broken;
            edit.usageRightsName = QStringLiteral("nouveau.pdf");
            BoxReader boxes;
            // Here too the command as a whole succeeds, with the box as the one sign that the
            // document was not taken.
            ASSERT_TRUE(ModifieLeDico(edit, window.hooks()));
            EXPECT_EQ(boxes.texts, QStringList{told.message});
            // The old document and its old name both remain. In the first case a piece had already
            // been read from the new source, so that piece must not be left in the cell.
            EXPECT_EQ(document(), std::make_pair(stored, QStringLiteral("ancien.pdf")));
        }
    }
}

// The first block gives two wrong passwords and then the right one; the second leaves the prompt
// empty at once. Both use the same window, so the second block's counts are read on top of the
// first's.
TEST_F(DictionaryCommands, EditorPasswordIsAskedUntilRightOrLeftEmpty) {
    const QString path = passwordDictionary();
    CountingWindow window;
    {
        // "secret" differs from the stored "Secret" in its first letter's case alone and must be
        // refused. Three prompts are therefore expected but two messages, as the last answer is
        // right.
        PromptAnswers boxes({QStringLiteral("mauvais"), QStringLiteral("secret"), QStringLiteral("Secret")});
        EXPECT_TRUE(OpenThisOne(path, true, window.hooks()));
        EXPECT_TRUE(boxes.allUsed());
        ASSERT_EQ(boxes.prompts.size(), 3);
        EXPECT_TRUE(
            boxes.prompts[0].contains(QStringLiteral("Saisissez le mot de passe pour charger a.dico")));
        ASSERT_EQ(boxes.messages.size(), 2);
        EXPECT_TRUE(boxes.messages[0].contains(QStringLiteral("Le mot de passe ne correspond pas.")));
    }
    EXPECT_TRUE(app.DB && app.DB->isOpen());
    // The password lets the dictionary load; it does not switch `app.Redacteur` on, and asking for
    // it does not mark the dictionary as modified.
    EXPECT_FALSE(app.Redacteur);
    EXPECT_FALSE(app.DicoModified);
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(window.recent, QStringList{path});

    {
        // An empty answer ends the asking after one prompt. It counts as giving up, not as a wrong
        // password.
        PromptAnswers boxes({QString()});
        EXPECT_FALSE(OpenThisOne(path, true, window.hooks()));
        EXPECT_EQ(boxes.prompts.size(), 1);
        EXPECT_TRUE(boxes.messages.isEmpty()) << "no box after an empty password";
    }
    // The dictionary opened in the first block is no longer connected either: giving up at the
    // prompt leaves no dictionary open, and the window is told so once.
    EXPECT_FALSE(app.DB);
    EXPECT_EQ(window.noDico, 1);
    // Still the one path from the first block: an opening given up neither enters the recent list
    // again nor saves the settings.
    EXPECT_EQ(window.recent.size(), 1);
    EXPECT_EQ(window.saved, 0);
}

// Two files are refused for different reasons. The text cannot be read as a database, which leaves
// the startup choice alone; the empty file holds no dictionary, which clears the choice and saves
// the settings.
TEST_F(DictionaryCommands, RefusedFilesAreReportedAndTheStartupChoiceForgottenOnlyForNoDictionary) {
    app.Msg_PasUneBaseLisible = QStringLiteral("Ce fichier n'est pas une base que ce programme lit.");
    const QString text = dir.file(QStringLiteral("texte.dico"));
    testsupport::writeFile(text, "pas un dico");
    const QString empty = dir.file(QStringLiteral("vide.dico"));
    // SQLite takes a file of zero length for an empty database, so this one gets past the point
    // where the text fails and is refused for what it lacks.
    testsupport::writeFile(empty, QByteArray());
    CountingWindow window;
    app.OpenThisDico = true;
    {
        BoxReader boxes;
        EXPECT_FALSE(OpenThisOne(text, true, window.hooks()));
        ASSERT_EQ(boxes.count, 1);
        // Message and path are looked for as one string, which also fixes their order and the line
        // break between them.
        EXPECT_TRUE(boxes.text.contains(app.Msg_PasUneBaseLisible + QStringLiteral("\nFichier : ") + text))
            << boxes.text.toStdString();
    }
    EXPECT_TRUE(app.OpenThisDico);
    EXPECT_EQ(window.saved, 0);
    {
        BoxReader boxes;
        EXPECT_FALSE(OpenThisOne(empty, true, window.hooks()));
        ASSERT_EQ(boxes.count, 1);
        EXPECT_TRUE(boxes.text.contains(QStringLiteral("Fichier : ") + empty));
    }
    // Cleared by the second refusal: it was checked to be true still after the first, and `saved`
    // went from 0 to 1 in between.
    EXPECT_FALSE(app.OpenThisDico);
    EXPECT_EQ(window.saved, 1);
    // One call over the two refused openings together.
    EXPECT_EQ(window.noDico, 1);
    EXPECT_FALSE(app.DB);
    EXPECT_TRUE(window.recent.isEmpty());

    // The same text file as before, which would be refused anyway but with another message. The
    // box about the unfinished edit shows that editing is checked before the file is judged.
    window.editing = true;
    {
        BoxReader boxes;
        EXPECT_FALSE(OpenThisOne(text, true, window.hooks()));
        ASSERT_EQ(boxes.count, 1);
        EXPECT_TRUE(boxes.text.contains(app.Msg_FermerEditionDef));
    }
}

// Bytes past the database's last page are offered to be cut only once the walk has read the
// file whole at its database's length, and Return keeps them; a header that counts fewer pages
// than the file's trees use offers nothing and leaves the file as it is.
TEST_F(DictionaryCommands, TheCutPastTheDatabaseIsAskedOnlyOnceTheWalkReadsItWholeAndReturnKeepsTheFile) {
    // made.dico is never opened by the command and serves as the reference. past.dico is made.dico
    // with bytes added; counted.dico is made.dico with a smaller page count written in its header.
    app.Msg_FichierPlusLongQueSaBase = QStringLiteral("Plus long que sa base : raccourcir ?");
    std::vector<EntryValues> entries;
    // A hundred entries, mot000 to mot099, each with 307 characters of definition, to spread the
    // file over enough pages for the header case below.
    for (int i = 0; i < 100; ++i)
        entries.push_back({QStringLiteral("mot%1").arg(i, 3, 10, QLatin1Char('0')),
                           QStringLiteral("<p>%1</p>").arg(QString(300, QLatin1Char('d'))),
                           {},
                           {}});
    const QString made = testsupport::makeDictionary(dir.path(), QStringLiteral("made.dico"), entries);
    const qint64 length = QFileInfo(made).size();
    // More than 40 pages of 1024 bytes, so that taking 10 off the count still leaves at least 30
    // and the header stays plausible.
    ASSERT_GT(length, 40 * 1024);
    CountingWindow window;

    const QString past = dir.file(QStringLiteral("past.dico"));
    ASSERT_TRUE(QFile::copy(made, past));
    QFile::setPermissions(past, QFile::ReadOwner | QFile::WriteOwner);
    testsupport::appendToFile(past, QByteArray(8 * 1024, '\0'));
    const QByteArray before = testsupport::fileBytes(past);
    {
        // Filled while the box is up, since its text can no longer be read from the box after the
        // command has returned.
        QStringList asked;
        testsupport::Script script({testsupport::Script::on<askbox::Window>([&](askbox::Window *box) {
            asked << box->questionmsg->text();
            ASSERT_TRUE(testsupport::letHoldPass(box));
            // The key goes to the child that has the focus, as from a keyboard, and to the box
            // itself when no child has it.
            QWidget *focus = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(focus, Qt::Key_Return);
            // A way out if Return did not close the box: it is modal, so the command would
            // otherwise never return and the test would hang.
            if (box->isVisible()) QTest::keyClick(box, Qt::Key_Escape);
        })});
        // Keeping the extra bytes does not prevent the opening.
        EXPECT_TRUE(OpenThisOne(past, false, window.hooks()));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(app.Msg_FichierPlusLongQueSaBase));
    }
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(past), before) << "Return cut the file";
    {
        // The question has to come again for this answer to be used, since the first opening kept
        // the bytes.
        PromptAnswers answers({QStringLiteral("1")});  // Yes
        EXPECT_TRUE(OpenThisOne(past, false, window.hooks()));
        EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
    }
    app.DB.reset();
    EXPECT_EQ(QFileInfo(past).size(), length);
    // Equal to the reference byte for byte: the cut took the 8192 appended bytes and nothing of
    // the database.
    EXPECT_EQ(testsupport::fileBytes(past), testsupport::fileBytes(made));

    const QString counted = dir.file(QStringLiteral("counted.dico"));
    ASSERT_TRUE(QFile::copy(made, counted));
    QFile::setPermissions(counted, QFile::ReadOwner | QFile::WriteOwner);
    // Byte 28 of a SQLite header starts the database size in pages, a four-byte big-endian number,
    // hence eight hexadecimal digits. With a file of 51200 bytes, for instance, 51200 / 1024 - 10
    // = 40, written 00000028.
    const QByteArray count = QByteArray::number(length / 1024 - 10, 16).rightJustified(8, '0');
    testsupport::runAsAuthor(counted, keyText(app), testsupport::headerBytesStatement(28, count));
    // Taken after the header was rewritten: the file must stay as it is now, not go back to the
    // reference.
    const QByteArray crafted = testsupport::fileBytes(counted);
    {
        PromptAnswers answers;  // no question comes
        // The result is not looked at. What counts is that no question comes and that the bytes
        // stay the same, whether or not such a file opens.
        OpenThisOne(counted, false, window.hooks());
    }
    app.DB.reset();
    EXPECT_EQ(testsupport::fileBytes(counted), crafted);
}

// Each file opens with the program's key, so what is refused is its content: a table without the
// `visible` column, a database without the Verbaro table, and a complete table without its row 1.
TEST_F(DictionaryCommands, FilesWithTheKeyButNotADictionaryAreRefusedUntouched) {
    // The program's own table statement, so the third file differs from a dictionary by its
    // missing row 1 and not by its columns.
    const QString fullTable = createTableStatement();
    struct Case {
        const char *name;
        QStringList statements;
    } cases[] = {
        {"sans_visible.dico",
         {QStringLiteral(
              "CREATE TABLE Verbaro (ID INTEGER PRIMARY KEY, mot TEXT, def TEXT, notes TEXT, tag INTEGER)"),
          QStringLiteral(
              "INSERT INTO Verbaro (ID, mot, def, notes, tag) VALUES (1, 'a', 'b', 'c', 2147483647)")}},
        {"autre_table.dico", {QStringLiteral("CREATE TABLE Notes (ID INTEGER PRIMARY KEY, texte TEXT)")}},
        {"sans_ligne_1.dico",
         {fullTable, QStringLiteral("INSERT INTO Verbaro (ID, mot, tag) VALUES (2, 'chat', 0)")}},
    };
    for (const Case &c : cases) {
        const QString path = dir.file(QString::fromLatin1(c.name));
        {
            // The block closes this connection before the bytes are read as the reference; a
            // connection still open could have more to write.
            platform::Database db;
            db.open(path, keyText(app), platform::Database::Mode::ReadWriteCreate);
            for (const QString &sql : c.statements) db.execute(sql);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // Closed so that the same object can be opened again after the command, when reading
        // starts from the first byte.
        file.close();

        CountingWindow window;
        BoxReader boxes;
        // The refusal must also leave no connection behind and no recent path, both checked below.
        EXPECT_FALSE(OpenThisOne(path, true, window.hooks())) << c.name;
        ASSERT_EQ(boxes.count, 1) << c.name;
        EXPECT_TRUE(boxes.text.contains(app.Msg_ChargementDicoImpossible)) << qPrintable(boxes.text);
        EXPECT_TRUE(boxes.text.contains(QStringLiteral("Fichier : ") + path)) << qPrintable(boxes.text);
        EXPECT_FALSE(app.DB) << c.name;
        EXPECT_TRUE(window.recent.isEmpty()) << c.name;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << c.name << ": nothing is written into it";
    }
}

TEST_F(DictionaryCommands, BackupReportsItsCopyUnlessSilent) {
    testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    // The copies land beside the dictionary itself: a backup's name begins with a prefix made from
    // its date and time, so it does not meet a.dico.
    app.BackupPath = dir.path();
    const QDateTime first = QDateTime::currentDateTime();
    {
        BoxReader boxes;
        EXPECT_TRUE(BackupDico(false, first).ok());
        ASSERT_EQ(boxes.count, 1);
        EXPECT_TRUE(boxes.text.contains(QStringLiteral("Copie réussie.")));
    }
    {
        // A box would be modal: the command returns only once it has been answered.
        BoxReader boxes;
        EXPECT_TRUE(BackupDico(true, first.addSecs(1)).ok());  // a new second, a new name
        EXPECT_EQ(boxes.count, 0);
    }
}

// "Back up this dict" on a damaged dictionary: the copy is made but reads no more whole than the
// dictionary; the box says the dictionary is damaged and names the newest whole backup, never
// that the copy succeeded.
TEST_F(DictionaryCommands, ABackupOfADamagedDictionaryIsToldAsDamagedNotAsASuccess) {
    // Three backups are made of one damaged dictionary: with no whole backup in the folder, with
    // one there, and after the session itself has run into the damage.
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    const QString path = testsupport::makeDamagedDictionary(dir.path(), QStringLiteral("a.dico"));
    ASSERT_TRUE(testsupport::openDictionary(app, path));
    const QDateTime now = QDateTime::currentDateTime();
    // The order matters: in the second round the folder already holds the damaged copy from the
    // first. It is newer than the whole one planted below, so the search for the newest whole
    // backup has to pass over it.
    for (const bool wholeOneThere : {false, true}) {
        SCOPED_TRACE(wholeOneThere);
        QString whole;
        if (wholeOneThere) {
            // The name has the program's own backup form, dated two days back, so the planted file
            // is taken for one of its backups.
            whole = backupCopyPrefix(now.addDays(-2), path) + QStringLiteral("a.dico");
            const QString made = testsupport::makeDictionary(dir.path(), QStringLiteral("entier.dico"), {});
            // Built elsewhere and renamed into the backup folder, so that it stands there complete
            // under its backup name.
            ASSERT_TRUE(QFile::rename(made, QDir(app.BackupPath).filePath(whole)));
        }
        BoxReader boxes;
        // The times are `now`, then one second later, and two seconds later for the last backup:
        // names carry the second, and three copies made within one second would otherwise share
        // one.
        const BackupOutcome out = BackupDico(false, now.addSecs(wholeOneThere ? 1 : 0));
        EXPECT_EQ(out.result, BackupOutcome::Result::Damaged);
        EXPECT_FALSE(out.ok());
        EXPECT_TRUE(QFileInfo::exists(out.copyPath)) << "kept, though no backup";
        // A bare file name, not a path, and empty in the first round, where no whole backup
        // exists.
        EXPECT_EQ(out.newestWhole, whole);
        ASSERT_EQ(boxes.count, 1);
        EXPECT_FALSE(boxes.text.contains(app.Msg_CopieReussie)) << qPrintable(boxes.text);
        EXPECT_TRUE(boxes.text.contains(app.Msg_CopieEndommagee)) << qPrintable(boxes.text);
        // With a whole backup, its name must follow the message on the next line; without one,
        // another message says that there is none.
        EXPECT_TRUE(boxes.text.contains(wholeOneThere ? app.Msg_DerniereCopieEntiere + '\n' + whole
                                                      : app.Msg_AucuneCopieEntiere))
            << qPrintable(boxes.text);
    }
    // Once the session has met the damage (a read of the damaged definition failed), the copy is
    // still made, and told as damaged.
    EXPECT_ANY_THROW(app.DB->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE mot = 'long'")));
    BoxReader boxes;
    const BackupOutcome out = BackupDico(false, now.addSecs(2));
    EXPECT_EQ(out.result, BackupOutcome::Result::Damaged);
    EXPECT_TRUE(QFileInfo::exists(out.copyPath));
    EXPECT_TRUE(boxes.text.contains(app.Msg_CopieEndommagee)) << qPrintable(boxes.text);
}

// The program ended in the middle of a restore; the next opening of that dictionary finishes
// it without a word, or, when it cannot, says so, keeps both copies and does not open it.
TEST_F(DictionaryCommands, OpeningTakesUpARestoreCutShort) {
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    // The first case stops with the restored pictures in place and the file still to be replaced,
    // so the opening can finish. The second stops with the old pictures aside and their name free,
    // and a folder then takes that name.
    struct Case {
        const char *name;
        RestoreStep stop;
        bool blocked;  // a folder stands where the restored pictures go
    } cases[] = {{"fini.dico", RestoreStep::PicturesPlaced, false},
                 {"bloque.dico", RestoreStep::PicturesSetAside, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testsupport::createDictionaryIn(app, dir.path(), QString::fromLatin1(c.name));
        const QString pictures = picturesFolderPath(path);
        // The backup keeps this picture as copie.png, while the dictionary's is renamed to
        // actuelle.png after it. The name alone then tells which side a folder came from.
        testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("copie.png")), "copie");
        const BackupOutcome backup = makeBackupCopy(app);
        ASSERT_TRUE(backup.ok());
        // Gives the dictionary two rows against one in the backup, so the count tells which file
        // is in place.
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 1, 1)"));
        QFile::rename(QDir(pictures).filePath(QStringLiteral("copie.png")),
                      QDir(pictures).filePath(QStringLiteral("actuelle.png")));
        setRestoreStepHook([&](RestoreStep step) {
            // The step itself is thrown, a type that ordinary error handling on the way is
            // unlikely to take for its own.
            if (step == c.stop) throw c.stop;
        });
        EXPECT_THROW(restoreBackup(app, backup.copyPath), RestoreStep);
        // Cleared before the opening: a recovery passes through the same steps and would otherwise
        // be stopped at the same place.
        setRestoreStepHook({});
        app.DB.reset();  // the program ended
        // Writing into the folder also creates it, so a folder with something in it now stands
        // where the pictures have to go.
        if (c.blocked) testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("autre.txt")), "autre");

        CountingWindow window;
        BoxReader boxes;
        const bool opened = OpenThisOne(path, true, window.hooks());
        const QStringList items = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (!c.blocked) {
            EXPECT_TRUE(opened);
            EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(QLatin1Char('\n')));
            ASSERT_TRUE(app.DB);
            // One row, the backup's: two would mean that the restore had been undone instead of
            // finished.
            EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong(), 1);
            EXPECT_EQ(QDir(pictures).entryList(QDir::Files), QStringList{QStringLiteral("copie.png")});
            // Working names begin with the dictionary's own name, so a leftover such as
            // fini.dico.restore-... would show up in this list.
            EXPECT_EQ(items.filter(QStringLiteral("fini")),
                      (QStringList{QStringLiteral("fini.dico"), QStringLiteral("fini_img")}));
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_FALSE(app.DB);
        // Counters do not go down, so a sum of 0 means that neither hook was called.
        EXPECT_EQ(window.closed + window.shown, 0);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(app.Msg_RestaurationInachevee)) << qPrintable(boxes.texts[0]);
        // The dictionary as it was, its pictures set aside, and the backup's copies all stay.
        const std::optional<RestorePlan> plan = readRestoreMarker(path);
        // The marker must still be there and readable: it holds the names of the copies checked
        // below, and the next opening needs it to go on.
        ASSERT_TRUE(plan);
        EXPECT_EQ(QDir(plan->oldPictures).entryList(QDir::Files),
                  QStringList{QStringLiteral("actuelle.png")});
        EXPECT_EQ(QDir(plan->pictures).entryList(QDir::Files), QStringList{QStringLiteral("copie.png")});
        EXPECT_TRUE(QFileInfo(plan->file).isFile());
        // The move that could not be made: the pictures folder aside, where the old one lies.
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Fichier : ") +
                                            QDir::toNativeSeparators(pictures) + QStringLiteral(" -> ") +
                                            QDir::toNativeSeparators(plan->oldPictures)))
            << qPrintable(boxes.texts[0]);
    }
}

// A backup and a save under another name cut short (the program ended during them): opening a
// dictionary removes what the backup left in the backup folder, and puts in place the save
// whose two parts were whole, beside the dictionary opened.
TEST_F(DictionaryCommands, OpeningTakesUpCopiesCutShort) {
    // The two commands are stopped at different steps on purpose. The backup stops before its
    // pictures are put in place and is cleared away; the save has its pictures in place already
    // and is completed.
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    testsupport::writeFile(QDir(picturesFolderPath(path)).filePath(QStringLiteral("p.png")), "p");
    // Sets a hook that throws the given step. `stop` is captured by value because the hook is
    // called after this lambda has returned.
    auto stopAt = [](CopyStep stop) {
        setCopyStepHook([stop](CopyStep step) {
            if (step == stop) throw stop;
        });
    };
    stopAt(CopyStep::PicturesCopied);
    EXPECT_THROW(makeBackupCopy(app), CopyStep);
    stopAt(CopyStep::PicturesPlaced);
    EXPECT_THROW(saveDictionaryAs(app, dir.file(QStringLiteral("b.dico"))), CopyStep);
    // Cleared before the opening, which works on copies too and must not be stopped by the hook
    // left from the save.
    setCopyStepHook({});
    app.DB.reset();  // the program ended
    // Makes sure that there is something to remove: the stopped backup has left two entries, so
    // the empty folder found later is the opening's doing.
    EXPECT_EQ(QDir(app.BackupPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);

    CountingWindow window;
    BoxReader boxes;
    EXPECT_TRUE(OpenThisOne(path, true, window.hooks()));
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(QLatin1Char('\n')));
    EXPECT_EQ(QDir(app.BackupPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // b.dico and b_img stand under their final names, and no working name is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("a.dico"), QStringLiteral("a_img"), QStringLiteral("b.dico"),
                           QStringLiteral("b_img"), QStringLiteral("copies")}));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("b_img"))).entryList(QDir::Files),
              QStringList{QStringLiteral("p.png")});
    // The name alone would not prove that the file is a dictionary, so it is opened with the key
    // as well.
    EXPECT_EQ(connectDictionary(dir.file(QStringLiteral("b.dico")), keyText(app)).status,
              Connection::Status::Connected);
}

// A text file planted beside a dictionary under a copy's working name (a folder synced from
// another machine): the opening opens the dictionary, leaves the file under its own name and
// says so, naming it.
TEST_F(DictionaryCommands, OpeningLeavesAPlantedLeftoverAndSaysSo) {
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    app.Msg_CopieNonMiseEnPlace = QStringLiteral("Une copie inachevée n'a pas été mise en place :");
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("Lexique.dico"));
    app.DB.reset();
    // The suffix has the form of the program's own working names, `.placing-` and twelve
    // hexadecimal digits. The name alone would make it a copy to put in place; its content does
    // not bear that out.
    const QString planted = path + QStringLiteral(".placing-0123456789ab");
    testsupport::writeFile(planted, "this is not a dictionary\n");

    CountingWindow window;
    BoxReader boxes;
    EXPECT_TRUE(OpenThisOne(path, true, window.hooks()));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(app.Msg_CopieNonMiseEnPlace)) << qPrintable(boxes.texts[0]);
    EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(planted))) << qPrintable(boxes.texts[0]);
    // The box does not stand in the way of the opening: the dictionary is shown, once.
    EXPECT_EQ(window.shown, 1);
    EXPECT_TRUE(QFileInfo(planted).isFile());
    // The one row a newly created dictionary has, so the text was not put in its place.
    EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toInt(), 1);
}

// A hot journal this program did not leave waits beside the dictionary for the user's choice:
// the dictionary opens read-only and one box names the journal and the two roads. Return and
// Escape choose neither (the journal stays in place, the dictionary read-only); "keep as is"
// sets the journal aside under a name of its own, and the box after says which; "undo" has the
// engine roll it back. After a road, the dictionary is opened again for writing.
TEST_F(DictionaryCommands, OpeningBesideAnUnprovenJournalAsksWhichRoad) {
    app.Msg_JournalEcarte =
        QStringLiteral("Un fichier posé à côté de ce dico l'aurait modifié à l'ouverture :");
    app.Msg_JournalLaisse = QStringLiteral("Une modification inachevée attend votre choix :");
    app.Str_PlusTard = QStringLiteral("Plus tard");
    app.Str_DefaireModif = QStringLiteral("Annuler modif");
    app.Str_GarderTel = QStringLiteral("Garder tel quel");
    // Makes the step that answers a question box with a key. It captures `k` by value, as the step
    // runs long after this call, and checks the type first so that another kind of box fails with
    // a clear message.
    const auto key = [](Qt::Key k) -> testsupport::Script::Step {
        return [k](QWidget *modal) {
            auto *box = qobject_cast<askbox::Window *>(modal);
            ASSERT_TRUE(box) << "a question box was expected";
            ASSERT_TRUE(testsupport::letHoldPass(box));
            QTest::keyClick(box, k);
        };
    };
    const struct {
        const char *what;
        testsupport::Script::Step answer;
        bool setAside, undone;
    } cases[] = {
        {"Return", key(Qt::Key_Return), false, false},
        {"Escape", key(Qt::Key_Escape), false, false},
        {"keep as is", testsupport::Script::button(3), true, false},
        {"undo", testsupport::Script::button(2), false, true},
    };
    // Gives each case a folder of its own, so the journal or set-aside file of one case does not
    // appear in the listing of the next.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.file(QStringLiteral("dicos%1").arg(n++));
        QDir().mkpath(folder);
        const QString path = testsupport::createDictionaryIn(app, folder, QStringLiteral("Lexique.dico"));
        app.DB.reset();
        // The name under which SQLite looks for the rollback journal of this file.
        const QString journal = path + QStringLiteral("-journal");
        // These bytes are not those of a journal SQLite would have written, so the undo has no
        // page to put back. What the cases compare is where the file ends up and how the
        // dictionary is opened.
        testsupport::writeFile(journal, QByteArray(4096, 'j'));

        CountingWindow window;
        std::deque<testsupport::Script::Step> steps{c.answer};
        // Setting the journal aside brings a second box that gives its new name, so this case
        // needs one more step; the other three end after the question.
        if (c.setAside) steps.push_back(testsupport::Script::ok());
        testsupport::Script boxes(steps);
        EXPECT_TRUE(OpenThisOne(path, true, window.hooks()));
        EXPECT_TRUE(boxes.done());
        // Checked before any box is indexed, and shows that undo and the two keys bring no second
        // box.
        ASSERT_EQ(boxes.seen.size(), c.setAside ? 2 : 1) << qPrintable(boxes.seen.join('\n'));
        EXPECT_TRUE(boxes.seen[0].contains(app.Msg_JournalLaisse + QLatin1Char('\n')));
        EXPECT_TRUE(boxes.seen[0].endsWith(QDir::toNativeSeparators(journal))) << qPrintable(boxes.seen[0]);
        ASSERT_TRUE(app.DB);
        EXPECT_EQ(window.shown, 1);
        if (!c.setAside && !c.undone) {
            // Read-only is what lets the journal wait: the engine may not act on it through this
            // connection, and its bytes are found unchanged.
            EXPECT_TRUE(app.DB->isReadOnly());
            EXPECT_EQ(testsupport::fileBytes(journal), QByteArray(4096, 'j'));
            EXPECT_EQ(QDir(folder).entryList(QDir::Files),
                      (QStringList{"Lexique.dico", "Lexique.dico-journal"}));
            continue;
        }
        EXPECT_FALSE(app.DB->isReadOnly());
        // Holds for both roads: the journal is either renamed or dealt with by the engine, and in
        // neither case stays under its old name.
        EXPECT_FALSE(QFileInfo::exists(journal));
        if (c.setAside) {
            EXPECT_TRUE(boxes.seen[1].contains(app.Msg_JournalEcarte + QLatin1Char('\n')));
            // The end of the new name is not known beforehand, so the comparison stops at
            // `.set-aside-`; the listing below then finds the one file with that beginning.
            EXPECT_TRUE(boxes.seen[1].contains(QDir::toNativeSeparators(journal) + QStringLiteral(" -> ") +
                                               QDir::toNativeSeparators(journal) +
                                               QStringLiteral(".set-aside-")))
                << qPrintable(boxes.seen[1]);
            EXPECT_EQ(QDir(folder)
                          .entryList({QStringLiteral("Lexique.dico-journal.set-aside-*")}, QDir::Files)
                          .size(),
                      1);
        }
        // Closed before the next case creates its own dictionary in another folder.
        app.DB.reset();
    }
}

// Beside a journal left in place the file read alone may hold half of a change: damage met while
// it is read is not told as damage to restore (the opening's box told why it may not read
// whole), and a change refused for it names the journal and what to do.
TEST_F(DictionaryCommands, BesideAJournalLeftInPlaceDamageIsToldAsTheJournals) {
    // Both messages are set, so a box that blamed the dictionary would be seen to differ from the
    // one that names the journal.
    app.Msg_DicoEndommage = QStringLiteral("Ce dico est endommagé ; restaurez une sauvegarde.");
    app.Msg_JournalEmpecheEcriture = QStringLiteral("Rouvrez le dico et choisissez :");
    app.Str_PlusTard = QStringLiteral("Plus tard");
    app.Str_DefaireModif = QStringLiteral("Annuler modif");
    app.Str_GarderTel = QStringLiteral("Garder tel quel");
    QDir().mkpath(dir.file(QStringLiteral("dicos")));
    const QString path =
        testsupport::makeDamagedSample(dir.file(QStringLiteral("dicos")), QStringLiteral("Lexique.dico"));
    const QString journal = path + QStringLiteral("-journal");
    testsupport::writeFile(journal, QByteArray(4096, 'j'));
    CountingWindow window;
    {
        // Return leaves the journal in place, which brings about the state this test is about:
        // open, read-only, with the journal still beside the file.
        testsupport::Script boxes({[](QWidget *modal) {
            auto *box = qobject_cast<askbox::Window *>(modal);
            ASSERT_TRUE(box) << "the question box was expected";
            ASSERT_TRUE(testsupport::letHoldPass(box));
            QTest::keyClick(box, Qt::Key_Return);
        }});
        EXPECT_TRUE(OpenThisOne(path, true, window.hooks()));
        EXPECT_TRUE(boxes.done());
        EXPECT_EQ(boxes.seen.size(), 1) << qPrintable(boxes.seen.join('\n'));
    }
    ASSERT_TRUE(app.DB);
    EXPECT_TRUE(app.DB->isReadOnly());
    // The exception is expected and dropped. The loop is there to make the connection meet the
    // damage, and the assertion after it proves that it did, so the checks that follow do not pass
    // on a connection that read nothing wrong.
    try {  // every entry read: the damaged one meets the damage
        platform::Statement all = app.DB->prepare(QStringLiteral("SELECT def FROM Verbaro"));
        while (all.step()) {
        }
    } catch (const platform::DatabaseError &) {
    }
    ASSERT_TRUE(app.DB->damageMet());
    {
        // A script without steps: no box is expected here, although the connection has met damage.
        testsupport::Script none({});
        tellDamageOnce(app);
    }
    testsupport::Script boxes({testsupport::Script::ok()});
    // True means that the change is refused. The text passed in becomes the title of the box, as
    // the comparison below shows.
    EXPECT_TRUE(refusedForDamage(app, QStringLiteral("Modifier")));
    ASSERT_EQ(boxes.seen.size(), 1);
    // A box is recorded as its title, a bar and its text. The whole string is compared, so nothing
    // about restoring a backup can have been added to it.
    EXPECT_EQ(boxes.seen[0], QStringLiteral("Modifier|") + app.Msg_JournalEmpecheEcriture +
                                 QStringLiteral("\nFichier : ") + QDir::toNativeSeparators(journal));
    app.DB.reset();
}

// The restore command checks the chosen copy before it touches the dictionary, asks before a
// copy without pictures takes the pictures away, and tells success only after an opening that
// read the restored dictionary without error.
TEST_F(DictionaryCommands, RestoreRefusesADamagedCopyAndTellsSuccessOnlyAfterAWholeOpening) {
    // Four restores run on one dictionary, each starting from what the one before left: damaged
    // copy, cancelled, restored with a failed read, restored whole. Rows tell the sides apart, one
    // in the backup and two in the dictionary after the insertion below.
    app.Msg_SauvegardeEndommagee =
        QStringLiteral("Cette sauvegarde est endommagée : une partie ne se lit plus.");
    app.Msg_SauvegardeSansImages = QStringLiteral("Cette sauvegarde n'a pas de dossier d'images.");
    app.Str_Annuler = QStringLiteral("Annuler");
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    QDir().mkpath(dir.file(QStringLiteral("dicos")));
    const QString path = testsupport::createDictionaryIn(app, dir.file(QStringLiteral("dicos")),
                                                         QStringLiteral("Lexique.dico"));
    const QString pictures = picturesFolderPath(path);
    testsupport::writeFile(QDir(pictures).filePath(QStringLiteral("actuelle.png")), "actuelle");
    const BackupOutcome backup = makeBackupCopy(app, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
    ASSERT_TRUE(backup.ok());
    QDir(picturesFolderPath(backup.copyPath)).removeRecursively();  // a copy without pictures
    app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 1, 1)"));
    // Named in the form of the program's own backups and placed among them, so that its content,
    // not its name, has to give it away.
    const QString damaged = testsupport::makeDamagedDictionary(
        app.BackupPath, QStringLiteral("copie_du_05-03-2026_a_09h07min04s_Lexique.dico"));
    // Title and text of the success box as they are recorded. The title is the menu text without
    // its ampersand, which marks a shortcut key in menus and has no place in a title.
    const QString success =
        Verbaro::EnleveEsperluette(app.Str_Recuperer) + QStringLiteral("|Opération réussie.");
    // Goes through `app.DB` at each call, because a restore closes the connection and the opening
    // after it makes another.
    auto entries = [&] {
        return app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toLongLong();
    };

    CountingWindow window;
    DictionaryWindowHooks hooks = window.hooks();
    {  // The damaged copy: refused in plain words, the dictionary and its pictures as they were.
        // One answer, the file to choose. If a question followed, no answer would be left for it.
        PromptAnswers answers({damaged});
        OpenDico(true, hooks);
        ASSERT_EQ(answers.messages.size(), 1);
        // The bar before the message means that the text of the box begins with it.
        EXPECT_TRUE(answers.messages[0].contains(QLatin1Char('|') + app.Msg_SauvegardeEndommagee))
            << qPrintable(answers.messages[0]);
        // The damage is found before the question about pictures, so the user is not asked to
        // agree to a restore that cannot take place.
        EXPECT_TRUE(answers.questions.isEmpty());
        ASSERT_TRUE(app.DB && app.DB->isOpen());
        EXPECT_EQ(entries(), 2);
        EXPECT_EQ(QDir(pictures).entryList(QDir::Files), QStringList{QStringLiteral("actuelle.png")});
    }
    {  // The copy has no pictures: asked first; cancelled, nothing changes.
        // The file to choose, then "4" to cancel at the question.
        PromptAnswers answers({backup.copyPath, "4"});
        OpenDico(true, hooks);
        ASSERT_EQ(answers.questions.size(), 1);
        EXPECT_TRUE(answers.questions[0].contains(app.Msg_SauvegardeSansImages))
            << qPrintable(answers.questions[0]);
        EXPECT_TRUE(answers.messages.isEmpty());
        EXPECT_EQ(entries(), 2);
        EXPECT_EQ(QDir(pictures).entryList(QDir::Files), QStringList{QStringLiteral("actuelle.png")});
    }
    {  // Restored, but a read of the opening failed: no success is told.
        // The table does not exist, so this read fails. The hook swallows the exception, as a
        // window might, so the command cannot learn of the failure from a throw and must still not
        // tell success.
        hooks.showDictionary = [&] {
            try {
                app.DB->execute(QStringLiteral("SELECT mot FROM nowhere;"));
            } catch (const platform::DatabaseError &) {
            }
        };
        PromptAnswers answers({backup.copyPath, "1"});
        OpenDico(true, hooks);
        EXPECT_FALSE(answers.messages.contains(success)) << qPrintable(answers.messages.join('\n'));
        ASSERT_TRUE(app.DB && app.DB->isOpen());
        // The restore itself was done: one row, the backup's. What is withheld is the word of
        // success, not the result.
        EXPECT_EQ(entries(), 1);
    }
    {  // Restored and opened whole: success is told.
        // Back to the counting hooks, whose showDictionary reads nothing and so cannot fail.
        hooks = window.hooks();
        // Back to two rows, so that the single row at the end proves that this second restore took
        // place.
        app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 1, 1)"));
        // No answer to the pictures question is needed: the restore before this one left the
        // dictionary without pictures, so there is nothing more to lose.
        PromptAnswers answers({backup.copyPath});
        OpenDico(true, hooks);
        EXPECT_EQ(answers.messages, QStringList{success});
        EXPECT_EQ(entries(), 1);
    }
}

// A restore marker planted beside a dictionary, as a text that proves nothing or as a FIFO: the
// opening neither hangs nor moves anything, opens the dictionary as it was, and says once which
// files were left and why.
TEST_F(DictionaryCommands, OpeningLeavesAPlantedRestoreMarkerAndSaysSo) {
    // Both markers stand where a restore would have left one. The text is well formed but leads to
    // a file that is not a dictionary; the FIFO is no ordinary file at all.
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    app.Msg_TravailLaisse = QStringLiteral("Des fichiers laissés par une restauration interrompue :");
    app.Msg_LaisseNonProuve = QStringLiteral("rien ne le prouve");
    app.Msg_LaisseNonFichier = QStringLiteral("pas un fichier ordinaire");
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a text");
        // Another name for the second round, since the files of the first are left in the same
        // folder.
        const QString path = testsupport::createDictionaryIn(
            app, dir.path(), fifo ? QStringLiteral("Tube.dico") : QStringLiteral("Lexique.dico"));
        app.DB.reset();
        const QString marker = restoreMarkerPath(path);
        const QString copy = path + QStringLiteral(".restore-0123456789ab");
        if (fifo) {
            // Opening a FIFO for reading normally waits until something opens it for writing.
            // Nothing does here, so an opening that read the marker without first looking at its
            // type would never return.
            ASSERT_EQ(::mkfifo(QFile::encodeName(marker).constData(), 0600), 0);
        } else {
            // If it were acted on, this text would have the dictionary replaced by the file named
            // in it, which holds "un texte".
            testsupport::writeFile(marker,
                                   "phase=replacing\nfile=Lexique.dico.restore-0123456789ab\npictures=\n"
                                   "old=Lexique_img.old-0123456789ab\n");
            testsupport::writeFile(copy, "un texte");
        }

        CountingWindow window;
        BoxReader boxes;
        EXPECT_TRUE(OpenThisOne(path, true, window.hooks()));
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith(app.Msg_TravailLaisse)) << qPrintable(boxes.texts[0]);
        // The file and the reason it was left stand on one line, so the reason is checked for this
        // file and not merely somewhere in the box.
        EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(marker) + QStringLiteral(" : ") +
                                            (fifo ? app.Msg_LaisseNonFichier : app.Msg_LaisseNonProuve)))
            << qPrintable(boxes.texts[0]);
        EXPECT_EQ(window.shown, 1);
        EXPECT_TRUE(QFileInfo::exists(marker));
        if (!fifo) {
            QFile left(copy);
            EXPECT_TRUE(left.open(QIODevice::ReadOnly));
            EXPECT_EQ(left.readAll(), QByteArray("un texte"));
        }
        // The row the dictionary was created with: the copy named by the marker did not take its
        // place.
        EXPECT_EQ(app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro")).toInt(), 1);
        app.DB.reset();
    }
}

// A save as over an earlier copy holding the user's own picture, cut short once that picture was
// set aside; the user removes the unknown working file. Opening the earlier copy puts the
// user's picture back, leaves no working name, and says that the copy was undone, naming it.
TEST_F(DictionaryCommands, OpeningUndoesASaveWhoseFileWasTidiedAwayAndSaysSo) {
    app.BackupPath = dir.file(QStringLiteral("copies"));
    QDir().mkpath(app.BackupPath);
    app.Msg_CopieDefaite = QStringLiteral("Une copie interrompue a été défaite :");
    const QString path = testsupport::createDictionaryIn(app, dir.path(), QStringLiteral("a.dico"));
    // The same name as the picture the user will change in the copy, so the second save has to put
    // one over the other.
    testsupport::writeFile(QDir(picturesFolderPath(path)).filePath(QStringLiteral("article.svg")), "<svg/>");
    const QString target = dir.file(QStringLiteral("X.dico")), there = picturesFolderPath(target);
    ASSERT_EQ(saveDictionaryAs(app, target).result, SaveAsOutcome::Result::Saved);
    // From here on, the copy's folder holds content that exists nowhere else; losing it is what
    // the test guards against.
    testsupport::writeFile(QDir(there).filePath(QStringLiteral("article.svg")), "l'article de l'utilisateur");
    app.DB->execute(QStringLiteral("INSERT INTO Verbaro (mot, tag, visible) VALUES ('nouveau', 1, 1)"));
    setCopyStepHook([](CopyStep step) {
        // At this step the new pictures are in place and the user's are set aside, while the file
        // of the copy is still under its working name.
        if (step == CopyStep::PicturesPlaced) throw step;
    });
    EXPECT_THROW(saveDictionaryAs(app, target), CopyStep);
    setCopyStepHook({});
    app.DB.reset();  // the program ended
    // The end of the working name is not known beforehand, so the file is looked for by its
    // beginning; there must be exactly one.
    const QStringList placing = QDir(dir.path()).entryList({QStringLiteral("X.dico.placing-*")});
    ASSERT_EQ(placing.size(), 1);
    // Without this file the save can no longer be finished, which leaves undoing it as the way to
    // a matching file and pictures.
    ASSERT_TRUE(QFile::remove(dir.file(placing.first())));  // the user's tidying

    CountingWindow window;
    BoxReader boxes;
    // The copy is opened here, not the dictionary it was made from: the work to take up lies
    // beside the copy.
    EXPECT_TRUE(OpenThisOne(target, true, window.hooks()));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], app.Msg_CopieDefaite + QLatin1Char('\n') + QDir::toNativeSeparators(target));
    // The user's content, not the "<svg/>" that the stopped save had put in its place.
    EXPECT_EQ(testsupport::fileBytes(QDir(there).filePath(QStringLiteral("article.svg"))),
              "l'article de l'utilisateur");
    // Five names, none of them a working name. "X.dico" comes after "copies" because QDir sorts
    // without regard to case by default.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("a.dico"), QStringLiteral("a_img"), QStringLiteral("copies"),
                           QStringLiteral("X.dico"), QStringLiteral("X_img")}));
    EXPECT_EQ(window.shown, 1);
}
