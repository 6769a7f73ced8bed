/*
 * Reduces a tag number to a colour index from 1 to 9, or 0 for no colour, by the rule that
 * tagOption selects.
 */
#include "mainwindow/logic/tag_colour.h"

#include <QString>

namespace tagcolour {

qint64 ReduisTag(qint64 n) {
    // Digits are summed until one is left: 987 gives 24, then 6. Negative numbers come back
    // unchanged.
    while (n > 9) {
        qint64 sum = 0;
        for (qint64 v = n; v > 0; v /= 10) sum += v % 10;
        n = sum;
    }
    return n;
}

int colourIndex(qint64 tag, qint64 tagOption) {
    qint64 index;
    switch (tagOption) {
    case 0:
        index = tag;
        break;
    case 1: {
        const QChar c = QString::number(tag).at(0);
        if (!c.isDigit()) return 0;
        index = c.digitValue();
        break;
    }
    case 2:
        index = ReduisTag(tag);
        break;
    default:
        return 0;
    }
    return index >= 1 && index <= 9 ? int(index) : 0;
}

}  // namespace tagcolour
