#pragma once
// The text of a stored field, as the searches in definitions, references and notes match it.
#include <QString>

namespace platform {
class Database;
}

namespace dico {

// Registers on the connection the SQL function verbaro_fieldtext(html), which returns the text
// of a stored field: the CSS header and the markup removed, the common entities decoded, white
// space at the ends trimmed.
void registerFieldTextFunction(platform::Database &db);

// The same transformation, for C++ callers and tests.
QString fieldText(const QString &html);

}  // namespace dico
