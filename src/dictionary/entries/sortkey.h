#pragma once
// The sort key stored in column mot_ascii beside each headword: the headword re-lettered into
// 7-bit ASCII, one character for one, through the letter and key tables of the dictionary's
// language, so that ordering the keys with COLLATE NOCASE gives the language's alphabetical
// order. Keys already stored in dictionaries depend on every detail of it.
#include <QString>

#include "dictionary/entries/alphabet_tables.h"

namespace dico {

// The table step of a language: the letters are visited from index `first` to index `last`
// (upwards or downwards), and at each index every capital, then every small letter, is
// replaced, ignoring case, by the key of that index ("ignoring case": equal under simple
// Unicode case folding, so that ς meets Σ and ǅ meets Ǆ). Languages without a table step
// have empty tables (isEmpty()).
struct TableStep {
    dico::CharTable maj;
    dico::CharTable min;
    dico::CharTable keys;
    int first;
    int last;
    bool leadingLowLineToStop;  // a low line in first place then becomes a full stop
    bool isEmpty() const { return keys.empty(); }
};

TableStep tableStep(qint64 langue);

// The sort key of a headword (as stored in mot: line ends removed, trimmed) for a dictionary
// language code. Pure: the same word and code always give the same key. Table letters take
// their key whatever their case; then every character outside ASCII becomes the ASCII letter
// of its canonical decomposition, or "?" when it has none. One key character per code point.
QString Assigne_ASCII(const QString &word, qint64 langue);

// The same for the open dictionary's language, App()->Dico_Langue.
QString Assigne_ASCII(const QString &word);

}  // namespace dico
