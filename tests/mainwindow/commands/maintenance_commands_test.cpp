// The dictionary upkeep commands in the real main window over real dictionary files: closing
// with and without an automatic backup, deletion by prefix, emptying, deleting the file and the
// rights that guard them.
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>

#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/inputbox.h"
#include "dictionary/copies/backup.h"
#include "dictionary/favourites.h"
#include "dictionary/file/dico_file.h"
#include "dictionary/maintenance.h"
#include "editing/logic/pictures_folder.h"
#include "i18n/language_switch.h"
#include "mainwindow/commands/logic/close_geometry.h"
#include "mainwindow/list_window_fixture.h"
#include "platform/database.h"
#include "support/dated_file.h"
#include "support/modal_script.h"
#include "support/process_limits.h"
#include "support/small_disk.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

// Fixture for the upkeep tests. SetUp comes from the base class, so a test has no sample until it
// calls openSample(), and a closing writes into `backups` only after backUpAtClosing(). The
// helpers read the live connection and window, so they need an open dictionary.
class Maintenance : public ListWindowTest {
protected:
    void openSample() {
        // Five words begin with "cha" whatever the case, two do not. "cha%t" and "cha_t" hold the
        // two wildcards of SQL's LIKE: an unescaped "cha%" would match all five words instead of
        // one.
        open({{"chat", "", "", ""},
              {"chaton", "", "", ""},
              {"Chateau", "", "", ""},
              {"cha%t", "", "", ""},
              {"cha_t", "", "", ""},
              {"chien", "", "", ""},
              {"niche", "", "", ""}});
        // Editor mode is off and the delete right on, so the destructive commands get through on
        // that right alone; a test of the refusal only has to take it away.
        app.Redacteur = false;
        app.Dico_Libre = false;
        app.Dico_Supprimer = true;
    }
    int entryCount() {
        // The row with ID 1 holds the dictionary's properties and outlives an emptying, so it is
        // left out: the sample counts 7, an emptied dictionary 0.
        return app.DB->scalar(QStringLiteral("SELECT count(*) FROM Verbaro WHERE ID <> 1")).toInt();
    }
    QString deleteMoreTitle() const { return w.MIDeleteMore()->text() + app.Str_Interrogation; }
    // Closings back up into the folder `backups`, keeping `keep` copies.
    void backUpAtClosing(int keep) {
        app.BackupPath = backups.path();
        app.BackupAuto = true;
        app.NombreCopies = keep;
    }
    // Googletest builds a new fixture object for each test, so the folder starts without copies
    // and the counts of files in it need no allowance for other tests.
    TempFolder backups;
};

// The cases run in order on one dictionary, so `left` is cumulative: 7 entries, 6 once "cha%t" is
// gone, 5 once "cha_t" is gone, and 5 through the refusals. The last case then takes the three
// remaining "cha" words and leaves 2. Moving a case changes the numbers of those after it.
TEST_F(Maintenance, DeletionByPrefixTakesWildcardsLiterallyAndAsksWithASentence) {
    openSample();
    const struct {
        std::deque<QString> answers;
        int left;          // entries left afterwards
        // Empty means that the questions are not looked at for this case. Otherwise it holds the
        // count that opens the sentence, "3 " for chat, chaton and Chateau.
        QString question;  // the second question's text, when one is asked
    } cases[] = {
        {{"cha%", "1"}, 6, {}},                            // one entry: no second question
        {{"cha_", "1"}, 5, {}},                            // "_" is no wildcard either
        {{"cha", "1", "close"}, 5, QStringLiteral("3 ")},  // dismissed: nothing deleted
        {{"cha", "1", "2"}, 5, QStringLiteral("3 ")},      // No: nothing deleted
        {{"cha", "close"}, 5, {}},                         // first question dismissed
        {{""}, 5, {}},                                     // prompt cancelled
        {{"cha", "1", "1"}, 2, QStringLiteral("3 ")},      // chat, chaton, Chateau
    };
    for (const auto &c : cases) {
        PromptAnswers answers(c.answers);
        EXPECT_TRUE(w._MIDeleteMore_Action());
        EXPECT_EQ(entryCount(), c.left) << c.answers.front().toStdString();
        // The first question confirms the prefix, the second gives the number of entries found.
        // Its title is the menu's text without the "&" of the keyboard shortcut.
        if (!c.question.isEmpty()) {
            ASSERT_EQ(answers.questions.size(), 2);
            EXPECT_EQ(answers.questions[1], deleteMoreTitle().remove(QLatin1Char('&')) + QLatin1Char('|') +
                                                c.question + app.Msg_PlusieursDefinitions);
            // With an empty message the comparison above would still pass on "3 " alone, so the
            // sentence itself is checked to be there.
            EXPECT_FALSE(app.Msg_PlusieursDefinitions.isEmpty());
        }
        // An answer left over means that a box expected by the case never came up, which the entry
        // count alone would not show.
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_TRUE(app.DicoModified);
    // Row 0 is the properties row, so the words start at row 1. The selection has to land on row 0
    // because the deleted words were taken out of the list.
    EXPECT_EQ(listed().mid(1), (QStringList{QStringLiteral("chien"), QStringLiteral("niche")}));
    EXPECT_EQ(selectedRow(), 0);

    // Nothing matches: the message names the prefix.
    PromptAnswers none({"zzz", "1"});
    w._MIDeleteMore_Action();
    EXPECT_EQ(none.messages,
              QStringList{Verbaro::EnleveEsperluette(w.MIDeleteMore()->text()) + QLatin1Char('|') +
                          app.Msg_AucuneDefinition + QStringLiteral("zzz")});
}

TEST_F(Maintenance, DestructiveCommandsWantEditorModeOrTheDeleteRight) {
    openSample();
    app.Dico_Supprimer = false;
    // No answers are scripted, since a refusal must come before any question: four commands, four
    // messages and an empty list of questions.
    PromptAnswers answers;
    EXPECT_TRUE(w._MIDeleteMore_Action());
    // Emptying is the one command of the four that returns false when it is refused. It also
    // returns false after a No, but true when the deletion was tried and failed.
    EXPECT_FALSE(w._MIViderDico_Action());
    EXPECT_TRUE(w._MISupprimerDico_Action());
    EXPECT_TRUE(w._MIRecuperer_Action());
    ASSERT_EQ(answers.messages.size(), 4);
    for (const QString &m : answers.messages)
        EXPECT_TRUE(m.endsWith(app.Msg_FonctionInterdite)) << m.toStdString();
    EXPECT_TRUE(answers.questions.isEmpty());
    EXPECT_EQ(entryCount(), 7);
    EXPECT_TRUE(QFileInfo::exists(app.DicoPathName));
}

TEST_F(Maintenance, EmptyingLeavesThePropertiesRowShownAndMarksTheChangeOnlyWhenItDeleted) {
    openSample();
    app.DicoModified = false;
    testsupport::allowTriggers(*app.DB);
    // RAISE(ABORT) makes SQLite undo the whole DELETE statement and hand back this text. That
    // gives a failure in the middle of the work, with words that can be looked for in the box.
    app.DB->execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Verbaro "
                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    {
        PromptAnswers answers({"1"});
        EXPECT_TRUE(w._MIViderDico_Action());
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].startsWith(app.Msg_ErreurDB + QLatin1Char('|')));
        EXPECT_TRUE(answers.messages[0].contains(QStringLiteral("refused by the test")));
    }
    // The flag must follow what happened and not what was asked: closing makes its automatic
    // backup when the flag is set, and here all 7 entries are still there.
    EXPECT_FALSE(app.DicoModified);
    EXPECT_EQ(entryCount(), 7);

    // The trigger would also abort the real emptying below, so it goes before the No and the Yes
    // are tried.
    app.DB->execute(QStringLiteral("DROP TRIGGER refuse;"));
    {
        PromptAnswers no({"2"});
        EXPECT_FALSE(w._MIViderDico_Action());
        EXPECT_EQ(entryCount(), 7);
    }
    PromptAnswers yes({"1"});
    EXPECT_TRUE(w._MIViderDico_Action());
    EXPECT_TRUE(yes.messages.isEmpty());
    EXPECT_EQ(entryCount(), 0);
    EXPECT_TRUE(app.DicoModified);
    // The list was filled again after the deletion and holds the properties row alone, which is
    // also the selected one.
    EXPECT_EQ(w.listModel()->rowCount(), 1);
    EXPECT_EQ(w.listModel()->idAt(0), 1);
    EXPECT_EQ(selectedRow(), 0);
}

// The compaction after the committed deletion fails for want of room (no file may grow, as on
// a full disk, for the compaction alone): the box says that the entries were deleted and the
// file not made smaller, in the table's words, and the window shows them gone.
TEST_F(Maintenance, EmptyingWhoseCompactionFailsSaysTheEntriesAreGone) {
    openSample();
    ASSERT_TRUE(i18n::SwitchLanguage(app, 1).empty());
    app.DicoModified = false;
    // The limit lasts as long as this object: it is set when the compaction begins and lifted at
    // the hook's next step. A limit set earlier would hit the deletion too, and the test would
    // show another failure.
    std::optional<FileSizeLimit> noRoom;
    bool limited = false;
    dico::setEmptyingCompactionHook([&](dico::CompactionStep step) {
        if (step == dico::CompactionStep::Begins) {
            noRoom.emplace(0);
            // Records whether the limit took hold. Without it the compaction would succeed and the
            // missing box would look like a fault of the command.
            limited = noRoom->active();
        } else {
            noRoom.reset();
        }
    });
    PromptAnswers answers({"1"});
    EXPECT_TRUE(w._MIViderDico_Action());
    // The hook refers to local variables of this test, so it is removed before the first ASSERT,
    // which may leave the function early.
    dico::setEmptyingCompactionHook({});
    ASSERT_TRUE(limited);
    ASSERT_EQ(answers.messages.size(), 1) << answers.messages.join(QStringLiteral(" / ")).toStdString();
    const QString shown = answers.messages[0];
    EXPECT_TRUE(shown.startsWith(app.Str_Attention + QLatin1Char('|') + app.Msg_ViderSansCompacter +
                                 QLatin1Char('\n')))
        << shown.toStdString();
    // The general "impossible" wording would be untrue here, because the deletion was committed
    // before the compaction failed.
    EXPECT_FALSE(shown.contains(app.Msg_OperationImpossible)) << shown.toStdString();
    EXPECT_EQ(entryCount(), 0);
    EXPECT_TRUE(app.DicoModified);
    EXPECT_EQ(w.listModel()->rowCount(), 1);
    EXPECT_EQ(w.listModel()->idAt(0), 1);
}

TEST_F(Maintenance, OptimisingAsksAndKeepsTheEntries) {
    openSample();
    app.Dico_Supprimer = false;  // open to every reader
    PromptAnswers answers({"1"});
    EXPECT_TRUE(w._MIOptimisation_Action());
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(answers.messages.isEmpty());
    EXPECT_EQ(entryCount(), 7);
    // The wait cursor put up for the work has to be taken off again; one left behind would stay
    // over the whole application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The optimising's pause, recorded with what the window shows at that moment instead of held.
class PausingWindow : public RecordingWindow {
public:
    // Returns at once, so the test does not wait. The command calls it between showing the
    // progress frame and rebuilding the file, which makes it the one place where that order can be
    // observed.
    void pauseInterface(int milliseconds) override {
        pauses << milliseconds;
        focusAtPause = focusWidget();
        const QCursor *cursor = QGuiApplication::overrideCursor();
        waitCursorAtPause = cursor && cursor->shape() == Qt::WaitCursor;
        frameShownAtPause = GroupBoxProgression()->isVisible();
        // SQLite keeps the pages freed by deletions in the file until it is rebuilt, so a count
        // above 0 means that the rebuilding has not happened yet.
        freePagesAtPause = App()->DB->scalar(QStringLiteral("PRAGMA freelist_count")).toInt();
    }
    QList<int> pauses;
    QWidget *focusAtPause = nullptr;
    bool waitCursorAtPause = false;
    bool frameShownAtPause = false;
    // A count of pages cannot be negative, so -1 stands for a pause that never came and fails the
    // check for more than 0.
    int freePagesAtPause = -1;
};

// Built without the fixture, because it needs its own window class with the recording pause.
TEST(Optimising, FocusesTheProgressFrameAndPausesBeforeRebuildingTheFile) {
    TempFolder dir;
    Verbaro app;
    i18n::SwitchLanguage(app, 1);
    PausingWindow w;
    std::vector<dico::EntryValues> entries;
    // The 4000-character texts make the entries large enough for the deletion below to free whole
    // pages. Short entries might only leave gaps inside pages, and the free list would stay empty.
    for (int i = 0; i < 40; ++i)
        entries.push_back({QStringLiteral("mot%1").arg(i), QString(4000, 'x'), {}, {}});
    ASSERT_TRUE(openDictionary(app, makeDictionary(dir.path(), QStringLiteral("t.dico"), entries)));
    w.resize(900, 600);
    w.show();
    w.RefreshDico(1);
    app.DB->execute(QStringLiteral("DELETE FROM Verbaro WHERE ID > 20"));
    const auto freePages = [&] { return app.DB->scalar(QStringLiteral("PRAGMA freelist_count")).toInt(); };
    // Without free pages at the start, the check for 0 after the optimising would prove nothing.
    ASSERT_GT(freePages(), 0);

    {
        // After a No nothing starts: there is no pause and the free pages stay. The command still
        // returns true, unlike the emptying.
        PromptAnswers no({"2"});
        EXPECT_TRUE(w._MIOptimisation_Action());
        EXPECT_TRUE(w.pauses.isEmpty());
        EXPECT_GT(freePages(), 0);
    }
    PromptAnswers yes({"1"});
    EXPECT_TRUE(w._MIOptimisation_Action());
    // The list is compared whole, so a second pause or another length fails as well.
    EXPECT_EQ(w.pauses, QList<int>{1000});
    EXPECT_EQ(w.focusAtPause, w.GroupBoxProgression());
    EXPECT_TRUE(w.waitCursorAtPause);
    EXPECT_TRUE(w.frameShownAtPause);
    EXPECT_GT(w.freePagesAtPause, 0);  // the file is rebuilt after the pause
    // More than 0 at the pause and 0 now places the rebuilding between the two.
    EXPECT_EQ(freePages(), 0);
    EXPECT_FALSE(w.GroupBoxProgression()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Maintenance, EmptyingAndOptimisingReportAClosedConnectionBeforeChangingAnything) {
    const struct {
        const char *name;
        bool (frmmain::*command)();
    } cases[] = {{"empty", &frmmain::_MIViderDico_Action}, {"optimise", &frmmain::_MIOptimisation_Action}};
    for (const auto &c : cases) {
        openSample();
        // Taken while the connection is open, for the separate check of the file at the end of the
        // round.
        const QString path = app.DB->path();
        // Row 3 is chosen because a refill or a reset of the selection would go to row 0 and be
        // noticed.
        w.ListeMots()->selectionModel()->select(
            w.listModel()->index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ASSERT_EQ(selectedRow(), 3);
        const int listed = w.listModel()->rowCount();
        app.DicoModified = false;
        app.DB->close();  // as after the file was taken away under the window
        PromptAnswers answers({"1"});
        EXPECT_TRUE((w.*c.command)()) << c.name;
        ASSERT_EQ(answers.messages.size(), 1) << c.name;
        EXPECT_EQ(answers.messages[0],
                  app.Msg_ErreurDB + "|" + app.Msg_OperationImpossible + "\n" + app.Msg_RaisonAucunDico)
            << c.name;
        // The window was left as it was: no refill, no selection moved, nothing marked.
        EXPECT_EQ(w.listModel()->rowCount(), listed) << c.name;
        EXPECT_EQ(selectedRow(), 3) << c.name;
        EXPECT_FALSE(app.DicoModified) << c.name;
        EXPECT_FALSE(w.GroupBoxProgression()->isVisible()) << c.name;
        // The window's connection is closed, so a second one reads the file itself and finds the 7
        // entries untouched.
        platform::Database check;
        check.open(path, dico::keyText(app));
        EXPECT_EQ(check.scalar("SELECT count(*) FROM Verbaro WHERE ID <> 1").toInt(), 7) << c.name;
    }
}

TEST_F(Maintenance, AfterClosingTheVersionLabelTellsTheModeInForce) {
    for (const bool editor : {false, true}) {
        openSample();
        // Comes after openSample(), which turns editor mode off; set earlier, the mode would be
        // lost.
        Verbaro::EnModeAdmin(editor);
        w.FermeDico();
        EXPECT_EQ(app.Redacteur, editor);  // closing keeps the mode; the next opening reads
        EXPECT_EQ(w.LabelVersion()->text(),
                  editor ? Verbaro::EnleveEsperluette(app.Str_ModeRedacteur) : app.NumeroVersion);
    }
}

// In this question the second button is the Yes, unlike the other questions here, where "1"
// confirms. The third button and closing the box both keep the file.
TEST_F(Maintenance, DeletingTheFileOnlyAfterYesLeavesTheWindowWithoutADictionary) {
    openSample();
    const QString path = app.DicoPathName;
    // The pictures folder is created so that its removal along with the file can be seen; the
    // folder that holds the dictionary must stay.
    QDir().mkpath(dico::picturesFolderPath(path));
    for (const QString &refusal : {QStringLiteral("3"), QStringLiteral("close")}) {
        PromptAnswers answers({refusal});
        EXPECT_TRUE(w._MISupprimerDico_Action());
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_TRUE(app.DB->isOpen());
        EXPECT_EQ(app.DicoPathName, path);
    }
    PromptAnswers yes({"2"});
    EXPECT_TRUE(w._MISupprimerDico_Action());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(dico::picturesFolderPath(path)));
    EXPECT_TRUE(QDir(dir.path()).exists());
    EXPECT_FALSE(w.MIClose()->isEnabled());
    EXPECT_FALSE(app.DB->isOpen());
    EXPECT_TRUE(app.DicoPathName.isEmpty());
    EXPECT_FALSE(app.Favoris.contains(path));
}

// The questions whose Yes destroys data, answered from the keyboard: Return and Escape keep the
// entries, the file, the picture already in the pictures folder and the entry being edited, and
// the window stays open.
TEST_F(Maintenance, ReturnAndEscapeOnADestructiveQuestionLoseNothing) {
    openSample();
    const QString path = app.DicoPathName;
    ASSERT_TRUE(QDir().mkpath(editing::picturesFolder(app)));
    const QString picture = QDir(editing::picturesFolder(app)).filePath(QStringLiteral("chat.png"));
    const QString incoming = QDir(dir.path()).filePath(QStringLiteral("ailleurs/chat.png"));
    // The two pictures share a name but differ in size and colour, so a replacement would show in
    // the bytes.
    writeFile(picture, pictureBytes(4, 3, Qt::red));
    writeFile(incoming, pictureBytes(5, 2, Qt::blue));
    const QByteArray pictureBefore = fileBytes(picture);
    // Gives the clearing of the favourites something to lose; each round below expects this one
    // favourite to be still there.
    ASSERT_NE(dico::placeFavourite(*app.DB, 2, QStringLiteral("favori")), dico::Placement::Full);
    // Makes a step that types into the input box and presses OK, for the questions that only come
    // after a prefix was entered.
    const auto prefix = [](const char *typed) {
        return Script::on<inputbox::Window>([typed](inputbox::Window *box) {
            box->champsaisie->setText(QString::fromLatin1(typed));
            box->OKButton->click();
        });
    };
    const struct {
        const char *question;
        std::function<void()> ask;
        // These steps run before the key under test. For the entries found by prefix they type
        // "cha" and press button 1, so that Return or Escape meets the second question.
        std::deque<Script::Step> before;  // the answers that lead to the question
    } questions[] = {
        {"empty this dict", [&] { w._MIViderDico_Action(); }, {}},
        {"delete this dict", [&] { w._MISupprimerDico_Action(); }, {}},
        {"restore a backup over this dict", [&] { w._MIRecuperer_Action(); }, {}},
        {"delete the entry shown",
         [&] {
             w.RefreshDico(2);
             w._MIDelete_Action();
         },
         {}},
        {"delete by prefix", [&] { w._MIDeleteMore_Action(); }, {prefix("cha")}},
        {"delete the entries found by prefix", [&] { w._MIDeleteMore_Action(); },
         {prefix("cha"), Script::button(1)}},
        {"replace a picture of the same name", [&] { w.OuvrirImageLocale(); }, {Script::file(incoming)}},
        {"clear the favourites", [&] { w._MIEffacerFavoris_Action(); }, {}},
        {"quit while an entry is edited",
         [&] {
             w.DicoEdit(1);
             w.ChampMot()->setText(QStringLiteral("souris"));
             w.close();
         },
         {}},
    };
    // Nine questions with two keys make 18 rounds on the same dictionary, each relying on the
    // earlier ones having changed nothing. The question about quitting stays last, because it
    // leaves an edit open that the checks after the loop look at.
    for (const auto &q : questions) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(q.question) + (key == Qt::Key_Return ? ", Return" : ", Escape"));
            {
                std::deque<Script::Step> steps = q.before;
                steps.push_back(Script::key(key));
                Script script(steps);
                q.ask();
                // Shows that the question really came up and took the key; without it, a command
                // that asked nothing would pass as harmless.
                EXPECT_TRUE(script.done());
            }
            EXPECT_EQ(entryCount(), 7);
            EXPECT_TRUE(QFileInfo::exists(path));
            EXPECT_TRUE(app.DB->isOpen());
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(fileBytes(picture), pictureBefore);
            EXPECT_EQ(dico::refreshFavourites(*app.DB).size(), 1);
        }
    }
    EXPECT_TRUE(c<QPushButton>("BoutonEnregistrer")->isVisible()) << "the edit stays open";
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("souris"));
}

// A save under another name on a full disk names the system's reason, not an error number; one
// into a pictures folder holding a folder named like one of the pictures is refused with a box
// naming that folder, which stays with what it holds.
TEST_F(Maintenance, TheSaveAsBoxesNameWhatStoppedTheSave) {
    openSample();
    const QString pictures = dico::picturesFolderPath(app.DicoPathName);
    // Gives the dictionary a picture, so that saving under another name has a pictures folder to
    // copy and can meet the obstacle below.
    writeFile(QDir(pictures).filePath(QStringLiteral("article.svg")), "<svg/>");

    testsupport::SmallDisk disk;
    // Mounting the small disk may be impossible. That half is then left out, the other half still
    // runs, and the skip is reported on the last line only.
    if (disk.mounted()) {
        disk.fill();
        PromptAnswers answers({disk.file(QStringLiteral("Copie.dico"))});
        EXPECT_TRUE(w._MISauverSous_Action());
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_EQ(answers.messages[0],
                  app.Str_Erreur + QLatin1Char('|') + app.Msg_ErreurCopie + QStringLiteral("\r\n\r\n") +
                      app.LabelColon(app.Str_Erreur) + QString::fromLocal8Bit(std::strerror(ENOSPC)) +
                      QStringLiteral("\nSource: ") + app.DicoPathName + QStringLiteral("\nDestination: ") +
                      disk.file(QStringLiteral("Copie.dico")));
    }

    TempFolder elsewhere;
    // Writing this file creates a folder called article.svg exactly where the picture of that name
    // would be copied.
    const QString kept = elsewhere.file(QStringLiteral("Copie_img/article.svg/garder.txt"));
    writeFile(kept, "garder");
    PromptAnswers answers({elsewhere.file(QStringLiteral("Copie.dico"))});
    EXPECT_TRUE(w._MISauverSous_Action());
    EXPECT_EQ(answers.messages, QStringList{app.Str_Erreur + QLatin1Char('|') + app.Msg_ImageAutreNature +
                                            QLatin1Char('\n') + app.LabelColon(app.Str_Fichier) +
                                            elsewhere.file(QStringLiteral("Copie_img/article.svg"))});
    EXPECT_EQ(fileBytes(kept), "garder");
    // The refusal leaves no dictionary at the destination either, so there is no copy lacking its
    // pictures.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.file(QStringLiteral("Copie.dico"))));
    if (!disk.mounted()) GTEST_SKIP() << "the full disk needs a small file system (root)";
}

TEST_F(Maintenance, ClosingMakesTheAutomaticBackupOnlyForAChangedDictionary) {
    openSample();
    backUpAtClosing(2);
    const QString path = app.DicoPathName;
    // Reads the folder at each call, as its content changes with every closing.
    auto copies = [&] { return QDir(backups.path()).entryList(QDir::Files); };

    app.DicoModified = false;
    w.FermeDico();
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_FALSE(w.MIClose()->isEnabled());

    // Changed closings keep the newest copies, copies of the earlier name form among them.
    const QString older = QDir(backups.path())
                              .filePath(dico::backupPrefix(QDateTime(QDate(2020, 1, 1), QTime(1, 0))) +
                                        QStringLiteral("t.dico"));
    // A copy of the real dictionary under the earlier name form. The rotation has to recognise it,
    // or it would neither count towards the limit nor be deleted.
    plantDatedFile(path, older, QDateTime(QDate(2020, 1, 1), QTime(1, 0)));
    w.OpenThisOne(path, QString(), false);
    ASSERT_TRUE(w.MIClose()->isEnabled());
    app.DicoModified = true;
    w.FermeDico();
    EXPECT_EQ(copies().size(), 2);  // the old one and this closing's copy
    w.OpenThisOne(path, QString(), false);
    app.DicoModified = true;
    // With the limit lowered to 1, the closing must remove all but the newest copy, the planted
    // one included.
    app.NombreCopies = 1;
    w.FermeDico();
    ASSERT_EQ(copies().size(), 1);
    EXPECT_TRUE(dico::isBackupCopyOf(copies().first(), path));
    EXPECT_FALSE(QFileInfo::exists(older));
}

// A clock that was ahead: real copies and text files named as copies of 2030 in the backup
// folder, beside a real older copy. The closing's own copy and the older one stay; the copies
// dated ahead count as the oldest, and those the rotation deletes are named in one box; the
// texts are neither counted nor deleted.
TEST_F(Maintenance, ClosingKeepsItsOwnCopyOverCopiesDatedInTheFuture) {
    openSample();
    backUpAtClosing(3);
    const QString path = app.DicoPathName;
    // Plants a file named as a backup of this dictionary at the given time: a copy of the
    // dictionary itself, or a plain text when `text` is set. Returns the name for the later
    // checks.
    auto plant = [&](const QDateTime &when, bool text) {
        const QString name = dico::backupCopyPrefix(when, path) + QFileInfo(path).fileName();
        plantDatedFile(text ? QString() : path, QDir(backups.path()).filePath(name), when,
                       "not a dictionary");
        return name;
    };
    const QString older = plant(QDateTime(QDate(2026, 1, 2), QTime(9, 0)), false);
    QStringList ahead, texts;
    for (int day = 1; day <= 3; ++day) {
        ahead << plant(QDateTime(QDate(2030, 1, day), QTime(10, 0)), false);
        // One hour after the real copy of the same day, so that the two names differ.
        texts << plant(QDateTime(QDate(2030, 1, day), QTime(11, 0)), true);
    }
    app.DicoModified = true;
    PromptAnswers answers;
    w.FermeDico();

    const QStringList left = QDir(backups.path()).entryList(QDir::Files);
    // There are five real copies: the older one, three dated ahead and the closing's own. Three
    // are kept, so the first two dated ahead go; the three texts come on top, which makes 6 files.
    EXPECT_EQ(left.size(), 6) << left.join(QLatin1Char(' ')).toStdString();
    for (const QString &name : QStringList{older, ahead[2]} + texts)
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
    // Taking away the known names leaves the copy made by this closing, whose name depends on the
    // time of the run.
    QStringList made = left;
    for (const QString &name : QStringList{older, ahead[2]} + texts) made.removeAll(name);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(dico::isBackupCopyOf(made.first(), path));
    // Opening it with the dictionary's key shows that it is a usable copy and not just a file with
    // a fitting name.
    EXPECT_EQ(dico::connectDictionary(QDir(backups.path()).filePath(made.first()), dico::keyText(app)).status,
              dico::Connection::Status::Connected);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].startsWith(app.Str_SauvegardeAuto + QLatin1Char('|') +
                                               app.Msg_CopiesDateesFutur));
    for (const QString &name : {ahead[0], ahead[1]}) EXPECT_TRUE(answers.messages[0].contains(name));
}

TEST_F(Maintenance, ClosingStoresTheGeometryAndListWidthTheDictionaryKeeps) {
    openSample();
    app.Dico_SaveSize = true;
    app.Dico_SaveListWidth = true;
    // A maximised window would store the sizes held in the application's state instead of its own,
    // so the window is put in its normal state first.
    w.showNormal();
    w.setGeometry(120, 80, 900, 600);
    const int listWidth = w.ListeMots()->width();
    const QString path = app.DicoPathName;
    w.FermeDico();
    // A new state object can only know these values from the file, so they were written by the
    // closing and not left over in memory.
    Verbaro fresh;
    ASSERT_TRUE(openDictionary(fresh, path));
    EXPECT_FALSE(fresh.Dico_FullScreen);
    EXPECT_EQ(fresh.Dico_Width, 900);
    EXPECT_EQ(fresh.Dico_ListWidth, listWidth);
}

TEST(CloseGeometry, TheStoredPlaceStaysOnTheWindowsOwnScreen) {
    Verbaro app;
    // These four values are what a maximised window stores, as the first case expects; its own
    // rectangle of 400 by 300 is ignored.
    app.Largeur = 800;
    app.Hauteur = 600;
    app.PositionLeft = -1;
    app.PositionTop = 5;
    const QRect first(0, 0, 1920, 1080), second(1920, 0, 1280, 1024);
    // A window reaching past its screen is moved back and keeps its size. At left 1700 and 400
    // wide it would end at 2100, so left becomes 1920 - 400 = 1520, and top 1080 - 300 = 780. On
    // the second screen, which ends at 3200, left 3000 becomes 3200 - 800 = 2400. A window wider
    // than the screen starts at the screen's left edge, since 1920 - 2500 would be negative.
    const struct {
        bool maximised;
        QRect window, screen;
        mainwindow::windowgeometry::DictionaryGeometry want;
    } cases[] = {
        {true, {50, 50, 400, 300}, first, {true, 800, 600, -1, 5}},
        {false, {50, 60, 400, 300}, first, {false, 400, 300, 50, 60}},
        {false, {-30, -10, 400, 300}, first, {false, 400, 300, 0, 0}},
        {false, {1700, 900, 400, 300}, first, {false, 400, 300, 1520, 780}},
        {false, {100, 0, 2500, 1200}, first, {false, 2500, 1200, 0, 0}},       // larger than the screen
        {false, {2100, 100, 800, 600}, second, {false, 800, 600, 2100, 100}},  // on the second screen
        {false, {3000, 100, 800, 600}, second, {false, 800, 600, 2400, 100}},
    };
    for (const auto &c : cases) {
        const auto g = mainwindow::windowgeometry::geometryAtClose(c.maximised, c.window, c.screen, app);
        EXPECT_EQ(g.fullScreen, c.want.fullScreen);
        // Comparing the four numbers as one list prints them together on a failure, with the
        // window's position to tell which case it was.
        EXPECT_EQ((QList<qint64>{g.width, g.height, g.left, g.top}),
                  (QList<qint64>{c.want.width, c.want.height, c.want.left, c.want.top}))
            << c.window.x() << "," << c.window.y();
    }
}

}  // namespace
