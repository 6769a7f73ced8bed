#pragma once
// For widget tests: the ground shared by the helpers that answer modal windows (Script in
// modal_script.h, PromptAnswers in prompt_answers.h, BoxReader in box_reader.h).
//
// The modal window on top is looked at every 10 ms while any ModalWatch lives, and offered to
// the watches alive, the newest first: the first whose owner answers it takes it. A window no
// watch answers is a test failure naming it, and is closed, so a test never hangs on a window
// it did not expect; the widget tests' main keeps a watch that answers nothing for the whole
// program (watchWholeProgram), so that this holds in a test that made no watch of its own.
// The answer runs from the event loop, never inside the timer's tick, so
// that an answer that opens a window of its own (a file dialog's replace question) does not
// stop the watching. The window is left alone from the moment it is answered until the answer
// has run: no second answer is ever spent on it. When the answer has run and the window is
// still on top without any other window having been answered meanwhile, the window refused
// its answer: that is a test failure naming the window, and the window is closed so that the
// test goes on.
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

#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/infobox.h"
#include "app/widgets/prompts/inputbox.h"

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
    // returns its answer, or an empty Answer to leave the window to an older watch.
    using Decide = std::function<Answer(QWidget *)>;

    explicit ModalWatch(Decide decide) : decide_(std::move(decide)) {
        if (watches().isEmpty()) {
            timer() = new QTimer;
            QObject::connect(timer(), &QTimer::timeout, [] { look(); });
            timer()->start(10);
        }
        watches() << this;
    }
    ~ModalWatch() {
        watches().removeOne(this);
        if (watches().isEmpty()) {
            delete timer();
            timer() = nullptr;
        }
    }
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;

    // True when no answer of this watch is waiting to run.
    bool idle() const { return waiting_ == 0; }

    // A watch that answers no window, for the whole program: while it lives, a modal window that
    // no other watch answers fails the test that showed it, by name, and is closed.
    static ModalWatch watchWholeProgram() {
        return ModalWatch([](QWidget *) { return Answer(); });
    }

private:
    // The watches alive, oldest first, and the one timer they share.
    static QList<ModalWatch *> &watches() {
        static QList<ModalWatch *> list;
        return list;
    }
    static QTimer *&timer() {
        static QTimer *t = nullptr;
        return t;
    }
    static int &answersGiven() {
        static int n = 0;
        return n;
    }

    static void look() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        for (ModalWatch *watch : watches()) {
            watch->answering_.removeAll(QPointer<QWidget>());
            if (watch->answering_.contains(modal)) return;  // answered; its answer has not run yet
        }
        const QList<ModalWatch *> newestFirst(watches().rbegin(), watches().rend());
        for (ModalWatch *watch : newestFirst) {
            if (Answer answer = watch->decide_(modal)) {
                watch->post(modal, std::move(answer));
                return;
            }
        }
        watches().last()->post(modal, [](QWidget *window) {
            ADD_FAILURE() << "the test has no answer for " << qPrintable(describeWindow(window));
            closeWindow(window);
        });
    }

    void post(QWidget *modal, Answer answer) {
        answering_ << modal;
        ++waiting_;
        const int before = ++answersGiven();
        const QPointer<QWidget> window(modal);
        // The context: a watch destroyed meanwhile drops the answer, and the window goes to
        // the watches left.
        QMetaObject::invokeMethod(
            &context_,
            [this, window, answer, before] {
                if (window) answer(window);
                answering_.removeAll(window);
                --waiting_;
                // Still on top, and no window opened by the answer was answered meanwhile (a
                // file dialog whose replace question was answered No stays up, rightly).
                if (window && window->isVisible() && QApplication::activeModalWidget() == window &&
                    answersGiven() == before) {
                    ADD_FAILURE() << qPrintable(describeWindow(window)) << " is still up after its answer";
                    closeWindow(window);
                }
            },
            Qt::QueuedConnection);
    }

    Decide decide_;
    QObject context_;
    QList<QPointer<QWidget>> answering_;
    int waiting_ = 0;
};

}  // namespace testsupport
