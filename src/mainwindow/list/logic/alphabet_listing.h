#pragma once
// Lists built group by group from the alphabet tables: the entries whose sort key begins with
// each sign that comes before (or after) the letters in key order, and a Japanese dictionary
// listed kana by kana. Each group is one list clause with bound values, in listing order.
#include <vector>

#include "dictionary/entries/alphabet_tables.h"
#include "dictionary/entries/entry_list.h"

namespace mainwindow::alphabet {

// One clause per sign of the table: the entries (never the properties row) whose sort key
// begins with the sign, in the default list order.
std::vector<dico::ListClause> signGroups(dico::CharTable signs);

// A Japanese dictionary: the properties row, then per kana the entries whose headword begins
// with it (ordered by headword), then the leading and the trailing signs.
std::vector<dico::ListClause> japaneseGroups();

}  // namespace mainwindow::alphabet
