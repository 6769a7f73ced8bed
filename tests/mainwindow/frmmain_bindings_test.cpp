// Every control event and menu command of the main window reaches its own handler: each
// event is raised on the real control and the handler's name is looked for in the trace.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <set>

#include "app/verbaro.h"
#include "controls/quilletvw.h"
#include "mainwindow/control_events.h"
#include "mainwindow/frmmain.h"
#include "support/box_reader.h"
#include "support/wait_until.h"

namespace {

// Each value selects one branch of MainWindowEvents::raise. Focus, Key, Press, Enter, Leave and
// ContextMenu build a Qt event and send it to the widget. Click, Select, Text and Combo go through
// the widget's own methods so that its signals fire, and MenuAction calls the control's event
// object directly.
enum class Raise { Click, Focus, Key, Press, Enter, Leave, ContextMenu, MenuAction, Select, Text, Combo };

// Fixture that owns a real main window and records the handlers it runs. A test clears trace,
// raises something, then looks for a name in trace. The hook is installed in SetUp, after the
// members are constructed, so whatever runs while w is being built is not recorded.
class MainWindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // Names are appended in the order the handlers run, so a test can look for one name or
        // compare the whole sequence.
        frmmain::handlerTrace() = [this](const char *name) { trace << QString::fromLatin1(name); };
        // The commands reached show their boxes, file dialogs and context menus: each is closed
        // at once (the boxes and dialogs by closeModals).
        QObject::connect(&closeMenus, &QTimer::timeout, [] { closePopups(); });
        // The timer fires every 20 ms, also inside the nested event loop of a menu run with
        // exec(), which would otherwise block the test.
        closeMenus.start(20);
    }
    // The hook captures this and writes to trace. Members are destroyed in reverse order, so trace
    // goes before w; dropping the hook here keeps a handler that runs while the window is
    // destroyed from writing to a dead list.
    void TearDown() override { frmmain::handlerTrace() = nullptr; }

    // Looks a control up by name. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value, so callers must cope with null themselves, as raise does.
    QWidget *c(const QString &name) {
        QWidget *widget = w.controlNamed(name);
        EXPECT_NE(widget, nullptr) << qPrintable(name);
        return widget;
    }
    // A scroll area receives mouse and context menu events on its viewport, so for a memo or a
    // table the viewport is the target. Any other widget, such as a line edit, is its own target.
    static QWidget *pointerArea(QWidget *widget) {
        auto *area = qobject_cast<QAbstractScrollArea *>(widget);
        return area ? area->viewport() : widget;
    }
    // Closing one popup can bring the one beneath it to the top, as with a submenu, so the loop
    // goes on until Qt reports no active popup.
    static void closePopups() {
        while (QWidget *popup = QApplication::activePopupWidget()) popup->close();
    }

    // Delivers one event synchronously: sendEvent and the widget methods return after the
    // connected handlers have run, so trace can be read straight afterwards. An unknown name has
    // already failed in c() and raises nothing. The branches with a static_cast rely on the caller
    // naming a control of the right kind.
    void raise(const QString &name, Raise what) {
        QWidget *widget = c(name);
        if (!widget) return;
        switch (what) {
            case Raise::Click:
                // click() does nothing on a disabled button, and some buttons start disabled,
                // BoutonSaveAndNext among them.
                widget->setEnabled(true);
                static_cast<QAbstractButton *>(widget)->click();
                break;
            case Raise::Focus: {
                // The event is sent directly rather than through setFocus(), which would depend on
                // the window being shown and active.
                QFocusEvent e(QEvent::FocusIn);
                QApplication::sendEvent(widget, &e);
                break;
            }
            case Raise::Key: {
                QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QApplication::sendEvent(widget, &e);
                break;
            }
            case Raise::Press: {
                // The first Qt::LeftButton is the button that caused the event, the second the set
                // of buttons held down. No release follows, so a button gets a press without a
                // click.
                QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(pointerArea(widget), &e);
                break;
            }
            case Raise::Enter: {
                QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
                QApplication::sendEvent(widget, &e);
                break;
            }
            case Raise::Leave: {
                QEvent e(QEvent::Leave);
                QApplication::sendEvent(widget, &e);
                break;
            }
            case Raise::ContextMenu: {
                QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    widget->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(pointerArea(widget), &e);
                // A menu opened without blocking is still up at this point, and the timer cannot
                // fire until an event loop runs, so it is closed here before the next event is
                // raised.
                closePopups();
                break;
            }
            case Raise::MenuAction:
                // No menu is opened: the control's event object is called with a null action,
                // which is enough to see that the call is passed on to the handler.
                mainwindow::ControlEvents::of(widget)->contextualMenuAction(nullptr);
                break;
            case Raise::Select:
                // Text is put in first because selecting everything in an empty field changes no
                // selection. A widget that is neither a line edit nor a plain text edit is left
                // alone, and expectHandler then reports the handler as not reached.
                if (auto *field = qobject_cast<QLineEdit *>(widget)) {
                    field->setText(QStringLiteral("123"));
                    field->selectAll();
                } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
                    memo->setPlainText(QStringLiteral("abc"));
                    memo->selectAll();
                }
                break;
            case Raise::Text:
                // QLineEdit signals a change only when the new text differs, so the field must not
                // already hold 456.
                static_cast<QLineEdit *>(widget)->setText(QStringLiteral("456"));
                break;
            case Raise::Combo: {
                auto *combo = static_cast<QComboBox *>(widget);
                // A combo box signals a change only when the index really moves, which takes at
                // least two items. From index 1 the next line goes to 0; from 0, or from -1 with
                // nothing chosen, it goes to 1.
                if (combo->count() < 2) combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
                combo->setCurrentIndex(combo->currentIndex() == 1 ? 0 : 1);
                break;
            }
        }
    }

    // Raises the event and checks that the handler ran; remembers the handler as covered.
    void expectHandler(const QString &control, Raise what, const QString &handler) {
        // Names left by an earlier event would otherwise count as a hit for this one.
        trace.clear();
        raise(control, what);
        // The handler may appear anywhere in the trace, since one event can set off several
        // handlers.
        EXPECT_TRUE(trace.contains(handler))
            << qPrintable(control) << " did not reach " << qPrintable(handler)
            << "; ran: " << qPrintable(trace.join(QLatin1Char(',')));
        // The name is added even when the check above failed, so one missed handler does not also
        // upset the total at the end of the test.
        covered.insert(handler);
    }

    // Declared before the window, so it is constructed first and destroyed last.
    Verbaro app;
    testsupport::ModalWatch closeModals{
        [](QWidget *) { return testsupport::ModalWatch::Answer(testsupport::closeWindow); }};
    testsupport::BoxReader boxes;  // handlers that report in a message box must not wait for a click
    // Declared after the two watchers above, so they already exist while the window is being
    // built.
    frmmain w;
    QStringList trace;
    QTimer closeMenus;
    // A set, so a handler reached more than once still counts once.
    std::set<QString> covered;
};

}  // namespace

// Works through the controls group by group on one window, so the state a command leaves behind
// carries over to the next event. Each handler seen goes into covered, and the final count guards
// against a group being dropped or a name being listed twice.
TEST_F(MainWindowEvents, EveryControlEventReachesItsHandler) {
    // Entry fields: the headword and tag fields, and the three memos with one body each.
    for (const char *field : {"ChampMot", "ChampTag"}) {
        const QString f = QString::fromLatin1(field);
        expectHandler(f, Raise::Focus, f + "_GotFocus");
        expectHandler(f, Raise::Key, f + "_KeyDown");
        expectHandler(f, Raise::ContextMenu, f + "_ConstructContextualMenu");
        expectHandler(f, Raise::MenuAction, f + "_ContextualMenuAction");
        expectHandler(f, Raise::Select, f + "_SelChange");
        expectHandler(f, Raise::Press, f + "_MouseDown");
    }
    // The Select step above left 123 in ChampTag, so setting 456 is a real change and the signal
    // fires.
    expectHandler(QStringLiteral("ChampTag"), Raise::Text, QStringLiteral("ChampTag_TextChange"));
    for (const char *memo : {"MemoDef", "MemoRef", "MemoNotes"}) {
        const QString m = QString::fromLatin1(memo);
        expectHandler(m, Raise::Focus, m + "_GotFocus");
        expectHandler(m, Raise::Key, m + "_KeyDown");
        expectHandler(m, Raise::ContextMenu, m + "_ConstructContextualMenu");
        expectHandler(m, Raise::MenuAction, m + "_ContextualMenuAction");
        expectHandler(m, Raise::Select, m + "_SelChange");
        expectHandler(m, Raise::Press, m + "_MouseDown");
        expectHandler(m, Raise::Leave, m + "_MouseExit");
    }
    // The loop builds the names PickColorTag1 to PickColorTag9, each with three handlers, 27 in
    // all.
    for (int n = 1; n <= 9; ++n) {
        const QString b = QStringLiteral("PickColorTag%1").arg(n);
        expectHandler(b, Raise::Click, b + "_Action");
        expectHandler(b, Raise::Enter, b + "_MouseEnter");
        expectHandler(b, Raise::Leave, b + "_MouseExit");
    }

    // Buttons whose one event is Action.
    const char *actionButtons[] = {"OpenImage",
                                   "DeleteImage",
                                   "OpenSon",
                                   "DeleteSon",
                                   "JoueSon",
                                   "ArretSon",
                                   "AffichePDF",
                                   "SaveImage",
                                   "DeletePDF",
                                   "OpenPDF",
                                   "SaveSon",
                                   "SavePDF",
                                   "CheckNotes",
                                   "RadioContenant",
                                   "CheckReferences",
                                   "RadioIdentiques",
                                   "CheckDefinitions",
                                   "CheckMots",
                                   "RadioCommencantPar",
                                   "RadioParTag",
                                   "BoutonChercher",
                                   "BoutonRefresh",
                                   "BoutonNouveau",
                                   "BoutonOuvrir",
                                   "BoutonSauver",
                                   "BoutonImprimer",
                                   "BoutonNaviguer",
                                   "BoutonConfigurer",
                                   "BoutonFirst",
                                   "BoutonPrevious",
                                   "BoutonNext",
                                   "BoutonLast",
                                   "BoutonAjouter",
                                   "BoutonDupliquer",
                                   "BoutonModifier",
                                   "BoutonSupprimer",
                                   "BoutonFindInDef",
                                   "BoutonRechargerDef",
                                   "BoutonAnnuler",
                                   "BoutonEnregistrer",
                                   "PushButtonVisuel",
                                   "PushButtonTexte",
                                   "RadioEditNotes",
                                   "RadioEditRef",
                                   "RadioEditDef",
                                   "BoutonSaveAndNext",
                                   "BoutonDuplicateAgain",
                                   "BoutonRechercherDef",
                                   "BoutonRemplacerDef",
                                   "BoutonRechercherRef",
                                   "BoutonRechercherNotes",
                                   "BoutonRemplacerRef",
                                   "BoutonRemplacerNotes",
                                   "BoutonInsererligneDef",
                                   "BoutonInsererimageDef"};
    // The handlers run in full here. Boxes, dialogs and menus they open are closed by the fixture,
    // so the loop does not wait for a user.
    for (const char *b : actionButtons)
        expectHandler(QString::fromLatin1(b), Raise::Click, QString::fromLatin1(b) + "_Action");

    // This button and the next already had their Action checked in the loop above; a mouse press
    // is a second event with a handler of its own.
    expectHandler(QStringLiteral("BoutonEnregistrer"), Raise::Press,
                  QStringLiteral("BoutonEnregistrer_MouseDown"));
    expectHandler(QStringLiteral("BoutonSaveAndNext"), Raise::Press,
                  QStringLiteral("BoutonSaveAndNext_MouseDown"));
    expectHandler(QStringLiteral("CanvasVerbaro"), Raise::Press, QStringLiteral("CanvasVerbaro_MouseDown"));
    expectHandler(QStringLiteral("CanvasVerbaro"), Raise::Enter, QStringLiteral("CanvasVerbaro_MouseEnter"));
    expectHandler(QStringLiteral("CanvasVerbaro"), Raise::Leave, QStringLiteral("CanvasVerbaro_MouseExit"));
    expectHandler(QStringLiteral("TextFieldTag"), Raise::Key, QStringLiteral("TextFieldTag_KeyDown"));
    expectHandler(QStringLiteral("ComboBoxTag"), Raise::Combo, QStringLiteral("ComboBoxTag_Change"));
    expectHandler(QStringLiteral("ChampChercher"), Raise::Text, QStringLiteral("ChampChercher_TextChange"));
    expectHandler(QStringLiteral("ChampChercher"), Raise::Key, QStringLiteral("ChampChercher_KeyDown"));
    expectHandler(QStringLiteral("ChampChercher"), Raise::Focus, QStringLiteral("ChampChercher_GotFocus"));
    expectHandler(QStringLiteral("TextFieldDefautHTML"), Raise::Focus,
                  QStringLiteral("TextFieldDefautHTML_GotFocus"));
    expectHandler(QStringLiteral("PopupBalises"), Raise::Combo, QStringLiteral("PopupBalises_Change"));

    // Alphabet bar.
    trace.clear();
    // Segments are counted from 0, so 31 is the last but one of the bar's 33.
    w.BarreABC()->click(31);
    EXPECT_TRUE(trace.contains(QStringLiteral("BarreABC_Action")));
    covered.insert(QStringLiteral("BarreABC_Action"));

    // Entry list and its arrows.
    QTableView *list = w.ListeMots();
    // The list is hidden in the window as built. Both it and the window must be shown for its rows
    // to be laid out, which the cell click and the painting below depend on.
    list->show();
    w.show();
    w.listModel()->setRows({{1, QStringLiteral("un"), 0, true}, {2, QStringLiteral("deux"), 3, true}});
    // Row and column count from 0, so this is the row holding "deux".
    const QModelIndex second = w.listModel()->index(1, 1);
    // The counterpart of expectHandler for actions that Raise has no value for: it clears the
    // trace, runs act, then looks for the handler. An act whose effect comes later has to do its
    // own waiting, because the trace is read as soon as it returns.
    auto check = [&](const char *handler, const std::function<void()> &act) {
        trace.clear();
        act();
        EXPECT_TRUE(trace.contains(QString::fromLatin1(handler))) << handler;
        covered.insert(QString::fromLatin1(handler));
    };
    check("ListeMots_Change", [&] { list->setCurrentIndex(second); });
    check("ListeMots_DoubleClick", [&] { Q_EMIT list->doubleClicked(second); });
    check("ListeMots_CellClick", [&] {
        // visualRect gives viewport coordinates, so the press and the release are sent to the
        // viewport and not to the table.
        const QPoint p = list->visualRect(second).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, p);
    });
    check("ListeMots_HeaderPressed", [&] { Q_EMIT list->horizontalHeader()->sectionPressed(1); });
    // The same header signal leads to both this handler and ListeMots_HeaderPressed. It is emitted
    // a second time because check empties the trace at the start.
    check("ListeMots_SortColumn", [&] { Q_EMIT list->horizontalHeader()->sectionPressed(1); });
    check("ListeMots_KeyDown", [&] { raise(QStringLiteral("ListeMots"), Raise::Key); });
    check("ListeMots_MouseWheel", [&] {
        // An angle delta of 120 is one notch of an ordinary wheel; the minus sign turns it towards
        // the user, which scrolls down.
        QWheelEvent e(QPointF(5, 5), list->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &e);
    });
    // grab() renders the table into a pixmap at once, so the cells are painted before it returns,
    // without waiting for a paint event from the system.
    check("ListeMots_CellBackgroundPaint", [&] { list->grab(); });
    check("ListeMots_CellTextPaint", [&] { list->grab(); });
    check("UpDownListeMots_Up", [&] { w.UpDownListeMots()->upButton()->click(); });
    check("UpDownListeMots_Down", [&] { w.UpDownListeMots()->downButton()->click(); });
    // The trace hook was not yet in place at that time, so this one name is counted without being
    // checked.
    covered.insert(QStringLiteral("ListeMots_Open"));  // run once while the window was built

    // Rich-text panes.
    for (const char *pane : {"MemoNotesHTML", "MemoRefHTML", "MemoDefHTML"}) {
        auto *p = w.control<Quillet>(QString::fromLatin1(pane));
        const QString n = QString::fromLatin1(pane);
        // The temporary string behind qPrintable lives until the end of this full expression,
        // which covers the whole call to check. There the name is copied into covered, so no
        // pointer to it remains.
        check(qPrintable(n + "_ckDataChanged"), [&] { Q_EMIT p->ckDataChanged(QStringLiteral("<p>x</p>")); });
        check(qPrintable(n + "_ckError"), [&] { Q_EMIT p->ckError(QStringLiteral("boom")); });
        // Keys typed in the editor page reach the window through the page's key handler: the
        // pane is shown, which loads its page, and the key goes to the page's own widget.
        p->show();
        // The page's own widget appears as the focus proxy some time after the pane is shown. The
        // test stops here if it has not come within 30 seconds, because the key below would
        // otherwise be sent to a null object.
        ASSERT_TRUE(waitUntil([&] { return p->Quilletvw1()->focusProxy() != nullptr; }, 30000));
        check(qPrintable(n + "_KeyDown"), [&] {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(p->Quilletvw1()->focusProxy(), &e);
        });
        p->hide();
    }

    // Definition viewer: a real page load, a title, a key, a hovered and a clicked link.
    platform::HTMLViewer *viewer = w.HTMLDef();
    viewer->show();
    // The spy is attached before the load starts, so the signal cannot be missed.
    QSignalSpy loaded(viewer, &platform::HTMLViewer::documentComplete);
    trace.clear();
    // The title is there to set off HTMLDef_TitleChanged, and the id of the link lets the script
    // further down click it.
    viewer->loadHtml(
        QStringLiteral("<html><head><title>T1</title></head><body><a id='a' href='https://example.org/'>"
                       "lien</a></body></html>"));
    ASSERT_TRUE(loaded.wait(20000));
    // The title is reported separately from the end of the load and may come after it, so it gets
    // a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return trace.contains(QStringLiteral("HTMLDef_TitleChanged")); }));
    EXPECT_TRUE(trace.contains(QStringLiteral("HTMLDef_DocumentComplete")));
    covered.insert(QStringLiteral("HTMLDef_TitleChanged"));
    covered.insert(QStringLiteral("HTMLDef_DocumentComplete"));
    check("HTMLDef_StatusChanged",
          [&] { Q_EMIT viewer->statusChanged(QStringLiteral("https://example.org/")); });
    // The script runs asynchronously, so act stays in the wait until the handler has been seen or
    // the time is up. The result of the wait is not used, since check looks at the trace itself.
    check("HTMLDef_CancelLoad", [&] {
        viewer->runJavaScript(QStringLiteral("document.getElementById('a').click();"));
        waitUntil([&] { return trace.contains(QStringLiteral("HTMLDef_CancelLoad")); });
    });
    check("HTMLDef_KeyDown", [&] {
        // Keys go to the page's inner widget when there is one, as they do for a focused web view;
        // without one the viewer itself gets the key.
        QWidget *target = viewer->focusProxy() ? viewer->focusProxy() : viewer;
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    });

    // The sum is 12 for the two entry fields, 1 for ChampTag_TextChange, 21 for the memos, 27 for
    // the colour buttons, 55 for the action buttons, 12 for the single events after them, 1 for
    // the alphabet bar, 12 for the list with its arrows, 9 for the panes and 5 for the viewer. A
    // handler added to a group changes this number.
    EXPECT_EQ(covered.size(), 155u);
}

TEST_F(MainWindowEvents, WindowEventsReachTheirMethods) {
    w.show();
    trace.clear();
    // The new size must differ from the current one, or Qt sends no resize event; the window is
    // built 800 wide.
    w.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_TRUE(trace.contains(QStringLiteral("Event_Resized")));

    trace.clear();
    QTest::keyClick(&w, Qt::Key_Home);
    EXPECT_TRUE(trace.contains(QStringLiteral("Event_KeyDown")));

    trace.clear();
    QTest::mouseClick(w.centralWidget(), Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_TRUE(trace.contains(QStringLiteral("Event_MouseDown")));

    trace.clear();
    Q_EMIT w.MnuOutils()->aboutToShow();
    // The whole list is compared, so the order matters and no other handler may run when the menu
    // is about to open.
    EXPECT_EQ(trace, (QStringList{"Event_EnableMenuItems", "Event_Activate"}));

    trace.clear();
    // The order is needed: the step back to the normal state is what counts as a restore, and it
    // has to follow the maximized state.
    w.setWindowState(Qt::WindowMaximized);
    w.setWindowState(Qt::WindowNoState);
    w.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(trace.contains(QStringLiteral("Event_Maximize")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Event_Restore")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Event_Minimize")));

    trace.clear();
    // close() returns true only if the window accepted it. The question whether to cancel comes
    // first and the closing itself second, with no other handler in between.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(trace, (QStringList{"Event_CancelClose", "Event_Close"}));
}

TEST_F(MainWindowEvents, FieldEventsKeepSelectionsCaretsAndUndoSnapshots) {
    // A selection is remembered; a later empty selection keeps it.
    w.MemoDef()->setPlainText(QStringLiteral("abcdef"));
    // textCursor() returns a copy, so changes to cur reach the memo only through setTextCursor.
    QTextCursor cur = w.MemoDef()->textCursor();
    cur.setPosition(1);
    // The anchor stays at 1 and the caret moves to 4, which selects "bcd": start 1, length 3.
    cur.setPosition(4, QTextCursor::KeepAnchor);
    w.MemoDef()->setTextCursor(cur);
    EXPECT_EQ(w.MemoDefSelStart, 1);
    EXPECT_EQ(w.MemoDefSelLength, 3);
    cur.clearSelection();
    w.MemoDef()->setTextCursor(cur);
    EXPECT_EQ(w.MemoDefSelLength, 3);

    // The caret at a mouse press and when the pointer leaves.
    cur.setPosition(2);
    w.MemoDef()->setTextCursor(cur);
    // Leaving the memo stores the caret, placed at 2 just above, in MemoDefLastPos.
    raise(QStringLiteral("MemoDef"), Raise::Leave);
    EXPECT_EQ(w.MemoDefLastPos, 2);
    w.ChampMot()->setText(QStringLiteral("maison"));
    w.ChampMot()->setCursorPosition(3);
    // The press lands at (2, 2), by the left edge, where the field would move its caret towards
    // the start. Since 3 is expected, the handler has to read the caret before the field deals
    // with the press.
    raise(QStringLiteral("ChampMot"), Raise::Press);
    EXPECT_EQ(w.ChampMotPos, 3);

    // Undo and redo through the window's methods, on the real field.
    w.DicoEdit(0);
    w.AnnuleSaisie(mainwindow::FieldMot);  // nothing to undo
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("maison"));
    // The snapshot is taken before the text changes. Undo then brings back "maison" with the caret
    // behind its sixth letter, and redo brings back "maisons".
    w.AssigneUndo(mainwindow::FieldMot);
    w.ChampMot()->setText(QStringLiteral("maisons"));
    w.AnnuleSaisie(mainwindow::FieldMot);
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("maison"));
    EXPECT_EQ(w.ChampMot()->cursorPosition(), 6);
    w.RefaisSaisie(mainwindow::FieldMot);
    EXPECT_EQ(w.ChampMot()->text(), QStringLiteral("maisons"));
    w.DicoEdit(1);  // opening the editor again resets every stack
    EXPECT_TRUE(w.ChampMotUndo.isEmpty());
    EXPECT_TRUE(w.ChampMotRedo.isEmpty());
    // The argument given to DicoEdit ends up in ValeurNouveau.
    EXPECT_EQ(w.ValeurNouveau, 1);

    // The start counts from 0: three characters from position 1 are "bcd", which leaves "aef". A
    // length of 0 removes nothing.
    EXPECT_EQ(w.SupprimeSelection(QStringLiteral("abcdef"), 1, 3), QStringLiteral("aef"));
    EXPECT_EQ(w.SupprimeSelection(QStringLiteral("abc"), 0, 0), QStringLiteral("abc"));
}

TEST_F(MainWindowEvents, TheListSortsNothingByItselfAndPagesByTwentyRows) {
    // The handler is called directly here, so its return value can be checked: true for column 1,
    // false for column 0.
    EXPECT_TRUE(w.ListeMots_SortColumn(w.ListeMots(), 1));
    EXPECT_FALSE(w.ListeMots_SortColumn(w.ListeMots(), 0));

    std::vector<mainwindow::EntryRow> rows;
    for (int i = 1; i <= 50; ++i) rows.push_back({i, QStringLiteral("m%1").arg(i), 0, true});
    w.listModel()->setRows(std::move(rows));
    w.ListeMots()->show();
    w.show();
    w.ListeMots()->setCurrentIndex(w.listModel()->index(35, 1));
    // The keys are sent to the window, which moves the current row of the list by 20. From 35 the
    // first step gives 15, and the second would give -5 and stops at 0.
    QTest::keyClick(&w, Qt::Key_PageUp);
    EXPECT_EQ(w.ListeMots()->currentIndex().row(), 15);
    QTest::keyClick(&w, Qt::Key_PageUp);
    EXPECT_EQ(w.ListeMots()->currentIndex().row(), 0);
    // Three steps down from 0 give 20, 40 and then 60, which is held at 49, the last of the 50
    // rows.
    QTest::keyClick(&w, Qt::Key_PageDown);
    QTest::keyClick(&w, Qt::Key_PageDown);
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.ListeMots()->currentIndex().row(), 49);
}
