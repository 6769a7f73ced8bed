#pragma once
// For widget tests: answers the modal boxes and file dialogs in the order they come, one step
// each, and records every box as "title|text".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

#include "dialogs/askbox.h"
#include "dialogs/infobox.h"

namespace testsupport {

// Answers the boxes and dialogs in the order they come. Each step gets the modal window and
// answers it; every box is recorded as "title|text".
class Script {
public:
    using Step = std::function<void(QWidget *)>;
    explicit Script(std::deque<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(10);
    }
    QStringList seen;     // "title|text" of each box
    QStringList dialogs;  // "title|folder|offered file" of each file dialog
    bool done() const { return steps_.empty(); }

    static Step button(int number) {
        return [number](QWidget *modal) {
            auto *box = qobject_cast<askbox::Window *>(modal);
            ASSERT_TRUE(box) << "a question box was expected";
            QPushButton *buttons[] = {box->YesButton, box->NoButton, box->AltButton, box->CancelButton};
            ASSERT_TRUE(buttons[number - 1]->isVisible()) << "button " << number;
            buttons[number - 1]->click();
        };
    }
    static Step ok() {
        return [](QWidget *modal) {
            auto *box = qobject_cast<infobox::Window *>(modal);
            ASSERT_TRUE(box) << "a message box was expected";
            box->OKButton->click();
        };
    }
    static Step file(const QString &path) {
        return [path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_TRUE(dialog) << "a file dialog was expected";
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        };
    }

    static Step cancel() {
        return [](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_TRUE(dialog) << "a file dialog was expected";
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        };
    }

private:
    void answer() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || steps_.empty()) return;
        if (auto *box = qobject_cast<infobox::Window *>(modal))
            seen << box->infotitre->text() + '|' + box->infomsg->text();
        else if (auto *box = qobject_cast<askbox::Window *>(modal))
            seen << box->infotitre->text() + '|' + box->questionmsg->text();
        else if (auto *dialog = qobject_cast<QFileDialog *>(modal))
            dialogs << dialog->windowTitle() + '|' + dialog->directory().absolutePath() + '|' +
                           dialog->selectedFiles().value(0);
        Step step = steps_.front();
        steps_.pop_front();
        step(modal);
    }
    std::deque<Step> steps_;
    QTimer timer_;
};

}  // namespace testsupport
