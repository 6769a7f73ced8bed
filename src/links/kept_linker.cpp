#include "links/kept_linker.h"

#include "dictionary/headword_index.h"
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
    std::shared_ptr<EntryLinker> linker;
    // For a linker of the headword list in memory: the list's reading, and how many of its
    // rewritten rows the linker has taken in. Reading 0: made from the file.
    quint64 reading = 0;
    std::size_t rewrittenTaken = 0;
    int builds = 0;
    int updates = 0;

    // Brings the kept linker up to date with the rows rewritten in the headword list since, when
    // it was made from the same reading of the list and its rules stand.
    bool update(platform::Database &db, const Source &now) {
        if (!linker || !reading || now.connection != source.connection || !(now.rules == source.rules))
            return false;
        // A linker still in use elsewhere is not changed under its user.
        if (linker.use_count() > 1) return false;
        const dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
        if (!index || index->reading() != reading || index->rewritten().size() < rewrittenTaken) return false;
        // Forms taken out keep their room: past as many as are in use, the linker is made anew.
        if (linker->removedForms() * 2 > linker->formCount()) return false;
        updateFromHeadwordList(*linker, *index, index->rewritten(), rewrittenTaken);
        rewrittenTaken = index->rewritten().size();
        source = now;
        ++updates;
        return true;
    }
};

KeptLinker::KeptLinker() : state_(std::make_unique<State>()) {}
KeptLinker::~KeptLinker() = default;
KeptLinker::KeptLinker(KeptLinker &&) noexcept = default;
KeptLinker &KeptLinker::operator=(KeptLinker &&) noexcept = default;

int KeptLinker::builds() const { return state_->builds; }
int KeptLinker::updates() const { return state_->updates; }

std::shared_ptr<const EntryLinker> KeptLinker::linker(platform::Database &db, const LinkRules &rules) {
    State &state = *state_;
    const State::Source source{db.connectionNumber(), db.totalChanges(), rules};
    if (db.inTransaction()) {
        // The rows may still be rolled back: a linker for this page only, the kept one left as
        // it is.
        ++state.builds;
        return makeEntryLinker(db, rules);
    }
    if (state.linker && source == state.source) return state.linker;
    if (state.update(db, source)) return state.linker;

    state.linker.reset();
    state.reading = 0;
    ++state.builds;
    if (const dico::HeadwordIndex *index = dico::HeadwordIndex::of(db)) {
        state.linker = linkerOfHeadwordList(*index, rules);
        state.reading = index->reading();
        state.rewrittenTaken = index->rewritten().size();
    } else {
        state.linker = std::make_shared<EntryLinker>(readHeadwordRows(db), rules);
    }
    state.source = source;
    return state.linker;
}

}  // namespace links
