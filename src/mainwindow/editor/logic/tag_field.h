#pragma once
// The entry editor's tag field: which texts it keeps, and the colour its value selects.
#include <QString>
#include <QtGlobal>

namespace mainwindow {

// True when the text is a tag the field keeps: decimal digits, with a minus sign in front for
// the negative tags a dictionary may hold. The empty text is not numeric (the field accepts
// it as the absence of a tag).
bool isNumericTag(const QString &text);

// The colour key of a tag text under the dictionary's tag option: 0 the trimmed text, 1 its
// first character, 2 the reduced value of its number; any other option the empty text. A key
// names a colour only when it is one of "1" to "9".
QString tagColourKey(const QString &text, qint64 tagOption);

// The colour number (1-9) the key names, 0 when none.
int colourOfKey(const QString &key);

// The background of a tag without a colour: near white (FFFFFE), not pure white.
inline constexpr const char *kNeutralTagBackground = "#FFFFFE";

}  // namespace mainwindow
