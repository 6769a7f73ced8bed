#pragma once
// For widget tests: answers the modal boxes and file dialogs in the order they come, one step
// each, and records every box as "title|text".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <functional>

#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/infobox.h"
#include "support/held_answers.h"
#include "support/modal_watch.h"

namespace testsupport {

// Answers the boxes and dialogs in the order they come. Each step gets the modal window and
// answers it; every box is recorded as "title|text". A step is spent on each window once (see
// ModalWatch); a window that stays up after its step, or comes when no step is left, is a test
// failure naming it, and is closed. Steps still left when the script goes are a failure too.
class Script {
public:
    using Step = std::function<void(QWidget *)>;
    explicit Script(std::deque<Step> steps)
        : steps_(std::move(steps)), watch_([this](QWidget *modal) { return take(modal); }) {}
    ~Script() {
        if (!steps_.empty()) ADD_FAILURE() << steps_.size() << " step(s) left: no window came for them";
    }
    QStringList seen;     // "title|text" of each box
    QStringList dialogs;  // "title|folder|offered file" of each file dialog
    // Every step has been spent, its answer has run and its window is gone.
    bool done() const { return steps_.empty() && watch_.idle() && !(last_ && last_->isVisible()); }

    // Runs act on the window, which must be a Window.
    template <class Window>
    static Step on(std::function<void(Window *)> act) {
        return [act](QWidget *modal) {
            auto *window = qobject_cast<Window *>(modal);
            ASSERT_TRUE(window) << "a " << Window::staticMetaObject.className() << " was expected, not "
                                << qPrintable(describeWindow(modal));
            act(window);
        };
    }

    static Step button(int number) {
        return [number](QWidget *modal) {
            auto *box = qobject_cast<askbox::Window *>(modal);
            ASSERT_TRUE(box) << "a question box was expected, not " << qPrintable(describeWindow(modal));
            QPushButton *buttons[] = {box->YesButton, box->NoButton, box->AltButton, box->CancelButton};
            ASSERT_TRUE(buttons[number - 1]->isVisible()) << "button " << number;
            ASSERT_TRUE(letHoldPass(box)) << "the question box never took an answer";
            buttons[number - 1]->click();
        };
    }
    // A key pressed as the user presses it: on the question box's widget that has the keyboard,
    // once the box takes answers.
    static Step key(Qt::Key k) {
        return [k](QWidget *modal) {
            auto *box = qobject_cast<askbox::Window *>(modal);
            ASSERT_TRUE(box) << "a question box was expected, not " << qPrintable(describeWindow(modal));
            ASSERT_TRUE(letHoldPass(box)) << "the question box never took an answer";
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, k);
        };
    }
    static Step ok() {
        return [](QWidget *modal) {
            auto *box = qobject_cast<infobox::Window *>(modal);
            ASSERT_TRUE(box) << "a message box was expected, not " << qPrintable(describeWindow(modal));
            box->OKButton->click();
        };
    }
    // Chooses the file (see chooseFile): a dialog that refuses it is a failure naming it.
    static Step file(const QString &path) {
        return [path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_TRUE(dialog) << "a file dialog was expected, not " << qPrintable(describeWindow(modal));
            chooseFile(dialog, path);
        };
    }

    // The file dialog's own question before it replaces an existing file: Yes.
    static Step replaceYes() {
        return [](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(box) << "the dialog's replace question was expected, not "
                             << qPrintable(describeWindow(modal));
            box->button(QMessageBox::Yes)->click();
        };
    }

    static Step cancel() {
        return [](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_TRUE(dialog) << "a file dialog was expected, not " << qPrintable(describeWindow(modal));
            dialog->reject();
        };
    }

private:
    ModalWatch::Answer take(QWidget *modal) {
        if (steps_.empty())
            return [](QWidget *window) {
                ADD_FAILURE() << "no step left for " << qPrintable(describeWindow(window));
                closeWindow(window);
            };
        if (auto *box = qobject_cast<infobox::Window *>(modal))
            seen << box->infotitre->text() + '|' + box->infomsg->text();
        else if (auto *box = qobject_cast<askbox::Window *>(modal))
            seen << box->infotitre->text() + '|' + box->questionmsg->text();
        else if (auto *dialog = qobject_cast<QFileDialog *>(modal))
            dialogs << dialog->windowTitle() + '|' + dialog->directory().absolutePath() + '|' +
                           dialog->selectedFiles().value(0);
        Step step = steps_.front();
        steps_.pop_front();
        last_ = modal;
        return step;
    }
    std::deque<Step> steps_;
    QPointer<QWidget> last_;  // the window of the last step
    ModalWatch watch_;  // last: it calls take() from its first tick
};

}  // namespace testsupport
