#pragma once
// Module-level helpers shared by the windows: colours as text, line ends, folder creation.
// The helpers that take a widget are in app/widgets/modules_widgets.h.
#include <QColor>
#include <QString>
#include <QStringList>

namespace Modules {

// "#" and six hexadecimal digits (either case) give that opaque colour; any other text gives
// black.
QColor StrToColor(const QString &text);

// An opaque colour gives "#RRGGBB" (upper-case digits); a translucent one "&hTTRRGGBB", TT
// being its transparency (255 minus its alpha).
QString ColorToStr(const QColor &color);

// The pieces of a text between its line ends, each of them CR LF, LF or a lone CR; a text
// without a line end is one piece, and a line end at the very end is followed by an empty one.
QStringList SplitAtLineEnds(const QString &text);

// Creates the folder and every missing folder above it; true when the folder exists
// afterwards.
bool MakeFolder(const QString &path);

}  // namespace Modules
