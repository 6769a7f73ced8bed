/*
 * Picks the two colours of a link by comparing brightness sums. linkColours puts its three colour
 * texts through brightnessSum, where an unreadable component adds 0, so a choice is made for
 * malformed texts too.
 */
#include "links/logic/link_colours.h"

#include <algorithm>
#include <cstdlib>

namespace links {

namespace {
int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}
}  // namespace

int brightnessSum(const QString &colour) {
    int sum = 0;
    for (qsizetype at : {1, 3, 5}) {
        // "#12345" gives 0x12 + 0x34 + 0x5, that is 18 + 52 + 5 = 75.
        const qsizetype end = std::min<qsizetype>(at + 2, colour.size());
        if (at >= end) continue;
        int value = 0;
        bool ok = true;
        for (qsizetype k = at; k < end && ok; ++k) {
            const int digit = hexDigit(colour.at(k));
            ok = digit >= 0;
            value = value * 16 + digit;
        }
        if (ok) sum += value;
    }
    return sum;
}

LinkColours linkColours(const QString &defBackground, const QString &motBackground,
                        const QString &motFontColor) {
    const int d = brightnessSum(defBackground);
    const int b = brightnessSum(motBackground);
    const int f = brightnessSum(motFontColor);
    // The right side keeps its sign. Sums d = 765, b = 765, f = 0 give 0 > 765, so no swap; d =
    // 765, b = 0, f = 765 give 765 > 0, a swap.
    if (std::abs(d - b) > d - f) return {motBackground, motFontColor};
    return {motFontColor, motBackground};
}

}  // namespace links
