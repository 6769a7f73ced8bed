#pragma once
// Module-level helpers shared by the windows: colours as text, folder creation. The helpers
// that take a widget are in app/widgets/modules_widgets.h.
#include <QColor>
#include <QString>

namespace Modules {

// "#" and six hexadecimal digits (either case) give that opaque colour; any other text gives
// black.
QColor StrToColor(const QString &text);

// An opaque colour gives "#RRGGBB" (upper-case digits); a translucent one "&hTTRRGGBB", TT
// being its transparency (255 minus its alpha).
QString ColorToStr(const QColor &color);

// Creates the folder and every missing folder above it; true when the folder exists
// afterwards.
bool MakeFolder(const QString &path);

}  // namespace Modules
