// Entering the entry editor from the reading window, over a real dictionary with the real
// viewer: whichever road opens the editor, and whether the entry follows the list's selection
// or waits for a click, the editor holds the entry shown, the list keeps its row and the focus
// goes straight to the field the command names; then the keyboard's walk through the fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/verbaro.h"
#include "mainwindow/editor_window_fixture.h"
#include "mainwindow/frmmain.h"
#include "support/wait_until.h"

namespace {

class EditorEntrance : public testsupport::EditorWindowTest {
public:
    void open() {
        openForEditing({{QStringLiteral("abricot"), QStringLiteral("fruit orange"), QString(), QString(), 0, 1},
                        {QStringLiteral("banane"), QStringLiteral("fruit jaune"), QString(), QString(), 0, 1},
                        {QStringLiteral("cerise"), QStringLiteral("fruit rouge"), QString(), QString(), 0, 1},
                        {QStringLiteral("datte"), QStringLiteral("fruit brun"), QString(), QString(), 0, 1}});
        app.Dico_Modifier = true;  // which the double click asks for, beside editor mode
    }
    int rowOf(const QString &headword) const {
        for (int r = 0; r < w.listModel()->rowCount(); ++r)
            if (w.listModel()->entry(r).headword == headword) return r;
        return -1;
    }
    qint64 idOf(const QString &headword) const {
        return app.DB->scalar(QStringLiteral("SELECT ID FROM Verbaro WHERE mot = ?"), {headword}).toLongLong();
    }
    QString definitionOf(const QString &headword) const {
        return app.DB->scalar(QStringLiteral("SELECT def FROM Verbaro WHERE mot = ?"), {headword}).toString();
    }
    // A click on the entry's row, as the user gives it: the entry is shown either way.
    void clickRow(const QString &headword) {
        QTableView *list = w.ListeMots();
        const int row = rowOf(headword);
        ASSERT_GE(row, 0);
        const QPoint at =
            list->visualRect(w.listModel()->index(row, mainwindow::EntryListModel::HeadwordColumn)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(app.CurrentID, idOf(headword));
    }
    void doubleClickRow(const QString &headword) {
        QTableView *list = w.ListeMots();
        const QPoint at =
            list->visualRect(w.listModel()->index(rowOf(headword), mainwindow::EntryListModel::HeadwordColumn))
                .center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // A key where the keyboard is.
    static void keyHere(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : QApplication::activeWindow(), key, modifiers);
    }
    bool editing() const { return w.MemoDef()->isVisible(); }
    void cancel() { w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click(); }
    void save() { w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->click(); }
};

enum class Opens { Modify, Duplicate, New };

struct Road {
    const char *name;
    Opens opens;
    std::function<void(EditorEntrance &, frmmain &)> take;
};

// Every road into the editor, with the entry following the list's selection and without: the
// shown entry, its row and the fields are those of the entry clicked, the focus is in the field
// the command gives it, and after Cancel the same entry is shown on the same row.
TEST_F(EditorEntrance, EveryRoadKeepsTheEntryShownAndTheListsRow) {
    open();
    const Road roads[] = {
        {"Ctrl+M", Opens::Modify, [](EditorEntrance &, frmmain &) { keyHere(Qt::Key_M, Qt::ControlModifier); }},
        {"Modify button", Opens::Modify,
         [](EditorEntrance &, frmmain &w) { w.control<QToolButton>(QStringLiteral("BoutonModifier"))->click(); }},
        {"double click", Opens::Modify, [](EditorEntrance &t, frmmain &) { t.doubleClickRow("banane"); }},
        {"Ctrl+D", Opens::Duplicate,
         [](EditorEntrance &, frmmain &) { keyHere(Qt::Key_D, Qt::ControlModifier); }},
        {"Duplicate button", Opens::Duplicate, [](EditorEntrance &, frmmain &w) { w.control<QToolButton>(QStringLiteral("BoutonDupliquer"))->click(); }},
        {"Ctrl+N", Opens::New, [](EditorEntrance &, frmmain &) { keyHere(Qt::Key_N, Qt::ControlModifier); }},
        {"Add button", Opens::New,
         [](EditorEntrance &, frmmain &w) { w.control<QToolButton>(QStringLiteral("BoutonAjouter"))->click(); }},
    };
    const qint64 banane = idOf("banane");
    for (const bool withoutClick : {true, false}) {
        for (const Road &road : roads) {
            SCOPED_TRACE(std::string(road.name) + (withoutClick ? ", shown without a click" : ", shown on a click"));
            app.ChoixDefSansClic = withoutClick;
            clickRow("banane");
            // Where the keyboard is after the showing: the list when the entry follows it.
            ASSERT_EQ(w.ListeMots()->hasFocus(), withoutClick);
            const int row = w.selectedListRow();

            road.take(*this, w);
            ASSERT_TRUE(editing());
            EXPECT_EQ(app.CurrentID, banane);
            EXPECT_EQ(w.selectedListRow(), row);
            EXPECT_EQ(w.ListeMots()->currentIndex().row(), row);
            switch (road.opens) {
                case Opens::Modify:
                    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("banane"));
                    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("fruit jaune"));
                    EXPECT_EQ(w.focusWidget(), w.MemoDef());
                    break;
                case Opens::Duplicate:
                    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("banane (duplicata)"));
                    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("fruit jaune"));
                    EXPECT_EQ(w.focusWidget(), w.ChampMot());
                    break;
                case Opens::New:
                    EXPECT_EQ(w.ChampMot()->text(), QString());
                    EXPECT_EQ(w.focusWidget(), w.ChampMot());
                    break;
            }

            cancel();
            ASSERT_FALSE(editing());
            EXPECT_EQ(app.CurrentID, banane);
            EXPECT_EQ(w.selectedListRow(), rowOf("banane"));
        }
    }
}

// In a dictionary that allows two entries of one headword, the modification of the entry shown
// (the list following the selection) saves into that entry alone.
TEST_F(EditorEntrance, AModificationSavesIntoTheEntryShownWhereDuplicatesAreAllowed) {
    open();
    app.Dico_EntreesIdentiques = true;
    app.ChoixDefSansClic = true;
    clickRow("banane");
    keyHere(Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(editing());
    w.MemoDef()->setPlainText(QStringLiteral("fruit long"));
    save();
    ASSERT_FALSE(editing());
    EXPECT_EQ(definitionOf("banane"), QStringLiteral("fruit long"));
    EXPECT_EQ(definitionOf("cerise"), QStringLiteral("fruit rouge"));
    EXPECT_EQ(definitionOf("abricot"), QStringLiteral("fruit orange"));
    EXPECT_EQ(app.CurrentID, idOf("banane"));
}

// Tab walks the editor's fields from the headword through the definition, the references and
// the notes, and on out of the notes; Shift+Tab walks back. No field takes a tab character.
TEST_F(EditorEntrance, TabMovesOnFromEachFieldAndTypesNothing) {
    open();
    app.ChoixDefSansClic = true;
    clickRow("banane");
    keyHere(Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(editing());
    w.ChampMot()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(w.focusWidget(), w.ChampMot());

    QWidget *const walk[] = {w.ChampMot(), w.MemoDef(), w.MemoRef(), w.MemoNotes()};
    for (size_t n = 1; n < std::size(walk); ++n) {
        keyHere(Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), walk[n]) << n;
    }
    keyHere(Qt::Key_Tab);
    EXPECT_NE(w.focusWidget(), w.MemoNotes());
    w.MemoNotes()->setFocus(Qt::OtherFocusReason);
    for (size_t n = std::size(walk) - 1; n > 0; --n) {
        keyHere(Qt::Key_Backtab);
        EXPECT_EQ(w.focusWidget(), walk[n - 1]) << n;
    }
    for (QPlainTextEdit *memo : {w.MemoDef(), w.MemoRef(), w.MemoNotes()})
        EXPECT_FALSE(memo->toPlainText().contains(QLatin1Char('\t'))) << qPrintable(memo->objectName());
    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("fruit jaune"));
}

}  // namespace
