// What a dictionary someone else wrote cannot do to the main window: hold the viewer with a
// script that never ends, or stop the program with a field larger than it lays out.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "pages/definition_page.h"
#include "pages/field_limits.h"
#include "platform/temp_folder.h"
#include "support/box_reader.h"
#include "support/script_value.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

using testsupport::ViewerWindowTest;

class HeldPage : public ViewerWindowTest {};

// The definition of the report: its script starts, once the page is shown, a loop that never ends.
TEST_F(HeldPage, AnEndlessScriptGivesWayToTheNextEntryShown) {
    openDictionaryFile(
        "boucle.dico",
        {{"boucle", "<p>boucle</p><script>setTimeout(function(){for(;;){}},300)</script>", "", "", 0, 1},
         {"prononciation", "<p>dire</p>", "", "", 0, 1}});
    showWindow();
    w.HTMLDef()->setGiveWayMs(300);
    ASSERT_TRUE(showEntry("boucle"));
    // The page's loop has started: it answers nothing any more.
    ASSERT_TRUE(waitUntil(
        [&] { return !testsupport::scriptAnswer(w.HTMLDef(), QStringLiteral("1"), 500).has_value(); },
        20000));

    QSignalSpy stopped(w.HTMLDef(), &platform::HTMLViewer::pageStopped);
    QSignalSpy loaded(w.HTMLDef(), &platform::HTMLViewer::documentComplete);
    bool answeredWhileWaiting = false;
    QTimer::singleShot(0, &w, [&] { answeredWhileWaiting = loaded.isEmpty(); });
    ASSERT_TRUE(showEntry("prononciation"));
    EXPECT_EQ(shownHeadword(), QStringLiteral("prononciation"));
    EXPECT_TRUE(answeredWhileWaiting);
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_EQ(app.CurrentNom, QStringLiteral("prononciation"));
}

class LargeEntry : public ViewerWindowTest {
protected:
    // A definition one paragraph long, just past the limit.
    static QString pastTheLimit() {
        QString def = QStringLiteral("<p>");
        while (def.size() <= pages::kLargestShownField) def += QStringLiteral("article mot ");
        return def + QStringLiteral("</p>");
    }

    QString storedDefinition(const QString &headword) {
        return app.DB->scalar("SELECT def FROM Verbaro WHERE mot = ?", {headword}).toString();
    }
    qint64 entryCount() { return app.DB->scalar("SELECT COUNT(*) FROM Verbaro").toLongLong(); }
};

// An entry with a field past the limit is shown as a page that says so; the text fields do not
// hold it, the editor refuses it without touching it, and its copies and PDF pages say so too.
TEST_F(LargeEntry, AFieldPastTheLimitIsToldAndKeptAsStored) {
    const QString big = pastTheLimit();
    ASSERT_GT(big.size(), pages::kLargestShownField);
    openDictionaryFile("vaste.dico",
                       {{"vaste", big, "voir", "notes", 0, 1}, {"petit", "<p>court</p>", "", "", 0, 1}});
    app.Redacteur = true;
    app.Dico_Hyperlien = true;
    showWindow();
    ASSERT_TRUE(showEntry("vaste"));
    EXPECT_TRUE(w.shownEntryTooLarge());
    const QString told = pages::entryTooLargeText(app);
    EXPECT_TRUE(js(QStringLiteral("document.getElementById('iddef').innerText")).toString().contains(told));
    for (QPlainTextEdit *field : {w.MemoDef(), w.MemoRef(), w.MemoNotes()})
        EXPECT_TRUE(field->toPlainText().isEmpty());
    // The copies for the browser, the printer and the PDF converter say the same.
    for (const QString &copy : {Verbaro::AssigneTempName(QStringLiteral("html"), app.CurrentID),
                                Verbaro::AssigneTempName(QStringLiteral("htm"), app.CurrentID),
                                Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), app.CurrentID)}) {
        QFile file(platform::tempFilePath(copy));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(copy);
        const QString text = QString::fromUtf8(file.readAll());
        // (written out from the page's parse: its text escaped as text, quotes as they are)
        EXPECT_TRUE(text.contains(told.toHtmlEscaped())) << qPrintable(copy);
        EXPECT_LT(text.size(), 100000) << qPrintable(copy);
    }
    // So do the entry's rows of a PDF of the list.
    const QString rows = w.InsereDefDico(app.CurrentID, 0);
    EXPECT_TRUE(rows.contains(pages::escapeHtml(told)));
    EXPECT_LT(rows.size(), 100000);

    // Modify and Duplicate refuse the entry with a box; nothing is stored.
    const qint64 entries = entryCount();
    for (auto command : {&frmmain::_MIEdit_Action, &frmmain::_MIDuplicate_Action}) {
        testsupport::BoxReader boxes;
        (w.*command)();
        EXPECT_EQ(boxes.count, 1);
        EXPECT_EQ(boxes.text, told);
        EXPECT_FALSE(w.MemoDef()->isVisible());
    }
    EXPECT_EQ(entryCount(), entries);
    EXPECT_EQ(storedDefinition("vaste"), big);

    // The next entry is shown and edited as usual.
    ASSERT_TRUE(showEntry("petit"));
    EXPECT_EQ(shownHeadword(), QStringLiteral("petit"));
    EXPECT_FALSE(w.shownEntryTooLarge());
    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("<p>court</p>"));
}

}  // namespace
