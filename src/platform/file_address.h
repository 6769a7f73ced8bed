#pragma once
// The file address ("file:///...") of a local path, for links written into HTML.
#include <QString>

namespace platform {

// "file://" and the absolute path, percent-encoded: besides what an address always encodes
// (spaces, "#", "?", "%", quotes, letters beyond ASCII), the apostrophe too, so that the
// address can stand between single or double quotes. A final separator is kept.
QString fileAddress(const QString &path);

}  // namespace platform
