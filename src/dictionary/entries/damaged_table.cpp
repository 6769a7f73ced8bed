#include "dictionary/entries/damaged_table.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "dictionary/format/tables.h"
#include "platform/database.h"
#include "platform/table_tree_keys.h"

namespace dico {

namespace {

// The table of the entries, whose tree bounds each reading.
QString entryTable() { return QStringLiteral("Verbaro"); }

constexpr qint64 kFirstId = std::numeric_limits<qint64>::min();
constexpr qint64 kLastId = std::numeric_limits<qint64>::max();

// Where the reading goes on after a read of the IDs that failed: `lastRead` the last ID it gave
// (nullopt: it gave none from `from`). The tree's keys bound the leaves: the one past the last
// ID read (or the one `from` lies on) failed; the reading goes on past its last key. Where the
// last ID read lies below its own leaf's key, the read failed on that leaf (rows deleted, or a
// cell that does not hold together): first past that key. Always past `from` and the last ID
// read. nullopt: nothing lies past the damage.
std::optional<qint64> readableAgainFrom(const std::vector<qint64> &keys, qint64 from,
                                        std::optional<qint64> lastRead) {
    if (lastRead) {
        const auto own = std::lower_bound(keys.begin(), keys.end(), *lastRead);
        if (own == keys.end()) return std::nullopt;  // on the right-most leaf
        if (*own > *lastRead) return *own == kLastId ? std::nullopt : std::optional<qint64>(*own + 1);
        const auto failed = own + 1;
        if (failed == keys.end() || *failed == kLastId) return std::nullopt;
        return *failed + 1;
    }
    const auto failed = std::lower_bound(keys.begin(), keys.end(), from);
    if (failed == keys.end() || *failed == kLastId) return std::nullopt;
    return *failed + 1;
}

// The IDs that read, in order, a run at a time: each run read by one statement, from the
// smallest ID or from where the last one failed, of at most kRunLength IDs (so that its rows,
// read right after, find its pages still in the engine's cache).
constexpr qint64 kRunLength = 1000;

class ReadableRuns {
public:
    ReadableRuns(platform::Database &db, qint64 from) : db_(db), from_(from) {}
    // The next run; empty once the table's end is reached.
    std::vector<qint64> next() {
        std::vector<qint64> run;
        while (from_ && run.empty()) {
            bool ended = false;
            try {
                platform::Statement st =
                    db_.prepare(QStringLiteral("SELECT ID FROM Verbaro WHERE ID >= ? ORDER BY ID LIMIT ?"));
                st.bind(1, *from_);
                st.bind(2, kRunLength);
                bool looped = false;
                while (st.step()) {
                    const qint64 id = st.int64(0);
                    // A tree that leads back into itself gives the same IDs again: a damage.
                    if ((!run.empty() && id <= run.back()) || (last_ && id <= *last_)) {
                        looped = true;
                        break;
                    }
                    run.push_back(id);
                }
                db_.checkPagesRead();  // a refused page reads as an empty one
                ended = !looped;
            } catch (const platform::DatabaseError &e) {
                if (!e.isDamage()) throw;
            }
            if (!run.empty()) last_ = run.back();
            if (ended) {
                if (qint64(run.size()) < kRunLength || *last_ == kLastId)
                    from_.reset();  // the table's end
                else
                    from_ = *last_ + 1;
                break;
            }
            goOnPastDamage(run.empty() ? std::nullopt : std::optional<qint64>(run.back()));
        }
        return run;
    }

private:
    // After a read that failed: `lastRead` the last ID it gave (nullopt: none from from_).
    void goOnPastDamage(std::optional<qint64> lastRead) {
        if (!keys_) keys_ = platform::tableTreeKeys(db_, entryTable());
        if (lastRead) {
            const auto own = std::lower_bound(keys_->begin(), keys_->end(), *lastRead);
            onLeaf_.clear();
            if (own == keys_->end() || *own > *lastRead)
                onLeaf_ = platform::leafIdsAbove(db_, entryTable(), *lastRead);
            std::reverse(onLeaf_.begin(), onLeaf_.end());
        }
        if (!onLeaf_.empty()) {
            from_ = onLeaf_.back();
            onLeaf_.pop_back();
            return;
        }
        const std::optional<qint64> skippedFrom = !lastRead ? from_
                                                  : *lastRead == kLastId
                                                      ? std::nullopt
                                                      : std::optional<qint64>(*lastRead + 1);
        from_ = readableAgainFrom(*keys_, *from_, lastRead);
        // A leaf that the cipher passes but the engine refuses whole (a cell that does not hold
        // together) still names its rows: each is told as unreadable. A page the cipher refuses
        // reads as zeros and names none.
        if (!skippedFrom) return;
        const std::vector<qint64> named =
            platform::leafIdsWithin(db_, entryTable(), *skippedFrom, from_ ? *from_ - 1 : kLastId);
        namedOnly_.insert(namedOnly_.end(), named.begin(), named.end());
    }

    platform::Database &db_;
    std::optional<qint64> from_;
    std::optional<qint64> last_;               // the last ID read
    std::optional<std::vector<qint64>> keys_;  // read at the first damage met
    // The IDs the cells of the leaf where a read failed name past the last ID read: each is read
    // from before the leaf is left (its cells may still be found by their IDs).
    std::vector<qint64> onLeaf_;
    // The IDs that the cells of a leaf passed over name, none of which can be read (takeNamedOnly).
    std::vector<qint64> namedOnly_;

public:
    // The IDs of the rows passed over since the last call that their leaf still names, in
    // increasing order: before the run next() gave last, or after it when its reading failed.
    std::vector<qint64> takeNamedOnly() { return std::exchange(namedOnly_, {}); }
};

QString headwordOf(platform::Database &db, qint64 id) {
    // Its headword lies before the definition in the row, and may still read.
    try {
        return db.scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = ?"), {id}).toString();
    } catch (const platform::DatabaseError &e) {
        if (!e.isDamage()) throw;
    }
    return {};
}

}  // namespace

std::vector<qint64> readableIds(platform::Database &db) {
    std::vector<qint64> ids;
    ReadableRuns runs(db, kFirstId);
    for (std::vector<qint64> run = runs.next(); !run.empty(); run = runs.next())
        ids.insert(ids.end(), run.begin(), run.end());
    return ids;
}

QString rowsOfRange() {
    // The limit ends the reading on the range's last row: without it the engine steps on to the
    // next row to see that it lies past the range, into the next page.
    return QStringLiteral("(SELECT * FROM Verbaro WHERE ID >= ? AND ID <= ? ORDER BY ID LIMIT ?) AS Verbaro");
}

void bindRange(platform::Statement &st, int before, const IdRange &range) {
    st.bind(before + 1, range.first());
    st.bind(before + 2, range.last());
    st.bind(before + 3, qint64(range.ids.size()));
}

bool readDamagedTable(platform::Database &db, const DamagedTableReading &reading, qint64 from) {
    ReadableRuns runs(db, from);
    // The rows no statement reads that a leaf names, told in their place in ID order.
    const auto tellNamed = [&](auto begin, auto end) {
        for (auto id = begin; id != end; ++id)
            if (reading.unreadable && *id != kPropertiesRowId) reading.unreadable(*id, QString());
    };
    for (std::vector<qint64> run = runs.next();; run = runs.next()) {
        const std::vector<qint64> named = runs.takeNamedOnly();
        const auto beforeRun =
            run.empty() ? named.end() : std::lower_bound(named.begin(), named.end(), run.front());
        tellNamed(named.begin(), beforeRun);
        if (run.empty()) break;
        // Spans of the run still to read, the next one last.
        std::vector<std::pair<std::size_t, std::size_t>> pending{{0, run.size()}};
        while (!pending.empty()) {
            const auto [begin, end] = pending.back();
            pending.pop_back();
            const IdRange range{std::span<const qint64>(run).subspan(begin, end - begin)};
            try {
                if (!reading.readRange(range)) return false;
                db.checkPagesRead();  // a refused page reads as zeros, without an error
                continue;
            } catch (const platform::DatabaseError &e) {
                if (!e.isDamage()) throw;
            }
            if (reading.dropRange) reading.dropRange();
            if (end - begin == 1) {
                // The properties row is no entry: its damage is told as the dictionary's settings.
                if (reading.unreadable && run[begin] != kPropertiesRowId)
                    reading.unreadable(run[begin], headwordOf(db, run[begin]));
                continue;
            }
            const std::size_t middle = begin + (end - begin) / 2;
            pending.push_back({middle, end});
            pending.push_back({begin, middle});
        }
        tellNamed(beforeRun, named.end());
    }
    return true;
}

QString unreadableEntryName(qint64 id, const QString &headword) {
    return headword.isEmpty() ? QStringLiteral("#") + QString::number(id) : headword;
}

}  // namespace dico
