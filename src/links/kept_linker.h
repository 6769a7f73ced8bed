#pragma once
// The entry linker of the open dictionary, kept from one shown page to the next. Making it
// (from the headword list in memory, see makeEntryLinker) costs far more than linking one
// page; it is made again only when what it was made from may have changed:
// - another connection: a dictionary opened, closed or opened again;
// - a row written through the connection since it was built (an entry added, saved, hidden,
//   deleted or duplicated, an import, a maintenance command): the connection's count of
//   changed rows has moved, the same count the headword list in memory follows;
// - other rules (editor mode, the shortest headword linked, the links' title).
// When it was made from the headword list in memory, it is brought up to date with the rows that
// list rewrote one by one since, instead of being made anew (a save, a deletion, a few rows of
// an import). Inside an open transaction the rows may still be rolled back: a linker made then
// is used for that page only.
#include <memory>

#include "links/logic/link_rules.h"

namespace platform {
class Database;
}

namespace links {

class EntryLinker;

class KeptLinker {
public:
    KeptLinker();
    ~KeptLinker();
    KeptLinker(KeptLinker &&) noexcept;
    KeptLinker &operator=(KeptLinker &&) noexcept;

    // The linker for the dictionary as it stands. Throws platform::DatabaseError.
    std::shared_ptr<const EntryLinker> linker(platform::Database &db, const LinkRules &rules);
    // How many linkers it has made, and how many times it brought the kept one up to date with
    // the rows rewritten in the headword list in memory instead.
    int builds() const;
    int updates() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace links
