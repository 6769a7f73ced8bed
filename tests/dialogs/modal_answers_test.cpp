// The test helpers that answer modal windows (Script, PromptAnswers), against Qt's real file
// dialogs and the program's real boxes: a file dialog is answered with the chosen file
// whatever has the keyboard focus, a window is answered once, and a window that refuses its
// answer or comes with no answer left is a failure naming it, never a hang.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/verbaro.h"
#include "dialogs/prompts.h"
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
