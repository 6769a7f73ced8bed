#pragma once
// The check of a dictionary's editor password, asked when a dictionary that demands it is
// opened and when the user switches into editor mode.
#include <QString>

namespace dico {

// True when the typed answer is the dictionary's editor password: the whole answer, as typed
// (no trimming), letter case counting, compared in a time that does not depend on where the two
// texts first differ. An empty answer never matches: it means the prompt was cancelled.
bool editorPasswordMatches(const QString &typed, const QString &stored);

}  // namespace dico
