// Where the keyboard is after Down shows an entry, with entries shown on a click (the viewer
// takes the focus after each showing), over the real viewer: a long page, prepared on the
// page's worker, ends its showing with the focus as an ordinary page does, also when the page
// it replaces holds its renderer as it is left, so that the viewer gives the new page an engine
// page of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <csignal>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "pages/parse_child.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

using testsupport::ViewerWindowTest;

// A page that holds its renderer a moment after it is shown: its script never ends.
const char kHolding[] = "<script>setTimeout(function () { for (;;) {} }, 200);</script>";

QString longDefinition() {
    return QStringLiteral("<p class=\"x\">a b</p>").repeated(10'000) + QStringLiteral("<p>fin</p>");
}

class PageFocus : public ViewerWindowTest {
protected:
    void SetUp() override {
        ASSERT_GT(longDefinition().size(), pages::kParsedInProcess);
        // In the list's order: each entry Down leaves comes right before the one it shows.
        openDictionaryFile("focus.dico", {{"avant", "<p>avant</p>", "", "", 0, 1},
                                          {"bref", "<p>bref</p>", "", "", 0, 1},
                                          {"court", "<p>court</p>", "", "", 0, 1},
                                          {"long", longDefinition(), "", "", 0, 1},
                                          {"retenu", QStringLiteral("<p>retenu</p>") + kHolding, "", "", 0, 1},
                                          {"rien", longDefinition(), "", "", 0, 1},
                                          {"tenu", QStringLiteral("<p>tenu</p>") + kHolding, "", "", 0, 1},
                                          {"vers", "<p>vers</p>", "", "", 0, 1}});
        app.ChoixDefSansClic = false;
        app.Dico_Hyperlien = false;
        showWindow();
        w.HTMLDef()->setGiveWayMs(300);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(showEntry("avant"));  // the list filled
    }
    // Shows the entry, as a click on its row does, and waits for its page.
    void showByClick(const QString &headword) {
        ASSERT_TRUE(testsupport::clickEntry(w, app, headword)) << qPrintable(headword);
        ASSERT_TRUE(testsupport::waitForShownPage(w));
    }
    // Whether the viewer has the keyboard, and its page knows it has.
    bool pageHasFocus() {
        return w.HTMLDef()->hasFocus() && js(QStringLiteral("document.hasFocus()")).toBool();
    }
};

TEST_F(PageFocus, DownOntoALongEntryLeavesTheFocusInThePageAsOntoAnOrdinaryOne) {
    const struct {
        const char *from, *to;
        bool held;
    } cases[] = {
        {"avant", "bref", false},  // ordinary onto ordinary
        {"court", "long", false},  // ordinary onto long
        {"retenu", "rien", true},  // onto long, from a page that holds its renderer
        {"tenu", "vers", true},    // onto ordinary, from a page that holds its renderer
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        showByClick(QString::fromLatin1(c.from));
        ASSERT_TRUE(w.HTMLDef()->hasFocus());
        if (c.held) {
            // Its loop has started: it answers nothing any more, keys included, which the
            // window then takes as the page hands them back.
            ASSERT_TRUE(waitUntil(
                [&] { return !testsupport::scriptAnswer(w.HTMLDef(), QStringLiteral("1"), 500).has_value(); },
                kSlowWaitMs));
            QTest::keyClick(&w, Qt::Key_Down);
        } else {
            ASSERT_TRUE(waitUntil([&] { return pageHasFocus(); }));
            // Down in the page, which has nothing to scroll: the window moves on to the next entry.
            keyInViewer(Qt::Key_Down);
        }
        ASSERT_TRUE(waitUntil([&] { return app.CurrentNom == QLatin1String(c.to); }, kSlowWaitMs));
        ASSERT_TRUE(testsupport::waitForShownPage(w));
        ASSERT_TRUE(waitUntil([&] { return shownHeadword() == QLatin1String(c.to); }, kSlowWaitMs));
        EXPECT_TRUE(waitUntil([&] { return pageHasFocus(); }))
            << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
    }
}

// The renderer of the page shown ends (as at the viewer's memory ceiling): the viewer, which had
// the keyboard, keeps it over the page that says so.
TEST_F(PageFocus, APageWhoseRendererEndedKeepsTheFocus) {
    showByClick(QStringLiteral("bref"));
    ASSERT_TRUE(waitUntil([&] { return pageHasFocus(); }));
    QSignalSpy ended(w.HTMLDef(), &platform::HTMLViewer::pageEnded);
    const qint64 pid = w.HTMLDef()->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(ended.wait(kSlowWaitMs));
    EXPECT_TRUE(waitUntil([&] { return pageHasFocus(); }));
}

}  // namespace
