#pragma once
// The editor password asked when a dictionary that demands it is opened.
#include <QString>

namespace dico {

// True when `entered` equals `stored` exactly (letter case counts). The time taken does not
// depend on where the texts differ.
bool editorPasswordMatches(const QString &entered, const QString &stored);

}  // namespace dico
