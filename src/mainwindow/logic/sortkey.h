#pragma once
// The sort key stored in column mot_ascii beside each headword: the headword re-lettered into
// 7-bit ASCII, one character for one, through the letter and key tables of the dictionary's
// language, so that ordering the keys with COLLATE NOCASE gives the language's alphabetical
// order. Keys already stored in dictionaries depend on every detail of it.
#include <QString>

namespace sortkey {

// The sort key of a headword (as stored in mot: line ends removed, trimmed) for a dictionary
// language code. Pure: the same word and code always give the same key. Table letters take
// their key whatever their case; then every character outside ASCII becomes the ASCII letter
// of its canonical decomposition, or "?" when it has none. One key character per code point.
QString Assigne_ASCII(const QString &word, qint64 langue);

// The same for the open dictionary's language, App()->Dico_Langue.
QString Assigne_ASCII(const QString &word);

}  // namespace sortkey
