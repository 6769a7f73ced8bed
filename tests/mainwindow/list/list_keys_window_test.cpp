// The arrow keys in the entry list of the main window, over the real viewer: with the entry
// shown as soon as the selection moves, the list keeps the keyboard whatever page it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

using testsupport::ViewerWindowTest;

class ListKeys : public ViewerWindowTest {
protected:
    // A page many screens long, full of links to the other entries.
    static QString longLinkedPage() {
        QString def;
        for (int i = 0; i < 400; ++i)
            def += QStringLiteral("<p>Un long article, voir court, autre et suite, encore court.</p>");
        return def;
    }
    int selectedRow() { return w.selectedListRow(); }
    // A click on the row, as the user gives it.
    void clickRow(int row) {
        QTableView *list = w.ListeMots();
        const QPoint p =
            list->visualRect(w.listModel()->index(row, mainwindow::EntryListModel::HeadwordColumn)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    }
    // A key pressed in the window, where the keyboard is.
    void keyInWindow(Qt::Key key) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    }
};

TEST_F(ListKeys, DownMovesThroughTheListAfterALongPageFullOfLinks) {
    openDictionaryFile("long.dico", {{"article", longLinkedPage(), "", "", 0, 1},
                                     {"autre", "<p>autre</p>", "", "", 0, 1},
                                     {"court", "<p>court</p>", "", "", 0, 1},
                                     {"suite", "<p>suite</p>", "", "", 0, 1}});
    app.ChoixDefSansClic = true;
    app.Dico_Hyperlien = true;
    showWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(showEntry("suite"));

    const int row = w.listModel()->rowOfId(idOf("article"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(waitForPage([&] { clickRow(row); }));
    ASSERT_TRUE(waitUntil([&] { return shownHeadword() == QStringLiteral("article"); }))
        << qPrintable(shownHeadword()) << " " << selectedRow() << " " << row << " " << app.CurrentID << " "
        << idOf("article") << qPrintable(w.HTMLDef()->page()->url().toString())
        << js("document.body.innerText.length").toInt();
    ASSERT_EQ(selectedRow(), row);
    // The page is long, and its links are there.
    EXPECT_GT(js("document.documentElement.scrollHeight").toInt(), 4 * w.HTMLDef()->height());
    EXPECT_GT(js("document.querySelectorAll('a').length").toInt(), 100);

    EXPECT_TRUE(w.ListeMots()->hasFocus());
    ASSERT_TRUE(waitForPage([&] { keyInWindow(Qt::Key_Down); }));
    EXPECT_EQ(selectedRow(), row + 1);
    EXPECT_TRUE(waitUntil([&] { return shownHeadword() == QStringLiteral("autre"); }));
}

}  // namespace
