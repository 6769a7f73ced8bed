#pragma once
// How an entry's tag selects one of the dictionary's nine tag colours.
#include <QString>
#include <QtGlobal>

class Verbaro;

namespace pages {

// The repeated sum of the decimal digits of n, until it lies between 1 and 9; n itself when it
// is 9 or less (0 and negative numbers included).
qint64 ReduisTag(qint64 n);

// The colour number 1-9 a tag selects under the dictionary's tag option (0 the whole tag,
// 1 its first character, 2 its reduced value); 0 when it selects none.
int colourIndex(qint64 tag, qint64 tagOption);

// The open dictionary's colour text of colour number 1-9 (Dico_Tag1BackGround ...); empty for
// any other number.
QString tagColourText(const Verbaro &app, qint64 number);

}  // namespace pages
