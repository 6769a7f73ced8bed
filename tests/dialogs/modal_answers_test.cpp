// The test helpers that answer modal windows (Script, PromptAnswers, BoxReader), against Qt's
// real file dialogs and the program's real boxes: a file dialog is answered with the chosen
// file whatever has the keyboard focus, a window is answered once, and a window that refuses
// its answer, comes with no answer left, gets an answer it has no button for or that no helper
// answers is a failure naming it, never a hang; so are answers no window came for.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/verbaro.h"
#include "app/widgets/prompts/inputlangue.h"
#include "app/widgets/prompts/prompts.h"
#include "support/box_reader.h"
#include "support/modal_script.h"
#include "support/prompt_answers.h"
#include "support/test_support.h"
#include "support/wait_until.h"

using testsupport::Script;

namespace {

// Gives the dialog's name box the keyboard focus, as the window system does when it activates
// the dialog, then answers the dialog with `then`.
Script::Step focusedThen(Script::Step then) {
    return [then](QWidget *modal) {
        auto *name = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        modal->activateWindow();
        name->setFocus();
        ASSERT_TRUE(waitUntil([name] { return name->hasFocus(); }));
        then(modal);
    };
}

Script::Step replaceQuestion(QMessageBox::StandardButton answer) {
    return [answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box) << "the dialog's replace question was expected";
        box->button(answer)->click();
    };
}

class ModalAnswers : public ::testing::Test {
protected:
    ModalAnswers() {
        testsupport::writeFile(dir.file("a.txt"), "a");
        testsupport::writeFile(dir.file("b.txt"), "b");
        QDir().mkpath(dir.file("sub"));
    }
    // The failures the statement records, kept from the test's own verdict.
    static QStringList failuresOf(const std::function<void()> &statement) {
        testing::TestPartResultArray results;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            statement();
        }
        QStringList out;
        for (int i = 0; i < results.size(); ++i) out << QString::fromUtf8(results.GetTestPartResult(i).message());
        return out;
    }
    testsupport::TempFolder dir;
    Verbaro app;
};

}  // namespace

TEST_F(ModalAnswers, AFileDialogTakesTheChosenFileWhateverHasTheFocus) {
    const QString a = dir.file("a.txt"), b = dir.file("b.txt"), fresh = dir.file("neuf.txt");
    {
        Script script({focusedThen(Script::file(a))});
        EXPECT_EQ(QFileDialog::getOpenFileName(nullptr, "Ouvrir", dir.path()), a);
        EXPECT_TRUE(script.done());
    }
    {  // A file in another folder than the one shown.
        Script script({focusedThen(Script::file(a))});
        EXPECT_EQ(QFileDialog::getOpenFileName(nullptr, "Ouvrir", dir.file("sub")), a);
    }
    {  // The dialog's own replace question: No keeps the dialog up for the next step.
        Script script({focusedThen(Script::file(a)), replaceQuestion(QMessageBox::No), Script::file(b),
                       replaceQuestion(QMessageBox::Yes)});
        EXPECT_EQ(QFileDialog::getSaveFileName(nullptr, "Enregistrer", fresh), b);
        EXPECT_TRUE(script.done());
        ASSERT_EQ(script.dialogs.size(), 2);
        EXPECT_EQ(script.dialogs[0], "Enregistrer|" + dir.path() + '|' + fresh);
    }
    {
        Script script({focusedThen(Script::file(dir.file("sub")))});
        EXPECT_EQ(QFileDialog::getExistingDirectory(nullptr, "Dossier", dir.path()), dir.file("sub"));
    }
    {  // PromptAnswers answers the same way, and cancels with an empty path.
        testsupport::PromptAnswers answers({fresh, QString()});
        EXPECT_EQ(QFileDialog::getSaveFileName(nullptr, "Enregistrer", dir.path()), fresh);
        EXPECT_EQ(QFileDialog::getOpenFileName(nullptr, "Ouvrir", dir.path()), QString());
        EXPECT_TRUE(answers.allUsed());
        EXPECT_EQ(answers.dialogs, QStringList({"Enregistrer|" + dir.path(), "Ouvrir|" + dir.path()}));
    }
}

TEST_F(ModalAnswers, AWindowThatRefusesItsAnswerOrHasNoneIsAFailureNamingIt) {
    QString chosen = QStringLiteral("unchanged");
    // An open dialog given a folder moves into it and stays up.
    QStringList failures = failuresOf([&] {
        Script script({Script::file(dir.file("sub"))});
        chosen = QFileDialog::getOpenFileName(nullptr, "Ouvrir", dir.path());
    });
    EXPECT_EQ(chosen, QString());
    ASSERT_EQ(failures.size(), 1) << qPrintable(failures.join('\n'));
    EXPECT_TRUE(failures[0].contains("the file dialog \"Ouvrir\"")) << qPrintable(failures[0]);
    EXPECT_TRUE(failures[0].contains("given " + dir.file("sub") + " is still up after its answer"))
        << qPrintable(failures[0]);

    // A step of the wrong kind, then a box with no step left.
    bool closed = true;
    failures = failuresOf([&] {
        Script script({Script::ok()});
        chosen = QFileDialog::getOpenFileName(nullptr, "Ouvrir", dir.path());
        closed = infobox::ShowPrompt("Titre", "Le message");
    });
    EXPECT_EQ(chosen, QString());
    EXPECT_FALSE(closed);
    ASSERT_EQ(failures.size(), 3) << qPrintable(failures.join('\n'));
    EXPECT_TRUE(failures[0].contains("a message box was expected, not the file dialog \"Ouvrir\""))
        << qPrintable(failures[0]);
    EXPECT_TRUE(failures[1].contains("the file dialog \"Ouvrir\" in " + dir.path() + " is still up"))
        << qPrintable(failures[1]);
    EXPECT_TRUE(failures[2].contains("no step left for the message box \"Titre\" \"Le message\""))
        << qPrintable(failures[2]);
}

TEST_F(ModalAnswers, AnUnexpectedWindowOrAnAnswerLeftIsAFailureNamingIt) {
    using testsupport::BoxReader;
    using testsupport::PromptAnswers;
    const auto question = [] {
        return askbox::ShowPrompt("Titre", "La question", "Oui", "Non", QString(), QString());
    };
    const QString box = "the question box \"Titre\" \"La question\"";
    struct Case {
        const char *what;
        std::function<void()> statement;
        QStringList failures;  // what each failure says, in order
    } cases[] = {
        {"a question with no answer left",
         [&] {
             PromptAnswers answers;
             question();
         },
         {"no answer left for " + box}},
        {"a text prompt with no answer left",
         [] {
             PromptAnswers answers;
             inputbox::ShowPrompt("Titre", "Le nom");
         },
         {"no answer left for the text prompt \"Titre\" \"Le nom\""}},
        {"a file dialog with no answer left",
         [&] {
             PromptAnswers answers;
             QFileDialog::getOpenFileName(nullptr, "Ouvrir", dir.path());
         },
         {"no answer left for the file dialog \"Ouvrir\" in " + dir.path()}},
        {"an answer that is no button",
         [&] {
             PromptAnswers answers({"oui"});
             question();
         },
         {"the answer \"oui\" is no button for " + box}},
        {"a button the question does not show",
         [&] {
             PromptAnswers answers({"3"});
             question();
         },
         {"the answer \"3\" is no button for " + box}},
        {"a window of a kind PromptAnswers does not answer",
         [] {
             PromptAnswers answers;
             QMessageBox::information(nullptr, "Info", "Le texte");
         },
         {"the test has no answer for the QMessageBox \"Info\" \"Le texte\""}},
        {"a box while the test made no watch",
         [] { infobox::ShowPrompt("Titre", "Le message"); },
         {"the test has no answer for the message box \"Titre\" \"Le message\""}},
        {"a question while only a BoxReader lives",
         [&] {
             BoxReader boxes;
             question();
         },
         {"the test has no answer for " + box}},
        {"a window neither of two helpers answers",
         [] {
             BoxReader boxes;
             PromptAnswers answers;
             inputlangue::ShowPrompt(QString());
         },
         {"the test has no answer for the window inputlangue::Window"}},
        {"answers no window came for",
         [&] {
             PromptAnswers answers({"1", "x", ""});
             question();
         },
         {"answers left, no window came for them: \"x\", \"\""}},
        {"a step of a kind the window is not",
         [&] {
             Script script({Script::on<infobox::Window>([](infobox::Window *b) { b->OKButton->click(); })});
             question();
         },
         {"a infobox::Window was expected, not " + box, box + " is still up after its answer"}},
        {"steps no window came for",
         [] {
             Script script({Script::ok(), Script::ok(), Script::ok()});
             infobox::ShowPrompt("Titre", "Le message");
         },
         {"2 step(s) left: no window came for them"}},
    };
    for (const Case &c : cases) {
        const QStringList failures = failuresOf(c.statement);
        EXPECT_EQ(failures.size(), c.failures.size()) << c.what << ":\n" << qPrintable(failures.join('\n'));
        for (int i = 0; i < std::min(failures.size(), c.failures.size()); ++i)
            EXPECT_TRUE(failures[i].contains(c.failures[i])) << c.what << ": " << qPrintable(failures[i]);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// done() waits for the answer to have run and the window to be gone: a test that waits on it
// reads what the answer did.
TEST_F(ModalAnswers, AScriptIsDoneOnceItsLastWindowWasAnsweredAndIsGone) {
    QList<bool> doneWhileAnswering;
    QPointer<QWidget> shown;
    Script script({[&](QWidget *modal) {
        shown = modal;
        doneWhileAnswering << script.done();
        Script::ok()(modal);
        doneWhileAnswering << script.done();
    }});
    EXPECT_FALSE(script.done());
    EXPECT_TRUE(infobox::ShowPrompt("Titre", "Le message"));
    EXPECT_EQ(doneWhileAnswering, QList<bool>({false, false}));
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(!shown || !shown->isVisible());
}
