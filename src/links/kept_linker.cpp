#include "links/kept_linker.h"

#include "links/headword_rows.h"
#include "platform/database.h"

namespace links {

struct KeptLinker::State {
    struct Source {
        quint64 connection = 0;
        qint64 changes = 0;
        LinkRules rules;
        bool operator==(const Source &) const = default;
    };
    Source source;
    std::shared_ptr<const EntryLinker> linker;
    int builds = 0;
};

KeptLinker::KeptLinker() : state_(std::make_unique<State>()) {}
KeptLinker::~KeptLinker() = default;
KeptLinker::KeptLinker(KeptLinker &&) noexcept = default;
KeptLinker &KeptLinker::operator=(KeptLinker &&) noexcept = default;

int KeptLinker::builds() const { return state_->builds; }

std::shared_ptr<const EntryLinker> KeptLinker::linker(platform::Database &db, const LinkRules &rules) {
    State &state = *state_;
    const State::Source source{db.connectionNumber(), db.totalChanges(), rules};
    if (state.linker && source == state.source && !db.inTransaction()) return state.linker;
    state.linker.reset();
    std::shared_ptr<const EntryLinker> made = makeEntryLinker(db, rules);
    ++state.builds;
    if (!db.inTransaction()) {
        state.source = source;
        state.linker = made;
    }
    return made;
}

}  // namespace links
