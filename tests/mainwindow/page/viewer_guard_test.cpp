// What a definition's own scripts can reach from the real viewer: nothing outside the page's
// files. A local server stands in for the outside world and must see no connection; local files
// outside the dictionary's pictures folder stay unread; the dictionary's own pictures and the program's
// scripts (zoom, quiz) keep working.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include "app/verbaro.h"
#include "mainwindow/frmmain.h"
#include "platform/file_url.h"
#include "platform/temp_folder.h"
#include "platform/widgets/page_request_guard.h"
#include "support/byte_names.h"
#include "support/dictionary_fixture.h"
#include "support/script_value.h"
#include "support/test_support.h"
#include "support/viewer_window.h"
#include "support/wait_until.h"

namespace {

// Accepts and counts every connection; answers nothing.
class WatchingServer {
public:
    WatchingServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                ++connections;
                s->setParent(&server_);
            }
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return server_.serverPort(); }
    int connections = 0;

private:
    QTcpServer server_;
};

class ViewerGuard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.port(), 0);
        const QString dicoFolder = folder.file(QStringLiteral("dicos"));
        QDir().mkpath(dicoFolder + QStringLiteral("/essai_img"));
        testsupport::writeFile(dicoFolder + QStringLiteral("/essai_img/own.png"),
                               testsupport::pictureBytes(30, 20, Qt::darkGreen));
        testsupport::writeFile(dicoFolder + QStringLiteral("/beside.png"),
                               testsupport::pictureBytes(35, 20, Qt::darkGreen));
        testsupport::writeFile(outside.file(QStringLiteral("secret.png")),
                               testsupport::pictureBytes(40, 10, Qt::darkGreen));
        QFile secret(outside.file(QStringLiteral("secret.txt")));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("top secret");
        secret.close();

        // Links in the pictures folder named by bytes that are no UTF-8 text, leading out: to the
        // root and to the outside folder; and a picture of the folder named so.
        const QString pictures = dicoFolder + QStringLiteral("/essai_img");
        named.link(pictures, "\xff", QStringLiteral("/"));
        named.link(pictures, "\xc3\x28", outside.path());
        named.file(pictures, "\xfe.png", testsupport::pictureBytes(33, 20, Qt::darkGreen));
        const QString at = platform::fileUrl(pictures);
        const QString bytes = "<img id='own' src='" + at + "/own.png'><img id='fe' src='" + at +
                              "/%FE.png'><img id='root' src='" + at + "/%FF" +
                              outside.file(QStringLiteral("secret.png")) + "'><img id='folder' src='" + at +
                              "/%C3%28/secret.png'>";

        const QString port = QString::number(server.port());
        const QString web = QStringLiteral("http://127.0.0.1:") + port;
        const QString hostile =
            QStringLiteral(
                "<p id='probe'>probe</p><img id='own' src='essai_img/own.png'>"
                "<img id='besidefile' src='file://%5/beside.png'>"
                "<img id='far' src='file://%1'><img id='web' src='%2/img'>"
                "<iframe id='frame' src='file://%3'></iframe><iframe id='webframe' src='%2/frame'></iframe>"
                "<script>window.results = {};"
                "function note(k, v) { window.results[k] = v; }"
                "fetch('%2/fetch').then(function () { note('fetch', 'reached'); })"
                ".catch(function () { note('fetch', 'refused'); });"
                "fetch('file://%3').then(function (r) { return r.text(); })"
                ".then(function (t) { note('file', t); }).catch(function () { note('file', 'refused'); });"
                "try { var x = new XMLHttpRequest(); x.open('GET', '%2/xhr');"
                " x.onload = function () { note('xhr', 'reached'); };"
                " x.onerror = function () { note('xhr', 'refused'); }; x.send(); }"
                " catch (e) { note('xhr', 'refused'); }"
                "try { var s = new WebSocket('ws://127.0.0.1:%4/ws');"
                " s.onopen = function () { note('ws', 'reached'); };"
                " s.onerror = function () { note('ws', 'refused'); }; }"
                " catch (e) { note('ws', 'refused'); }"
                "try { note('beacon', navigator.sendBeacon('%2/beacon', 'x') ? 'queued' : 'refused'); }"
                " catch (e) { note('beacon', 'refused'); }"
                "</script>")
                .arg(outside.file(QStringLiteral("secret.png")), web,
                     outside.file(QStringLiteral("secret.txt")), port, dicoFolder);
        // Pages that would take the viewer elsewhere: refreshes to the web, to a file outside, to
        // a page of the pictures folder (which the page may read), and a script's redirect there.
        testsupport::writeFile(pictures + QStringLiteral("/ailleurs.html"),
                               "<html><body><p id='idmot'>ailleurs</p></body></html>");
        const QString elsewhere = at + QStringLiteral("/ailleurs.html");
        const auto refresh = [](const QString &address) {
            return QStringLiteral("<meta http-equiv='refresh' content='0;url=%1'><p>Rafra\u00eechie.</p>")
                .arg(address);
        };
        path = testsupport::makeDictionary(
            dicoFolder, QStringLiteral("essai.dico"),
            {{"vers-web", refresh(web + QStringLiteral("/r")), "", "", 0, 1},
             {"vers-dehors", refresh(platform::fileUrl(outside.file(QStringLiteral("secret.txt")))), "", "", 0,
              1},
             {"vers-images", refresh(elsewhere), "", "", 0, 1},
             {"redirection", QStringLiteral("<script>location.replace('%1');</script>").arg(elsewhere), "", "",
              0, 1},
             {"hostile", hostile, "", "", 0, 1},
             {"octets", bytes, "", "", 0, 1},
             {"quiz", "Une question.", "", "<QUIZZ></0 1 /0></1 oui /1></QUIZZ>", 0, 1},
             {"image", "Une image.", "", "", 0, 1}});
        ASSERT_FALSE(path.isEmpty());
        app.Session = QStringLiteral("guard%1").arg(++run);
        QString box;
        w = testsupport::windowOpening(path, &box);
        ASSERT_TRUE(app.DB) << qPrintable(box);
        app.Dico_Image = true;
        app.DB->execute("UPDATE Verbaro SET img = ?, imgname = 'bleu.png' WHERE mot = 'image'",
                        {testsupport::pictureBytes(90, 60, Qt::blue)});
    }

    bool show(const QString &headword) { return testsupport::clickEntry(*w, app, headword); }

    QVariant js(const QString &script) { return testsupport::scriptValue(w->HTMLDef(), script); }

    static inline int run = 0;
    WatchingServer server;
    testsupport::TempFolder folder, outside;
    testsupport::ByteNamedFiles named;
    Verbaro app;
    QString path;
    std::unique_ptr<frmmain> w;
};

}  // namespace

TEST_F(ViewerGuard, DefinitionScriptsReachNothingOutsideThePage) {
    ASSERT_TRUE(show(QStringLiteral("hostile")));
    ASSERT_TRUE(waitUntil([&] {
        return js("['fetch', 'file', 'xhr', 'ws', 'beacon'].every(function (k) { return k in window.results; "
                  "})"
                  " && Array.from(document.images).every(function (i) { return i.complete; })")
            .toBool();
    }));
    struct Probe {
        const char *key, *expected;
    } probes[] = {{"fetch", "refused"}, {"file", "refused"}, {"xhr", "refused"}, {"ws", "refused"}};
    for (const Probe &p : probes)
        EXPECT_EQ(js(QStringLiteral("window.results['%1']").arg(p.key)).toString(), p.expected) << p.key;

    // Pictures: the dictionary's own shows; one beside the dictionary but outside its pictures
    // folder, a file elsewhere and a web address do not.
    EXPECT_EQ(js("document.getElementById('own').naturalWidth").toInt(), 30);
    EXPECT_EQ(js("document.getElementById('besidefile').naturalWidth").toInt(), 0);
    EXPECT_EQ(js("document.getElementById('far').naturalWidth").toInt(), 0);
    EXPECT_EQ(js("document.getElementById('web').naturalWidth").toInt(), 0);
    // The local file in a frame is not read either.
    const QString framed =
        js("(function () { try { var d = document.getElementById('frame').contentDocument;"
           " return d && d.body ? d.body.textContent : ''; } catch (e) { return ''; } })()")
            .toString();
    EXPECT_FALSE(framed.contains("top secret"));

    // The outside world saw nothing: a second page loaded after it proves every earlier request
    // was either made or dropped.
    ASSERT_TRUE(show(QStringLiteral("quiz")));
    EXPECT_EQ(server.connections, 0);
    EXPECT_GT(w->HTMLDef()->requestGuard()->refusedCount(), 0);

    // The program's own scripts still run: the quiz and the zoom script.
    EXPECT_EQ(js("typeof nbquestions").toString(), "number");
    EXPECT_EQ(js("reponse[0]").toString(), "oui");
    EXPECT_EQ(js("typeof hs").toString(), "object");
}

// The page shown stays the entry's: a refresh or a redirect in a definition, wherever it leads
// (the web, a file outside, a page of the pictures folder the page may read), is refused in the
// page, and the entry's headword stays shown.
TEST_F(ViewerGuard, ARefreshOrARedirectLeavesTheEntryShown) {
    for (const char *headword : {"vers-web", "vers-dehors", "vers-images", "redirection"}) {
        SCOPED_TRACE(headword);
        QSignalSpy refused(w->HTMLDef(), &platform::HTMLViewer::navigationRefused);
        ASSERT_TRUE(show(QString::fromLatin1(headword)));
        const QUrl shown = w->HTMLDef()->url();
        // The page asks to go elsewhere as soon as it is loaded: refused, or gone.
        ASSERT_TRUE(waitUntil([&] { return !refused.isEmpty() || w->HTMLDef()->url() != shown; }));
        EXPECT_EQ(w->HTMLDef()->url(), shown);
        EXPECT_EQ(testsupport::headwordInViewer(*w), QString::fromLatin1(headword));
        EXPECT_EQ(app.CurrentNom, QString::fromLatin1(headword));
    }
    EXPECT_EQ(server.connections, 0);
}

// A link of the pictures folder whose name is no UTF-8 text leads out no more than any other:
// the pictures behind it do not load, while pictures of the folder, whatever bytes
// name them, still show.
TEST_F(ViewerGuard, ALinkNamedByBytesThatAreNoTextLeadsNowhere) {
    ASSERT_TRUE(show(QStringLiteral("octets")));
    ASSERT_TRUE(waitUntil([&] {
        return js("Array.from(document.images).every(function (i) { return i.complete; })").toBool();
    }));
    EXPECT_EQ(js("document.getElementById('own').naturalWidth").toInt(), 30);
    EXPECT_EQ(js("document.getElementById('fe').naturalWidth").toInt(), 33);
    EXPECT_EQ(js("document.getElementById('root').naturalWidth").toInt(), 0);
    EXPECT_EQ(js("document.getElementById('folder').naturalWidth").toInt(), 0);
}

TEST_F(ViewerGuard, GuardAllowsOnlyThePagesOwnFolders) {
    platform::PageRequestGuard guard;
    const QString dico = QFileInfo(path).absolutePath();
    guard.setReadableFolders({dico});
    guard.setOwnSchemes({QStringLiteral("ext")});
    const QString temp = platform::privateTempFolder();
    ASSERT_FALSE(temp.isEmpty());
    QFile::link(outside.file(QStringLiteral("secret.txt")), dico + QStringLiteral("/essai_img/link.txt"));
    struct Case {
        QString url;
        bool allowed;
    } cases[] = {
        {QUrl::fromLocalFile(dico + QStringLiteral("/essai_img/own.png")).toString(), true},
        {QUrl::fromLocalFile(temp + QStringLiteral("/js/highslide.js")).toString(), true},
        {QUrl::fromLocalFile(dico + QStringLiteral("/../x.png")).toString(), false},
        {QStringLiteral("file://") + dico + QStringLiteral("/essai_img/../../secret.png"), false},
        {QUrl::fromLocalFile(dico + QStringLiteral("/essai_img/link.txt")).toString(),
         false},  // leads outside
        {QUrl::fromLocalFile(dico + QStringLiteral("x/own.png")).toString(),
         false},  // a neighbour sharing the start
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("file://host/share/x.png"), false},
        {platform::fileUrl(dico + QStringLiteral("/essai_img")) + QStringLiteral("/%FF/etc/passwd"), false},
        {platform::fileUrl(dico + QStringLiteral("/essai_img")) + QStringLiteral("/%FE.png"), true},
        {QUrl::fromLocalFile(dico + QStringLiteral("/essai_img/missing.png")).toString(), false},
        {QStringLiteral("http://127.0.0.1/x"), false},
        {QStringLiteral("https://example.org/x"), false},
        {QStringLiteral("ws://127.0.0.1/x"), false},
        {QStringLiteral("wss://example.org/x"), false},
        {QStringLiteral("ftp://example.org/x"), false},
        {QStringLiteral("data:image/png;base64,AAAA"), true},
        {QStringLiteral("about:blank"), true},
        {QStringLiteral("ext://example.org/page"), true},  // handled by the program, never fetched
    };
    for (const Case &c : cases) EXPECT_EQ(guard.allows(QUrl(c.url)), c.allowed) << qPrintable(c.url);
}

TEST_F(ViewerGuard, PictureZoomEnlargesAndClosesByClickOrEscape) {
    ASSERT_TRUE(show(QStringLiteral("image")));
    const QString temp = platform::privateTempFolder();
    EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/js/highslide.js")));
    EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/css/highslide.css")));
    EXPECT_EQ(js("typeof hs.expand").toString(), "function");
    EXPECT_TRUE(js("hs.blockRightClick").toBool());

    // A click on the picture shows it enlarged over the page; the page stays where it is.
    const QUrl before = w->HTMLDef()->url();
    js("document.querySelector('a.highslide').click(); 1");
    ASSERT_TRUE(waitUntil([&] {
        return js("(function () { var i = document.querySelector('.highslide-overlay img');"
                  " return i !== null && i.complete && i.naturalWidth; })()")
                   .toInt() == 90;
    }));
    EXPECT_EQ(w->HTMLDef()->url(), before);
    // The right-click menu is refused on the pictures.
    EXPECT_FALSE(js("document.querySelector('#iddef img').dispatchEvent("
                    "new MouseEvent('contextmenu', {bubbles: true, cancelable: true}))")
                     .toBool());

    // Escape closes it; a click on the enlarged picture too.
    js("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true})); 1");
    EXPECT_FALSE(js("hs.isOpen()").toBool());
    EXPECT_EQ(js("document.querySelectorAll('.highslide-overlay').length").toInt(), 0);
    js("document.querySelector('a.highslide').click(); 1");
    EXPECT_TRUE(js("hs.isOpen()").toBool());
    js("document.querySelector('.highslide-overlay').click(); 1");
    EXPECT_FALSE(js("hs.isOpen()").toBool());
}
