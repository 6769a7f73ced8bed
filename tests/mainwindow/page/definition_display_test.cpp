// Showing the selected entry of a real dictionary in the main window: the page read back from
// the real viewer, the attachments written whole into the private folder, the properties row,
// the viewed-definitions history with its menu items, and a row deleted meanwhile.
#include <gtest/gtest.h>

#include <QAction>
#include <QAudioDevice>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMediaDevices>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <csignal>

#include "app/verbaro.h"
#include "dictionary/entries/entry_rows.h"
#include "editing/logic/pictures_folder.h"
#include "i18n/language_switch.h"
#include "mainwindow/frmmain.h"
#include "pages/nesting_bound.h"
#include "pages/script_free_copy.h"
#include "platform/database.h"
#include "platform/file_url.h"
#include "platform/temp_folder.h"
#include "support/box_reader.h"
#include "support/dictionary_fixture.h"
#include "support/pathological_pages.h"
#include "support/script_value.h"
#include "support/test_support.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

using testsupport::fileBytes;

namespace {

class DefinitionDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<dico::EntryValues> entries = {
            {"chat", "<b>Le</b> chat &amp; la souris", "voir chien", "<QUIZZ></0 1 /0></1 oui /1></QUIZZ>", 7,
             1},
            {"chien", "Un chien.", "", "", 0, 1},
        };
        for (int i = 0; i < 9; ++i)
            entries.push_back(
                {QStringLiteral("mot%1").arg(i), QStringLiteral("def %1").arg(i), "", "", 0, 1});
        const QString path = testsupport::makeDictionary(folder.path(), "essai.dico", entries);
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(testsupport::openDictionary(app, path));
        app.Session = QStringLiteral("t%1").arg(++run);
        w = std::make_unique<frmmain>();
        w->resize(1000, 700);
        w->show();
        w->ListeMots()->show();
        w->HTMLDef()->show();
        fillList();
    }

    void fillList() {
        std::vector<mainwindow::EntryRow> rows;
        platform::Statement st = app.DB->prepare("SELECT ID, mot, tag FROM Verbaro ORDER BY ID");
        while (st.step()) {
            const qint64 id = st.int64(0);
            rows.push_back({id, id == 1 ? st.text(1).mid(2) : st.text(1), st.int64(2), true});
        }
        w->listModel()->setRows(std::move(rows));
    }

    qint64 idOf(const QString &headword) {
        return app.DB->scalar("SELECT ID FROM Verbaro WHERE mot = ?", {headword}).toLongLong();
    }

    void select(qint64 id) { ASSERT_TRUE(testsupport::selectEntryRow(*w, id)) << id; }

    // Shows the entry as a click in the list does, and waits until the viewer has the page.
    bool show(qint64 id) {
        select(id);
        QSignalSpy loaded(w->HTMLDef(), &platform::HTMLViewer::documentComplete);
        w->AfficheDef();
        return loaded.wait(20000) && loaded.takeFirst().at(1).toBool();
    }

    QVariant js(const QString &script) { return testsupport::scriptValue(w->HTMLDef(), script); }

    QString tempPath(const char *ext, qint64 id) {
        return platform::tempFilePath(Verbaro::AssigneTempName(ext, id));
    }

    QStringList historyCaptions() {
        QStringList captions;
        for (QAction *a : w->MnuNavigation()->actions())
            if (a->property("OpenRecentDefMenuItem").toBool()) captions << a->text();
        return captions;
    }

    static inline int run = 0;
    testsupport::TempFolder folder;
    Verbaro app;
    std::unique_ptr<frmmain> w;
};

}  // namespace

TEST_F(DefinitionDisplay, SelectedEntryIsReadBackFromTheViewer) {
    const qint64 chat = idOf("chat");
    ASSERT_TRUE(show(chat));
    EXPECT_EQ(app.CurrentID, chat);
    EXPECT_EQ(app.CurrentNom, "chat");
    EXPECT_EQ(js("document.getElementById('idmot').textContent").toString(), "chat");
    EXPECT_EQ(js("document.getElementById('iddef').textContent").toString(), "Le chat & la souris");
    EXPECT_EQ(js("document.getElementById('iddef').querySelector('b').textContent").toString(), "Le");
    EXPECT_EQ(js("document.getElementById('idref').textContent").toString(), "voir chien");
    EXPECT_EQ(js("typeof nbquestions").toString(), "number");  // the notes hold a quiz
    EXPECT_EQ(js("reponse[0]").toString(), "oui");
    EXPECT_EQ(js("document.getElementById('idnotes')").toString(), "");  // quiz notes are not shown
    EXPECT_TRUE(w->MIEdit()->isEnabled());
    EXPECT_TRUE(w->MIAfficherDansNavigateur()->isEnabled());
    EXPECT_EQ(w->controlNamed("LeTag")->property("text").toString(), "7");
    EXPECT_EQ(w->ChampMot()->text(), "chat");
    EXPECT_TRUE(w->CheckVisible()->isChecked());
    EXPECT_TRUE(w->contenu.contains("js/highslide.js"));
    EXPECT_TRUE(w->contenu.contains("css/highslide.css"));

    // The three copies: none written by the showing, then each written whole in the private folder
    // when asked for (the browser copy is the page without its scripts).
    for (const QString &copy : {tempPath("html", chat), tempPath("htm", chat),
                                platform::tempFilePath(Verbaro::AssigneTempHtmlPdf("htm", chat))})
        EXPECT_FALSE(QFileInfo::exists(copy)) << qPrintable(copy);
    w->writePageCopies();
    EXPECT_EQ(QString::fromUtf8(fileBytes(tempPath("html", chat))).trimmed(),
              pages::scriptFreeCopy(w->contenuweb,
                                    {editing::pageReadableFolders(app), platform::privateTempFolder()}));
    const QString print = QString::fromUtf8(fileBytes(tempPath("htm", chat)));
    EXPECT_TRUE(print.trimmed().endsWith("<script type='text/javascript'>window.print();</script>"));
    const QString pdfSource =
        QString::fromUtf8(fileBytes(platform::tempFilePath(Verbaro::AssigneTempHtmlPdf("htm", chat))));
    EXPECT_TRUE(pdfSource.contains("<td id=\"idmot\">chat<hr></td>"));
    EXPECT_TRUE(pdfSource.trimmed().endsWith("</table></body></html>"));

    // A link clicked in the page does not take the viewer away.
    const QUrl before = w->HTMLDef()->url();
    QSignalSpy clicked(w->HTMLDef(), &platform::HTMLViewer::linkClicked);
    js("var a = document.createElement('a'); a.href = 'https://example.invalid/'; a.id = 'out';"
       "document.body.appendChild(a); a.click(); 1");
    ASSERT_TRUE(waitUntil([&] { return clicked.size() == 1; }));  // the navigation was refused
    EXPECT_EQ(clicked.at(0).at(0).toUrl(), QUrl(QStringLiteral("https://example.invalid/")));
    EXPECT_EQ(w->HTMLDef()->url(), before);
    EXPECT_EQ(js("document.getElementById('idmot').textContent").toString(), "chat");
}

// A definition nested 100,000 levels deep (and one of 1,000,000 levels, too large to be laid
// out) is shown, its copies written when asked for, and another entry shows after it.
TEST_F(DefinitionDisplay, DeeplyNestedDefinitionsShowAndAnotherEntryShowsAfter) {
    for (const int levels : {5'000, 100'000, 1'000'000}) {
        const QString def = "<p>nested</p>" + QString("<div>").repeated(levels) + "deep";
        const QString mot = QStringLiteral("zznest%1").arg(levels);
        app.DB->execute(
            "INSERT INTO Verbaro (mot, mot_ascii, def, ref, notes, tag, visible) "
            "VALUES (?, ?, ?, '', '', 0, 1)",
            {mot, mot.toUpper(), def});
        fillList();
        const qint64 id = idOf(mot);
        ASSERT_TRUE(show(id)) << levels;
        EXPECT_EQ(js("document.getElementById('idmot').textContent").toString(), mot);
        w->writePageCopies();
        const QString copy = QString::fromUtf8(fileBytes(tempPath("html", id)));
        if (levels < 1'000'000) {
            EXPECT_TRUE(js("document.getElementById('iddef').textContent").toString().endsWith("deep"))
                << levels;
            EXPECT_TRUE(copy.contains("deep")) << levels;
        }
        const qint64 chien = idOf("chien");
        ASSERT_TRUE(show(chien)) << levels;
        EXPECT_EQ(js("document.getElementById('iddef').textContent").toString(), "Un chien.") << levels;
    }
}

// Every shape of markup that nests without end or builds millions of elements, 100,000 times
// over, shows with its first and last text, within the bound of depth and elements in the
// viewer, its copies written, the program's memory grown by no more than a few hundred MB; and
// another entry shows after it.
TEST_F(DefinitionDisplay, DefinitionsOfEveryShapeShowBoundedAndAnotherEntryShowsAfter) {
    int n = 0;
    for (const pathological::Definition &d : pathological::definitions()) {
        const QString mot = QStringLiteral("zzshape%1").arg(++n);
        app.DB->execute(
            "INSERT INTO Verbaro (mot, mot_ascii, def, ref, notes, tag, visible) "
            "VALUES (?, ?, ?, '', '', 0, 1)",
            {mot, mot.toUpper(), d.html});
        fillList();
        const qint64 id = idOf(mot);
        ASSERT_TRUE(pathological::resetPeakMemory());
        const qint64 before = pathological::memoryKb("VmRSS");
        ASSERT_TRUE(show(id)) << d.name;
        w->writePageCopies();
        EXPECT_LE(pathological::memoryKb("VmHWM") - before, 600 * 1024) << d.name;
        EXPECT_EQ(js("document.getElementById('idmot').textContent").toString(), mot) << d.name;
        const QString text = js("document.getElementById('iddef').textContent").toString();
        EXPECT_TRUE(text.startsWith("top")) << d.name << qPrintable(text.left(100));
        const bool deepShown = pathological::lastTextShown(d);
        EXPECT_TRUE(text.endsWith("deep") || !deepShown) << d.name;
        EXPECT_LE(js("document.getElementsByTagName('*').length").toInt(), pages::kMostElements + 64)
            << d.name;
        const int deepest =
            js("(function () { var w = document.createTreeWalker(document.documentElement, 1), "
               "most = 0; while (w.nextNode()) { var k = 0; for (var e = w.currentNode; e; "
               "e = e.parentElement) ++k; if (k > most) most = k; } return most; })()")
                .toInt();
        EXPECT_GT(deepest, 3) << d.name;
        EXPECT_LE(deepest, pages::kDeepestNesting + 8) << d.name;
        EXPECT_TRUE(QString::fromUtf8(fileBytes(tempPath("html", id))).contains("deep") || !deepShown)
            << d.name;
        EXPECT_TRUE(
            QString::fromUtf8(fileBytes(platform::tempFilePath(Verbaro::AssigneTempHtmlPdf("htm", id))))
                .contains("top"))
            << d.name;
        ASSERT_TRUE(show(idOf("chien"))) << d.name;
        EXPECT_EQ(js("document.getElementById('iddef').textContent").toString(), "Un chien.") << d.name;
    }
}

// The viewer's own process ends under the entry shown (out of memory, a crash): the viewer says
// the entry could not be shown, and the next entry shows.
TEST_F(DefinitionDisplay, AnEntryWhoseViewerProcessEndsIsSaidNotShownAndTheNextShows) {
    i18n::SwitchLanguage(app, 3);
    ASSERT_FALSE(app.Msg_EntreeNonAffichee.isEmpty());
    for (const char *next : {"chien", "chat"}) {
        ASSERT_TRUE(show(idOf("mot1")));
        QSignalSpy ended(w->HTMLDef(), &platform::HTMLViewer::pageEnded);
        const qint64 renderer = w->HTMLDef()->page()->renderProcessPid();
        ASSERT_GT(renderer, 0);
        ::kill(pid_t(renderer), SIGKILL);
        ASSERT_TRUE(waitUntil(
            [&] {
                return testsupport::scriptAnswer(w->HTMLDef(), "document.body.textContent", 200)
                           .value_or(QVariant())
                           .toString() == app.Msg_EntreeNonAffichee;
            },
            kSlowWaitMs))
            << next;
        EXPECT_EQ(ended.size(), 1);
        ASSERT_TRUE(show(idOf(next))) << next;
        EXPECT_EQ(js("document.getElementById('idmot').textContent").toString(), next);
    }
}

TEST_F(DefinitionDisplay, AttachmentsAreWrittenWholeInThePrivateFolder) {
    const qint64 chien = idOf("chien");
    const QByteArray sound = testsupport::patternedBytes(2500), pdf = testsupport::patternedBytes(120 * 1000);
    app.DB->execute(
        "UPDATE Verbaro SET img = ?, imgname = 'chien.png', son = ?, sonname = 'Ouaf.MP3', pdf = ?, "
        "pdfname = 'chien.pdf' WHERE ID = ?",
        {testsupport::pictureBytes(120, 80, Qt::blue), sound, pdf, chien});
    app.Dico_Son = app.Dico_Image = app.Dico_PDF = true;
    ASSERT_TRUE(show(chien));

    const QString folder = QDir(platform::privateTempFolder()).absolutePath();
    for (const char *ext : {"mp3", "jpg", "pdf"})
        EXPECT_EQ(QFileInfo(tempPath(ext, chien)).absolutePath(), folder) << ext;
    EXPECT_EQ(fileBytes(tempPath("mp3", chien)), sound);
    EXPECT_EQ(fileBytes(tempPath("pdf", chien)), pdf);
    EXPECT_EQ(QImage(tempPath("jpg", chien), "JPG").size(), QSize(120, 80));
    EXPECT_TRUE(QDir(folder).entryList({"*.mp3.*", "*.pdf.*", "*.jpg.*"}, QDir::Files).isEmpty());
    EXPECT_EQ(app.SoundFileName, "Ouaf.MP3");
    EXPECT_EQ(app.ImgFileName, "chien.png");
    EXPECT_EQ(app.pdfFileName, "chien.pdf");

    // The page shows the picture from its copy and lists the three files.
    EXPECT_EQ(js("document.querySelector('#iddef img').getAttribute('src')").toString(),
              platform::fileUrl(tempPath("jpg", chien)));
    EXPECT_EQ(js("document.querySelector('#iddef img').naturalWidth").toInt(), 120);
    const QString notes = js("document.getElementById('idnotes').textContent").toString();
    for (const char *name : {"chien.png", "Ouaf.MP3", "chien.pdf"}) EXPECT_TRUE(notes.contains(name)) << name;

    // Buttons from the right edge: play, export sound, export picture, show PDF, export PDF.
    int edge = w->width() - 1;
    for (QToolButton *b : {w->JoueSon(), w->SaveSon(), w->SaveImage(), w->AffichePDF(), w->SavePDF()}) {
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << qPrintable(b->objectName());
        EXPECT_EQ(b->mapTo(w.get(), QPoint(0, 0)).x(), edge - b->width()) << qPrintable(b->objectName());
        edge = edge - b->width() - 2;
    }
    EXPECT_FALSE(w->ArretSon()->isVisible());

    // Shown again in the run: the copies are kept as they are.
    const QDateTime written = QFileInfo(tempPath("pdf", chien)).lastModified();
    app.DB->execute("UPDATE Verbaro SET pdf = ? WHERE ID = ?", {QByteArray("other"), chien});
    QTest::qWait(20);
    ASSERT_TRUE(show(chien));
    EXPECT_EQ(QFileInfo(tempPath("pdf", chien)).lastModified(), written);
    EXPECT_EQ(fileBytes(tempPath("pdf", chien)), pdf);

    // An entry without attachments hides every button.
    ASSERT_TRUE(show(idOf("mot0")));
    for (QToolButton *b : {w->JoueSon(), w->SaveSon(), w->SaveImage(), w->AffichePDF(), w->SavePDF()})
        EXPECT_FALSE(b->isVisible()) << qPrintable(b->objectName());
    EXPECT_TRUE(app.SoundFileName.isEmpty());
}

// The print and PDF-source copies show the entry's picture from its copy beside them, at its
// printed size in whole millimetres (0.02646 cm a pixel): a wide picture by its width, at
// most a third of the page's 190 mm beside a definition and the whole width without one; a
// tall picture by its height, halved when over half the page's 287 mm.
TEST_F(DefinitionDisplay, PrintCopiesShowThePictureAtItsPrintedSize) {
    const struct {
        const char *headword;
        int width, height;
        bool definition;
        const char *size;
    } cases[] = {
        {"mot0", 600, 300, true, "width: 63mm;"},      // 150 mm, a third of the page at most
        {"mot1", 600, 300, false, "width: 150mm;"},    // without a definition: as it is
        {"mot2", 300, 900, true, "height: 115mm;"},    // 230 mm, over half the page: halved
        {"mot3", 100, 40, true, "width: 20mm;"},       // smaller than a third: as it is
        {"mot4", 300, 1200, false, "height: 143mm;"},  // 310 mm: held to the page, then halved
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.headword);
        const qint64 id = idOf(QString::fromLatin1(c.headword));
        app.DB->execute("UPDATE Verbaro SET img = ?, imgname = 'p.png', def = ? WHERE ID = ?",
                        {testsupport::pictureBytes(c.width, c.height, Qt::darkGreen),
                         c.definition ? QStringLiteral("Une définition.") : QString(), id});
        ASSERT_TRUE(show(id));
        w->writePageCopies();
        const QString picture = QStringLiteral("verbaro3temp_%1_%2.jpg").arg(app.Session).arg(id);
        const QString tag =
            QStringLiteral("<img style=\"%1\" id=\"imgdef\" src=\"%2\">").arg(QLatin1String(c.size), picture);
        const QString print = QString::fromUtf8(fileBytes(tempPath("htm", id)));
        const QString pdfSource =
            QString::fromUtf8(fileBytes(platform::tempFilePath(Verbaro::AssigneTempHtmlPdf("htm", id))));
        EXPECT_TRUE(print.contains(tag)) << qPrintable(print);
        EXPECT_TRUE(pdfSource.contains(tag)) << qPrintable(pdfSource);
        // The name is that of the picture's copy, beside the copies.
        const QString copy = QDir(QFileInfo(tempPath("htm", id)).absolutePath()).filePath(picture);
        EXPECT_EQ(QImage(copy, "JPG").size(), QSize(c.width, c.height));
    }
}

TEST_F(DefinitionDisplay, PictureThatDoesNotDecodeLeavesNoPreviousNameBehind) {
    const qint64 chien = idOf("chien"), mot0 = idOf("mot0");
    app.DB->execute("UPDATE Verbaro SET img = ?, imgname = 'chien.png' WHERE ID = ?",
                    {testsupport::pictureBytes(40, 30, Qt::blue), chien});
    app.DB->execute("UPDATE Verbaro SET img = ?, imgname = 'casse.png' WHERE ID = ?",
                    {QByteArray("not a picture at all"), mot0});
    ASSERT_TRUE(show(chien));
    EXPECT_EQ(app.ImgFileName, "chien.png");
    testsupport::BoxReader boxes;
    ASSERT_TRUE(show(mot0));
    EXPECT_EQ(boxes.count, 1);  // the picture that could not be read is said
    EXPECT_NE(app.ImgFileName, "chien.png");
    EXPECT_FALSE(js("document.body.textContent").toString().contains("chien.png"));
    EXPECT_EQ(js("document.images.length").toInt(), 0);
}

TEST_F(DefinitionDisplay, PropertiesRowPageCarriesNoPreviousNotesNorCopies) {
    ASSERT_TRUE(show(idOf("chat")));  // its notes hold a quiz
    app.ShowHistoriqueDefs = true;
    const auto historyBefore = app.HistoriqueDefs;
    ASSERT_TRUE(show(1));
    EXPECT_EQ(app.CurrentID, 1);
    EXPECT_EQ(js("document.getElementById('idmot').textContent").toString(), app.Str_MotAbout.mid(2));
    EXPECT_TRUE(
        js("document.getElementById('iddef').textContent").toString().contains("Test"));  // title block
    EXPECT_EQ(js("typeof nbquestions").toString(), "undefined");
    EXPECT_FALSE(w->contenu.contains("QUIZZ", Qt::CaseInsensitive));
    EXPECT_EQ(w->ChampMot()->text(), "chat");  // the editing fields are left alone
    EXPECT_EQ(w->controlNamed("LeTag")->property("text").toString(), "2147483647");
    for (QAction *item : {w->MIEdit(), w->MIDuplicate(), w->MIDelete(), w->MIImprimerDefinition(),
                          w->MIAfficherDansNavigateur(), w->MIDefPDF(), w->MIDefinirCommeFavori()})
        EXPECT_FALSE(item->isEnabled()) << qPrintable(item->objectName());
    for (const char *ext : {"html", "htm"}) EXPECT_FALSE(QFile::exists(tempPath(ext, 1))) << ext;
    EXPECT_EQ(app.HistoriqueDefs, historyBefore);
}

TEST_F(DefinitionDisplay, HistoryKeepsNinePlacesWithMenuItemsAndShortcuts) {
    app.ShowHistoriqueDefs = true;
    w->MIViderHistoriqueDef()->setVisible(true);  // as the history setting shows it
    for (QAction *item : {w->HistoriqueSeparator(), w->MIViderHistoriqueDef()}) item->setEnabled(false);
    QStringList shown;
    for (int i = 0; i < 9; ++i) shown << QStringLiteral("mot%1").arg(i);
    shown << "chien";
    for (const QString &h : shown) {
        select(idOf(h));
        w->AfficheDef();
    }
    // Ten entries shown: the first one is gone, the last is on top.
    QStringList expected;
    for (int i = shown.size() - 1; i >= 1; --i) expected << shown[i];
    EXPECT_EQ(historyCaptions(), expected);
    EXPECT_EQ(app.HistoriqueDefs[0][0], QString::number(idOf("chien")));
    EXPECT_TRUE(w->MIViderHistoriqueDef()->isEnabled());
    EXPECT_TRUE(w->HistoriqueSeparator()->isEnabled());

    // Their place: right after the fixed navigation commands, shortcuts Ctrl+1 to Ctrl+8.
    const QList<QAction *> actions = w->MnuNavigation()->actions();
    const qsizetype first = actions.indexOf(w->menuItemNamed("UntitledSeparator")) + 1;
    for (int m = 0; m < 9; ++m) {
        QAction *item = actions.at(first + m);
        EXPECT_EQ(item->text(), expected[m]);
        EXPECT_EQ(item->shortcut(), m == 0 ? QKeySequence() : QKeySequence(QStringLiteral("Ctrl+%1").arg(m)))
            << m;
    }
    EXPECT_EQ(actions.at(first + 9), w->menuItemNamed("HistoriqueSeparator"));

    // An entry further down moves to the top without a duplicate; the same entry again changes
    // nothing.
    select(idOf("mot4"));
    w->AfficheDef();
    w->AfficheDef();
    const QStringList moved = historyCaptions();
    EXPECT_EQ(moved.first(), "mot4");
    EXPECT_EQ(moved.count("mot4"), 1);
    EXPECT_EQ(moved.size(), 9);

    // Choosing a history item shows its entry (not while an entry is being edited: the
    // editor's headword field is hidden in reading mode).
    w->ChampMot()->hide();
    w->MnuNavigation()->actions().at(first + 1)->trigger();
    EXPECT_EQ(app.CurrentNom, "chien");
    EXPECT_EQ(historyCaptions().first(), "chien");
}

TEST_F(DefinitionDisplay, HistoryGoesWithItsCommandAndWithTheDictionary) {
    app.ShowHistoriqueDefs = true;
    w->MIViderHistoriqueDef()->setVisible(true);  // as the history setting shows it
    auto fill = [&] {
        for (const char *h : {"mot1", "mot2", "chien"}) {
            select(idOf(h));
            w->AfficheDef();
        }
        ASSERT_EQ(historyCaptions(), (QStringList{"chien", "mot2", "mot1"}));
        ASSERT_TRUE(w->MIViderHistoriqueDef()->isEnabled());
    };
    auto expectEmpty = [&](const char *how) {
        EXPECT_TRUE(historyCaptions().isEmpty()) << how;
        for (const auto &row : app.HistoriqueDefs)
            for (const QString &cell : row) EXPECT_TRUE(cell.isEmpty()) << how;
        for (QAction *item :
             {w->HistoriqueSeparator(), w->HistoriqueDefsSeparator(), w->MIViderHistoriqueDef()})
            EXPECT_FALSE(item->isEnabled()) << how << qPrintable(item->objectName());
        // No Ctrl+1 .. Ctrl+8 item is left to show another dictionary's entry of the same ID.
        static const QRegularExpression numbered(QStringLiteral("^Ctrl\\+[1-8]$"));
        for (QAction *a : w->MnuNavigation()->actions())
            EXPECT_FALSE(numbered.match(a->shortcut().toString(QKeySequence::PortableText)).hasMatch())
                << how << qPrintable(a->text());
    };
    fill();
    w->MIViderHistoriqueDef()->trigger();
    expectEmpty("cleared by its command");

    fill();
    w->NoDico();  // the window without a dictionary, as after a close
    expectEmpty("dictionary closed");
}

TEST_F(DefinitionDisplay, RowDeletedMeanwhileKeepsTheEntryShownBefore) {
    const qint64 chat = idOf("chat"), chien = idOf("chien");
    ASSERT_TRUE(show(chat));
    const QString page = w->contenu;
    app.DB->execute("DELETE FROM Verbaro WHERE ID = ?", {chien});
    testsupport::BoxReader boxes;
    select(chien);
    w->AfficheDef();
    EXPECT_EQ(app.CurrentID, chat);
    EXPECT_EQ(app.CurrentNom, "chat");
    EXPECT_EQ(w->contenu, page);
    EXPECT_EQ(w->ChampMot()->text(), "chat");
    EXPECT_EQ(boxes.count, 0);
}

TEST_F(DefinitionDisplay, NoSelectionSelectsTheLastRowAndReadsNothing) {
    w->ListeMots()->selectionModel()->clearSelection();
    w->ListeMots()->selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
    app.CurrentID = 0;
    w->AfficheDef();
    EXPECT_EQ(app.CurrentID, 0);
    EXPECT_TRUE(w->contenu.isEmpty());
    const QModelIndexList rows = w->ListeMots()->selectionModel()->selectedRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().row(), w->listModel()->rowCount() - 1);
}

TEST_F(DefinitionDisplay, SoundPlaysThroughTheChosenPlayerOrSaysWhyItCannotWithoutOutput) {
    const qint64 chien = idOf("chien");
    app.DB->execute("UPDATE Verbaro SET son = ?, sonname = 'ouaf; rm -rf x.mp3' WHERE ID = ?",
                    {testsupport::patternedBytes(3000), chien});
    ASSERT_TRUE(show(chien));
    const QString copy = tempPath("mp3", chien);
    ASSERT_TRUE(QFile::exists(copy));

    // An outside player gets the file as one argument, never through a shell.
    const QString player = folder.file("player.sh"), out = folder.file("args.txt");
    QFile script(player);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(out).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    app.PlayerAudio = player;
    testsupport::BoxReader boxes;
    w->JoueSon()->click();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(out).size() > 0; }));
    EXPECT_EQ(QString::fromUtf8(fileBytes(out)), copy + "\n");
    EXPECT_TRUE(w->JoueSon()->isVisible());

    // Built-in playback with no audio output: nothing starts, and the box says the sound
    // cannot be played.
    app.PlayerAudio.clear();
    if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "this machine has an audio output";
    i18n::SwitchLanguage(app, 2);
    EXPECT_EQ(boxes.count, 0);
    w->JoueSon()->click();
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.title, app.Str_Attention);
    EXPECT_EQ(boxes.text, app.Msg_FichierSonIncompatible);
    EXPECT_FALSE(app.Msg_FichierSonIncompatible.isEmpty());
    EXPECT_TRUE(w->JoueSon()->isVisible());
    EXPECT_FALSE(w->ArretSon()->isVisible());
}
