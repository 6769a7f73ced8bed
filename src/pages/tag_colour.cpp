/*
 * Turns an entry's tag into a colour number from 1 to 9, or 0 for none, and finds that number's
 * text among the dictionary's settings.
 */
#include "pages/tag_colour.h"

#include <QString>

#include "app/verbaro.h"

namespace pages {

qint64 ReduisTag(qint64 n) {
    // 9875 becomes 29, then 11, then 2.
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
            // A negative tag's text starts with a minus sign, so it selects no colour.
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
    // The range is checked on 64 bits before narrowing, so a huge tag cannot wrap into 1-9.
    return index >= 1 && index <= 9 ? int(index) : 0;
}

QString tagColourText(const Verbaro &app, qint64 number) {
    const QString *colours[] = {&app.Dico_Tag1BackGround, &app.Dico_Tag2BackGround, &app.Dico_Tag3BackGround,
                                &app.Dico_Tag4BackGround, &app.Dico_Tag5BackGround, &app.Dico_Tag6BackGround,
                                &app.Dico_Tag7BackGround, &app.Dico_Tag8BackGround, &app.Dico_Tag9BackGround};
    return number >= 1 && number <= 9 ? *colours[number - 1] : QString();
}

}  // namespace pages
