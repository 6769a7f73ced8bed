#pragma once
// The check of a dictionary's editor password, asked when a dictionary that demands it is
// opened and when the user switches into editor mode, and what editor mode asks of the file.
#include <QString>

namespace platform {
class Database;
}

namespace dico {

// True when the typed answer is the dictionary's editor password: the whole answer, as typed
// (no trimming), letter case counting, compared in a time that does not depend on where the two
// texts first differ. An empty answer never matches: it means the prompt was cancelled.
bool editorPasswordMatches(const QString &typed, const QString &stored);

// Once the password (or a dictionary free of rights) lets the user into editor mode, whether the
// file's structure is proven first (editor mode is for changing the file): it is, unless the
// connection's writes are admitted at once already, or the file is known damaged. The password
// gives its rights on a damaged file without the walk (a restore over it, an export of what is
// intact, a copy under another name); its writes stay refused for the damage.
bool editorModeProvesStructureFirst(const platform::Database &db);

}  // namespace dico
