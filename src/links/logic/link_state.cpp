/*
 * Turns the address of a link into an entry ID or an address for the browser, deciding by scheme.
 * classifyLink parses leniently, sends what follows "#" in a file address to entryNumber, and lets
 * an outgoing address through only if isBrowserAddress accepts its text under strict parsing. What
 * fails a step gets the default LinkState.
 */
#include "links/logic/link_state.h"

#include <QUrl>
#include <cmath>
#include <optional>

namespace links {

namespace {

// The number after "#", truncated toward zero: an optional sign, digits and a decimal part,
// blanks around it allowed; anything else is no number.
std::optional<qint64> entryNumber(const QString &fragment) {
    const QString text = fragment.section(QLatin1Char('#'), 0, 0).trimmed();
    if (text.isEmpty()) return std::nullopt;
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'+') return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The limit lies under 2^63, about 9.22e18, so the cast to qint64 cannot overflow.
    if (!ok || !std::isfinite(value) || std::fabs(value) >= 9.2e18) return std::nullopt;
    return qint64(std::trunc(value));
}

}  // namespace

bool isBrowserAddress(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

LinkState classifyLink(const QString &address, bool webLinksToBrowser) {
    const QUrl url(address.trimmed());
    if (!url.isValid()) return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == u"file") {
        const qsizetype hash = address.indexOf(QLatin1Char('#'));
        if (hash < 0) return {};
        const std::optional<qint64> id = entryNumber(address.mid(hash + 1));
        // "#12.7" leads to entry 12, while "#0.5" truncates to 0 and gives the cleared state.
        if (id && *id > 0) return {*id, QString()};
        return {};
    }
    if (scheme == u"http" || scheme == u"https") {
        if (webLinksToBrowser && isBrowserAddress(url.toString())) return {kWebLink, url.toString()};
        return {};
    }
    // These two schemes go out whatever webLinksToBrowser says.
    if (scheme == u"ext" || scheme == u"exts") {
        QUrl web = url;
        web.setScheme(scheme == u"ext" ? QStringLiteral("http") : QStringLiteral("https"));
        const QString target = web.toString();
        if (!isBrowserAddress(target)) return {};
        return {scheme == u"ext" ? kExtLink : kExtsLink, target};
    }
    return {};
}

}  // namespace links
