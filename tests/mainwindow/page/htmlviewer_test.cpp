// The HTML viewer of the platform layer, with the real web engine: pages from strings and
// files, large pages through a temporary file, JavaScript results, and links handed to the
// program instead of being followed.
#include "platform/widgets/htmlviewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <algorithm>
#include <csignal>

#include "platform/temp_folder.h"
#include "support/modal_watch.h"
#include "support/renderer_peak.h"
#include "support/script_value.h"
#include "support/test_support.h"
#include "support/wait_until.h"

namespace {

// As the program does at start-up, before the application object exists.
const bool schemesRegistered = [] {
    platform::HTMLViewer::registerLinkSchemes({QStringLiteral("ext"), QStringLiteral("exts")});
    return true;
}();

class HtmlViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer.resize(400, 300);
        viewer.show();
    }

    // Loads a page and waits for its end; true when it loaded.
    bool load(const std::function<void()> &start) {
        QSignalSpy done(&viewer, &platform::HTMLViewer::documentComplete);
        start();
        return done.wait(kSlowWaitMs) && done.takeFirst().at(1).toBool();
    }

    QVariant evaluate(const QString &script) { return testsupport::scriptValue(&viewer, script); }

    // A press of the left button on the element of this id, as a user does.
    void press(const QString &id) {
        const QVariantList at = evaluate("var r = document.getElementById('" + id +
                                         "').getBoundingClientRect();"
                                         "[Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]")
                                    .toList();
        ASSERT_EQ(at.size(), 2);
        const QPoint spot(at[0].toInt(), at[1].toInt());
        QTest::mouseMove(viewer.windowHandle(), spot);
        QTest::mouseClick(viewer.windowHandle(), Qt::LeftButton, {}, spot);
    }

    platform::HTMLViewer viewer;
};

}  // namespace

TEST_F(HtmlViewerTest, LoadsAStringReportsItsTitleAndRunsJavaScript) {
    QSignalSpy titles(&viewer, &platform::HTMLViewer::pageTitleChanged);
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(
            QStringLiteral("<html><head><title>Entrée</title></head><body>"
                           "<p id='p'>été</p></body></html>"));
    }));
    ASSERT_TRUE(waitUntil([&] { return !titles.isEmpty(); }));
    EXPECT_EQ(titles.last().at(0).toString(), QStringLiteral("Entrée"));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('p').textContent")).toString(),
              QStringLiteral("été"));
    EXPECT_EQ(evaluate(QStringLiteral("6 * 7")).toInt(), 42);
    EXPECT_TRUE(viewer.largePageFile().isEmpty());
}

TEST_F(HtmlViewerTest, LoadsAFileAndAPageTooLargeForAString) {
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("page.html"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p id='p'>fichier</p></body></html>");
    f.close();
    ASSERT_TRUE(load([&] { viewer.loadFile(path); }));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('p').textContent")).toString(), "fichier");

    // Well above the 2 MB that a string load refuses.
    const QString filler(3 * 1024 * 1024, QLatin1Char('x'));
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(
            QStringLiteral("<html><body><p id='p'>%1</p><p id='end'>fin</p></body></html>").arg(filler));
    }));
    EXPECT_FALSE(viewer.largePageFile().isEmpty());
    EXPECT_TRUE(QFile::exists(viewer.largePageFile()));
    // In the private temporary folder, where the page's relative addresses then resolve, never in
    // the shared one where anyone could put files beside it.
    EXPECT_EQ(QFileInfo(viewer.largePageFile()).absolutePath(),
              QFileInfo(platform::privateTempFolder()).absoluteFilePath());
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('p').textContent.length")).toInt(),
              filler.size());
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('end').textContent")).toString(), "fin");
}

TEST_F(HtmlViewerTest, APageOfNonAsciiTextIsMeasuredAsEncoded) {
    // 1 MB of text in UTF-8, more than 2 MB once percent-encoded.
    const QString kana(350 * 1024, QChar(0x3042));
    ASSERT_TRUE(load(
        [&] { viewer.loadHtml(QStringLiteral("<html><body><p id='p'>%1</p></body></html>").arg(kana)); }));
    EXPECT_FALSE(viewer.largePageFile().isEmpty());
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('p').textContent.length")).toInt(),
              kana.size());
}

// Pages of a megabyte and more of ordinary markup, within the program's limits, each with its
// relative addresses based in the private folder as the shown definitions are: each shows whole,
// whatever share of its bytes the engine's address of a page given as text would encode.
TEST_F(HtmlViewerTest, EveryPageWithinTheLimitsShowsWhole) {
    const QUrl base = QUrl::fromLocalFile(platform::tempFilePath(QStringLiteral("verbaro3temp_page.html")));
    // The longest page given as text, every byte of it encoded but its two paragraphs.
    const int blanks = int(platform::HTMLViewer::kLargePage) - 24;
    const struct {
        const char *name;
        const char *piece;
        int times;
        int elements;
    } pages[] = {
        {"paragraphs", "<p class=\"x\">a b</p>", 55'000, 55'002},  // 1.1 MB
        {"date fields", "<input type=date>", 90'000, 90'002},      // 1.5 MB
        {"blanks", " ", blanks, 2},
    };
    for (const auto &p : pages) {
        const QString html = QStringLiteral("<p>zztop</p>") + QString::fromLatin1(p.piece).repeated(p.times) +
                             QStringLiteral("<p>zzend</p>");
        ASSERT_TRUE(load([&] { viewer.loadHtml(html, base); })) << p.name;
        EXPECT_TRUE(evaluate(QStringLiteral("document.body.textContent.startsWith('zztop')")).toBool())
            << p.name;
        EXPECT_TRUE(evaluate(QStringLiteral("document.body.textContent.endsWith('zzend')")).toBool())
            << p.name;
        EXPECT_EQ(evaluate(QStringLiteral("document.body.getElementsByTagName('*').length")).toInt(),
                  p.elements)
            << p.name;
    }
    EXPECT_TRUE(viewer.largePageFile().isEmpty());  // the last one was given as text
}

// A page asked of the viewer that cannot be loaded says so in its place, with the engine's
// reason, and the next page shows as any other. A page that another took the place of before it
// loaded, and a page that goes somewhere else by itself once loaded, are no failures.
TEST_F(HtmlViewerTest, APageThatCannotBeLoadedSaysSoInItsPlace) {
    viewer.setFailedText(QStringLiteral("Not loaded."));
    QSignalSpy failed(&viewer, &platform::HTMLViewer::pageFailed);
    const QString missing =
        QDir(platform::privateTempFolder()).filePath(QStringLiteral("verbaro_no_such_page.html"));
    const QString shownText = QStringLiteral("document.body ? document.body.innerText : ''");
    viewer.loadFile(missing);
    ASSERT_TRUE(failed.wait(kSlowWaitMs));
    ASSERT_TRUE(
        waitUntil([&] { return evaluate(shownText).toString().startsWith(QStringLiteral("Not loaded.")); }));
    EXPECT_TRUE(evaluate(shownText).toString().contains(QStringLiteral("ERR_FILE_NOT_FOUND")));
    ASSERT_TRUE(load([&] { viewer.loadHtml(QStringLiteral("<p id='p'>article</p>")); }));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('p').textContent")).toString(), "article");

    // Taken over while it loads: a large page, then a small one once the large one has started.
    QSignalSpy started(&viewer, &QWebEngineView::loadStarted);
    viewer.loadHtml(QStringLiteral("<p>").repeated(300'000));
    ASSERT_TRUE(started.wait(kSlowWaitMs));
    viewer.loadHtml(QStringLiteral("<p id='p'>second</p>"));
    ASSERT_TRUE(waitUntil([&] {
        return evaluate(QStringLiteral(
                            "document.getElementById('p') ? document.getElementById('p').textContent : ''"))
                   .toString() == QStringLiteral("second");
    }));
    // Loaded, then going by itself to a page that is not there.
    QSignalSpy done(&viewer, &platform::HTMLViewer::documentComplete);
    viewer.loadHtml(QStringLiteral("<p id='p'>gone</p><script>onload = function () { setTimeout(function () {"
                                   " location.href = '%1'; }, 0); };</script>")
                        .arg(QUrl::fromLocalFile(missing).toString()));
    ASSERT_TRUE(waitUntil([&] { return done.size() >= 2; }, kSlowWaitMs));
    EXPECT_TRUE(done.at(0).at(1).toBool());
    EXPECT_FALSE(done.at(1).at(1).toBool());
    QTest::qWait(0);  // (a failure is told once the engine's signal is over)
    EXPECT_EQ(failed.size(), 1);
}

// The renderer of a page whose memory grows without end is ended at the viewer's ceiling, not long
// past it: the page says so, and the next page shows as any other (under the ceiling, as every
// ordinary page).
TEST_F(HtmlViewerTest, ARendererPastTheMemoryCeilingIsEndedAndThePageSaysSo) {
    constexpr qint64 kCeiling = qint64(300) << 20;
    // What a renderer may grow by between two looks at it, on a loaded machine.
    constexpr qint64 kPastTheCeiling = qint64(200) << 20;
    viewer.setEndedText(QStringLiteral("Ended."));
    viewer.setMemoryCeiling(kCeiling);
    testsupport::RendererPeak peak(&viewer, 2 * kCeiling + kPastTheCeiling);
    QSignalSpy ended(&viewer, &platform::HTMLViewer::pageEnded);
    QSignalSpy reached(&viewer, &platform::HTMLViewer::memoryCeilingReached);
    // 4 MB more every 20 ms, up to 1.5 GB.
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(
            QStringLiteral("<p>grows</p><script>var kept = []; (function grow() {"
                           " if (kept.length >= 384) return;"
                           " kept.push(new Float64Array(1 << 19).fill(kept.length));"
                           " setTimeout(grow, 20); })();</script>"));
    }));
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, kSlowWaitMs));
    EXPECT_FALSE(peak.endedBySafety());
    ASSERT_EQ(reached.size(), 1);
    peak.note(reached.first().at(0).toLongLong());
    EXPECT_GT(peak.peak(), kCeiling);
    EXPECT_LE(peak.peak(), kCeiling + kPastTheCeiling);
    ASSERT_TRUE(waitUntil([&] {
        return testsupport::scriptAnswer(&viewer,
                                         QStringLiteral("document.body ? document.body.innerText : ''"), 500)
                   .value_or(QVariant())
                   .toString() == QStringLiteral("Ended.");
    }));
    ASSERT_TRUE(load([&] { viewer.loadHtml(QStringLiteral("<p id='p'>article</p>")); }));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('p').textContent")).toString(), "article");
    EXPECT_EQ(ended.size(), 1);
}

TEST_F(HtmlViewerTest, ClickedLinksAreHandedOverAndNeverFollowed) {
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(
            QStringLiteral("<html><body><a id='a' href='https://example.org/entree?id=42'>lien</a>"
                           "<a id='b' href='https://example.org/x' target='_blank'>web</a>"
                           "<p id='p'>page</p></body></html>"));
    }));
    const QUrl before = viewer.url();
    QSignalSpy links(&viewer, &platform::HTMLViewer::linkClicked);
    evaluate(QStringLiteral("document.getElementById('a').click(); 1"));
    ASSERT_TRUE(waitUntil([&] { return links.size() == 1; }));
    EXPECT_EQ(links.at(0).at(0).toUrl(), QUrl(QStringLiteral("https://example.org/entree?id=42")));
    // A link to another window opens one only at the user's press.
    press(QStringLiteral("b"));
    ASSERT_TRUE(waitUntil([&] { return links.size() == 2; }));
    EXPECT_EQ(links.at(1).at(0).toUrl(), QUrl(QStringLiteral("https://example.org/x")));
    // Still the same page: each click's navigation was refused when linkClicked came.
    EXPECT_EQ(viewer.url(), before);
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('p').textContent")).toString(), "page");
}

TEST_F(HtmlViewerTest, LinksOfTheProgramsOwnSchemesAreHandedOverToo) {
    ASSERT_TRUE(schemesRegistered);
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(
            QStringLiteral("<html><body><a id='a' href='ext://example.org/page'>web</a>"
                           "<a id='b' href='exts://example.org/s'>web</a><p id='p'>page</p></body></html>"));
    }));
    QSignalSpy links(&viewer, &platform::HTMLViewer::linkClicked);
    evaluate(QStringLiteral("document.getElementById('a').click(); 1"));
    evaluate(QStringLiteral("document.getElementById('b').click(); 1"));
    ASSERT_TRUE(waitUntil([&] { return links.size() == 2; }, 5000)) << links.size();
    EXPECT_EQ(links.at(0).at(0).toUrl().scheme(), QStringLiteral("ext"));
    EXPECT_EQ(links.at(1).at(0).toUrl().toString(), QStringLiteral("exts://example.org/s"));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('p').textContent")).toString(), "page");
}

TEST_F(HtmlViewerTest, LinksToANumberInThePageAreHandedOverToo) {
    const QUrl base = QUrl::fromLocalFile(platform::tempFilePath(QStringLiteral("viewer_base.html")));
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(
            QStringLiteral("<html><body><a id='a' href='#12'>chien</a><a id='n' href='#fin'>fin</a>"
                           "<div style='height: 3000px'></div><p id='fin'>fin</p></body></html>"),
            base);
    }));
    QSignalSpy links(&viewer, &platform::HTMLViewer::linkClicked);
    press(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return links.size() == 1; }));
    EXPECT_EQ(links.at(0).at(0).toUrl().fragment(), QStringLiteral("12"));
    EXPECT_TRUE(links.at(0).at(0).toUrl().isLocalFile());
    // A named place of the page is still reached by scrolling.
    evaluate(QStringLiteral("document.getElementById('n').click(); 1"));
    EXPECT_TRUE(waitUntil([&] { return evaluate(QStringLiteral("window.scrollY")).toInt() > 0; }));
    EXPECT_EQ(links.size(), 1);
}

TEST_F(HtmlViewerTest, LocalPagesCannotReachRemoteAddresses) {
    QWebEngineSettings *s = viewer.page()->settings();
    EXPECT_FALSE(s->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_TRUE(s->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
}

TEST_F(HtmlViewerTest, KeysGoThroughTheKeyHandlerWhichMayKeepThem) {
    ASSERT_TRUE(
        load([&] { viewer.loadHtml(QStringLiteral("<html><body><input id='i' autofocus></body></html>")); }));
    QStringList seen;
    viewer.setKeyHandler([&](QKeyEvent *e) {
        seen << e->text();
        return e->key() == Qt::Key_X;  // keeps X from the page
    });
    QWidget *target = viewer.focusProxy();
    ASSERT_NE(target, nullptr);
    for (auto [key, text] : {std::pair{Qt::Key_X, "x"}, std::pair{Qt::Key_Y, "y"}}) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(target, &e);
    }
    EXPECT_EQ(seen, (QStringList{"x", "y"}));
}

TEST_F(HtmlViewerTest, PrintsThePageOnAPrinter) {
    ASSERT_TRUE(
        load([&] { viewer.loadHtml(QStringLiteral("<html><body><h1>Impression</h1></body></html>")); }));
    testsupport::TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.file(QStringLiteral("page.pdf")));
    QSignalSpy finished(&viewer, &QWebEngineView::printFinished);
    viewer.printOn(&printer);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, kSlowWaitMs));
    EXPECT_TRUE(finished.first().at(0).toBool());
    QFile pdf(folder.file(QStringLiteral("page.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

// A link handed over after the user's press waits for the page to tell which link the press was
// on, but only so long: a page held meanwhile (here in a box of its own, shown at the press,
// while it hands over another link) holds neither that link nor the later ones, and the press
// counts for no link.
TEST_F(HtmlViewerTest, ALinkWaitsForThePageToTellThePressesLinkOnlySoLong) {
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(QStringLiteral(
            "<html><body><a id='a' href='https://example.org/a' style='font-size:40px'>lien</a>"
            "<a id='b' href='https://example.org/b'>autre</a><script>"
            "document.getElementById('a').addEventListener('click', function (e) { e.preventDefault();"
            " document.getElementById('b').click(); alert('tenu'); });</script></body></html>"));
    }));
    QSignalSpy links(&viewer, &platform::HTMLViewer::linkClicked);
    bool handedWhileHeld = false;
    testsupport::ModalWatch watch([&](QWidget *modal) -> testsupport::ModalWatch::Answer {
        if (!qobject_cast<QMessageBox *>(modal)) return {};
        return [&](QWidget *box) {
            handedWhileHeld = waitUntil([&] { return !links.isEmpty(); }, kSlowWaitMs);
            testsupport::closeWindow(box);
        };
    });
    const QVariantList at =
        evaluate(QStringLiteral("var r = document.getElementById('a').getBoundingClientRect();"
                                "[Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]"))
            .toList();
    ASSERT_EQ(at.size(), 2);
    const QPoint spot(at[0].toInt(), at[1].toInt());
    QTest::mouseMove(viewer.windowHandle(), spot);
    QTest::mouseClick(viewer.windowHandle(), Qt::LeftButton, {}, spot);
    ASSERT_TRUE(waitUntil([&] { return !links.isEmpty() && watch.idle(); }, kSlowWaitMs));
    EXPECT_TRUE(handedWhileHeld);
    EXPECT_EQ(links.at(0).at(0).toUrl(), QUrl(QStringLiteral("https://example.org/b")));
    EXPECT_FALSE(viewer.takeUserGesture(QUrl(QStringLiteral("https://example.org/b"))));
    // The page free again: a link it hands over comes.
    evaluate(QStringLiteral("document.getElementById('b').click(); 1"));
    EXPECT_TRUE(waitUntil([&] { return links.size() == 2; }));
}

namespace {
// A page whose script, once the page has loaded and told so in its title, never ends.
const char kEndlessPage[] =
    "<html><head><title>boucle</title></head><body><p id='p'>boucle</p>"
    "<script>setTimeout(function () { for (;;) {} }, 0)</script></body></html>";

// True when the process is gone (or was never there).
bool processGone(qint64 pid) { return pid <= 0 || ::kill(pid_t(pid), 0) != 0; }
}  // namespace

// A page whose script never ends keeps its renderer busy: the next page asked is shown all the
// same, in a new renderer, the old one is ended, and the window answers all along.
TEST_F(HtmlViewerTest, APageThatNeverAnswersGivesWayToTheNextPage) {
    viewer.setGiveWayMs(300);
    ASSERT_TRUE(load([&] { viewer.loadHtml(QString::fromLatin1(kEndlessPage)); }));
    // The page no longer answers anything.
    ASSERT_TRUE(waitUntil(
        [&] { return !testsupport::scriptAnswer(&viewer, QStringLiteral("1"), 500).has_value(); }, 20000));
    const qint64 busy = viewer.page()->renderProcessPid();

    QSignalSpy stopped(&viewer, &platform::HTMLViewer::pageStopped);
    QSignalSpy done(&viewer, &platform::HTMLViewer::documentComplete);
    bool answeredBeforeThePage = false;
    QTimer::singleShot(0, &viewer, [&] { answeredBeforeThePage = done.isEmpty(); });
    // The new engine page reads what the one before could, and nothing else: a picture of a
    // folder the viewer may read shows, one of another folder does not.
    testsupport::TempFolder readable, outside;
    testsupport::writeFile(readable.file(QStringLiteral("own.png")),
                           testsupport::pictureBytes(30, 20, Qt::darkGreen));
    testsupport::writeFile(outside.file(QStringLiteral("secret.png")),
                           testsupport::pictureBytes(40, 10, Qt::darkGreen));
    viewer.setReadableFolders({readable.path()});
    viewer.loadHtml(QStringLiteral("<html><body><p id='p'>suite</p><img id='own' src='%1'><img id='far' src='%2'>"
                                   "</body></html>")
                        .arg(QUrl::fromLocalFile(readable.file(QStringLiteral("own.png"))).toString(),
                             QUrl::fromLocalFile(outside.file(QStringLiteral("secret.png"))).toString()),
                    QUrl::fromLocalFile(platform::tempFilePath(QStringLiteral("viewer_base.html"))));
    ASSERT_TRUE(waitUntil(
        [&] {
            return testsupport::scriptAnswer(&viewer,
                                             QStringLiteral("document.getElementById('p').textContent"), 200)
                       .value_or(QVariant())
                       .toString() == QStringLiteral("suite");
        },
        kSlowWaitMs));
    EXPECT_TRUE(answeredBeforeThePage);
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_NE(viewer.page()->renderProcessPid(), busy);
    EXPECT_TRUE(waitUntil([&] { return processGone(busy); }, kSlowWaitMs));
    ASSERT_TRUE(waitUntil([&] {
        return evaluate(QStringLiteral("Array.from(document.images).every(function (i) { return i.complete; })"))
            .toBool();
    }));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('own').naturalWidth")).toInt(), 30);
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('far').naturalWidth")).toInt(), 0);

    // The new page is the viewer's own: its links still reach the program.
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(
            QStringLiteral("<html><body><a id='a' href='https://example.org/x'>x</a></body></html>"));
    }));
    QSignalSpy links(&viewer, &platform::HTMLViewer::linkClicked);
    evaluate(QStringLiteral("document.getElementById('a').click(); 1"));
    EXPECT_TRUE(waitUntil([&] { return links.size() == 1; }));
}

// A page whose script loops as the page is left, whatever tells it so, gives way to the page
// asked next, the first time it is asked.
TEST_F(HtmlViewerTest, APageThatLoopsAsItIsLeftGivesWayToThePageAskedNext) {
    viewer.setGiveWayMs(300);
    const struct {
        const char *name, *script;
    } cases[] = {
        {"pagehide and unload", "addEventListener('pagehide', function () { for (;;) {} });"
                                "addEventListener('unload', function () { for (;;) {} });"},
        {"pagehide, in the capture", "addEventListener('pagehide', function () { for (;;) {} }, true);"},
        {"unload, as a property", "window.onunload = function () { for (;;) {} };"},
        {"going out of sight",
         "document.addEventListener('visibilitychange', function () {"
         " if (document.visibilityState === 'hidden') for (;;) {} });"},
        {"beforeunload", "window.onbeforeunload = function () { for (;;) {} };"},
        {"a frame's unload, from the page",
         "var f = document.createElement('iframe'); document.body.appendChild(f);"
         "f.contentWindow.addEventListener('unload', function () { for (;;) {} });"},
    };
    int n = 0;
    for (const auto &c : cases) {
        ASSERT_TRUE(load([&] {
            viewer.loadHtml(QStringLiteral("<html><body><p id='p'>départ</p><script>%1</script></body></html>")
                                .arg(QString::fromLatin1(c.script)));
        })) << c.name;
        const QString next = QStringLiteral("suite %1").arg(++n);
        viewer.loadHtml(QStringLiteral("<html><body><p id='p'>%1</p></body></html>").arg(next));
        EXPECT_TRUE(waitUntil(
            [&] {
                return testsupport::scriptAnswer(&viewer, QStringLiteral("document.getElementById('p').textContent"),
                                                 200)
                           .value_or(QVariant())
                           .toString() == next;
            },
            20000))
            << c.name;
    }
}

// A page's own handlers of its leaving are not run: what they would write, the next page of the
// same place does not read.
TEST_F(HtmlViewerTest, APagesOwnHandlersOfItsLeavingAreNotRun) {
    const QUrl base = QUrl::fromLocalFile(platform::tempFilePath(QStringLiteral("viewer_base.html")));
    const char *const handlers[] = {
        "addEventListener('pagehide', function () { note('pagehide'); });",
        "window.onpagehide = function () { note('onpagehide'); };",
        "addEventListener('unload', function () { note('unload'); }, true);",
        "document.body.setAttribute('onunload', \"note('onunload')\");",
        "document.addEventListener('visibilitychange', function () { note('visibilitychange'); });",
        "addEventListener('beforeunload', function () { note('beforeunload'); });",
    };
    const QString left = QStringLiteral("localStorage.getItem('left') || ''");
    for (const char *handler : handlers) {
        ASSERT_TRUE(load([&] {
            viewer.loadHtml(QStringLiteral("<html><body><p>départ</p><script>localStorage.removeItem('left');"
                                           "function note(w) { localStorage.setItem('left', w); } %1</script>"
                                           "</body></html>")
                                .arg(QString::fromLatin1(handler)),
                            base);
        })) << handler;
        ASSERT_EQ(evaluate(left).toString().toStdString(), "") << handler;
        ASSERT_TRUE(load([&] { viewer.loadHtml(QStringLiteral("<html><body><p>suite</p></body></html>"), base); }))
            << handler;
        EXPECT_EQ(evaluate(left).toString().toStdString(), "") << handler;
    }
}

// The engine pages of the viewer's page besides its own: the windows it opened.
int openedWindows(platform::HTMLViewer &viewer) {
    return int(viewer.page()->findChildren<QWebEnginePage *>().size());
}

// A page opens no window on its own, however often it asks; at the user's press it opens one,
// however many it asks for then, and a window that asks for no address soon goes.
TEST_F(HtmlViewerTest, APageOpensAWindowOnlyAtTheUsersInputOneEach) {
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(QStringLiteral(
            "<html><body style='height: 100%'><p style='font-size: 60px'>fenêtres</p><script>"
            "window.asked = 0;"
            "function ask() { window.asked++; window.open(''); }"
            "setInterval(function () { for (var i = 0; i < 20; i++) ask(); }, 50);"
            "addEventListener('mousedown', function () { for (var i = 0; i < 5; i++) ask(); });"
            "</script></body></html>"));
    }));
    const auto asked = [&] { return evaluate(QStringLiteral("window.asked")).toInt(); };
    ASSERT_TRUE(waitUntil([&] { return asked() >= 200; }, kSlowWaitMs));
    EXPECT_EQ(openedWindows(viewer), 0);

    // One press: one window, while the page goes on asking.
    const QPoint spot(40, 30);
    QTest::mouseMove(viewer.windowHandle(), spot);
    QTest::mouseClick(viewer.windowHandle(), Qt::LeftButton, {}, spot);
    int most = 0;
    const int before = asked();
    ASSERT_TRUE(waitUntil(
        [&] {
            most = std::max(most, openedWindows(viewer));
            return most > 0 && asked() >= before + 200;
        },
        kSlowWaitMs));
    EXPECT_EQ(most, 1);
    // It asks for no address: it goes.
    EXPECT_TRUE(waitUntil(
        [&] {
            most = std::max(most, openedWindows(viewer));
            return openedWindows(viewer) == 0;
        },
        kSlowWaitMs));
    EXPECT_EQ(most, 1);
}

// A window the page opens at the user's press loads what the page may and nothing else: of the
// pictures its opener writes into it, the one of a folder the viewer may read shows, the one of
// another folder does not.
TEST_F(HtmlViewerTest, AWindowThePageOpensReadsOnlyWhatThePageMay) {
    testsupport::TempFolder readable, outside;
    const QString own = readable.file(QStringLiteral("own.png")), far = outside.file(QStringLiteral("x.png"));
    testsupport::writeFile(own, testsupport::pictureBytes(30, 20, Qt::darkGreen));
    testsupport::writeFile(far, testsupport::pictureBytes(40, 10, Qt::darkGreen));
    viewer.setReadableFolders({readable.path()});
    ASSERT_TRUE(load([&] {
        viewer.loadHtml(
            QStringLiteral("<html><body><p id='p' style='font-size: 60px'>ouvrir</p><script>"
                           "addEventListener('mousedown', function () {"
                           "  var w = window.open(''); if (!w) return;"
                           "  w.document.write('<img src=\"%1\"><img src=\"%2\">'); w.document.close();"
                           "  window.win = w; });"
                           "</script></body></html>")
                .arg(QUrl::fromLocalFile(own).toString(), QUrl::fromLocalFile(far).toString()),
            QUrl::fromLocalFile(platform::tempFilePath(QStringLiteral("viewer_base.html"))));
    }));
    press(QStringLiteral("p"));
    // The widths of the opened window's pictures once both have loaded or failed.
    const QString widths = QStringLiteral(
        "(function () { var w = window.win; if (!w) return '';"
        " var i = w.document.images; if (i.length != 2 || !i[0].complete || !i[1].complete) return '';"
        " return i[0].naturalWidth + ':' + i[1].naturalWidth; })()");
    QString seen;
    ASSERT_TRUE(waitUntil([&] { return !(seen = evaluate(widths).toString()).isEmpty(); }, kSlowWaitMs));
    EXPECT_EQ(seen, QStringLiteral("30:0"));
}

// A viewer that runs no script cannot be held by one, and is never stopped.
TEST_F(HtmlViewerTest, APageWithoutScriptsRunsNone) {
    viewer.setScriptsEnabled(false);
    ASSERT_TRUE(load([&] { viewer.loadHtml(QString::fromLatin1(kEndlessPage)); }));
    QSignalSpy stopped(&viewer, &platform::HTMLViewer::pageStopped);
    ASSERT_TRUE(
        load([&] { viewer.loadHtml(QStringLiteral("<html><head><title>suite</title></head></html>")); }));
    EXPECT_EQ(viewer.title(), QStringLiteral("suite"));
    EXPECT_TRUE(stopped.isEmpty());
}

// Script results still pending when a viewer goes are answered while the page goes; by then a
// viewer class built on this one has lost its members, so the answers must come before that.
TEST(HtmlViewerTeardown, PendingScriptAnswersComeWhileTheViewerIsWhole) {
    struct Probe : platform::HTMLViewer {
        bool *whole;
        int *answers;
        Probe(bool *w, int *a) : whole(w), answers(a) {}
        ~Probe() override {
            releasePage();
            *whole = false;
        }
        void ask() {
            runJavaScript(QStringLiteral("1"), [this](const QVariant &) {
                if (*whole) ++*answers;
            });
        }
    };
    bool whole = true;
    int answers = 0;
    auto *probe = new Probe(&whole, &answers);
    probe->show();
    probe->loadHtml(QStringLiteral("<p>x</p>"));
    for (int i = 0; i < 20; ++i) probe->ask();
    delete probe;
    EXPECT_EQ(answers, 20);
}
