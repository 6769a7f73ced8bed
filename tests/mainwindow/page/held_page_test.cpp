// What a dictionary someone else wrote cannot do to the main window: hold the viewer with a
// script that never ends, or stop the program with a field larger than it lays out.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "pages/definition_page.h"
#include "pages/field_limits.h"
#include "platform/database.h"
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

// A definition whose script loops as its page is left: the entry shown next is shown the first
// time it is asked for.
TEST_F(HeldPage, AnEntryThatLoopsAsItIsLeftGivesWayToTheNextEntryShown) {
    openDictionaryFile("depart.dico",
                       {{"départ",
                         "<p>départ</p><script>addEventListener(\"pagehide\",function(){for(;;){}});"
                         "addEventListener(\"unload\",function(){for(;;){}})</script>",
                         "", "", 0, 1},
                        {"article", "<p>un article</p>", "", "", 0, 1}});
    showWindow();
    w.HTMLDef()->setGiveWayMs(300);
    ASSERT_TRUE(showEntry("départ"));
    ASSERT_EQ(shownHeadword(), QStringLiteral("départ"));
    w.RefreshDico(idOf("article"));
    EXPECT_TRUE(waitUntil([&] { return shownHeadword() == QStringLiteral("article"); }, 20000));
    EXPECT_EQ(app.CurrentNom, QStringLiteral("article"));
}

class LargeEntry : public ViewerWindowTest {
protected:
    // A definition one paragraph long, just past the limit.
    static QString pastTheLimit() {
        QString def = QStringLiteral("<p>");
        while (def.size() <= pages::kLargestShownField) def += QStringLiteral("article mot ");
        return def + QStringLiteral("</p>");
    }

    // A definition within the limit but too long to be laid out at each showing.
    static QString longDefinition() {
        QString def = QStringLiteral("<p>zztop</p>");
        while (def.size() < 200'000) def += QStringLiteral("<p class=\"x\">a b</p>");
        return def + QStringLiteral("<p>zzend</p>");
    }

    QString storedDefinition(const QString &headword) {
        return app.DB->scalar("SELECT def FROM Verbaro WHERE mot = ?", {headword}).toString();
    }
    qint64 entryCount() { return app.DB->scalar("SELECT COUNT(*) FROM Verbaro").toLongLong(); }
    // Modify and Duplicate each refuse the shown entry with one box that tells why.
    void expectEditingRefused(const QString &told) {
        for (auto command : {&frmmain::_MIEdit_Action, &frmmain::_MIDuplicate_Action}) {
            testsupport::BoxReader boxes;
            (w.*command)();
            EXPECT_EQ(boxes.count, 1);
            EXPECT_EQ(boxes.text, told);
            EXPECT_FALSE(w.MemoDef()->isVisible());
        }
    }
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
    w.writePageCopies();
    for (const QString &copy : {Verbaro::AssigneTempName(QStringLiteral("html"), app.CurrentID),
                                Verbaro::AssigneTempName(QStringLiteral("htm"), app.CurrentID),
                                Verbaro::AssigneTempHtmlPdf(QStringLiteral("htm"), app.CurrentID)}) {
        QFile file(platform::tempFilePath(copy));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(copy);
        const QString text = QString::fromUtf8(file.readAll());
        // (written out from the page's parse: its text escaped as text, quotes as they are, a
        // no-break space as its entity)
        EXPECT_TRUE(text.contains(told.toHtmlEscaped().replace(QChar(0x00A0), QStringLiteral("&nbsp;"))))
            << qPrintable(copy);
        EXPECT_LT(text.size(), 100000) << qPrintable(copy);
    }
    // So do the entry's rows of a PDF of the list.
    const QString rows = w.InsereDefDico(app.CurrentID, 0);
    EXPECT_TRUE(rows.contains(pages::escapeHtml(told)));
    EXPECT_LT(rows.size(), 100000);

    // Modify and Duplicate refuse the entry with a box; nothing is stored.
    const qint64 entries = entryCount();
    expectEditingRefused(told);
    EXPECT_EQ(entryCount(), entries);
    EXPECT_EQ(storedDefinition("vaste"), big);

    // The next entry is shown and edited as usual.
    ASSERT_TRUE(showEntry("petit"));
    EXPECT_EQ(shownHeadword(), QStringLiteral("petit"));
    EXPECT_FALSE(w.shownEntryTooLarge());
    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("<p>court</p>"));
}

// A long definition within the limit reaches its editing field whole however the field is next
// asked for (read, or opened in the editor and saved), and a shorter entry shown after it takes
// its place there.
TEST_F(LargeEntry, ALongDefinitionReachesItsEditingFieldWhenTheFieldIsAskedFor) {
    const QString longDef = longDefinition();
    ASSERT_LT(longDef.size(), pages::kLargestShownField);
    openDictionaryFile("long.dico",
                       {{"long", longDef, "voir", "notes", 0, 1}, {"petit", "<p>court</p>", "", "", 0, 1}});
    app.Redacteur = true;
    showWindow();
    const struct {
        const char *name;
        const char *after;  // shown after the long entry, if any
        bool edited;        // the editor opened on it and its save clicked
    } ways[] = {{"read", nullptr, false},
                {"another entry shown after", "petit", false},
                {"edited and saved", nullptr, true}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(showEntry("long"));
        if (way.after) {
            ASSERT_TRUE(showEntry(way.after));
            EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("<p>court</p>"));
            continue;
        }
        if (!way.edited) {
            EXPECT_EQ(w.MemoDef()->toPlainText(), longDef);
            continue;
        }
        w._MIEdit_Action();
        ASSERT_TRUE(w.MemoDef()->isVisible());
        EXPECT_EQ(w.MemoDef()->toPlainText(), longDef);
        w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->click();
        EXPECT_FALSE(w.MemoDef()->isVisible());
        EXPECT_EQ(storedDefinition("long"), longDef);
    }
}

// A long definition that nothing asked for is never laid out in its hidden editing field: the
// next entry shown puts its own text there in its place.
TEST_F(LargeEntry, ALongDefinitionNeverAskedForIsNotLaidOutWhenTheNextEntryShows) {
    openDictionaryFile("long.dico", {{"long", longDefinition(), "voir", "notes", 0, 1},
                                     {"petit", "<p>court</p>", "", "", 0, 1}});
    showWindow();
    // The field itself, not asked for through the window.
    auto *field = w.findChild<QPlainTextEdit *>(QStringLiteral("MemoDef"));
    ASSERT_NE(field, nullptr);
    int longest = 0;
    QObject::connect(field, &QPlainTextEdit::textChanged,
                     [&] { longest = std::max(longest, field->document()->characterCount()); });
    ASSERT_TRUE(showEntry("long"));
    ASSERT_TRUE(showEntry("petit"));
    EXPECT_LT(longest, 1000);
    EXPECT_EQ(w.MemoDef()->toPlainText(), QStringLiteral("<p>court</p>"));
}

// A long field's text within the limit, with its own first and last words.
QString longField(const QString &mark) {
    QString text = QStringLiteral("<p>") + mark + QStringLiteral("top</p>");
    while (text.size() < 300'000) text += QStringLiteral("<p class=\"x\">a b</p>");
    return text + QStringLiteral("<p>") + mark + QStringLiteral("end</p>");
}

// The three long fields of an entry by their control's name, with the stored text of each.
struct LongField {
    const char *name;
    QString stored;
};

// A dictionary of the entry "long", its three fields long, and of "petit" (with its own
// references and notes).
class LongFields : public LargeEntry {
protected:
    void openLongEntry() {
        openDictionaryFile("long.dico", {{"long", fields[0].stored, fields[1].stored, fields[2].stored, 0, 1},
                                         {"petit", "<p>court</p>", "<p>voir</p>", "<p>note</p>", 0, 1}});
        app.Redacteur = true;
        showWindow();
    }
    // From now on, the most characters each field (itself, not asked for through the window)
    // ever holds, in `longest`.
    void watchLaidOut() {
        for (const LongField &f : fields) {
            auto *field = w.findChild<QPlainTextEdit *>(QLatin1String(f.name));
            ASSERT_NE(field, nullptr);
            QObject::connect(field, &QPlainTextEdit::textChanged, [this, field, name = std::string(f.name)] {
                longest[name] = std::max(longest[name], field->document()->characterCount());
            });
        }
    }

    const std::vector<LongField> fields = {
        {"MemoDef", longField("def")}, {"MemoRef", longField("ref")}, {"MemoNotes", longField("notes")}};
    std::map<std::string, int> longest;
};

// The definition, references and notes of a long entry wait for their editing fields to be
// asked for or shown: the showing leaves each hidden field empty; each asked for alone holds its
// text, the others still waiting; the editor shows them all with their texts, and a save keeps
// them as stored.
TEST_F(LongFields, EachLongFieldIsFilledOnlyWhenAskedForOrShown) {
    openLongEntry();
    // The fields themselves, not asked for through the window.
    const auto laidOut = [&](const char *name) {
        auto *field = w.findChild<QPlainTextEdit *>(QLatin1String(name));
        return field ? field->document()->characterCount() : -1;
    };
    ASSERT_TRUE(showEntry("long"));
    for (const LongField &f : fields) EXPECT_LT(laidOut(f.name), 1000) << f.name;
    for (std::size_t asked = 0; asked < fields.size(); ++asked) {
        SCOPED_TRACE(fields[asked].name);
        EXPECT_EQ(w.control<QPlainTextEdit>(QLatin1String(fields[asked].name))->toPlainText(),
                  fields[asked].stored);
        for (std::size_t other = asked + 1; other < fields.size(); ++other)
            EXPECT_LT(laidOut(fields[other].name), 1000) << fields[other].name;
    }

    // Shown again, then shown in the editor, edited and saved.
    ASSERT_TRUE(showEntry("petit"));
    ASSERT_TRUE(showEntry("long"));
    for (const LongField &f : fields) EXPECT_LT(laidOut(f.name), 1000) << f.name;
    w._MIEdit_Action();
    for (const LongField &f : fields) {
        auto *field = w.findChild<QPlainTextEdit *>(QLatin1String(f.name));
        ASSERT_TRUE(field->isVisible()) << f.name;
        EXPECT_EQ(field->toPlainText(), f.stored) << f.name;
    }
    w.MemoNotes()->setPlainText(fields[2].stored + QStringLiteral("<p>ajout</p>"));
    w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->click();
    EXPECT_FALSE(w.MemoDef()->isVisible());
    EXPECT_EQ(storedDefinition("long"), fields[0].stored);
    EXPECT_EQ(app.DB->scalar("SELECT ref FROM Verbaro WHERE mot = 'long'").toString(), fields[1].stored);
    EXPECT_EQ(app.DB->scalar("SELECT notes FROM Verbaro WHERE mot = 'long'").toString(),
              fields[2].stored + QStringLiteral("<p>ajout</p>"));
}

// The window's thread reads no long field of the entry it shows: the page's worker reads them
// and the page shows each whole; an ordinary entry's short fields are read on the window's thread.
TEST_F(LongFields, TheWindowsThreadReadsNoLongFieldOfTheEntryShown) {
    openLongEntry();
    app.Dico_Hyperlien = true;
    ASSERT_TRUE(showEntry("petit"));
    EXPECT_EQ(w.lastShowingFieldBytes(), QByteArray("<p>court</p><p>voir</p><p>note</p>").size());
    ASSERT_TRUE(showEntry("long"));
    EXPECT_EQ(w.lastShowingFieldBytes(), 0);
    EXPECT_FALSE(w.shownEntryTooLarge());
    const QString text = js(QStringLiteral("document.body.innerText")).toString();
    for (const char *mark : {"def", "ref", "notes"})
        EXPECT_TRUE(text.contains(QLatin1String(mark) + QStringLiteral("end"))) << mark;
    // The texts reach their fields when asked for, read then.
    EXPECT_EQ(w.MemoRef()->toPlainText(), fields[1].stored);
}

// Long references and notes that nothing asked for are never laid out in their hidden fields,
// like the definition: the next entry shown puts its own texts there in their places.
TEST_F(LongFields, LongFieldsNeverAskedForAreNotLaidOutWhenTheNextEntryShows) {
    openLongEntry();
    watchLaidOut();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(showEntry("long"));
        ASSERT_TRUE(showEntry("petit"));
    }
    for (const LongField &f : fields) EXPECT_LT(longest[f.name], 1000) << f.name;
    EXPECT_EQ(w.MemoRef()->toPlainText(), QStringLiteral("<p>voir</p>"));
    EXPECT_EQ(w.MemoNotes()->toPlainText(), QStringLiteral("<p>note</p>"));
}

// A new entry begun after a long one has its fields empty, the long texts left for them never
// laid out.
TEST_F(LongFields, ANewEntryBegunAfterALongOneLaysOutNoneOfItsTexts) {
    openLongEntry();
    ASSERT_TRUE(showEntry("long"));
    watchLaidOut();
    w._MIInsert_Action();
    for (const LongField &f : fields) {
        QPlainTextEdit *field = w.control<QPlainTextEdit>(QLatin1String(f.name));
        EXPECT_TRUE(field->isVisible()) << f.name;
        EXPECT_TRUE(field->toPlainText().isEmpty()) << f.name;
        EXPECT_LT(longest[f.name], 1000) << f.name;
    }
    w.control<QPushButton>(QStringLiteral("BoutonAnnuler"))->click();
    EXPECT_FALSE(w.MemoDef()->isVisible());
}

// The save never writes the editor's fields over an entry too large for them, whatever shows
// that entry while the editor is open. No command does today (the list and the viewer are
// hidden and the commands off while editing), so the display is called straight.
TEST_F(LargeEntry, ASaveNeverWritesOverAnEntryTooLargeShownUnderTheEditor) {
    const QString big = pastTheLimit();
    openDictionaryFile("vaste.dico",
                       {{"vaste", big, "voir", "notes", 0, 1}, {"petit", "<p>court</p>", "", "", 0, 1}});
    app.Redacteur = true;
    showWindow();
    ASSERT_TRUE(showEntry("petit"));
    w._MIEdit_Action();
    ASSERT_TRUE(w.MemoDef()->isVisible());
    ASSERT_TRUE(testsupport::selectEntryRow(w, idOf("vaste")));
    w.AfficheDef();
    ASSERT_TRUE(w.shownEntryTooLarge());
    ASSERT_EQ(app.CurrentID, idOf("vaste"));

    testsupport::BoxReader boxes;
    w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->click();
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.text, pages::entryTooLargeText(app));
    EXPECT_EQ(storedDefinition("vaste"), big);
    EXPECT_EQ(app.DB->scalar("SELECT notes FROM Verbaro WHERE mot = 'vaste'").toString(),
              QStringLiteral("notes"));
}

// A headword made by another program (say a database shell) far past the limit: the list
// shows its first characters, the page says so, Modify and Duplicate refuse it, and the next
// entry shows after it; the row keeps every character.
TEST_F(LargeEntry, AHeadwordPastTheLimitIsShownShortenedAndKeptWhole) {
    openDictionaryFile("mot.dico",
                       {{"avant", "<p>avant</p>", "", "", 0, 1}, {"petit", "<p>court</p>", "", "", 0, 1}});
    const QString huge = QStringLiteral("mot") + QString(15'000'000, QLatin1Char('m'));
    {
        platform::Statement insert = app.DB->prepare(
            "INSERT INTO Verbaro (ID, mot, def, ref, notes, tag, mot_ascii, visible) "
            "VALUES (50, ?, '<p>grand</p>', '', '', 0, ?, 1)");
        insert.bind(1, huge);
        insert.bind(2, huge.toUpper());
        insert.step();
    }
    app.Redacteur = true;
    app.Dico_Hyperlien = true;
    app.ShowHistoriqueDefs = true;
    showWindow();
    ASSERT_TRUE(showEntry("avant"));

    // Listed and counted with the others, shown by its first characters.
    const int row = w.listModel()->rowOfId(50);
    ASSERT_GE(row, 0);
    const int entries = int(app.DB->scalar("SELECT COUNT(*) FROM Verbaro WHERE ID <> 1").toLongLong());
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(w.listModel()->rowCount() - 1, entries);  // less the properties row
    EXPECT_TRUE(w.listModel()->heading(mainwindow::EntryListModel::HeadwordColumn).contains(" 3 "));
    const QString listed =
        w.listModel()
            ->data(w.listModel()->index(row, mainwindow::EntryListModel::HeadwordColumn), Qt::DisplayRole)
            .toString();
    EXPECT_LE(listed.size(), pages::kShortenedHeadword + 1);
    EXPECT_TRUE(huge.startsWith(listed.chopped(1)));

    ASSERT_TRUE(waitForPage([&] { w.RefreshDico(50); }));
    EXPECT_TRUE(w.shownEntryTooLarge());
    const QString told = pages::entryTooLargeText(app, pages::Oversize::Headword);
    EXPECT_TRUE(js(QStringLiteral("document.getElementById('iddef').innerText")).toString().contains(told));
    EXPECT_LE(js(QStringLiteral("document.getElementById('idmot').textContent.length")).toInt(),
              pages::kShortenedHeadword + 1);
    // The cut headword, one word with no break, breaks within the view: the page, its message
    // included, is no wider than the view.
    EXPECT_LE(js(QStringLiteral("document.documentElement.scrollWidth")).toInt(),
              js(QStringLiteral("window.innerWidth")).toInt());
    EXPECT_LE(w.ChampMot()->text().size(), pages::kShortenedHeadword + 1);
    EXPECT_LE(app.CurrentNom.size(), pages::kShortenedHeadword + 1);
    for (QAction *item : w.MnuNavigation()->actions())
        EXPECT_LE(item->text().size(), 2 * pages::kShortenedHeadword);

    expectEditingRefused(told);
    EXPECT_EQ(entryCount(), entries + 1);  // with the properties row

    // Another entry shows after it, as usual.
    ASSERT_TRUE(showEntry("petit"));
    EXPECT_EQ(shownHeadword(), QStringLiteral("petit"));
    EXPECT_FALSE(w.shownEntryTooLarge());

    // Found by its definition, a search the list answers by reading the rows: the same.
    w.control<QRadioButton>(QStringLiteral("RadioContenant"))->click();
    w.control<QCheckBox>(QStringLiteral("CheckDefinitions"))->click();
    w.ChampChercher()->setText(QStringLiteral("grand"));
    ASSERT_TRUE(waitForPage([&] { QTest::keyClick(w.ChampChercher(), Qt::Key_Return); }));
    ASSERT_EQ(app.CurrentID, 50);
    EXPECT_EQ(w.listModel()->rowCount(), 1);
    EXPECT_TRUE(w.shownEntryTooLarge());
    EXPECT_TRUE(js(QStringLiteral("document.getElementById('iddef').innerText")).toString().contains(told));
    EXPECT_LE(js(QStringLiteral("document.getElementById('idmot').textContent.length")).toInt(),
              pages::kShortenedHeadword + 1);
    EXPECT_EQ(app.DB->scalar("SELECT mot FROM Verbaro WHERE ID = 50").toString(), huge);
}

// A headword as long as the limit is shown, edited and saved whole.
TEST_F(LargeEntry, AHeadwordAtTheLimitStaysEditable) {
    const QString longest = QString(pages::kLargestShownHeadword - 1, QLatin1Char('l')) + QLatin1Char('x');
    openDictionaryFile("long.dico",
                       {{longest, "<p>long</p>", "", "", 0, 1}, {"petit", "<p>court</p>", "", "", 0, 1}});
    app.Redacteur = true;
    showWindow();
    ASSERT_TRUE(showEntry(longest));
    EXPECT_FALSE(w.shownEntryTooLarge());
    EXPECT_EQ(w.ChampMot()->text(), longest);
    testsupport::BoxReader boxes;
    w._MIEdit_Action();
    EXPECT_EQ(boxes.count, 0);
    ASSERT_TRUE(w.MemoDef()->isVisible());
    EXPECT_EQ(w.ChampMot()->text(), longest);
    w.MemoDef()->setPlainText(QStringLiteral("<p>plus long</p>"));
    w.control<QPushButton>(QStringLiteral("BoutonEnregistrer"))->click();
    EXPECT_EQ(boxes.count, 0);
    EXPECT_FALSE(w.MemoDef()->isVisible());
    EXPECT_EQ(app.DB->scalar("SELECT def FROM Verbaro WHERE mot = ?", {longest}).toString(),
              QStringLiteral("<p>plus long</p>"));
}

}  // namespace
