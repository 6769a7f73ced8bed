/*
 * Writes out a URL for the question asked before it leaves the program, and keeps the places
 * already agreed to. Both halves take the host from hostAndPort, so the one shown and the one
 * remembered differ at most in letter case or in being shortened. RememberedHosts serves one pair
 * of dictionary pointer and path at a time; remembering under another pair drops the earlier
 * places.
 */
#include "links/logic/outside_address.h"

#include <algorithm>

namespace links {

namespace {

const QChar kEllipsis(0x2026);

// The host and port as the browser will be given them, in ASCII.
QString hostAndPort(const QUrl &url) {
    QString host = url.host(QUrl::FullyEncoded);
    // host() gives an IPv6 address without brackets; they go back so that its colons stay apart
    // from the port's.
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    if (url.port() != -1) host += QLatin1Char(':') + QString::number(url.port());
    return host;
}

// The text cut in its middle to `width` characters, the cut marked.
QString middleCut(const QString &text, int width) {
    if (text.size() <= width) return text;
    // One character goes to the ellipsis: width 10 gives 4 + 1 + 5.
    const int head = (width - 1) / 2, tail = width - 1 - head;
    return text.left(head) + kEllipsis + text.right(tail);
}

}  // namespace

QStringList shownAddressLines(const QUrl &url, int lineWidth, int pathLines) {
    lineWidth = std::max(lineWidth, 16);
    pathLines = std::max(pathLines, 1);
    const QString start = url.scheme().toLower() + QStringLiteral("://");
    const QString host = hostAndPort(url);
    QStringList lines;
    if (start.size() + host.size() <= lineWidth)
        lines << start + host;
    else
        lines << start + kEllipsis + host.right(std::max(1, int(lineWidth - start.size() - 1)));
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty()) path = QStringLiteral("/");
    if (url.hasQuery()) path += QLatin1Char('?') + QString(kEllipsis);
    path = middleCut(path, lineWidth * pathLines);
    for (qsizetype at = 0; at < path.size(); at += lineWidth) lines << path.mid(at, lineWidth);
    return lines;
}

QString outsideAddressQuestion(const QString &question, const QUrl &url, int lineWidth, int pathLines) {
    return question + QStringLiteral("\n\n") +
           shownAddressLines(url, lineWidth, pathLines).join(QLatin1Char('\n'));
}

// A port written in the address counts, so a host with ":443" and the same host without it are two
// places.
QString RememberedHosts::placeOf(const QUrl &url) {
    return url.scheme().toLower() + QStringLiteral("://") + hostAndPort(url).toLower();
}

bool RememberedHosts::remembers(const QUrl &url, const void *dictionary, const QString &path) const {
    return dictionary && dictionary == dictionary_ && path == path_ && url.isValid() &&
           !url.host().isEmpty() && places_.contains(placeOf(url));
}

void RememberedHosts::remember(const QUrl &url, const void *dictionary, const QString &path) {
    if (!dictionary || !url.isValid() || url.host().isEmpty()) return;
    if (dictionary != dictionary_ || path != path_) {
        forget();
        dictionary_ = dictionary;
        path_ = path;
    }
    places_.insert(placeOf(url));
}

void RememberedHosts::forget() {
    dictionary_ = nullptr;
    path_.clear();
    places_.clear();
}

}  // namespace links
