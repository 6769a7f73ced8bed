#pragma once
// The main window over a real dictionary file with the real definition viewer, for the tests
// that follow the shown page: entries shown by their headword (or by a click in the list),
// waits for the viewer's page, and what the page's own script reads.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "app/verbaro.h"
#include "dictionary/entries/entry_rows.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "platform/database.h"
#include "support/box_reader.h"
#include "support/dictionary_fixture.h"
#include "support/script_value.h"
#include "support/test_support.h"
#include "support/wait_until.h"

namespace testsupport {

// The headword of the viewer's page; empty when it shows none or did not answer within timeoutMs.
inline QString headwordInViewer(frmmain &w, int timeoutMs = 10000) {
    return scriptAnswer(w.HTMLDef(),
                        QStringLiteral("(function () { var m = document.getElementById('idmot');"
                                       " return m ? m.textContent : ''; })()"),
                        timeoutMs)
        .value_or(QVariant())
        .toString();
}

// A main window, shown at 1000 x 700, that has opened the dictionary file as the Open command
// does; the text of a box shown on the way is in `box`.
inline std::unique_ptr<frmmain> windowOpening(const QString &path, QString *box = nullptr) {
    auto w = std::make_unique<frmmain>();
    w->resize(1000, 700);
    w->show();
    BoxReader boxes;
    w->OpenThisOne(path, QString(), false);
    if (box) *box = boxes.text;
    return w;
}

// Waits until the page the window was last asked to show is loaded or dropped, and no page
// replaced by another one is still being prepared (a long page is prepared away from the
// window's thread). False when that did not come within the slow wait.
inline bool waitForShownPage(frmmain &w) {
    return waitUntil([&] { return !w.pagePreparing(); }, kSlowWaitMs);
}

// Makes the entry's row the list's current and only selected row, as a click does; false when
// the entry is not listed.
inline bool selectEntryRow(frmmain &w, qint64 id) {
    const int row = w.listModel()->rowOfId(id);
    if (row < 0) return false;
    w.ListeMots()->selectionModel()->setCurrentIndex(
        w.listModel()->index(row, mainwindow::EntryListModel::HeadwordColumn),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

// Shows the entry of `headword` as a click in the list does, and waits until the viewer has
// its page. False when the entry is not listed or its page did not come.
inline bool clickEntry(frmmain &w, const Verbaro &app, const QString &headword) {
    const qint64 id = app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = ?", {headword}).toLongLong();
    QSignalSpy loaded(w.HTMLDef(), &platform::HTMLViewer::documentComplete);
    if (!selectEntryRow(w, id)) return false;
    w.AfficheDef();
    if (app.CurrentID != id || !loaded.wait(20000)) return false;
    // A page still loading from before may have answered first: wait for this entry's own, its
    // document read to its end (a long page shows its heading before its end is parsed).
    return waitUntil([&] {
        return headwordInViewer(w) == headword &&
               scriptAnswer(w.HTMLDef(), QStringLiteral("document.readyState"), 10000).value_or(QVariant()) ==
                   QStringLiteral("complete");
    });
}

class ViewerWindowTest : public ::testing::Test {
protected:
    ViewerWindowTest() { i18n::SwitchLanguage(app, 1); }

    // Makes the dictionary `fileName` of `entries` and opens it, French interface texts.
    void openDictionaryFile(const QString &fileName, const std::vector<dico::EntryValues> &entries) {
        path = makeDictionary(dir.path(), fileName, entries);
        ASSERT_TRUE(openDictionary(app, path));
    }
    // Shows the window in its reading layout, as after an opening.
    void showWindow() {
        w.resize(1000, 700);
        w.show();
        w.DicoRead();
    }

    qint64 idOf(const QString &headword) {
        return app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = ?", {headword}).toLongLong();
    }

    // Runs `start` and waits until the viewer has loaded a page.
    bool waitForPage(const std::function<void()> &start) {
        QSignalSpy loaded(w.HTMLDef(), &platform::HTMLViewer::documentComplete);
        start();
        return loaded.wait(20000);
    }
    bool showEntry(const QString &headword) {
        return waitForPage([&] { w.RefreshDico(idOf(headword)); });
    }

    // The value of a script run in the shown page.
    QVariant js(const QString &script) { return scriptValue(w.HTMLDef(), script); }

    // The centre of the first element the selector finds, in the viewer's coordinates.
    QPoint centreOf(const QString &selector) {
        const QVariantList box = js("var r = document.querySelector(\"" + selector +
                                    "\").getBoundingClientRect();"
                                    "[Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]")
                                     .toList();
        return box.size() == 2 ? QPoint(box[0].toInt(), box[1].toInt()) : QPoint(-1, -1);
    }
    // A press and release of the left button at this point of the viewer, the pointer moved
    // there first, as a user does.
    void pressAt(const QPoint &at) {
        QWidget *view = w.HTMLDef();
        QWindow *window = view->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint spot = view->mapTo(view->window(), at);
        QTest::mouseMove(window, spot + QPoint(1, 1));  // a move even when the pointer rests there
        QTest::mouseMove(window, spot);
        QTest::mouseClick(window, Qt::LeftButton, {}, spot);
    }
    // A key pressed and released in the viewer.
    void keyInViewer(Qt::Key key) { QTest::keyClick(w.HTMLDef()->focusProxy(), key); }
    QString shownHeadword() { return headwordInViewer(w); }

    TempFolder dir;
    QString path;
    Verbaro app;
    frmmain w;
};

}  // namespace testsupport
