#pragma once
// What the menu commands hand to programs outside this one: the maker's web pages in the
// interface language, and the desktop's character map.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace mainwindow::menus {

// The maker's page of the program and its page of dictionaries to download.
inline constexpr const char *kProgramPage = "/index.php";
inline constexpr const char *kDictionariesPage = "/dictionnaires.php";

// The maker's web site, the two-letter segment of the interface language, then the page.
QUrl makerPageUrl(qint64 language, const QString &page);

// The character maps tried, in this order.
QStringList characterMapPrograms();

// The full path of the first character map found on the program search path; empty when none
// is installed.
QString findCharacterMap();

}  // namespace mainwindow::menus
