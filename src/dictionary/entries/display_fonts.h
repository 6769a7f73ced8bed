#pragma once
// Field fonts that this machine lacks are replaced where text is shown; the dictionary keeps
// the font names its author chose.
#include <QString>

namespace dico {

// The replacement for missing fonts: the first installed of "Arial", "Verdana", "Georgia";
// "Arial" when none is.
QString replacementFont();

// `family` when it is installed (App()->FontAvailable), else the replacement font.
QString displayFontName(const QString &family);

}  // namespace dico
