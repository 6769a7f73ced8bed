#include "platform/engine_network.h"

#include <QByteArray>

namespace platform {

namespace {

const char kFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// The engine reads its flags from the variable as words split at blanks, where double quotes
// keep blanks inside a word (and are themselves dropped).
QStringList flagWords(const QString &text) {
    QStringList words;
    QString word;
    bool quoted = false, inWord = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (inWord && !word.isEmpty()) words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord && !word.isEmpty()) words << word;
    return words;
}

QString joinedFlags(const QStringList &words) {
    QStringList out;
    for (const QString &w : words)
        out << (w.contains(QLatin1Char(' ')) ? QLatin1Char('"') + w + QLatin1Char('"') : w);
    return out.join(QLatin1Char(' '));
}

// The switch a word names ("proxy-server" for "--proxy-server=..."), empty for a plain word.
QString switchName(const QString &word) {
    qsizetype start = 0;
    if (word.startsWith(QLatin1String("--")))
        start = 2;
    else if (word.startsWith(QLatin1Char('-')))
        start = 1;
    else
        return {};
    const qsizetype equals = word.indexOf(QLatin1Char('='), start);
    return word.mid(start, equals < 0 ? -1 : equals - start).toLower();
}

// User switches that would undo a part of the wall.
bool opensARoad(const QString &name) {
    static const QStringList names = {
        QStringLiteral("no-proxy-server"),
        QStringLiteral("proxy-server"),
        QStringLiteral("proxy-bypass-list"),
        QStringLiteral("proxy-pac-url"),
        QStringLiteral("proxy-auto-detect"),
        QStringLiteral("winhttp-proxy-resolver"),
        QStringLiteral("host-resolver-rules"),
        QStringLiteral("host-rules"),
        QStringLiteral("force-webrtc-ip-handling-policy"),
        QStringLiteral("webrtc-ip-handling-policy"),
    };
    return names.contains(name);
}

}  // namespace

QStringList engineNetworkWall() {
    return {
        // A peer connection may send UDP only through a proxy, which the proxy below never
        // carries: no STUN and no UDP TURN.
        QStringLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp"),
        // Everything else goes through a proxy on a port nothing listens on (and that only the
        // system may open), loopback included: TURN over TCP and any request the guard missed
        // end there.
        QStringLiteral("--proxy-server=http://127.0.0.1:1"),
        QStringLiteral("--proxy-bypass-list=<-loopback>"),
        // No host name is looked up, by any part of the engine.
        QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND"),
    };
}

QString walledEngineFlags(const QString &userFlags) {
    QStringList kept;
    for (const QString &word : flagWords(userFlags)) {
        if (word == QLatin1String("--"))
            break;  // what follows it is no switch, and neither would the wall be
        if (!opensARoad(switchName(word))) kept << word;
    }
    return joinedFlags(kept + engineNetworkWall());
}

void wallOffEngineNetwork() {
    const QString user = QString::fromLocal8Bit(qgetenv(kFlagsVariable));
    qputenv(kFlagsVariable, walledEngineFlags(user).toLocal8Bit());
}

}  // namespace platform
