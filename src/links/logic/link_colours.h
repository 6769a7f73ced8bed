#pragma once
// The two colours of entry links, taken from the open dictionary's headword colours: the
// text colour of a link and its background under the pointer.
#include <QString>

namespace links {

// The sum of the three components of a colour "#RRGGBB" (0 to 765). A component cut short by
// the end of the text is read from what is left of it; one that is missing, or that is not
// hexadecimal, reads 0.
int brightnessSum(const QString &colour);

struct LinkColours {
    QString font;        // text colour of an entry link
    QString background;  // its background under the pointer
};

// The headword's text colour on the headword's background, unless the headword's background
// differs from the definition's background by more than the headword's text is darker than
// it: then the two swap. The colour texts are copied as they are.
LinkColours linkColours(const QString &defBackground, const QString &motBackground,
                        const QString &motFontColor);

}  // namespace links
