/*
 * A single pasted web address is recognised, optionally given its browser-only scheme, and wrapped
 * in an HTML link. The address is escaped twice in different ways, once for the attribute and once
 * for the visible text.
 */
#include "editing/logic/pasted_link.h"

namespace editing {

bool isOneWebAddress(const QString &text) {
    if (text.contains(QLatin1Char(' ')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\r')))
        return false;
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString browserOnlyAddress(const QString &address) { return QStringLiteral("ext") + address.mid(4); }

namespace {
// The address as the value of a single-quoted attribute.
QString hrefValue(const QString &address) {
    QString out;
    out.reserve(address.size() + 8);
    for (const QChar c : address) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (u < 0x20 || u == 0x7f || c == QLatin1Char('\'') || c == QLatin1Char('"') ||
                 c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('`'))
            out += QLatin1Char('%') + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
}  // namespace

QString linkTo(const QString &address) {
    return QStringLiteral("<a href='") + hrefValue(address) + QStringLiteral("'>") + address.toHtmlEscaped() +
           QStringLiteral("</a>");
}

}  // namespace editing
