/*
 * Checks tag texts and finds their colour in two steps: tagColourKey reduces the text to a key,
 * and colourOfKey turns that key into a number.
 */
#include "mainwindow/editor/logic/tag_field.h"

#include "pages/tag_colour.h"

namespace mainwindow {

bool isNumericTag(const QString &text) {
    // Skips one leading minus; a lone "-" then has no digits left and is refused, like the empty
    // text.
    const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= first) return false;
    for (qsizetype i = first; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9')) return false;
    return true;
}

QString tagColourKey(const QString &text, qint64 tagOption) {
    const QString trimmed = text.trimmed();
    switch (tagOption) {
        case 0:
            return trimmed;
        case 1:
            return trimmed.left(1);
        case 2: {
            bool ok = false;
            const qint64 value = trimmed.toLongLong(&ok);
            // Beyond the 64-bit range there is no value, so no colour.
            return ok ? QString::number(pages::ReduisTag(value)) : QString();
        }
        default:
            return {};
    }
}

int colourOfKey(const QString &key) {
    // "12" therefore has no colour under option 0, while option 1 shortens it to "1", colour 1.
    if (key.size() != 1) return 0;
    const QChar c = key.at(0);
    return c >= QLatin1Char('1') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

}  // namespace mainwindow
