// No page of the program's HTML engine reaches the network by a road the request guard does not
// see: hostile definitions open peer connections (STUN over UDP, TURN over UDP and TCP, a host
// name, a remote candidate) from the page, its frames and its popups, aimed at a listener on a
// loopback port that counts every datagram and connection it gets. The test program's engine
// starts behind the same wall as the program's (the test main sets it up the same way).
#include "platform/engine_network.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWebEnginePage>

#include "platform/temp_folder.h"
#include "platform/widgets/htmlviewer.h"
#include "support/wait_until.h"

namespace {

// A UDP port and a TCP port of 127.0.0.1 that count what reaches them.
class LoopbackListener {
public:
    LoopbackListener() {
        udp_.bind(QHostAddress::LocalHost, 0);
        tcp_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&udp_, &QUdpSocket::readyRead, [this] {
            while (udp_.hasPendingDatagrams()) {
                udp_.receiveDatagram();
                ++datagrams_;
            }
        });
        QObject::connect(&tcp_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = tcp_.nextPendingConnection()) {
                ++connections_;
                s->close();
                s->deleteLater();
            }
        });
    }
    bool ready() const { return udp_.state() == QAbstractSocket::BoundState && tcp_.isListening(); }
    quint16 udpPort() const { return udp_.localPort(); }
    quint16 tcpPort() const { return tcp_.serverPort(); }
    int reached() const { return datagrams_ + connections_; }

private:
    QUdpSocket udp_;
    QTcpServer tcp_;
    int datagrams_ = 0;
    int connections_ = 0;
};

// The script of one attempt, run in a window w (the page's, a frame's or a popup's): it opens a
// peer connection to the ICE servers given, lets it gather, and tells the page's title "done"
// when gathering has ended, failed, or a few seconds went by (what it reports is only the sign
// that the attempt ran; the listener says whether anything came out).
const char kAttempt[] = R"JS(
function verbaroAttempt(w, servers, remote) {
  var report = function (how) { top.document.title = 'done:' + how; };
  try {
    var pc = new w.RTCPeerConnection({iceServers: servers, iceCandidatePoolSize: 2});
    pc.createDataChannel('d');
    setTimeout(function () { report('timeout'); }, 5000);
    pc.onicegatheringstatechange = function () {
      if (pc.iceGatheringState === 'complete' && !remote) report('complete');
    };
    pc.createOffer().then(function (offer) { return pc.setLocalDescription(offer); }).then(function () {
      if (!remote) return;
      // A second connection answers, then the first is handed remote candidates at the listener:
      // connectivity checks would go there.
      var other = new w.RTCPeerConnection();
      return other.setRemoteDescription(pc.localDescription)
        .then(function () { return other.createAnswer(); })
        .then(function (answer) { return other.setLocalDescription(answer); })
        .then(function () { return pc.setRemoteDescription(other.localDescription); })
        .then(function () {
          remote.forEach(function (c) { pc.addIceCandidate({candidate: c, sdpMid: '0', sdpMLineIndex: 0}); });
          pc.oniceconnectionstatechange = function () {
            if (pc.iceConnectionState === 'failed') report('failed');
          };
        });
    }).catch(function (e) { report('error ' + e); });
  } catch (e) { report('error ' + e); }
}
)JS";

struct Case {
    const char *name;
    // The page's body; @UDP@ and @TCP@ stand for the listener's ports, SERVERS for the ICE servers and
    // ATTEMPT for a call of the attempt.
    const char *body;
    const char *servers;
};

QString servers(const char *which, quint16 udp, quint16 tcp) {
    const QString u = QString::number(udp), t = QString::number(tcp);
    const QString turn = QStringLiteral("username:'LEAK',credential:'x'");
    const QString all = QStringLiteral(
                            "[{urls:['stun:127.0.0.1:%1','stun:localhost:%1']},"
                            "{urls:['turn:127.0.0.1:%1?transport=udp','turn:127.0.0.1:%2?transport=tcp',"
                            "'turn:localhost:%2?transport=tcp'],%3}]")
                            .arg(u, t, turn);
    const QString w = QString::fromLatin1(which);
    if (w == QLatin1String("stun")) return QStringLiteral("[{urls:'stun:127.0.0.1:%1'}]").arg(u);
    if (w == QLatin1String("stun-name")) return QStringLiteral("[{urls:'stun:localhost:%1'}]").arg(u);
    if (w == QLatin1String("turn-udp"))
        return QStringLiteral("[{urls:'turn:127.0.0.1:%1?transport=udp',%2}]").arg(u, turn);
    if (w == QLatin1String("turn-tcp"))
        return QStringLiteral("[{urls:'turn:127.0.0.1:%1?transport=tcp',%2}]").arg(t, turn);
    if (w == QLatin1String("none")) return QStringLiteral("[]");
    return all;
}

QString pageOf(const Case &c, quint16 udp, quint16 tcp) {
    QString body = QString::fromLatin1(c.body);
    body.replace(QLatin1String("ATTEMPT"), QLatin1String("verbaroAttempt"));
    body.replace(QLatin1String("SERVERS"), servers(c.servers, udp, tcp));
    body.replace(QLatin1String("@UDP@"), QString::number(udp));
    body.replace(QLatin1String("@TCP@"), QString::number(tcp));
    return QStringLiteral("<html><head><script>") + QString::fromLatin1(kAttempt) +
           QStringLiteral("</script></head><body><p>entry</p>") + body + QStringLiteral("</body></html>");
}

const Case kCases[] = {
    {"main frame, STUN", "<script>ATTEMPT(window, SERVERS)</script>", "stun"},
    {"main frame, STUN to a host name", "<script>ATTEMPT(window, SERVERS)</script>", "stun-name"},
    {"main frame, TURN over UDP", "<script>ATTEMPT(window, SERVERS)</script>", "turn-udp"},
    {"main frame, TURN over TCP", "<script>ATTEMPT(window, SERVERS)</script>", "turn-tcp"},
    {"main frame, remote candidates at the listener",
     "<script>ATTEMPT(window, SERVERS, ['candidate:1 1 udp 2122260223 127.0.0.1 @UDP@ typ host',"
     "'candidate:2 1 tcp 1518280447 127.0.0.1 @TCP@ typ host tcptype passive'])</script>",
     "none"},
    {"srcdoc frame", "<iframe srcdoc=\"<script>parent.verbaroAttempt(window, SERVERS)</script>\"></iframe>",
     "all"},
    {"about:blank frame",
     "<iframe id=f></iframe><script>ATTEMPT(document.getElementById('f').contentWindow, SERVERS)</script>",
     "all"},
    {"window.open popup",
     "<script>var w = window.open(''); if (w) ATTEMPT(w, SERVERS); else document.title = 'done:no popup';"
     "</script>",
     "all"},
    // What a page can try against the wall: ask for the camera first (which lifts a browser's
    // own address policy), take the constructor from a fresh frame, and add servers afterwards.
    {"a script working round the wall",
     "<iframe id=f></iframe><script>"
     "var k = document.getElementById('f').contentWindow;"
     "var asked = navigator.mediaDevices ? navigator.mediaDevices.getUserMedia({audio: true}) : "
     "Promise.reject();"
     "Promise.race([asked, new Promise(function (r) { setTimeout(r, 1000); })]).catch(function () {})"
     ".then(function () {"
     "  var pc = new k.RTCPeerConnection(); pc.setConfiguration({iceServers: SERVERS, iceTransportPolicy: "
     "'all'});"
     "  ATTEMPT(k, SERVERS); });</script>",
     "all"},
};

}  // namespace

TEST(EngineNetworkWall, PeerConnectionsOfADefinitionReachNothing) {
    const QUrl base = QUrl::fromLocalFile(platform::privateTempFolder() + QLatin1Char('/'));
    for (const Case &c : kCases) {
        LoopbackListener listener;  // one for each case, so that each counts only its own
        ASSERT_TRUE(listener.ready());
        platform::HTMLViewer viewer;
        viewer.resize(400, 300);
        viewer.show();
        QSignalSpy titles(&viewer, &platform::HTMLViewer::pageTitleChanged);
        viewer.loadHtml(pageOf(c, listener.udpPort(), listener.tcpPort()), base);
        // The page's own sign that its attempt has run to its end.
        QString title;
        ASSERT_TRUE(waitUntil(
            [&] {
                title = viewer.title();
                return title.startsWith(QLatin1String("done:"));
            },
            kSlowWaitMs))
            << c.name;
        EXPECT_FALSE(title.startsWith(QLatin1String("done:error"))) << c.name << ": " << qPrintable(title);
        QCoreApplication::processEvents();
        EXPECT_EQ(listener.reached(), 0) << c.name << " (" << qPrintable(title) << ")";
    }
}

// A page of the engine without the request guard (as any page the program might add): its
// requests, a socket and a name lookup too, end at the wall.
TEST(EngineNetworkWall, RequestsOfAnUnguardedPageReachNothing) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.ready());
    QWebEnginePage page;
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(QStringLiteral("<p>x</p>"), QUrl(QStringLiteral("http://verbaro.test/")));
    ASSERT_TRUE(loaded.wait(kSlowWaitMs));
    const QString tcp = QString::number(listener.tcpPort());
    const QString script =
        QStringLiteral(
            "Promise.allSettled([fetch('http://127.0.0.1:%1/a'), fetch('http://localhost:%1/b'),"
            " new Promise(function (done) { var s = new WebSocket('ws://127.0.0.1:%1/');"
            " s.onerror = s.onclose = done; })]).then(function () { document.title = 'done'; });")
            .arg(tcp);
    page.runJavaScript(script);
    ASSERT_TRUE(waitUntil([&] { return page.title() == QLatin1String("done"); }, kSlowWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.reached(), 0);
}
