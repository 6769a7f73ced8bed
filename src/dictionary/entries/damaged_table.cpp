#include "dictionary/entries/damaged_table.h"

#include <limits>
#include <optional>

#include "platform/database.h"

namespace dico {

namespace {

constexpr qint64 kLastId = std::numeric_limits<qint64>::max();

// What a reading of the IDs from `from` met: the first ID there (nullopt at the table's end),
// or damage.
struct Probe {
    bool damaged = false;
    std::optional<qint64> first;
};

Probe probe(platform::Database &db, qint64 from) {
    try {
        platform::Statement st =
            db.prepare(QStringLiteral("SELECT ID FROM Verbaro WHERE ID >= ? ORDER BY ID LIMIT 1"));
        st.bind(1, from);
        if (stepWhole(db, st)) return {false, st.int64(0)};
        return {};
    } catch (const platform::DatabaseError &e) {
        if (!e.isDamage()) throw;
    }
    return {true, std::nullopt};
}

// The lowest ID past `failed` from which the IDs read again (nullopt: none do): further IDs at
// distances growing sixteenfold until one reads (each failed read costs the connection's key
// derivation: to the last ID in about 16 reads), then back by halves to the first that reads.
// A probe past the table's end reads too: the rows between the damage and that end are found
// on the way back.
std::optional<qint64> readableAgainAfter(platform::Database &db, qint64 failed) {
    qint64 lo = failed;  // reading from it fails
    qint64 distance = 1;
    qint64 hi = 0;
    Probe atHi;
    for (;;) {
        if (lo == kLastId) return std::nullopt;
        hi = lo > kLastId - distance ? kLastId : lo + distance;
        atHi = probe(db, hi);
        if (!atHi.damaged) break;
        lo = hi;
        distance = distance <= kLastId / 16 ? distance * 16 : kLastId;
    }
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        const Probe p = probe(db, mid);
        if (p.damaged) {
            lo = mid;
        } else {
            hi = mid;
            atHi = p;
        }
    }
    if (!atHi.first) return std::nullopt;  // the end of the table, no row past the damage
    return hi;
}

}  // namespace

std::vector<qint64> readableIds(platform::Database &db) {
    std::vector<qint64> ids;
    std::optional<qint64> from = std::numeric_limits<qint64>::min();
    while (from) {
        try {
            platform::Statement st =
                db.prepare(QStringLiteral("SELECT ID FROM Verbaro WHERE ID >= ? ORDER BY ID"));
            st.bind(1, *from);
            bool more = false;
            while (st.step()) {
                const qint64 id = st.int64(0);
                // A tree that leads back into itself gives the same IDs again: read from the
                // next one on.
                if (!ids.empty() && id <= ids.back()) {
                    more = true;
                    break;
                }
                ids.push_back(id);
            }
            db.checkPagesRead();  // a refused page reads as an empty one: its IDs are skipped
            if (!more) return ids;
        } catch (const platform::DatabaseError &e) {
            if (!e.isDamage()) throw;
        }
        // IDs below the first of the table's pages that reads are none of the program's (they
        // begin at 1): a first page that fails is skipped from there.
        const qint64 failed = ids.empty() ? std::max<qint64>(*from, 0) : ids.back();
        if (failed == kLastId) return ids;
        from = readableAgainAfter(db, failed);
    }
    return ids;
}

bool readDamagedTable(platform::Database &db, const std::function<bool(qint64 id)> &readRow,
                      const std::function<void(qint64 id, const QString &headword)> &unreadable) {
    for (const qint64 id : readableIds(db)) {
        try {
            if (!readRow(id)) return false;
            continue;
        } catch (const platform::DatabaseError &e) {
            if (!e.isDamage()) throw;
        }
        // Its headword lies before the definition in the row, and may still read.
        QString headword;
        try {
            headword = db.scalar(QStringLiteral("SELECT mot FROM Verbaro WHERE ID = ?"), {id}).toString();
        } catch (const platform::DatabaseError &e) {
            if (!e.isDamage()) throw;
        }
        if (unreadable) unreadable(id, headword);
    }
    return true;
}

bool stepWhole(platform::Database &db, platform::Statement &st) {
    const bool row = st.step();
    db.checkPagesRead();
    return row;
}

QString unreadableEntryName(qint64 id, const QString &headword) {
    return headword.isEmpty() ? QStringLiteral("#") + QString::number(id) : headword;
}

}  // namespace dico
