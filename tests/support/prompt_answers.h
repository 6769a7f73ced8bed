#pragma once
// For widget tests: the answers a test gives, in order, to the prompt boxes and file dialogs the
// program opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <functional>

#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/infobox.h"
#include "app/widgets/prompts/inputbox.h"
#include "support/held_answers.h"
#include "support/modal_watch.h"

namespace testsupport {

// Answers the prompt boxes and file dialogs in the order they are shown: a text typed into a
// text prompt and confirmed (an empty text cancels it), a button number of a question box ("1"
// to "4"; "close" closes it without a button), the path a file dialog chooses (an empty one
// cancels it; beforeChoosing, when set, runs first; see chooseFile); a message box is closed
// with OK and its title and message are kept. A question box that holds its answers for a while
// is answered once the hold has passed (see held_answers.h). Each window is answered once (see
// ModalWatch).
// A test failure names the window that comes when no answer is left, a question box given
// another answer, and a window that stays up after its answer; such a window is closed.
// Windows of other kinds are left to an older watch. Answers still left when the answerer
// goes are a failure too.
class PromptAnswers {
public:
    explicit PromptAnswers(std::deque<QString> answers = {})
        : answers_(std::move(answers)), watch_([this](QWidget *modal) { return take(modal); }) {}
    ~PromptAnswers() {
        if (answers_.empty()) return;
        QStringList left;
        for (const QString &a : answers_) left << QLatin1Char('"') + a + QLatin1Char('"');
        ADD_FAILURE() << "answers left, no window came for them: "
                      << qPrintable(left.join(QStringLiteral(", ")));
    }
    // More answers after those given at the start.
    void give(std::deque<QString> more) {
        for (QString &a : more) answers_.push_back(std::move(a));
    }
    std::function<void()> beforeChoosing;
    // Run as each message box shows, with its "title|message", before it is answered.
    std::function<void(const QString &)> onMessage;
    QStringList prompts;       // the prompt line of each text prompt
    QStringList promptTitles;  // the title of each text prompt
    QList<bool> masked;        // whether each text prompt hid the typed text
    QStringList messages;      // "title|message" of each message box
    QStringList questions;     // "title|question" of each question box
    QStringList dialogs;       // "title|folder" of each file dialog
    bool allUsed() const { return answers_.empty(); }

private:
    QString next() {
        QString a = answers_.front();
        answers_.pop_front();
        return a;
    }
    static ModalWatch::Answer fail(const QString &why) {
        return [why](QWidget *window) {
            ADD_FAILURE() << qPrintable(why) << " for " << qPrintable(describeWindow(window));
            closeWindow(window);
        };
    }
    ModalWatch::Answer take(QWidget *modal) {
        const bool answerable = qobject_cast<QFileDialog *>(modal) ||
                                qobject_cast<inputbox::Window *>(modal) ||
                                qobject_cast<askbox::Window *>(modal);
        if (answerable && answers_.empty()) return fail(QStringLiteral("no answer left"));
        if (auto *d = qobject_cast<QFileDialog *>(modal)) {
            dialogs << d->windowTitle() + QLatin1Char('|') + d->directory().absolutePath();
            const QString path = next();
            return [this, path](QWidget *window) {
                auto *dialog = static_cast<QFileDialog *>(window);
                if (beforeChoosing) beforeChoosing();
                if (path.isEmpty())
                    dialog->reject();
                else
                    chooseFile(dialog, path);
            };
        }
        if (auto *box = qobject_cast<infobox::Window *>(modal)) {
            messages << box->infotitre->text() + QLatin1Char('|') + box->infomsg->text();
            if (onMessage) onMessage(messages.back());
            return [](QWidget *window) { static_cast<infobox::Window *>(window)->OKButton->click(); };
        }
        if (auto *box = qobject_cast<inputbox::Window *>(modal)) {
            prompts << box->infosaisie->text();
            promptTitles << box->infotitre->text();
            masked << !box->champsaisimasque->isHidden();
            const QString text = next();
            return [text](QWidget *window) {
                auto *box = static_cast<inputbox::Window *>(window);
                if (text.isEmpty()) {
                    box->CancelButton->click();
                    return;
                }
                QLineEdit *field = box->champsaisie->isVisible() ? box->champsaisie : box->champsaisimasque;
                field->setText(text);
                box->OKButton->click();
            };
        }
        if (auto *box = qobject_cast<askbox::Window *>(modal)) {
            questions << box->infotitre->text() + QLatin1Char('|') + box->questionmsg->text();
            const QString a = next();
            if (a == QLatin1String("close")) return [](QWidget *window) { window->close(); };
            bool number = false;
            const int n = a.toInt(&number);
            QPushButton *const buttons[] = {box->YesButton, box->NoButton, box->AltButton, box->CancelButton};
            if (!number || n < 1 || n > 4 || buttons[n - 1]->isHidden())
                return fail(QStringLiteral("the answer \"%1\" is no button").arg(a));
            return [n](QWidget *window) {
                auto *box = static_cast<askbox::Window *>(window);
                EXPECT_TRUE(letHoldPass(box)) << "the question box never took an answer";
                QPushButton *const buttons[] = {box->YesButton, box->NoButton, box->AltButton,
                                                box->CancelButton};
                buttons[n - 1]->click();
            };
        }
        return {};
    }
    std::deque<QString> answers_;
    ModalWatch watch_;  // last: it calls take() from its first tick
};

}  // namespace testsupport
