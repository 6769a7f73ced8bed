#pragma once
// The "file:" addresses of local files and folders, for pages, the editor and the PDF
// converter: one form everywhere, so that an address made in one place is recognised in
// another.
#include <QString>

namespace platform {

// "file://" and the file's absolute, cleaned path, percent-encoded where an address needs it
// (a blank, "#", "%", quotes, letters outside ASCII; the apostrophe too, so that an address can
// stand between single quotes, and "&", so that an HTML attribute reads no character reference
// in it): "/home/a b/x" gives "file:///home/a%20b/x", never "file:////". Empty for an empty path.
QString fileUrl(const QString &path);

// The address of a folder, ending with "/": the prefix of its files' relative names. Empty for
// an empty folder.
QString folderUrl(const QString &folder);

}  // namespace platform
