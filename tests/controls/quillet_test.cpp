// The rich-text editor control with the real web engine and the real CKEditor copied beside
// the program by the build: the page it writes, the messages from the page, the commands to it.
#include "controls/quillet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "controls/quilletvw.h"
#include "pages/definition_page.h"
#include "support/script_value.h"
#include "support/test_support.h"
#include "support/wait_until.h"

namespace {

class QuilletTest : public ::testing::Test {
protected:
    void SetUp() override {
        Quilletvw::setResourcesFolder(testsupport::binaryDir());
        app.Langue = 1;
    }

    // Shows the control with a page holding the content and waits until its editor is ready.
    void openEditor(Quillet &q, const QString &html = QString()) {
        q.resize(600, 400);
        QSignalSpy ready(&q, &Quillet::ckReady);
        q.show();
        q.reloadEditor(html);
        ASSERT_TRUE(ready.wait(30000));
        ASSERT_TRUE(waitUntil([&] { return evaluate(q, "myCKE.status").toString() == "ready"; }, 20000));
    }

    QVariant evaluate(Quillet &q, const QString &script) {
        return testsupport::scriptValue(q.Quilletvw1(), script, 20000);
    }

    Verbaro app;
};

QString literal(const QString &text) { return "'" + pages::escapeScriptString(text) + "'"; }

}  // namespace

TEST_F(QuilletTest, LoadsTheRealEditorFromItsOwnPageFile) {
    Quillet q;
    QStringList errors;
    QObject::connect(&q, &Quillet::ckError, [&](const QString &m) { errors << m; });
    openEditor(q, "<p>Bonjour</p>");
    EXPECT_EQ(q.ckVersion(), "4.22.1 (Standard)");
    EXPECT_TRUE(q.editorUsable());
    EXPECT_EQ(app.ckFolderNewDic, QDir(testsupport::binaryDir()).filePath("ckeditor"));
    // The page file lives in the private temporary folder under its own number.
    Quilletvw *v = q.Quilletvw1();
    EXPECT_EQ(QFileInfo(v->htmlFile()).fileName(), QString("quillet%1.html").arg(v->ckInst()));
    EXPECT_EQ(v->ckSkin, "moono-lisa");
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    EXPECT_EQ(evaluate(q, "myCKE.config.language").toString(), "fr");
    EXPECT_EQ(evaluate(q, "myCKE.getData()").toString(), "<p>Bonjour</p>");
    // The pane's own settings hold from the reload on: the source button stays.
    EXPECT_FALSE(evaluate(q, "myCKE.config.removeButtons").toString().contains("Source"));

    // A reload writes a new page under the next number and removes the previous one.
    const QString first = v->htmlFile();
    QSignalSpy ready(&q, &Quillet::ckReady);
    q.ckToolbar = "toolbar_small.js";  // absent here: the built-in toolbar is used
    q.reloadEditor("<p>Deux</p>");
    ASSERT_TRUE(ready.wait(30000));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(v->htmlFile()));
    EXPECT_EQ(errors, QStringList{"Toolbar File toolbar_small.js not found, default used !"});
    EXPECT_TRUE(q.editorUsable());
}

TEST_F(QuilletTest, EachPageFollowsTheSettingsOfItsReload) {
    const struct {
        QString skin;
        bool readOnly;
        qint64 startupMode;
        QString skinAfter, mode;
    } cases[] = {
        {"Moono-Lisa", false, 0, "moono-lisa", "wysiwyg"},
        {"moono", true, 1, "moono", "source"},
        {"", false, -1, "moono-lisa", "source"},
    };
    for (const auto &c : cases) {
        Quillet q;
        q.ckSkin = c.skin;
        q.ckIsReadOnly = c.readOnly;
        q.ckStartupMode = c.startupMode;
        openEditor(q, "<p>x</p>");
        EXPECT_EQ(q.Quilletvw1()->ckSkin, c.skinAfter);
        EXPECT_EQ(evaluate(q, "myCKE.config.skin").toString(), c.skinAfter);
        EXPECT_EQ(evaluate(q, "myCKE.readOnly").toBool(), c.readOnly);
        EXPECT_EQ(evaluate(q, "myCKE.mode").toString(), c.mode);
    }
}

TEST_F(QuilletTest, ContentReachesTheEditorAsTextNotMarkup) {
    Quillet q;
    openEditor(q, "<p>&lt;b&gt;gras&lt;/b&gt; </textarea><script>window.escaped = 1;</script> &amp;</p>");
    const QString data = evaluate(q, "myCKE.getData()").toString();
    EXPECT_TRUE(data.contains("&lt;b&gt;gras&lt;/b&gt;")) << qPrintable(data);
    EXPECT_FALSE(data.contains("<b>"));
    EXPECT_TRUE(evaluate(q, "typeof window.escaped").toString() == "undefined");
}

TEST_F(QuilletTest, TheChannelCarriesEveryContentByteForByte) {
    Quillet q;
    openEditor(q);
    QString long1;
    for (int i = 0; i < 700; ++i) long1 += QString::fromUtf8("Жук  \u65e5\u672c\t%20\r\n");
    const QString cases[] = {
        QString(),
        "   leading and trailing   ",
        "a\r\nb\rc\nd\n\n\ne",
        "tabs\t\tand  runs   of    spaces",
        "</textarea><script>x</script> &lt;b&gt; &amp;amp; \"quotes\" 'single' \\ back",
        QString::fromUtf8("Кириллица и 日本語のテキスト, emoji \U0001F600"),
        long1,                      // several parts, cut inside encoded characters
        QString(3999, QChar('a')),  // one message
        QString(4000, QChar('b')),  // one part
    };
    for (const QString &text : cases) {
        QSignalSpy data(&q, &Quillet::ckDataChanged);
        q.Quilletvw1()->runJavaScript("chunkCKE(" + literal(text) + ")");
        ASSERT_TRUE(data.wait(20000)) << text.size();
        ASSERT_EQ(data.size(), 1);
        EXPECT_EQ(data.at(0).at(0).toString(), text) << text.size();
        EXPECT_EQ(q.rawHTML(), text);
    }
}

TEST_F(QuilletTest, ALostPartIsReportedAndNothingOfTheContentIsDelivered) {
    Quillet q;
    openEditor(q);
    QSignalSpy data(&q, &Quillet::ckDataChanged);
    QSignalSpy incomplete(&q, &Quillet::ckDataIncomplete);
    q.Quilletvw1()->runJavaScript(
        "(function() { var send = post; post = function(m) { if (m.indexOf('ckChunk0001=') !== 0) send(m); };"
        " chunkCKE(" +
        literal(QString(9000, QChar('z'))) + "); post = send; })()");
    ASSERT_TRUE(incomplete.wait(20000));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(q.rawHTML().isEmpty());
    // A user who types the old marker is not taken for a lost part.
    q.Quilletvw1()->runJavaScript("chunkCKE('<p>*Quillet chunks incomplete*</p>')");
    ASSERT_TRUE(data.wait(20000));
    EXPECT_EQ(data.at(0).at(0).toString(), "<p>*Quillet chunks incomplete*</p>");
    EXPECT_EQ(incomplete.size(), 1);
}

TEST_F(QuilletTest, CommandsChangeTheContentAndTheWholeContentComesBack) {
    Quillet q;
    openEditor(q, "<p>d\u00e9but</p>");
    QSignalSpy changed(&q, &Quillet::ckDataChanged);
    q.loadData("<p>un 'deux' \"trois\" \\ quatre</p>\r\n<p>cinq</p>", true);
    ASSERT_TRUE(waitUntil([&] { return !q.Quilletvw1()->scrollWhenReady(); }, 20000));
    EXPECT_EQ(evaluate(q, "myCKE.getData()").toString(), "<p>un 'deux' \"trois\" \\ quatre</p><p>cinq</p>");
    q.insertText("six\tsept");
    ASSERT_TRUE(waitUntil([&] { return q.rawHTML().contains("six"); }, 20000));
    q.insertHTML("<b>huit</b>\r\n<i>neuf</i>");  // the line end is removed, not replaced
    ASSERT_TRUE(waitUntil([&] { return q.rawHTML().contains("<b>huit</b><i>neuf</i>"); }, 20000))
        << qPrintable(q.rawHTML());

    QSignalSpy whole(&q, &Quillet::wholeContent);
    q.ExecuteJS();
    ASSERT_TRUE(whole.wait(20000));
    EXPECT_EQ(whole.at(0).at(0).toString(), evaluate(q, "myCKE.getData()").toString());
    EXPECT_EQ(q.rawHTML(), whole.at(0).at(0).toString());
}

TEST_F(QuilletTest, WithoutTheEditorFolderTheErrorIsRaisedAndTheEditorIsUnusable) {
    testsupport::TempFolder empty;
    Quilletvw::setResourcesFolder(empty.path());  // no "ckeditor" there, nor beside the test program
    Quillet q;
    QStringList errors;
    QObject::connect(&q, &Quillet::ckError, [&](const QString &m) { errors << m; });
    q.show();
    q.reloadEditor("<p>x</p>");
    EXPECT_EQ(errors.value(0), "'ckeditor' subfolder not found in application folder");
    EXPECT_FALSE(q.editorUsable());
    QSignalSpy failed(&q, &Quillet::wholeContentFailed);
    ASSERT_TRUE(waitUntil([&] { return !q.Quilletvw1()->url().isEmpty(); }, 20000));
    q.ExecuteJS();
    EXPECT_TRUE(failed.wait(20000));
}

// The editor's page reads the open dictionary's pictures folder, not the rest of its folder.
TEST_F(QuilletTest, ThePageReadsOnlyThePicturesFolderOfTheDictionarysFolder) {
    testsupport::TempFolder dir;
    testsupport::writeFile(dir.file("essai_img/dedans.png"), testsupport::pictureBytes(40, 30, Qt::blue));
    testsupport::writeFile(dir.file("beside.png"), testsupport::pictureBytes(45, 35, Qt::yellow));
    app.DossierDuDico = dir.path() + "/";
    app.DicoDossierImages = "essai_img";
    Quillet q;
    openEditor(q, "<p><img src='" + QUrl::fromLocalFile(dir.file("essai_img/dedans.png")).toString() +
                      "' /><img src='" + QUrl::fromLocalFile(dir.file("beside.png")).toString() + "' /></p>");
    // The natural widths of the edited pictures once both are settled, in their order.
    const QString widths =
        "(function () { var d = myCKE.document && myCKE.document.$; if (!d) return '';"
        " var all = Array.from(d.images); return all.length === 2 && all.every(function (i) {"
        " return i.complete; }) ? all.map(function (i) { return i.naturalWidth; }).join(',') : ''; })()";
    ASSERT_TRUE(waitUntil([&] { return !evaluate(q, widths).toString().isEmpty(); }));
    EXPECT_EQ(evaluate(q, widths).toString(), "40,0");
}

// The owner's timer runs the viewer's timer handler at each timeout, which marks the editor's
// data as not found; a timer replaced by another no longer runs it.
// An editor page whose script never ends gives way to the next page of the pane, which reads
// what the one before could: the dictionary's pictures, not a file beside them.
TEST_F(QuilletTest, AnEditorPageThatNeverAnswersGivesWayToTheNextOne) {
    testsupport::TempFolder dir;
    testsupport::writeFile(dir.file("essai_img/dedans.png"), testsupport::pictureBytes(40, 30, Qt::blue));
    testsupport::writeFile(dir.file("beside.png"), testsupport::pictureBytes(45, 35, Qt::yellow));
    app.DossierDuDico = dir.path() + "/";
    app.DicoDossierImages = "essai_img";
    Quillet q;
    openEditor(q, "<p>Un</p>");
    q.Quilletvw1()->setGiveWayMs(300);
    evaluate(q, "setTimeout(function () { for (;;) {} }, 0); 1");
    ASSERT_TRUE(
        waitUntil([&] { return !testsupport::scriptAnswer(q.Quilletvw1(), "1", 500).has_value(); }, 20000));
    QSignalSpy stopped(q.Quilletvw1(), &platform::HTMLViewer::pageStopped);
    QSignalSpy ready(&q, &Quillet::ckReady);
    const QString pictures = "<p><img src=\"" + QUrl::fromLocalFile(dir.file("essai_img/dedans.png")).toString() +
                             "\" /><img src=\"" + QUrl::fromLocalFile(dir.file("beside.png")).toString() +
                             "\" /></p>";
    q.reloadEditor("<p>Deux</p>" + pictures);
    ASSERT_TRUE(ready.wait(kSlowWaitMs));
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_TRUE(evaluate(q, "myCKE.getData()").toString().startsWith("<p>Deux</p>"));
    // The natural widths of the edited pictures once both are settled, in their order.
    const QString widths =
        "(function () { var d = myCKE.document && myCKE.document.$; if (!d) return '';"
        " var all = Array.from(d.images); return all.length === 2 && all.every(function (i) {"
        " return i.complete; }) ? all.map(function (i) { return i.naturalWidth; }).join(',') : ''; })()";
    ASSERT_TRUE(waitUntil([&] { return !evaluate(q, widths).toString().isEmpty(); }));
    EXPECT_EQ(evaluate(q, widths).toString(), "40,0");
}

TEST_F(QuilletTest, TheOwnersTimerMarksTheEditorDataAsNotFound) {
    Quilletvw v;
    EXPECT_EQ(v.QuilletTimer(), nullptr);
    QTimer first, second;
    first.setSingleShot(true);
    second.setSingleShot(true);
    v.setQuilletTimer(&first);
    EXPECT_EQ(v.QuilletTimer(), &first);
    app.ckDataFound = true;
    first.start(0);
    ASSERT_TRUE(waitUntil([&] { return !app.ckDataFound; }));

    v.setQuilletTimer(&second);
    app.ckDataFound = true;
    QSignalSpy fired(&first, &QTimer::timeout);
    first.start(0);
    ASSERT_TRUE(fired.wait());
    EXPECT_TRUE(app.ckDataFound);
    second.start(0);
    ASSERT_TRUE(waitUntil([&] { return !app.ckDataFound; }));
}
