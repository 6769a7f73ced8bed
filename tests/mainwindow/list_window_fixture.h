#pragma once
// The main window over a real dictionary file, for the tests of its entry list, search bar and
// navigation; and the answers a test gives to the prompt boxes and file dialogs the window opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "app/verbaro.h"
#include "dialogs/askbox.h"
#include "dialogs/infobox.h"
#include "dialogs/inputbox.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "support/dictionary_fixture.h"
#include "support/test_support.h"

namespace testsupport {

// Answers the prompt boxes and file dialogs in the order they are shown: a text typed into a
// text prompt and confirmed (an empty text cancels it), a button number of a question box ("1"
// to "4"; "close" closes it without a button; anything else presses the second), the path a
// file dialog chooses (an empty one cancels it; beforeChoosing, when set, runs first); a message
// box is closed with OK and its title and message are kept. A box or dialog shown when no
// answer is left is cancelled or closed.
class PromptAnswers {
public:
    explicit PromptAnswers(std::deque<QString> answers = {}) : answers_(std::move(answers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(10);
    }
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
    void answer() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto *d = qobject_cast<QFileDialog *>(modal)) {
            dialogs << d->windowTitle() + QLatin1Char('|') + d->directory().absolutePath();
            const QString path = next();
            if (beforeChoosing) beforeChoosing();
            if (path.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(path);
            QMetaObject::invokeMethod(d, "accept");
        } else if (auto *box = qobject_cast<infobox::Window *>(modal)) {
            messages << box->infotitre->text() + QLatin1Char('|') + box->infomsg->text();
            box->OKButton->click();
        } else if (auto *box = qobject_cast<inputbox::Window *>(modal)) {
            prompts << box->infosaisie->text();
            promptTitles << box->infotitre->text();
            masked << !box->champsaisimasque->isHidden();
            const QString text = next();
            if (text.isEmpty()) {
                box->CancelButton->click();
                return;
            }
            QLineEdit *field = box->champsaisie->isVisible() ? box->champsaisie : box->champsaisimasque;
            field->setText(text);
            box->OKButton->click();
        } else if (auto *box = qobject_cast<askbox::Window *>(modal)) {
            questions << box->infotitre->text() + QLatin1Char('|') + box->questionmsg->text();
            const QString a = next();
            if (a == QLatin1String("close")) {
                box->close();
                return;
            }
            QPushButton *const buttons[] = {box->YesButton, box->NoButton, box->AltButton, box->CancelButton};
            const int n = a.toInt();
            (n >= 1 && n <= 4 ? buttons[n - 1] : box->NoButton)->click();
        } else {
            modal->close();
        }
    }
    std::deque<QString> answers_;
    QTimer timer_;
};

// The main window, with the display of the selected entry and the opening of the editor
// recorded: showing a row makes its entry the current one, as the definition page does, unless
// the test makes the row unreadable.
class RecordingWindow : public frmmain {
public:
    void AfficheDef() override {
        ++shown;
        const QModelIndexList rows = ListeMots()->selectionModel()->selectedRows();
        if (rows.isEmpty() || !App()) return;
        const qint64 id = listModel()->idAt(rows.first().row());
        if (id != unreadableId) App()->CurrentID = id;
    }
    void ModifieDef() override { edited << (App() ? App()->CurrentID : 0); }
    int shown = 0;
    qint64 unreadableId = -1;
    QList<qint64> edited;
};

// A window with a dictionary open, French interface texts.
class ListWindowTest : public ::testing::Test {
protected:
    ListWindowTest() { i18n::SwitchLanguage(app, 1); }

    void open(const std::vector<dico::EntryValues> &entries, qint64 langue = 1) {
        const QString path = makeDictionary(dir.path(), QStringLiteral("t.dico"), entries, langue);
        ASSERT_TRUE(openDictionary(app, path));
        w.resize(900, 600);
        w.show();
        w.RefreshDico(1);
    }

    // The headwords of the list's rows, in order.
    QStringList listed() const {
        QStringList out;
        for (int r = 0; r < w.listModel()->rowCount(); ++r) out << w.listModel()->entry(r).headword;
        return out;
    }
    int selectedRow() const {
        const QModelIndexList rows = w.ListeMots()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    QString selectedWord() const {
        const int r = selectedRow();
        return r < 0 ? QString() : w.listModel()->entry(r).headword;
    }
    QString heading() const { return w.listModel()->heading(mainwindow::EntryListModel::HeadwordColumn); }

    template <class T>
    T *c(const char *name) const {
        T *control = w.control<T>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Types into a control through the keyboard.
    static void type(QWidget *control, const QString &text) {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static void key(QWidget *control, Qt::Key k) { QTest::keyClick(control, k); }

    TempFolder dir;
    Verbaro app;
    RecordingWindow w;
};

}  // namespace testsupport
