// The menu commands with a behaviour of their own: the rights-tested commands, the commands
// answered by a message, the maker's web pages, the character map, the dictionary's
// properties and the editor-mode switch with a real dictionary.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <functional>

#include "app/verbaro.h"
#include "dialogs/distribuedico.h"
#include "dialogs/quizzeditor.h"
#include "dialogs/requetes.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/list_window_fixture.h"
#include "properties/creerdico.h"
#include "support/address_catcher.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"
#include "support/wait_until.h"

namespace {

using testsupport::AddressCatcher;

// Fixture for the commands run on a main window that is never shown unless a test shows it.
// PromptAnswers records the message boxes and answers the prompts, so a test runs a command, then
// compares what it recorded and what changed in app.
class MenuCommands : public ::testing::Test {
protected:
    // Declared ahead of the window, so it is built first and destroyed last: the window's code
    // reaches it through App() for as long as it lives.
    Verbaro app;
    frmmain w;
    testsupport::PromptAnswers answers;

    // Language 1 is French. The shared strings are loaded before the window takes its texts, and
    // the tests that compare with French titles rely on both.
    void SetUp() override {
        app.Langue = 1;
        Verbaro::TraduisStr(1);
        w.Traduis();
    }
    // Joins a title and a message the way PromptAnswers records a box, so one string checks both:
    // "Distribuer ce dico" and "x" give "Distribuer ce dico|x".
    QString box(const QString &title, const QString &message) { return title + QLatin1Char('|') + message; }
};

// A refused command returns false and shows one box titled with its own menu text, the access-key
// "&" taken out.
TEST_F(MenuCommands, PrintingTheDictionaryAndTheBrowserCopyNeedTheRightToPrint) {
    const QString printTitle = Verbaro::EnleveEsperluette(w.MIImprimer()->text());
    const QString browserTitle = Verbaro::EnleveEsperluette(w.MIAfficherDansNavigateur()->text());
    app.Redacteur = false;
    app.Dico_Imprimer = false;
    EXPECT_FALSE(w._MIImprimer_Action());
    EXPECT_FALSE(w._MIAfficherDansNavigateur_Action());
    EXPECT_EQ(answers.messages, (QStringList{box(printTitle, app.Msg_FonctionInterdite),
                                             box(browserTitle, app.Msg_FonctionInterdite)}));
    answers.messages.clear();
    // Each pass grants exactly one of the two rights: first editor mode with Dico_Imprimer off,
    // then the reverse. Either one alone must be enough.
    for (bool editor : {true, false}) {
        app.Redacteur = editor;
        app.Dico_Imprimer = !editor;
        EXPECT_TRUE(w._MIImprimer_Action());
        EXPECT_TRUE(w._MIAfficherDansNavigateur_Action());
    }
    // Printing a whole dictionary is not provided: those allowed are told so. (The browser
    // command, allowed, goes on to open the shown entry's copy and reports on that itself.)
    EXPECT_EQ(answers.messages.filter(printTitle + QLatin1Char('|')),
              (QStringList{box(printTitle, app.Msg_OptionIndisponible),
                           box(printTitle, app.Msg_OptionIndisponible)}));
    // The filter looks for the whole title and refusal together, so other boxes the browser
    // command may show under the same title do not count.
    EXPECT_TRUE(answers.messages.filter(box(browserTitle, app.Msg_FonctionInterdite)).isEmpty());
}

TEST_F(MenuCommands, QueryAndDistributionCommandsSayTheyAreNotProvided) {
    // The three commands share one signature, so a list of member pointers can hold them. They run
    // in this order, which is also the order of the expected boxes. Each returns true although it
    // only shows a message.
    for (auto command : {&frmmain::_MIOuvrirRequete_Action, &frmmain::_MIEnregistrerRequete_Action,
                         &frmmain::_MIDistribuerCeDico_Action})
        EXPECT_TRUE((w.*command)());
    EXPECT_EQ(answers.messages,
              (QStringList{box(QStringLiteral("Ouvrir une requête"), app.Msg_OptionIndisponible),
                           box(QStringLiteral("Enregistrer cette requête..."), app.Msg_OptionIndisponible),
                           box(QStringLiteral("Distribuer ce dico"), app.Msg_OptionIndisponible)}));
}

// The create-query command opens the query window, titled in French in every language; a
// second command brings the same window back; no message box.
TEST_F(MenuCommands, CreateQueryOpensTheQueryWindow) {
    // The window title must stay French on every pass, while the save button follows the language
    // through Str_Enregistrer.
    for (qint64 language : {1, 2, 9}) {
        SCOPED_TRACE(language);
        Verbaro::TraduisStr(language);
        app.Langue = language;
        w.Traduis();
        EXPECT_TRUE(w._MICreerRequete_Action());
        requetes *window = requetes::Opened();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(app.RequetesOpened);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Créer une requête"));
        EXPECT_EQ(window->BoutonSauver->text(), app.Str_Enregistrer);
        EXPECT_TRUE(w._MICreerRequete_Action());
        // The same pointer shows that the second command made no second window.
        EXPECT_EQ(requetes::Opened(), window);
        // Cancel clears RequetesOpened at once, but the window itself goes later, from the event
        // loop. Waiting for that lets the next language start with a newly made window.
        window->BoutonAnnuler->click();
        EXPECT_FALSE(app.RequetesOpened);
        EXPECT_TRUE(waitUntil([] { return requetes::Opened() == nullptr; }));
    }
    EXPECT_TRUE(answers.messages.isEmpty());
}

// Cancel of the query, quiz editor and distribution windows gives the main window the focus
// back while its entry list is shown; while the list is hidden the focus is left alone.
TEST_F(MenuCommands, CancelOfTheSavingToolWindowsGivesTheMainWindowTheFocus) {
    w.resize(900, 600);
    w.show();
    w.ListeMots()->show();
    // The quiz editor and distribution windows are opened directly through Instance, not by a menu
    // command, so the test supplies their opening data itself.
    const dialogs::FeatureOpening opening{app.NumeroVersion, QColor(46, 105, 133), QString()};
    // The three windows have different classes; the explicit return type brings each lambda to
    // their common base, so a single loop can drive them.
    const std::function<dialogs::SavingFeatureWindow *()> opens[] = {
        [&]() -> dialogs::SavingFeatureWindow * {
            w._MICreerRequete_Action();
            return requetes::Opened();
        },
        [&]() -> dialogs::SavingFeatureWindow * { return quizzeditor::Instance(opening); },
        [&]() -> dialogs::SavingFeatureWindow * { return distribuedico::Instance(opening); },
    };
    for (const bool listShown : {true, false}) {
        w.ListeMots()->setVisible(listShown);
        for (const auto &open : opens) {
            // QPointer turns null when the window is deleted, which is how the waits below see
            // that it is gone.
            QPointer<dialogs::SavingFeatureWindow> window = open();
            ASSERT_NE(window, nullptr);
            SCOPED_TRACE(window->objectName().toStdString());
            window->activateWindow();
            // The tool window must really be active before Cancel; otherwise finding the main
            // window active afterwards would prove nothing.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            window->BoutonAnnuler->click();
            if (listShown) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            } else {
                // The check that nothing happened comes only after the window is deleted and the
                // pending events have run, so a late activation of the main window would still be
                // caught.
                ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
                QCoreApplication::processEvents();
                EXPECT_FALSE(w.isActiveWindow());
            }
            // Needed when the list is shown too: the next window must not open while this one is
            // still closing.
            ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        }
    }
}

TEST_F(MenuCommands, TheMakersPagesOpenInTheInterfaceLanguage) {
    AddressCatcher browser;
    // Languages 1, 11 and 16 have pages of their own. 99 is no known language and falls back to
    // the English pages, as language 2 gets.
    const struct {
        qint64 language;
        bool dictionaries;
        const char *ending;
    } cases[] = {
        {1, false, "/fr/index.php"},        {11, false, "/hr/index.php"}, {16, true, "/sr/dictionnaires.php"},
        {2, true, "/en/dictionnaires.php"}, {99, false, "/en/index.php"},
    };
    for (const auto &c : cases) {
        app.Langue = c.language;
        // Emptied on each pass, so the size of 1 below counts this command's address alone.
        browser.opened.clear();
        EXPECT_TRUE(c.dictionaries ? w._MIDicosDisposSurLeWeb_Action() : w._MIVerbaroOnline_Action());
        ASSERT_EQ(browser.opened.size(), 1);
        // The address loses its last character because each ending brings its own leading slash.
        EXPECT_EQ(browser.opened.first().toString(),
                  Verbaro::MakerSiteAddress().chopped(1) + QLatin1String(c.ending));
    }
    EXPECT_TRUE(answers.messages.isEmpty());
}

TEST_F(MenuCommands, TheCharacterMapStartsBesideTheProgramOrIsSaidMissing) {
    // PATH belongs to the whole process, so its value is kept to be put back for the tests that
    // follow.
    const QByteArray savedPath = qgetenv("PATH");
    testsupport::TempFolder bin;
    // The folder is still empty, so no character map can be found through PATH and the command
    // must say so, while still returning true.
    qputenv("PATH", bin.path().toLocal8Bit());
    EXPECT_TRUE(w._MnuTableCaracteres_Action());
    EXPECT_EQ(answers.messages, QStringList{box(app.Str_Attention, app.Msg_NoTableCaractere)});

    // Of two maps installed, the first in the order of preference starts, and the command
    // does not wait for it to end.
    answers.messages.clear();
    const QString marker = bin.file(QStringLiteral("ran"));
    for (const char *name : {"kcharselect", "gucharmap"}) {
        QFile script(bin.file(QString::fromLatin1(name)));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each script writes its own name into the marker file, so the file's content tells which
        // one was started.
        script.write("#!/bin/sh\necho " + QByteArray(name) + " > '" + marker.toLocal8Bit() + "'\nsleep 2\n");
        script.close();
        // Without the execute permission the scripts could not be started as programs.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(w._MnuTableCaracteres_Action());
    EXPECT_LT(clock.elapsed(), 5000);
    qputenv("PATH", savedPath);
    // The script runs in a process of its own, so the marker may come after the command has
    // returned. The shell creates the file before echo fills it, hence the wait for a size above 0
    // and not just for the file.
    ASSERT_TRUE(waitUntil([&] { return QFile(marker).size() > 0; }));
    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    // kcharselect was written first, so the winner comes from the command's own preference and not
    // from the order of creation.
    EXPECT_EQ(ran.readAll().trimmed(), "gucharmap");
    EXPECT_TRUE(answers.messages.isEmpty());
}

// A window whose shown entry is the properties row, or not, as the test says.
class PropertiesWindow : public frmmain {
public:
    QString shownTag;
    QList<qint64> refreshed, renamed;
    // Records the id instead of refreshing, so the test can see which row the command asked for.
    void RefreshDico(qint64 id) override { refreshed << id; }
    // Replaces showing an entry: it makes row 1 current and puts the test's tag in LeTag, the
    // control from which the command learns what is shown.
    void AfficheDef() override {
        App()->CurrentID = 1;
        controlNamed(QStringLiteral("LeTag"))->setProperty("text", shownTag);
    }
    void RenameTheseTempFiles(qint64 id) override { renamed << id; }
};

TEST_F(MenuCommands, ThePropertiesCommandWantsThePropertiesRowFirstInTheWholeList) {
    PropertiesWindow p;
    const QString title = Verbaro::EnleveEsperluette(p.MIModifierProprietes()->text());
    // 12 is not the tag of the properties row, so the command must refuse with a message and
    // rename nothing, yet return true.
    p.shownTag = QStringLiteral("12");
    EXPECT_TRUE(p._MIModifierProprietes_Action());
    EXPECT_EQ(p.refreshed, QList<qint64>{1});  // an empty list: the whole list, from the first row
    EXPECT_TRUE(p.renamed.isEmpty());
    EXPECT_EQ(answers.messages, QStringList{box(title, app.Msg_OperationImpossible + QLatin1Char('\n') +
                                                           app.Msg_AllezSurAPropos)});

    answers.messages.clear();
    app.NouveauDic = true;
    // The tag of the properties row, with spaces around it: they must not stop it from being
    // recognised.
    p.shownTag = QStringLiteral(" 2147483647 ");
    EXPECT_TRUE(p._MIModifierProprietes_Action());
    // The flag was set beforehand to show that the command clears it; the window then opens to
    // edit and not to create, as creating() confirms below.
    EXPECT_FALSE(app.NouveauDic);
    // The id is the CurrentID that AfficheDef set.
    EXPECT_EQ(p.renamed, QList<qint64>{1});
    // The properties window is open, on the open dictionary's properties.
    properties::creerdico *window = properties::openCreerdico();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->creating());
    EXPECT_TRUE(app.CreerDicoOpened);
    window->close();
    delete window;
}

// Adds a real dictionary with the single entry "mot", not free and protected by the password
// "Secret", in reader mode.
class WithDictionary : public MenuCommands {
protected:
    testsupport::TempFolder folder;
    void SetUp() override {
        // The base set-up goes first, so the strings and the window are in French before the
        // dictionary is opened.
        MenuCommands::SetUp();
        const QString path = testsupport::makeDictionary(folder.path(), QStringLiteral("d.dico"),
                                                         {{QStringLiteral("mot"), {}, {}, {}}});
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        // Set once the dictionary is open, so these values are in force whatever the opening put
        // there.
        app.Dico_Libre = false;
        app.Dico_PassRedacteur = QStringLiteral("Secret");
        Verbaro::EnModeAdmin(false);
    }
};

TEST_F(WithDictionary, ABackupMarksTheDictionaryUnchangedOnlyWhenTheCopyIsWhole) {
    testsupport::TempFolder backups;
    app.BackupPath = backups.path();
    app.DicoModified = true;
    const QString path = app.DicoPathName;
    // The source does not exist, so the copy fails. The command still returns true, but
    // DicoModified must stay set so that the changes still count as not backed up.
    app.DicoPathName = folder.file(QStringLiteral("missing.dico"));
    EXPECT_TRUE(w._MIBackup_Action());
    EXPECT_TRUE(app.DicoModified);
    app.DicoPathName = path;
    EXPECT_TRUE(w._MIBackup_Action());
    EXPECT_FALSE(app.DicoModified);
    // Counts both attempts: one file means the failed one left nothing behind in this folder.
    EXPECT_EQ(QDir(backups.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(WithDictionary, ThePasswordIsAskedMaskedAndComparedExactlyUntilRightOrCancelled) {
    // The first answer differs by case and the second by a trailing space; both are refused,
    // giving two wrong-password boxes and three prompts in all.
    answers.give({QStringLiteral("secret"), QStringLiteral("Secret "), QStringLiteral("Secret")});
    EXPECT_TRUE(w._MIRedacteur_Action());
    EXPECT_TRUE(app.Redacteur);
    EXPECT_EQ(answers.prompts.size(), 3);
    EXPECT_EQ(answers.masked, QList<bool>(3, true));
    EXPECT_EQ(answers.promptTitles, QStringList(3, Verbaro::EnleveEsperluette(app.Str_ModeRedacteur)));
    EXPECT_EQ(answers.messages, (QStringList{box(app.Str_Attention, app.Msg_WrongPass),
                                             box(app.Str_Attention, app.Msg_WrongPass)}));
    // The menu item names the mode it would switch to, while the label names the mode now on.
    EXPECT_EQ(w.MIRedacteur()->text(), app.Str_ModeLecteur);
    EXPECT_EQ(w.LabelVersion()->text(), Verbaro::EnleveEsperluette(app.Str_ModeRedacteur));

    // Off again at once, without a question.
    EXPECT_TRUE(w._MIRedacteur_Action());
    EXPECT_FALSE(app.Redacteur);
    EXPECT_EQ(answers.prompts.size(), 3);
    EXPECT_EQ(w.MIRedacteur()->text(), app.Str_ModeRedacteur);

    // Cancelled: the mode stays off.
    answers.give({QString()});
    EXPECT_TRUE(w._MIRedacteur_Action());
    EXPECT_FALSE(app.Redacteur);
    // The count runs on from the three prompts above: one more means that Cancel ended the asking
    // at once.
    EXPECT_EQ(answers.prompts.size(), 4);
}

TEST_F(WithDictionary, AFreeDictionarySwitchesWithoutAPassword) {
    app.Dico_Libre = true;
    // Starting from reader mode, each call flips the mode: on, off, on.
    for (bool expected : {true, false, true}) {
        EXPECT_TRUE(w._MIRedacteur_Action());
        EXPECT_EQ(app.Redacteur, expected);
    }
    EXPECT_EQ(answers.prompts.size(), 0);
}

TEST_F(WithDictionary, WithoutAnOpenDictionaryTheCommandDoesNothing) {
    EXPECT_FALSE(w.MIRedacteur()->isEnabled());  // disabled until a dictionary is shown
    // Dropping the database is what leaves no dictionary open here; the options and the password
    // stay set.
    app.DB.reset();
    EXPECT_FALSE(w._MIRedacteur_Action());  // a password prompt would have no answer
    EXPECT_FALSE(app.Redacteur);
    EXPECT_EQ(answers.prompts.size(), 0);
}

}  // namespace
