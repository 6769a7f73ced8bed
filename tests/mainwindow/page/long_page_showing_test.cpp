// Long definitions shown in the real main window with the real viewer: the window answers while
// such a page is prepared, and only the entry asked for last shows; a page prepared for a
// dictionary closed or replaced meanwhile never shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "pages/parse_child.h"
#include "platform/temp_folder.h"
#include "support/held_child.h"
#include "support/prompt_answers.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

using testsupport::ViewerWindowTest;

// A definition long enough to be parsed in a child of the program's, ending with its own mark.
QString longDefinition(const QString &mark) {
    return QStringLiteral("<p class=\"x\">a b</p>").repeated(10'000) + QStringLiteral("<p>") + mark +
           QStringLiteral("</p>");
}

class LongPageShowing : public ViewerWindowTest {
protected:
    void SetUp() override {
        ASSERT_GT(longDefinition("m").size(), pages::kParsedInProcess);
        openDictionaryFile("longues.dico", {{"autre", "<p>autre</p>", "", "", 0, 1},
                                            {"court", "<p>court</p>", "", "", 0, 1},
                                            {"long1", longDefinition("fin1"), "", "", 0, 1},
                                            {"long2", longDefinition("fin2"), "", "", 0, 1},
                                            {"long3", longDefinition("fin3"), "", "", 0, 1}});
        app.Dico_Hyperlien = false;
        showWindow();
        ASSERT_TRUE(showEntry("court"));
        ASSERT_TRUE(testsupport::waitForShownPage(w));
    }
    // Asks for the entry as a click in the list does, without waiting for its page.
    void ask(const QString &headword) {
        ASSERT_TRUE(testsupport::selectEntryRow(w, idOf(headword)));
        w.AfficheDef();
    }
};

// Whatever was asked for before it, only the entry asked for last has its page loaded: with
// Down pressed through long entries as quickly as the keys come, or another entry clicked
// while a long one is prepared.
TEST_F(LongPageShowing, OnlyTheEntryAskedForLastIsShown) {
    const struct {
        const char *name;
        QStringList asked;
        bool byDownKey;  // asked with Down in the list, from "court"
    } cases[] = {
        {"Down through long entries", {"long1", "long2", "long3"}, true},
        {"a long entry, then a short one", {"long2", "autre"}, false},
        {"long entries clicked one after the other", {"long3", "long1"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(showEntry("court"));
        ASSERT_TRUE(testsupport::waitForShownPage(w));
        QSignalSpy loaded(&w, &frmmain::entryPageLoaded);
        if (c.byDownKey) {
            app.ChoixDefSansClic = true;
            w.ListeMots()->setFocus();
            for (qsizetype n = 0; n < c.asked.size(); ++n) QTest::keyClick(w.ListeMots(), Qt::Key_Down);
            app.ChoixDefSansClic = false;
        } else {
            for (const QString &headword : c.asked) ask(headword);
        }
        const QString last = c.asked.back();
        ASSERT_EQ(app.CurrentID, idOf(last));
        ASSERT_TRUE(testsupport::waitForShownPage(w));
        ASSERT_EQ(loaded.count(), 1);
        EXPECT_EQ(loaded.at(0).at(0).toLongLong(), idOf(last));
        EXPECT_TRUE(waitUntil([&] { return shownHeadword() == last; }, kSlowWaitMs));
        EXPECT_EQ(w.contenu.count(QLatin1String("<p>fin")), last.startsWith("long") ? 1 : 0);
    }
}

// A call posted before a long entry is asked for runs before its page is loaded: the window's
// events go on while the page is prepared. What reads the page meanwhile (here the print copy)
// waits for it and reads the entry asked for.
TEST_F(LongPageShowing, TheWindowAnswersWhileALongPageIsPrepared) {
    QSignalSpy loaded(&w, &frmmain::entryPageLoaded);
    bool ran = false, pageThen = true;
    QTimer::singleShot(0, &w, [&] {
        ran = true;
        pageThen = loaded.count() > 0 || w.contenu.contains(QLatin1String("fin1"));
    });
    ask("long1");
    ASSERT_TRUE(waitUntil([&] { return ran; }, kSlowWaitMs));
    EXPECT_FALSE(pageThen);

    loaded.clear();  // long1's page may have come meanwhile
    ask("long2");
    app.Redacteur = true;
    w.writePageCopy(frmmain::PageCopy::Print);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.at(0).at(0).toLongLong(), idOf("long2"));
    EXPECT_TRUE(w.contenu.contains(QLatin1String("fin2")));
    EXPECT_TRUE(testsupport::fileText(
                    platform::tempFilePath(Verbaro::AssigneTempName(QStringLiteral("htm"), idOf("long2"))))
                    .contains(QLatin1String("fin2")));
    ASSERT_TRUE(testsupport::waitForShownPage(w));
    EXPECT_EQ(loaded.count(), 1);
}

// A long entry asked for just before its dictionary is closed, or another one opened in the
// window, never shows: the window shows what the closing or the opening leaves.
TEST_F(LongPageShowing, APagePreparedForADictionaryClosedMeanwhileNeverShows) {
    const QString other = testsupport::makeDictionary(dir.path(), QStringLiteral("autre.dico"),
                                                      {{"seul", "<p>seul</p>", "", "", 0, 1}});
    const qint64 asked = idOf("long3");
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "another dictionary opened" : "closed");
        testsupport::PromptAnswers boxes;
        if (reopened) {  // after the closing
            w.OpenThisOne(path, QString(), false);
            ASSERT_EQ(app.DB ? app.DB->path() : QString(), path) << qPrintable(boxes.messages.join('\n'));
        }
        ASSERT_TRUE(testsupport::waitForShownPage(w));
        QSignalSpy loaded(&w, &frmmain::entryPageLoaded);
        ask("long3");
        if (reopened) {
            w.OpenThisOne(other, QString(), false);
            ASSERT_EQ(app.DB ? app.DB->path() : QString(), other) << qPrintable(boxes.messages.join('\n'));
        } else {
            w.FermeDico();
            ASSERT_FALSE(w.MIClose()->isEnabled());
        }
        ASSERT_TRUE(testsupport::waitForShownPage(w));
        for (const QList<QVariant> &shown : loaded) EXPECT_NE(shown.at(0).toLongLong(), asked);
        EXPECT_FALSE(w.contenu.contains(QLatin1String("fin3")));
        if (reopened) {
            // The opening shows its first row, the properties row.
            EXPECT_TRUE(waitUntil([&] { return shownHeadword() == app.Str_MotAbout.mid(2); }, kSlowWaitMs));
        }
    }
}

// The parse child of a long entry's page ends as soon as the page is no longer wanted: another
// entry asked for, another dictionary opened in the window (which has a long entry too), that
// dictionary closed.
TEST_F(LongPageShowing, TheChildOfAPageNoLongerWantedEndsAtOnce) {
    const QString other = testsupport::makeDictionary(
        dir.path(), QStringLiteral("autre2.dico"),
        {{"seul", "<p>seul</p>", "", "", 0, 1}, {"long1", longDefinition("fin1"), "", "", 0, 1}});
    enum class Then { AnotherEntry, AnotherDictionary, Closed };
    for (const Then then : {Then::AnotherEntry, Then::AnotherDictionary, Then::Closed}) {
        SCOPED_TRACE(int(then));
        testsupport::PromptAnswers boxes;
        ASSERT_TRUE(testsupport::waitForShownPage(w));
        ASSERT_TRUE(waitUntil([&] { return w.listModel()->rowOfId(idOf("long1")) >= 0; }, kSlowWaitMs));
        const testsupport::HeldFirstChild held;
        ask("long1");
        const pid_t child = held.pid();
        ASSERT_GT(child, 0);
        switch (then) {
            case Then::AnotherEntry: ask("autre"); break;
            case Then::AnotherDictionary:
                w.OpenThisOne(other, QString(), false);
                ASSERT_EQ(app.DB ? app.DB->path() : QString(), other) << qPrintable(boxes.messages.join('\n'));
                break;
            case Then::Closed: w.FermeDico(); break;
        }
        EXPECT_TRUE(held.ends(child));
        held.release();
        ASSERT_TRUE(testsupport::waitForShownPage(w));
        EXPECT_FALSE(w.contenu.contains(QLatin1String("fin1")));
    }
}

}  // namespace
