// A long run holds its window open and keeps windows from being deleted until it has ended,
// with real windows: every road a close comes by, the run's own handler, the quit key, a
// deferred deletion, and the boxes the run shows meanwhile.
#include "app/widgets/long_run.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPointer>
#include <QSessionManager>
#include <QTest>

#include "support/wait_until.h"

namespace {

// A main window deleted once closed, as the program's is, with a quit command on Ctrl+Q.
QPointer<QMainWindow> newWindow() {
    auto *w = new QMainWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto *quit = w->menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    QObject::connect(quit, &QAction::triggered, w, &QWidget::close);
    w->resize(300, 200);
    w->show();
    QApplication::setActiveWindow(w);
    return w;
}

// The event loop's turns a run's loop gives, deferred deletions included.
void turns() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct Road {
    const char *name;
    std::function<void(QMainWindow &)> ask;
};

const Road kRoads[] = {
    {"close", [](QMainWindow &w) { w.close(); }},
    {"the close event of a session's end",
     [](QMainWindow &w) {
         QCloseEvent e;
         QCoreApplication::sendEvent(&w, &e);
         EXPECT_FALSE(e.isAccepted());  // the session is told the program stays
     }},
    {"the program quitting (a session's end)",
     [](QMainWindow &) {
         QEvent quit(QEvent::Quit);
         QCoreApplication::sendEvent(qApp, &quit);
         EXPECT_FALSE(quit.isAccepted());
     }},
    {"the quit command", [](QMainWindow &w) { w.findChild<QAction *>(QStringLiteral("quit"))->trigger(); }},
    {"the quit key",
     [](QMainWindow &w) { QTest::keyClick(w.windowHandle(), Qt::Key_Q, Qt::ControlModifier); }},
};

TEST(LongRun, ACloseAskedDuringTheRunIsCarriedOutOnceItHasEnded) {
    for (const Road &road : kRoads) {
        SCOPED_TRACE(road.name);
        QPointer<QMainWindow> w = newWindow();
        {
            app::LongRun run(w);
            EXPECT_TRUE(app::LongRun::going());
            QMetaObject::invokeMethod(
                qApp, [&] { road.ask(*w); }, Qt::QueuedConnection);
            turns();
            ASSERT_FALSE(w.isNull());
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(run.closeRequested());
        }
        EXPECT_FALSE(app::LongRun::going());
        EXPECT_TRUE(waitUntil([&] { return w.isNull(); }));
    }
}

TEST(LongRun, ARunWithItsOwnHandlerIsAskedInsteadAndKeepsTheWindow) {
    QPointer<QMainWindow> w = newWindow();
    int asked = 0;
    {
        app::LongRun run(w);
        run.holdClose([&] { ++asked; });
        {
            app::LongRun inner(w);  // runs nest: the innermost answers
            inner.holdClose([&] { asked += 10; });
            w->close();
            EXPECT_TRUE(inner.closeRequested());
        }
        EXPECT_EQ(asked, 10);
        w->close();
        EXPECT_EQ(asked, 11);
        EXPECT_TRUE(run.closeRequested());
    }
    turns();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    delete w.data();
}

TEST(LongRun, AWindowsDeletionWaitsForTheEndOfTheRun) {
    QPointer<QMainWindow> w = newWindow();
    QPointer<QDialog> tool = new QDialog(w);
    tool->show();
    {
        app::LongRun run(w);
        tool->deleteLater();
        w->deleteLater();
        turns();
        EXPECT_FALSE(tool.isNull());
        EXPECT_FALSE(w.isNull());
    }
    EXPECT_TRUE(waitUntil([&] { return w.isNull() && tool.isNull(); }));
}

TEST(LongRun, TheBoxesAndOtherWindowsOfTheRunCloseAsUsual) {
    QPointer<QMainWindow> w = newWindow();
    {
        app::LongRun run(w);
        QDialog box(w);
        box.show();
        EXPECT_TRUE(box.close());
        EXPECT_FALSE(box.isVisible());
        EXPECT_FALSE(run.closeRequested());
    }
    turns();
    EXPECT_TRUE(w && w->isVisible());
    delete w.data();
}

// The quit key of a quit command that is disabled does nothing, during a run as at any time:
// it is not held to close the window once the run has ended.
TEST(LongRun, TheKeyOfADisabledQuitCommandIsNotHeld) {
    QPointer<QMainWindow> w = newWindow();
    QAction *quit = w->findChild<QAction *>(QStringLiteral("quit"));
    {
        app::LongRun run(w);
        quit->setEnabled(false);
        QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        turns();
        EXPECT_FALSE(run.closeRequested());
    }
    turns();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    delete w.data();
}

// A session that ends during a run reaches the run, which asks it to wait when the session
// lets the program say so; once the run has ended, nothing answers for it. (The display's
// session manager here lets no program interact, so the wait itself is not seen.)
// Whether anything receives the application's signal.
struct Receivers : QObject {
    static bool any(const QMetaMethod &signal) { return (qApp->*(&Receivers::isSignalConnected))(signal); }
};

TEST(LongRun, ASessionThatEndsDuringTheRunIsAnsweredByTheRun) {
    QSessionManager *session = qApp->findChild<QSessionManager *>();
    ASSERT_NE(session, nullptr);
    const QMetaMethod commit = QMetaMethod::fromSignal(&QGuiApplication::commitDataRequest);
    ASSERT_FALSE(Receivers::any(commit));
    QPointer<QMainWindow> w = newWindow();
    {
        app::LongRun run(w);
        {
            app::LongRun inner(w);
            EXPECT_TRUE(Receivers::any(commit));
            Q_EMIT qApp->commitDataRequest(*session);
        }
        EXPECT_TRUE(Receivers::any(commit));
        EXPECT_FALSE(run.closeRequested());
    }
    EXPECT_FALSE(Receivers::any(commit));
    turns();
    EXPECT_TRUE(w && w->isVisible());
    delete w.data();
}

}  // namespace
