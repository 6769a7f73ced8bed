#pragma once
// What the dictionary's rooms share of its file's format: the properties row's ID and tag, the
// statement of the favourites table and the order of the whole list by default.
#include <QString>

namespace dico {

inline constexpr qint64 kPropertiesRowId = 1;
inline constexpr qint64 kPropertiesRowTag = 2147483647;

// The statement that makes the favourites table the first time a favourite is set.
QString favouritesTableStatement();

// The default clause of the whole list (also the application's RequeteParDefaut).
QString defaultClause();

}  // namespace dico
