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

#include "dialogs/askbox.h"
#include "dialogs/infobox.h"
#include "dialogs/inputbox.h"
#include "support/modal_watch.h"

namespace testsupport {

// Answers the prompt boxes and file dialogs in the order they are shown: a text typed into a
// text prompt and confirmed (an empty text cancels it), a button number of a question box ("1"
// to "4"; "close" closes it without a button; anything else presses the second), the path a
// file dialog chooses (an empty one cancels it; beforeChoosing, when set, runs first; see
// chooseFile); a message box is closed with OK and its title and message are kept. A box or
// dialog shown when no answer is left is cancelled or closed. Each window is answered once (see
// ModalWatch): one that stays up after its answer is a test failure naming it.
class PromptAnswers {
public:
    explicit PromptAnswers(std::deque<QString> answers = {})
        : answers_(std::move(answers)), watch_([this](QWidget *modal) { return take(modal); }) {}
    // More answers after those given at the start.
    void give(std::deque<QString> more) {
        for (QString &a : more) answers_.push_back(std::move(a));
    }
    std::function<void()> beforeChoosing;
    QStringList prompts;       // the prompt line of each text prompt
    QStringList promptTitles;  // the title of each text prompt
    QList<bool> masked;        // whether each text prompt hid the typed text
    QStringList messages;      // "title|message" of each message box
    QStringList questions;     // "title|question" of each question box
    QStringList dialogs;       // "title|folder" of each file dialog
    bool allUsed() const { return answers_.empty(); }

private:
    QString next() {
        if (answers_.empty()) return {};
        QString a = answers_.front();
        answers_.pop_front();
        return a;
    }
    ModalWatch::Answer take(QWidget *modal) {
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
            return [a](QWidget *window) {
                auto *box = static_cast<askbox::Window *>(window);
                if (a == QLatin1String("close")) {
                    box->close();
                    return;
                }
                QPushButton *const buttons[] = {box->YesButton, box->NoButton, box->AltButton, box->CancelButton};
                const int n = a.toInt();
                (n >= 1 && n <= 4 ? buttons[n - 1] : box->NoButton)->click();
            };
        }
        return [](QWidget *window) { window->close(); };
    }
    std::deque<QString> answers_;
    ModalWatch watch_;  // last: it calls take() from its first tick
};

}  // namespace testsupport
