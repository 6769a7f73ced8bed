#pragma once
// The entry linker of the open dictionary, kept from one shown page to the next. Building it
// reads every headword and makes its matcher, which costs far more than linking one page; it
// is built again only when what it was built from may have changed:
// - another connection: a dictionary opened, closed or opened again;
// - a row written through the connection since it was built (an entry added, saved, hidden,
//   deleted or duplicated, an import, a maintenance command): the connection's count of
//   changed rows has moved, the same count the headword list in memory follows;
// - other rules (editor mode, the shortest headword linked, the links' title).
// Inside an open transaction the rows may still be rolled back: a linker made then is used for
// that page only.
#include <QList>
#include <memory>

#include "links/logic/entry_links.h"

namespace platform {
class Database;
}

namespace links {

class KeptLinker {
public:
    // The linker for the dictionary as it stands. Throws platform::DatabaseError.
    std::shared_ptr<const EntryLinker> linker(platform::Database &db, const LinkRules &rules);
    // How many linkers it has built.
    int builds() const { return builds_; }

private:
    struct Source {
        quint64 connection = 0;
        qint64 changes = 0;
        LinkRules rules;
        bool operator==(const Source &) const = default;
    };
    Source source_;
    std::shared_ptr<const EntryLinker> linker_;
    int builds_ = 0;
};

}  // namespace links
