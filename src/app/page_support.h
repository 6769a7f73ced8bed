#pragma once
// The files the definition pages refer to by relative address ("js/highslide.js" and
// "css/highslide.css", the picture zoom), written into the private temporary folder, which is
// the base folder of every page the program shows or writes.
#include <QString>
#include <QUrl>

namespace pagesupport {

// Writes the zoom script and its style sheet under the private temporary folder when they are
// missing or differ from the program's own. False when they could not be written.
bool installZoomFiles();

// The address relative links of a shown page resolve against: a page file name in the private
// temporary folder. Empty when there is no private folder.
QUrl pageBaseUrl();

}  // namespace pagesupport
