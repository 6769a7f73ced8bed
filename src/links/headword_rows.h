#pragma once
// The entries as links need them: ID, headword and visibility of every row, in the list's
// default order (the sort key, letter case ignored; equal keys by ID), read from the file or
// taken from the headword list in memory; and the entry linkers made of them.
#include <QList>
#include <atomic>
#include <memory>
#include <vector>

#include "links/logic/entry_links.h"

namespace dico {
class HeadwordIndex;
class HeadwordStore;
}  // namespace dico
namespace platform {
class Database;
}

namespace links {

// The statement run (shown with a database error).
QString headwordRowsStatement();

// Throws platform::DatabaseError.
QList<HeadwordRow> readHeadwordRows(platform::Database &db);

// The linker of the dictionary's rows as they stand: made from the headword list in memory,
// or from the rows read from the file while that list cannot answer (inside a transaction, or
// values of other types in its columns). Throws platform::DatabaseError.
std::shared_ptr<const EntryLinker> makeEntryLinker(platform::Database &db, const LinkRules &rules);

// The linker of the rows of the headword list in memory, each under its slot's number.
std::shared_ptr<EntryLinker> linkerOfHeadwordList(const dico::HeadwordIndex &index, const LinkRules &rules);
// The same of the rows of a store listed in `order` (the default order); nullptr when `stop` was
// set meanwhile. Reads nothing but its arguments: a copy of the list's rows may be linked in
// another thread.
std::shared_ptr<EntryLinker> linkerOfHeadwords(const dico::HeadwordStore &store,
                                               const std::vector<quint32> &order, const LinkRules &rules,
                                               const std::atomic<bool> *stop = nullptr);
// Brings such a linker up to date after the rows of the given slots were rewritten in the list
// (added, changed or deleted): the slots rewritten()[from] onwards, the list not read whole
// since the linker was made.
void updateFromHeadwordList(EntryLinker &linker, const dico::HeadwordIndex &index,
                            const std::vector<quint32> &rewritten, std::size_t from);

}  // namespace links
