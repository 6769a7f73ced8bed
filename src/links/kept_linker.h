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
//
// A large list (a million entries take over a second) is linked in a thread of its own, from a
// copy of the list's rows, so that nothing waits for it: readyLinker() answers at once, with no
// linker while one is being made, and the ready handler is called in the owner's thread once it
// is. Rows written meanwhile are taken in afterwards, as after any save. A list that falls below
// that size while its linker is made, or that the headword list can no longer answer, is linked
// on the spot; the linker being made is stopped first, unless it was made from the list as it
// stands. A large list is linked on the spot too when no thread can be started.
#include <cstddef>
#include <functional>
#include <memory>

#include "links/logic/link_rules.h"

namespace platform {
class Database;
}

namespace links {

class EntryLinker;

class KeptLinker {
public:
    // Lists of fewer rows than this are linked on the spot (about 75 ms at most).
    static constexpr std::size_t kBackgroundFrom = 50000;

    KeptLinker();
    ~KeptLinker();  // stops a linker being made and waits for its thread
    KeptLinker(KeptLinker &&) noexcept;
    KeptLinker &operator=(KeptLinker &&) noexcept;

    // The linker for the dictionary as it stands, waiting for one being made. Throws
    // platform::DatabaseError.
    std::shared_ptr<const EntryLinker> linker(platform::Database &db, const LinkRules &rules);
    // The same when it is ready or can be brought up to date at once; otherwise nullptr, and a
    // linker is being made in the background (from a list of at least backgroundFrom rows, when
    // a thread could be started for it). Throws platform::DatabaseError.
    std::shared_ptr<const EntryLinker> readyLinker(platform::Database &db, const LinkRules &rules);
    // Called in this object's thread each time a linker made in the background is ready.
    void setReadyHandler(std::function<void()> handler);
    void setBackgroundFrom(std::size_t rows);
    // Whether a linker is being made in the background.
    bool building() const;
    // Stops a linker being made and lets the kept one go (the dictionary is closed).
    void forget();

    // How many linkers it has made, and how many times it brought the kept one up to date with
    // the rows rewritten in the headword list in memory instead.
    int builds() const;
    int updates() const;
    // For tests: called in the thread of each linker made in the background before it starts,
    // so that a test can hold the build there until it lets it go.
    void setBuildGate(std::function<void()> gate);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace links
