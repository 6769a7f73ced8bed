// The windows that work on a dictionary belong to it. The properties window and the PDF export
// options window close when a command closes, opens, creates, restores or deletes a dictionary,
// or quits, and only once that command's own questions were answered; the properties window
// asks first when it holds changes, and No keeps everything as it was. A window, or a command
// whose questions were about a dictionary that is no longer the open one, writes nothing and
// says so. Real encrypted files, the real windows and boxes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "dialogs/exportpdf.h"
#include "app/widgets/prompts/inputbox.h"
#include "dictionary/file/dico_opening.h"
#include "dictionary/file/properties_record.h"
#include "dictionary/widgets/dictionary_commands.h"
#include "mainwindow/list_window_fixture.h"
#include "platform/database.h"
#include "platform/special_folders.h"
#include "properties/creerdico.h"
#include "support/modal_script.h"

using testsupport::PromptAnswers;
using testsupport::Script;

namespace {

// Two dictionaries, A and B, with their own titles, an editor password and no export right.
struct Originals {
    testsupport::TempFolder dir;
    QString a, b;
    Originals() {
        Verbaro maker;
        i18n::SwitchLanguage(maker, 1);
        const std::vector<dico::EntryValues> entries = {{QStringLiteral("mot"), {}, {}, {}},
                                                        {QStringLiteral("zèbre"), {}, {}, {}}};
        a = testsupport::makeDictionary(dir.path(), QStringLiteral("a.dico"), entries);
        b = testsupport::makeDictionary(dir.path(), QStringLiteral("b.dico"), entries);
        for (const auto &[path, title] : {std::pair{a, "Titre de A"}, std::pair{b, "Titre de B"}}) {
            EXPECT_TRUE(testsupport::openDictionary(maker, path));
            maker.Dico_Titre = QString::fromUtf8(title);
            maker.Dico_Libre = false;
            maker.Dico_Exporter = false;
            maker.Dico_PassRedacteur = QStringLiteral("Secret");
            dico::AssigneProprietesDuDico(maker);
            dico::writePropertiesRecord(*maker.DB, maker.ProprietesDico);
            maker.DB.reset();
        }
    }
};

// What a file holds, read by a second application object: its title and its number of entries.
QString contentOf(const QString &path) {
    Verbaro other;
    i18n::SwitchLanguage(other, 1);
    if (!testsupport::openDictionary(other, path)) return QStringLiteral("<unreadable>");
    const qint64 entries =
        other.DB->scalar(QStringLiteral("SELECT COUNT(*) FROM Verbaro WHERE ID <> 1")).toLongLong();
    return other.Dico_Titre + QStringLiteral(", %1 entries").arg(entries);
}

// A copy of A and B in a folder of its own and the main window with A open, French texts.
struct Scene {
    Verbaro app;
    testsupport::TempFolder dir;
    testsupport::RecordingWindow w;
    QString a = dir.file(QStringLiteral("a.dico")), b = dir.file(QStringLiteral("b.dico"));

    explicit Scene(const Originals &originals) {
        EXPECT_TRUE(QFile::copy(originals.a, a) && QFile::copy(originals.b, b));
        i18n::SwitchLanguage(app, 1);
        app.Langue = 1;
        app.DicosPath = dir.path();
        app.BackupPath = dir.path();
        QDir(platform::specialFolder(platform::SpecialFolder::Documents)).removeRecursively();
        w.resize(900, 600);
        w.show();
        w.OpenThisOne(a, a, false);
        EXPECT_EQ(app.DicoPathName, QDir::toNativeSeparators(a));
    }
    ~Scene() {
        if (properties::creerdico *window = properties::openCreerdico()) {
            window->close();
            delete window;
        }
        delete exportpdf::Opened();
    }
    // A's properties in editor mode, its title changed in the form.
    properties::creerdico *openChangedProperties() {
        Verbaro::EnModeAdmin(true);
        app.NouveauDic = false;
        w.openPropertiesWindow();
        properties::creerdico *window = properties::openCreerdico();
        EXPECT_NE(window, nullptr);
        if (window) window->textField("TextFieldTitre")->setText(QStringLiteral("Titre changé"));
        return window;
    }
    exportpdf *openExportWindow() {
        EXPECT_TRUE(w._ExporterPDF_Action());
        EXPECT_NE(exportpdf::Opened(), nullptr);
        return exportpdf::Opened();
    }
    bool showsA() const {
        return app.DicoPathName == QDir::toNativeSeparators(a) && w.MIClose()->isEnabled() && w.isVisible();
    }
    QString propertiesQuestion() const {
        return Verbaro::EnleveEsperluette(app.Str_TitreOptions) + app.Str_Interrogation + QLatin1Char('|') +
               app.Msg_FermerProprietes;
    }
    QString goneMessage() const {
        return app.Str_Attention + QLatin1Char('|') + app.Msg_OperationImpossible + QLatin1Char('\n') +
               app.LabelColon(app.Str_Fichier) + QDir::toNativeSeparators(a);
    }
    QString documentsFiles() const {
        return QDir(platform::specialFolder(platform::SpecialFolder::Documents))
            .entryList(QDir::Files)
            .join(QLatin1Char(','));
    }
};

// Fills the new dictionary's window and presses Create.
void createInWindow(properties::creerdico *window, const QString &fileName) {
    window->textField("TextFieldNomFichier")->setText(fileName);
    window->textField("TextFieldTitre")->setText(QStringLiteral("Titre de C"));
    window->textField("TextFieldAuteur")->setText(QStringLiteral("Auteur"));
    window->textField("TextFieldLicence")->setText(QStringLiteral("Licence"));
    window->TextAreaDescription()->setPlainText(QStringLiteral("Description"));
    window->textField("TextFieldPassRedacteur")->setText(QStringLiteral("Secret"));
    window->textField("TextFieldPassRedacteurBis")->setText(QStringLiteral("Secret"));
    window->bevel("BoutonCreer")->click();
}

// Every command that takes the open dictionary away, with both windows open on A (the
// properties window holding a change): answered Yes, the properties question lets both windows
// go and the command does its work; answered No, both stay and the command does nothing; when
// the command's own question or file dialog is declined first, nothing is asked and both stay.
TEST(DictionaryWindows, EveryCommandThatTakesTheDictionaryAwayLetsItsWindowsGoOnceConfirmed) {
    const Originals originals;
    // "{b}" and "{c}" stand for the scene's B and for a new file beside them.
    const struct {
        const char *name;
        std::function<void(Scene &)> command;
        QStringList before;    // the answers the command takes before the properties question
        QStringList after;     // the answers it takes once the windows went
        QStringList declined;  // answers that decline the command itself (none: it asks nothing)
        std::function<bool(Scene &)> done;
    } commands[] = {
        {"open",
         [](Scene &s) { s.w.OpenDico(false); },
         {"{b}"},
         {},
         {""},
         [](Scene &s) { return s.app.DicoPathName == QDir::toNativeSeparators(s.b); }},
        {"open recent",
         [](Scene &s) { s.w.OpenThisOne(s.b, s.b, true); },
         {},
         {},
         {},
         [](Scene &s) { return s.app.DicoPathName == QDir::toNativeSeparators(s.b); }},
        {"close",
         [](Scene &s) { s.w._MIClose_Action(); },
         {},
         {},
         {},
         [](Scene &s) { return !s.w.MIClose()->isEnabled() && s.app.DicoPathName.isEmpty(); }},
        {"new",
         [](Scene &s) {
             s.w.CreateDico();
             properties::creerdico *window = properties::openCreerdico();
             if (window && window->creating()) createInWindow(window, QStringLiteral("c.dico"));
         },
         {},
         {},
         {},
         [](Scene &s) { return s.app.DicoPathName == QDir::toNativeSeparators(s.dir.file("c.dico")); }},
        {"restore (B as the copy)",
         [](Scene &s) { s.w._MIRecuperer_Action(); },
         {"1", "{b}"},
         {},
         {"4"},
         [](Scene &s) {
             return s.app.DicoPathName == QDir::toNativeSeparators(s.a) && s.app.Dico_Titre == "Titre de B";
         }},
        {"delete",
         [](Scene &s) { s.w._MISupprimerDico_Action(); },
         {"2"},
         {},
         {"3"},
         [](Scene &s) { return !QFileInfo::exists(s.a) && !s.w.MIClose()->isEnabled(); }},
        {"save as, then open the copy",
         [](Scene &s) { s.w._MISauverSous_Action(); },
         {"{c}", "1"},
         {},
         {"{c}", "2"},
         [](Scene &s) { return s.app.DicoPathName == QDir::toNativeSeparators(s.dir.file("c.dico")); }},
        {"quit",
         [](Scene &s) { s.w.close(); },
         {},
         {},
         {},
         [](Scene &s) { return !s.w.isVisible() && !s.w.MIClose()->isEnabled(); }},
    };
    enum class Answer { LetGo, Keep, Decline };
    for (const auto &c : commands) {
        for (const Answer answer : {Answer::LetGo, Answer::Keep, Answer::Decline}) {
            if (answer == Answer::Decline && c.declined.isEmpty()) continue;
            SCOPED_TRACE(std::string(c.name) + (answer == Answer::LetGo  ? ", Yes"
                                                : answer == Answer::Keep ? ", No"
                                                                         : ", declined"));
            Scene s(originals);
            properties::creerdico *properties = s.openChangedProperties();
            exportpdf *exporting = s.openExportWindow();
            QStringList given = answer == Answer::Decline ? c.declined
                                : answer == Answer::Keep  ? c.before + QStringList{"2"}
                                                          : c.before + QStringList{"1"} + c.after;
            given.replaceInStrings("{b}", s.b).replaceInStrings("{c}", s.dir.file("c.dico"));
            PromptAnswers answers({given.begin(), given.end()});
            c.command(s);

            EXPECT_TRUE(answers.allUsed());
            EXPECT_EQ(answers.questions.count(s.propertiesQuestion()), answer == Answer::Decline ? 0 : 1)
                << qPrintable(answers.questions.join('\n'));
            if (answer == Answer::LetGo) {
                EXPECT_EQ(properties::openCreerdico(), nullptr);
                EXPECT_EQ(exportpdf::Opened(), nullptr);
                EXPECT_FALSE(s.app.ExportPDFOpened);
                EXPECT_TRUE(c.done(s));
            } else {
                EXPECT_EQ(properties::openCreerdico(), properties);
                EXPECT_EQ(exportpdf::Opened(), exporting);
                EXPECT_TRUE(s.showsA());
                EXPECT_EQ(contentOf(s.a), QStringLiteral("Titre de A, 2 entries"));
            }
            EXPECT_EQ(contentOf(s.b), QStringLiteral("Titre de B, 2 entries"));
        }
    }
}

// Unchanged, the properties window goes without a question, also when the program quits.
TEST(DictionaryWindows, AnUnchangedPropertiesWindowGoesWithoutAQuestion) {
    const Originals originals;
    Scene s(originals);
    Verbaro::EnModeAdmin(true);
    s.w.openPropertiesWindow();
    ASSERT_NE(properties::openCreerdico(), nullptr);
    PromptAnswers answers;
    s.w.close();
    EXPECT_TRUE(answers.questions.isEmpty());
    EXPECT_EQ(properties::openCreerdico(), nullptr);
    EXPECT_FALSE(s.w.isVisible());
}

// A file that cannot be opened is refused before the windows are asked to go: nothing is asked
// and both stay.
TEST(DictionaryWindows, AFileThatCannotBeOpenedLeavesTheWindowsAlone) {
    const Originals originals;
    Scene s(originals);
    properties::creerdico *properties = s.openChangedProperties();
    exportpdf *exporting = s.openExportWindow();
    const QString missing = s.dir.file(QStringLiteral("parti.dico"));
    PromptAnswers answers;
    s.w.OpenThisOne(missing, missing, true);
    EXPECT_TRUE(answers.questions.isEmpty());
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].startsWith(Verbaro::EnleveEsperluette(s.app.Str_OuvrirDico) + '|'));
    EXPECT_EQ(properties::openCreerdico(), properties);
    EXPECT_EQ(exportpdf::Opened(), exporting);
    EXPECT_TRUE(s.showsA());
}

// The dictionary changes while a command's last question is up (as a key or click waiting when
// the question closes may make it): the command then writes nothing, to either file, and says
// so. The PDF export window, left open on A by a change of dictionary it was not told of, or
// opened in editor mode that has since been left, exports nothing either.
TEST(DictionaryWindows, AWindowOrACommandWhoseDictionaryHasGoneWritesNothing) {
    const Originals originals;
    testsupport::TempFolder csvFolder;
    const QString csv = csvFolder.file("nouveaux.csv");
    testsupport::writeFile(csv, "\"moteur\",\"d\",\"\",\"\",\"0\"\r\n\"motte\",\"d\",\"\",\"\",\"0\"\r\n");
    // Opens B while the question is up, then presses `button`.
    const auto switchingThen = [](Scene &s, int button) -> Script::Step {
        return [&s, button](QWidget *box) {
            s.w.OpenThisOne(s.b, s.b, false);
            Script::button(button)(box);
        };
    };
    const auto typed = [](const char *text) -> Script::Step {
        return [text](QWidget *modal) {
            auto *box = qobject_cast<inputbox::Window *>(modal);
            ASSERT_TRUE(box);
            box->champsaisie->setText(QString::fromUtf8(text));
            box->OKButton->click();
        };
    };
    const struct {
        const char *name;
        std::deque<Script::Step> before;  // the answers before the last question
        int goOn;                         // the button of the last question that goes on; 0: none
        std::function<void(Scene &)> command;
    } cases[] = {
        {"delete by prefix", {typed("mo")}, 1, [](Scene &s) { s.w._MIDeleteMore_Action(); }},
        {"empty", {}, 1, [](Scene &s) { s.w._MIViderDico_Action(); }},
        {"optimise", {}, 1, [](Scene &s) { s.w._MIOptimisation_Action(); }},
        {"CSV import",
         {Script::file(csv), Script::button(1)},
         3,
         [](Scene &s) { s.w._MnuImportCSV_Action(); }},
        {"CSV export", {}, 1, [](Scene &s) { s.w._Exportercedico_Action(); }},
        {"PDF export window, after a change of dictionary it was not told of",
         {},
         0,
         [](Scene &s) {
             s.openExportWindow();
             ASSERT_TRUE(dico::OpenThisOne(s.b, false, {}));
             Verbaro::EnModeAdmin(true);  // B could be exported
             exportpdf::Opened()->BoutonExporter->click();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(originals);
        Verbaro::EnModeAdmin(true);
        std::deque<Script::Step> steps = c.before;
        if (c.goOn) steps.push_back(switchingThen(s, c.goOn));
        steps.push_back(Script::ok());
        Script script(std::move(steps));
        c.command(s);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.seen.value(script.seen.size() - 1), s.goneMessage())
            << qPrintable(script.seen.join('\n'));
        EXPECT_EQ(contentOf(s.a), QStringLiteral("Titre de A, 2 entries"));
        EXPECT_EQ(contentOf(s.b), QStringLiteral("Titre de B, 2 entries"));
        EXPECT_EQ(s.documentsFiles(), QString());  // no CSV, no PDF, no report
    }

    // The right to export went with editor mode.
    Scene s(originals);
    Verbaro::EnModeAdmin(true);
    exportpdf *window = s.openExportWindow();
    Verbaro::EnModeAdmin(false);
    PromptAnswers answers;
    window->BoutonExporter->click();
    EXPECT_EQ(answers.messages, QStringList{Verbaro::EnleveEsperluette(s.app.Str_ExporterPDF) + '|' +
                                            s.app.Msg_FonctionInterdite});
    EXPECT_EQ(s.documentsFiles(), QString());
}

}  // namespace
