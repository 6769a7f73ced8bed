#include "links/kept_linker.h"

#include <QObject>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>

#include "dictionary/entries/headword_index.h"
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
    // A linker being made in a thread of its own from a copy of the headword list's rows: the
    // list's reading, its changes and its rewritten rows at the time of the copy. The thread
    // writes `result` and `done`, and reads `stop`; everything else belongs to the owner.
    struct Build {
        Source source;
        quint64 reading = 0;
        std::size_t rewrittenTaken = 0;
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        std::shared_ptr<EntryLinker> result;
        std::thread thread;
    };

    Source source;
    std::shared_ptr<EntryLinker> linker;
    // For a linker of the headword list in memory: the list's reading, and how many of its
    // rewritten rows the linker has taken in. Reading 0: made from the file.
    quint64 reading = 0;
    std::size_t rewrittenTaken = 0;
    int builds = 0;
    int updates = 0;

    std::unique_ptr<Build> build;
    std::size_t backgroundFrom = kBackgroundFrom;
    bool backgroundFailed = false;  // a thread could not make one: they are made on the spot
    std::function<void()> readyHandler;
    std::function<void()> buildGate;
    // Receives, in the owner's thread, word that a thread has made its linker.
    QObject receiver;

    ~State() { stopBuild(); }

    // Brings the kept linker up to date with the rows rewritten in the headword list since, when
    // it was made from the same reading of the list and its rules stand.
    bool update(platform::Database &db, const Source &now) {
        if (!linker || !reading || now.connection != source.connection || !(now.rules == source.rules))
            return false;
        // A linker still in use elsewhere (a page's link pass on its worker) is not changed under
        // its user; one let go there is changed only after what the pass read of it.
        if (linker.use_count() > 1) return false;
        std::atomic_thread_fence(std::memory_order_acquire);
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

    // Starts making a linker in a thread of its own from a copy of the list's rows; false, with
    // nothing started, when there is no room for the copy or no thread can be started.
    bool startBuild(const dico::HeadwordIndex &index, const Source &now) {
        auto made = std::make_unique<Build>();
        made->source = now;
        made->reading = index.reading();
        made->rewrittenTaken = index.rewritten().size();
        Build *b = made.get();
        try {
            // The copy is the thread's alone: the list goes on changing, or goes with its dictionary.
            auto store = std::make_shared<const dico::HeadwordStore>(*index.store());
            std::vector<dico::HeadwordStore::Slot> order = index.defaultOrder();
            b->thread = std::thread([this, b, store = std::move(store), order = std::move(order),
                                     rules = now.rules, gate = buildGate] {
                try {
                    if (gate) gate();
                    b->result = linkerOfHeadwords(*store, order, rules, &b->stop);
                } catch (...) {
                    b->result.reset();
                }
                b->done = true;
                // The owner waits for this thread before the receiver goes.
                if (!b->stop)
                    QMetaObject::invokeMethod(
                        &receiver, [this] { finished(); }, Qt::QueuedConnection);
            });
        } catch (const std::system_error &) {
            return false;
        } catch (const std::bad_alloc &) {
            return false;
        }
        build = std::move(made);
        ++builds;
        return true;
    }

    // Whether the linker being made is the one asked for now: made for this dictionary and these
    // rules from the list as it stands (the rows rewritten since are taken in afterwards). The
    // list is brought up to date on the way, so it may have been read again whole meanwhile.
    bool buildServes(platform::Database &db, const Source &now) const {
        if (build->source.connection != now.connection || !(build->source.rules == now.rules)) return false;
        const dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
        return index && index->reading() == build->reading;
    }

    void stopBuild() {
        if (!build) return;
        build->stop = true;
        if (build->thread.joinable()) build->thread.join();
        build.reset();
    }

    // Takes the linker made in the background as the kept one, waiting for it if need be.
    void takeBuild() {
        if (build->thread.joinable()) build->thread.join();
        if (build->result) {
            linker = std::move(build->result);
            reading = build->reading;
            rewrittenTaken = build->rewrittenTaken;
            source = build->source;
        } else {
            backgroundFailed = true;
        }
        build.reset();
    }

    void finished() {
        if (build && build->done) takeBuild();
        if (readyHandler) readyHandler();
    }
};

KeptLinker::KeptLinker() : state_(std::make_unique<State>()) {}
KeptLinker::~KeptLinker() = default;
KeptLinker::KeptLinker(KeptLinker &&) noexcept = default;
KeptLinker &KeptLinker::operator=(KeptLinker &&) noexcept = default;

int KeptLinker::builds() const { return state_->builds; }
int KeptLinker::updates() const { return state_->updates; }
bool KeptLinker::building() const { return bool(state_->build); }
void KeptLinker::setReadyHandler(std::function<void()> handler) { state_->readyHandler = std::move(handler); }
void KeptLinker::setBuildGate(std::function<void()> gate) { state_->buildGate = std::move(gate); }
void KeptLinker::setBackgroundFrom(std::size_t rows) { state_->backgroundFrom = rows; }

void KeptLinker::forget() {
    State &state = *state_;
    state.stopBuild();
    state.linker.reset();
    state.reading = 0;
    state.source = {};
}

std::shared_ptr<const EntryLinker> KeptLinker::linker(platform::Database &db, const LinkRules &rules) {
    State &state = *state_;
    const State::Source source{db.connectionNumber(), db.totalChanges(), rules};
    if (db.inTransaction()) {
        // The rows may still be rolled back: a linker for this page only, the kept one left as
        // it is.
        ++state.builds;
        return makeEntryLinker(db, rules);
    }
    if (state.build) {
        // One being made from the list as it stands is waited for. Any other is stopped before
        // its thread is waited for: its linker would only be thrown away.
        if (state.buildServes(db, source))
            state.takeBuild();
        else
            state.stopBuild();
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

std::shared_ptr<const EntryLinker> KeptLinker::readyLinker(platform::Database &db, const LinkRules &rules) {
    State &state = *state_;
    if (db.inTransaction()) return linker(db, rules);
    const State::Source source{db.connectionNumber(), db.totalChanges(), rules};
    if (state.build && state.build->done) state.takeBuild();
    if (state.linker && source == state.source) return state.linker;
    if (state.update(db, source)) return state.linker;

    const dico::HeadwordIndex *index = dico::HeadwordIndex::of(db);
    if (!index || state.backgroundFailed || index->defaultOrder().size() < state.backgroundFrom)
        return linker(db, rules);
    if (state.build) {
        const State::Build &b = *state.build;
        if (b.source.connection == source.connection && b.source.rules == rules &&
            b.reading == index->reading())
            return nullptr;  // on its way; the rows written since are taken in once it is ready
        state.stopBuild();
    }
    state.linker.reset();
    state.reading = 0;
    if (!state.startBuild(*index, source)) return linker(db, rules);  // no thread: on the spot
    return nullptr;
}

}  // namespace links
