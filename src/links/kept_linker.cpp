#include "links/kept_linker.h"

#include "links/headword_rows.h"
#include "platform/database.h"

namespace links {

std::shared_ptr<const EntryLinker> KeptLinker::linker(platform::Database &db, const LinkRules &rules) {
    const Source source{db.connectionNumber(), db.totalChanges(), rules};
    if (linker_ && source == source_ && !db.inTransaction()) return linker_;
    linker_.reset();
    auto made = std::make_shared<const EntryLinker>(readHeadwordRows(db), rules);
    ++builds_;
    if (!db.inTransaction()) {
        source_ = source;
        linker_ = made;
    }
    return made;
}

}  // namespace links
