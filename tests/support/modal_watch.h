#pragma once
// For widget tests: the ground shared by the helpers that answer modal windows (Script in
// modal_script.h, PromptAnswers in prompt_answers.h, BoxReader in box_reader.h).
//
// A ModalWatch looks at the modal window on top every 10 ms and asks its owner how to answer
// it. The answer runs from the event loop, never inside the timer's tick, so that an answer
// that opens a window of its own (a file dialog's replace question) does not stop the watch.
// The window is left alone from the moment it is answered until the answer has run: no
// second answer is ever spent on it. When the answer has run and the window is still on top
// without any other window having been answered meanwhile, the window refused its answer:
// that is a test failure naming the window, and the window is closed so that the test goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "dialogs/askbox.h"
#include "dialogs/infobox.h"
#include "dialogs/inputbox.h"

namespace testsupport {

// A window as a failure message names it: its kind, title and text.
inline QString describeWindow(QWidget *window) {
    if (!window) return QStringLiteral("a window already gone");
    auto quoted = [](const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); };
    if (auto *box = qobject_cast<infobox::Window *>(window))
        return QStringLiteral("the message box ") + quoted(box->infotitre->text()) + QLatin1Char(' ') +
               quoted(box->infomsg->text());
    if (auto *box = qobject_cast<askbox::Window *>(window))
        return QStringLiteral("the question box ") + quoted(box->infotitre->text()) + QLatin1Char(' ') +
               quoted(box->questionmsg->text());
    if (auto *box = qobject_cast<inputbox::Window *>(window))
        return QStringLiteral("the text prompt ") + quoted(box->infotitre->text()) + QLatin1Char(' ') +
               quoted(box->infosaisie->text());
    if (auto *dialog = qobject_cast<QFileDialog *>(window)) {
        QString text = QStringLiteral("the file dialog ") + quoted(dialog->windowTitle()) +
                       QStringLiteral(" in ") + dialog->directory().absolutePath();
        const QString chosen = dialog->property("testsupport.chosen").toString();
        if (!chosen.isEmpty()) text += QStringLiteral(", given ") + chosen;
        return text;
    }
    if (auto *box = qobject_cast<QMessageBox *>(window))
        return QStringLiteral("the QMessageBox ") + quoted(box->windowTitle()) + QLatin1Char(' ') +
               quoted(box->text());
    return QStringLiteral("the window ") + QLatin1String(window->metaObject()->className()) + QLatin1Char(' ') +
           quoted(window->windowTitle());
}

// Closes a window as its Esc or close box does.
inline void closeWindow(QWidget *window) {
    if (!window) return;
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

// Chooses `path` in a file dialog drawn with Qt's own widgets and presses its accept button, as
// a user typing the path into the name box does. QFileDialog::selectFile leaves the name box as
// it is while the box has the keyboard focus, which it takes whenever the window system gets
// round to activating the dialog; and a selection in the dialog's list, which its folder model
// may make while it loads, outranks the typed name. So the list's selection is cleared, the
// path written straight into the name box and the dialog's own reading of the choice checked
// before the accept: neither the focus nor the folder's loading can change what is chosen.
// A dialog that refuses the file stays up, which the ModalWatch reports with the file's name.
inline void chooseFile(QFileDialog *dialog, const QString &path) {
    dialog->setProperty("testsupport.chosen", path);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name) << qPrintable(describeWindow(dialog)) << " has no name box (a native dialog?)";
    if (auto *list = dialog->findChild<QListView *>(QStringLiteral("listView")); list && list->selectionModel())
        list->selectionModel()->clear();
    name->setText(path);
    const QStringList offered = dialog->selectedFiles();
    ASSERT_TRUE(offered.size() == 1 && QFileInfo(offered[0]) == QFileInfo(path))
        << qPrintable(describeWindow(dialog)) << " offers " << qPrintable(offered.join(QLatin1Char(';')));
    static_cast<QDialog *>(dialog)->accept();  // QFileDialog::accept, protected there
}

class ModalWatch {
public:
    // The answer to one modal window, run from the event loop.
    using Answer = std::function<void(QWidget *)>;
    // Called once for each modal window shown, on the tick that first sees it: records it and
    // returns its answer, or an empty Answer to leave the window to someone else.
    using Decide = std::function<Answer(QWidget *)>;

    explicit ModalWatch(Decide decide, int intervalMs = 10) : decide_(std::move(decide)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(intervalMs);
    }
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;

private:
    void look() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        answering_.removeAll(QPointer<QWidget>());
        if (answering_.contains(modal)) return;  // answered; its answer has not run yet
        Answer answer = decide_(modal);
        if (!answer) return;
        answering_ << modal;
        const int before = ++answers_;
        const QPointer<QWidget> window(modal);
        // The timer is the context: a watch destroyed meanwhile drops the answer.
        QMetaObject::invokeMethod(
            &timer_,
            [this, window, answer, before] {
                if (window) answer(window);
                answering_.removeAll(window);
                // Still on top, and no window opened by the answer was answered meanwhile (a
                // file dialog whose replace question was answered No stays up, rightly).
                if (window && window->isVisible() && QApplication::activeModalWidget() == window &&
                    answers_ == before) {
                    ADD_FAILURE() << qPrintable(describeWindow(window)) << " is still up after its answer";
                    closeWindow(window);
                }
            },
            Qt::QueuedConnection);
    }

    Decide decide_;
    QTimer timer_;
    QList<QPointer<QWidget>> answering_;
    int answers_ = 0;
};

}  // namespace testsupport
