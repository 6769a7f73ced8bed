#pragma once
// The main window over a real dictionary file, for the tests of its entry list, search bar and
// navigation; with the answers a test gives to the prompt boxes and file dialogs the window
// opens (support/prompt_answers.h).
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
#include "app/widgets/prompts/askbox.h"
#include "app/widgets/prompts/infobox.h"
#include "app/widgets/prompts/inputbox.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "support/dictionary_fixture.h"
#include "support/prompt_answers.h"
#include "support/test_support.h"

namespace testsupport {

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
