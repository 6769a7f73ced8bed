/*
 * Keeps the Verbaro table's headword columns in memory and answers listings from them in place of
 * SQL, with the same filters and order. listRows() asks HeadwordIndex::of() for an index installed
 * as the connection's row observer; rowChanged() notes writes, and sync() brings them in at the
 * next request. Rows live in a store under slot numbers, while sorted vectors of slots give the
 * orders by ID, key and headword. An answer shares the store and holds slots. When the index
 * cannot stand in for the table, of() gives null and the statement runs.
 */
#include "dictionary/headword_index.h"

#include <algorithm>
#include <cstring>

#include "dictionary/sqlite_text.h"

namespace dico {

namespace {

using Column = HeadwordTest::Column;

const char kReadAll[] = "SELECT ID, mot, mot_ascii, tag, visible FROM Verbaro";
const char kReadOne[] = "SELECT ID, mot, mot_ascii, tag, visible FROM Verbaro WHERE ID = ?";

// Beyond this many rows written at once the list is read again whole.
constexpr std::size_t kRefreshLimit = 20000;

// The first eight bytes of a text with A to Z folded, up to its first NUL, as one number that
// orders as the engine's NOCASE comparison does whenever two of them differ.
quint64 orderPrefix(QByteArrayView text) {
    // "Ab" gives 0x6162000000000000: A is folded to 0x61, b is 0x62, and the six bytes left are
    // zero.
    quint64 out = 0;
    for (int i = 0; i < 8; ++i) {
        unsigned c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (c == 0) {
            out <<= 8 * (8 - i);
            return out;
        }
        if (c >= 'A' && c <= 'Z') c += 32;
        out = (out << 8) | c;
    }
    return out;
}

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Never };

Comparison comparisonOf(const QString &op) {
    if (op == QLatin1String("=")) return Comparison::Equal;
    if (op == QLatin1String("<>")) return Comparison::NotEqual;
    if (op == QLatin1String("<")) return Comparison::Less;
    if (op == QLatin1String("<=")) return Comparison::LessOrEqual;
    if (op == QLatin1String(">")) return Comparison::Greater;
    if (op == QLatin1String(">=")) return Comparison::GreaterOrEqual;
    // An operator not known here becomes Never, which compares() answers with false for every
    // pair, so the test keeps no row.
    return Comparison::Never;
}

bool compares(Comparison op, qint64 a, qint64 b) {
    switch (op) {
        case Comparison::Equal:
            return a == b;
        case Comparison::NotEqual:
            return a != b;
        case Comparison::Less:
            return a < b;
        case Comparison::LessOrEqual:
            return a <= b;
        case Comparison::Greater:
            return a > b;
        case Comparison::GreaterOrEqual:
            return a >= b;
        case Comparison::Never:
            break;
    }
    return false;
}

// A test with its patterns turned into the bytes the engine compares.
struct PreparedTest {
    struct Like {
        Column column;
        QByteArray pattern;
    };
    std::optional<Like> prefix;
    // A row must match the prefix and also one of these; when there are none, the prefix alone
    // decides.
    std::vector<Like> anyOf;
    const HeadwordTest *test;
    Comparison tagComparison;
};

PreparedTest prepare(const HeadwordTest &test, const QString &prefix) {
    PreparedTest out{{}, {}, &test, test.tag ? comparisonOf(test.tag->op) : Comparison::Never};
    // The prefix "!" is looked up in mot, any other in mot_ascii. The % is added after the
    // escaping, so it stays a wildcard: "ab" becomes "ab%".
    if (!prefix.isEmpty())
        out.prefix = PreparedTest::Like{prefix == QLatin1String("!") ? Column::Mot : Column::MotAscii,
                                        (escapeLike(prefix) + QLatin1Char('%')).toUtf8()};
    for (const HeadwordTest::Like &like : test.anyOf)
        out.anyOf.push_back({like.column, like.pattern.toUtf8()});
    return out;
}

bool likeOn(const HeadwordStore &store, HeadwordStore::Slot s, const PreparedTest::Like &like) {
    if (like.column == Column::Mot) return !store.motNull(s) && sqlLike(like.pattern, store.motBytes(s));
    return !store.keyNull(s) && sqlLike(like.pattern, store.keyBytes(s));
}

// Whether the statement's WHERE keeps the row.
bool selects(const HeadwordStore &store, HeadwordStore::Slot s, const PreparedTest &p) {
    const HeadwordTest &t = *p.test;
    if (t.id == HeadwordTest::Id::NotProperties && store.id(s) == 1) return false;
    if (t.id == HeadwordTest::Id::OnlyProperties && store.id(s) != 1) return false;
    // A null tag fails every comparison, <> included, as NULL does in a WHERE clause.
    if (t.tag && (store.tagNull(s) || !compares(p.tagComparison, store.tag(s), t.tag->value))) return false;
    if (t.shown != HeadwordTest::Shown::Any) {
        // Asking for visible rows or for hidden ones leaves out the properties row either way,
        // whatever its own visible field holds.
        if (store.isPropertiesRow(s)) return false;
        if (store.visible(s) != (t.shown == HeadwordTest::Shown::Visible)) return false;
    }
    if (p.prefix && !likeOn(store, s, *p.prefix)) return false;
    if (p.anyOf.empty()) return true;
    for (const PreparedTest::Like &like : p.anyOf)
        if (likeOn(store, s, like)) return true;
    return false;
}

}  // namespace

// ---- HeadwordStore ----------------------------------------------------------------------

QString HeadwordStore::headword(Slot s) const {
    const QByteArrayView bytes = motBytes(s);
    return motNull(s) ? QString() : QString::fromUtf8(bytes.data(), bytes.size());
}

Row HeadwordStore::row(Slot s, bool shortened) const {
    QString mot = headword(s);
    if (shortened) mot = mot.mid(2);
    return {id(s), mot, tag(s), visible(s)};
}

// Spans hold offsets, not pointers, so they stay valid when text_ grows and moves its buffer.
HeadwordStore::Span HeadwordStore::append(QByteArrayView bytes) {
    const Span span{quint32(text_.size()), quint32(bytes.size())};
    text_.append(bytes);
    return span;
}

std::size_t HeadwordStore::memoryBytes() const {
    return ids_.capacity() * sizeof(qint64) + tags_.capacity() * sizeof(qint64) +
           texts_.capacity() * sizeof(Texts) + flags_.capacity() + std::size_t(text_.capacity());
}

// ---- HeadwordIndex ----------------------------------------------------------------------

HeadwordIndex *HeadwordIndex::of(platform::Database &db) {
    // Within a transaction nothing is read into the index; the row IDs reported meanwhile wait in
    // changed_ until a call after it ends.
    if (!db.isOpen() || db.inTransaction()) return nullptr;
    auto *index = dynamic_cast<HeadwordIndex *>(db.rowObserver());
    if (!index) {
        // Read before it is installed: a failed reading leaves nothing behind.
        std::unique_ptr<HeadwordIndex> made(new HeadwordIndex);
        made->load(db);
        index = made.get();
        db.setRowObserver(std::move(made));
        return index->exact_ ? index : nullptr;
    }
    // Once a value of another type has been met, the index stays installed but is refused here,
    // before sync(), so the table is not read again at each listing.
    if (!index->exact_) return nullptr;
    return index->sync(db) ? index : nullptr;
}

void HeadwordIndex::rowChanged(const char *table, qint64 rowid) {
    // Changes in every table are counted, since sync() compares the count with the connection's
    // total; only Verbaro's row IDs are kept.
    ++reported_;
    if (qstricmp(table, "Verbaro") == 0) changed_.push_back(rowid);
}

bool HeadwordIndex::readRow(platform::Statement &st, Slot s) {
    using Type = platform::Statement::Type;
    HeadwordStore &store = *store_;
    const Type mot = st.type(1), key = st.type(2), tag = st.type(3), visible = st.type(4);
    // Texts and whole numbers are kept; anything else is left to the statements.
    if ((mot != Type::Text && mot != Type::Null) || (key != Type::Text && key != Type::Null) ||
        (tag != Type::Integer && tag != Type::Null) || (visible != Type::Integer && visible != Type::Null)) {
        exact_ = false;
        return false;
    }
    unsigned char flags = 0;
    HeadwordStore::Texts texts;
    if (mot == Type::Null)
        flags |= HeadwordStore::kMotNull;
    else
        texts.mot = store.append(st.utf8(1));
    if (key == Type::Null)
        flags |= HeadwordStore::kKeyNull;
    else
        texts.key = store.append(st.utf8(2));
    if (tag == Type::Null) flags |= HeadwordStore::kTagNull;
    // Only the integer 1 counts as visible; 0, 2 and NULL all leave the flag off.
    if (visible == Type::Integer && st.int64(4) == 1) flags |= HeadwordStore::kVisible;
    store.ids_[s] = st.int64(0);
    // The 0 kept for a null tag is a filler; kTagNull tells it from a real 0.
    store.tags_[s] = tag == Type::Null ? 0 : st.int64(3);
    store.texts_[s] = texts;
    store.flags_[s] = flags;
    return true;
}

// Reads the whole table into a new store and builds the orders by ID and by key; the headword
// order waits for order(). False means that a value of another type was met, and the index is left
// empty.
bool HeadwordIndex::load(platform::Database &db) {
    totalChanges_ = -1;  // until the reading is complete: a failure reads everything next time
    // A new store, not a cleared one: answers given earlier share the old store and still read
    // their rows from it.
    store_ = std::make_shared<HeadwordStore>();
    byId_.clear();
    byKey_.clear();
    byMot_.reset();
    changed_.clear();
    exact_ = true;
    HeadwordStore &store = *store_;
    platform::Statement st = db.prepare(QString::fromLatin1(kReadAll));
    bool ordered = true;
    while (st.step()) {
        const Slot s = Slot(store.ids_.size());
        store.ids_.push_back(0);
        store.tags_.push_back(0);
        store.texts_.emplace_back();
        store.flags_.push_back(0);
        if (!readRow(st, s)) {
            store_ = std::make_shared<HeadwordStore>();
            return false;
        }
        // The statement asks for no order, so rising IDs are checked rather than assumed; slotOf()
        // needs byId_ sorted.
        if (s > 0 && store.ids_[s] <= store.ids_[s - 1]) ordered = false;
    }
    byId_.resize(store.ids_.size());
    for (Slot s = 0; s < byId_.size(); ++s) byId_[s] = s;
    if (!ordered)
        std::sort(byId_.begin(), byId_.end(), [&](Slot a, Slot b) { return store.ids_[a] < store.ids_[b]; });
    store.ids_.shrink_to_fit();
    store.tags_.shrink_to_fit();
    store.texts_.shrink_to_fit();
    store.flags_.shrink_to_fit();
    store.text_.squeeze();
    byKey_ = sorted(Column::MotAscii);
    reported_ = 0;
    totalChanges_ = db.totalChanges();
    return true;
}

// Compares how far the connection's total has moved with the number of changes reported. From 100
// to 103 with three reported, just the noted rows are read again; with two reported, one change
// went unseen and the table is read whole.
bool HeadwordIndex::sync(platform::Database &db) {
    const qint64 total = db.totalChanges();
    if (total == totalChanges_ && reported_ == 0) return exact_;
    std::vector<qint64> ids;
    ids.swap(changed_);
    // Rows changed without being reported (a table emptied at once): read everything again.
    const bool whole = total - totalChanges_ != reported_ || ids.size() > kRefreshLimit;
    reported_ = 0;
    if (whole) {
        load(db);
    } else {
        totalChanges_ = -1;  // until the rows are read: a failure reads everything next time
        // A row written several times is noted each time; sorting lets unique() drop the repeats.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        refresh(db, ids);
        totalChanges_ = total;
    }
    return exact_;
}

// Takes each row out of the orders, reads it again and puts it back where its new values belong. A
// deleted row gives no step and its slot stays dead; a new row gets a slot at the end.
void HeadwordIndex::refresh(platform::Database &db, const std::vector<qint64> &ids) {
    HeadwordStore &store = *store_;
    platform::Statement st = db.prepare(QString::fromLatin1(kReadOne));
    for (const qint64 id : ids) {
        const std::optional<Slot> old = slotOf(id);
        if (old) {
            // Must come before readRow() overwrites the slot, because unplace() searches by the
            // values the orders were sorted on.
            unplace(*old);
            store.flags_[*old] |= HeadwordStore::kDead;
            store.unusedText_ += store.texts_[*old].mot.size + store.texts_[*old].key.size;
        }
        st.reset();
        st.bind(1, id);
        if (!st.step()) continue;
        // A changed row keeps its slot, so the slot numbers held in earlier answers still lead to
        // it.
        const Slot s = old ? *old : Slot(store.ids_.size());
        if (!old) {
            store.ids_.push_back(0);
            store.tags_.push_back(0);
            store.texts_.emplace_back();
            store.flags_.push_back(0);
        }
        if (!readRow(st, s)) return;
        place(s);
    }
    compactText();
}

std::optional<HeadwordIndex::Slot> HeadwordIndex::slotOf(qint64 id) const {
    const auto &ids = store_->ids_;
    const auto it =
        std::lower_bound(byId_.begin(), byId_.end(), id, [&](Slot s, qint64 v) { return ids[s] < v; });
    if (it == byId_.end() || ids[*it] != id) return std::nullopt;
    return *it;
}

// Puts nulls first, then compares the texts under NOCASE, then the IDs, as the engine sorts. Since
// IDs differ, no two rows tie, which lets unplace() find a slot by binary search.
bool HeadwordIndex::before(Slot a, Slot b, Column column) const {
    const HeadwordStore &store = *store_;
    const bool nullA = column == Column::Mot ? store.motNull(a) : store.keyNull(a);
    const bool nullB = column == Column::Mot ? store.motNull(b) : store.keyNull(b);
    if (nullA != nullB) return nullA;
    if (!nullA) {
        const int c = column == Column::Mot ? sqlNocaseCompare(store.motBytes(a), store.motBytes(b))
                                            : sqlNocaseCompare(store.keyBytes(a), store.keyBytes(b));
        if (c != 0) return c < 0;
    }
    return store.id(a) < store.id(b);
}

std::vector<HeadwordIndex::Slot> HeadwordIndex::sorted(Column column) const {
    const HeadwordStore &store = *store_;
    struct Item {
        quint64 prefix;
        Slot slot;
        bool null;
    };
    std::vector<Item> items;
    items.reserve(byId_.size());
    for (const Slot s : byId_) {
        const bool null = column == Column::Mot ? store.motNull(s) : store.keyNull(s);
        const QByteArrayView text = column == Column::Mot ? store.motBytes(s) : store.keyBytes(s);
        items.push_back({null ? 0 : orderPrefix(text), s, null});
    }
    std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        // Nulls carry the prefix 0 as a filler, so the flag has to be tested before the prefix.
        if (a.null != b.null) return a.null;
        // Different prefixes decide at once. "abandonner" and "abandonnez" share "abandonn", so
        // before() has to compare the full texts.
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return before(a.slot, b.slot, column);
    });
    std::vector<Slot> out;
    out.reserve(items.size());
    for (const Item &item : items) out.push_back(item.slot);
    return out;
}

// The headword order is built at its first request and kept up by place() and unplace() from then
// on, until load() drops it.
const std::vector<HeadwordIndex::Slot> &HeadwordIndex::order(Column column) {
    if (column == Column::MotAscii) return byKey_;
    if (!byMot_) byMot_ = sorted(Column::Mot);
    return *byMot_;
}

// Expects the slot's fields filled in and the slot absent from the orders; a second call would
// insert it twice.
void HeadwordIndex::place(Slot s) {
    const auto &ids = store_->ids_;
    const qint64 id = ids[s];
    byId_.insert(
        std::lower_bound(byId_.begin(), byId_.end(), id, [&](Slot x, qint64 v) { return ids[x] < v; }), s);
    byKey_.insert(std::lower_bound(byKey_.begin(), byKey_.end(), s,
                                   [&](Slot x, Slot y) { return before(x, y, Column::MotAscii); }),
                  s);
    if (byMot_)
        byMot_->insert(std::lower_bound(byMot_->begin(), byMot_->end(), s,
                                        [&](Slot x, Slot y) { return before(x, y, Column::Mot); }),
                       s);
}

// Searches with the slot's stored values, so these must still be the ones it was placed with. What
// is found is erased only if it is this very slot.
void HeadwordIndex::unplace(Slot s) {
    const auto &ids = store_->ids_;
    const qint64 id = ids[s];
    const auto inId =
        std::lower_bound(byId_.begin(), byId_.end(), id, [&](Slot x, qint64 v) { return ids[x] < v; });
    if (inId != byId_.end() && *inId == s) byId_.erase(inId);
    const auto drop = [&](std::vector<Slot> &order, Column column) {
        const auto it = std::lower_bound(order.begin(), order.end(), s,
                                         [&](Slot x, Slot y) { return before(x, y, column); });
        if (it != order.end() && *it == s) order.erase(it);
    };
    drop(byKey_, Column::MotAscii);
    if (byMot_) drop(*byMot_, Column::Mot);
}

void HeadwordIndex::compactText() {
    HeadwordStore &store = *store_;
    // Goes on only when at least 1,048,576 bytes are unused and they make up half the buffer: 1.5
    // million of 4 million is left alone, 2 million of 3 million is rewritten to 1 million.
    if (store.unusedText_ < (1 << 20) || store.unusedText_ < store.text_.size() / 2) return;
    QByteArray text;
    text.reserve(store.text_.size() - store.unusedText_);
    for (std::size_t s = 0; s < store.texts_.size(); ++s) {
        HeadwordStore::Texts &t = store.texts_[s];
        if (store.flags_[s] & HeadwordStore::kDead) {
            // A dead slot's spans would point at other rows' bytes in the new buffer, so they are
            // emptied; the slot itself stays, to keep the numbering.
            t = {};
            continue;
        }
        for (HeadwordStore::Span *span : {&t.mot, &t.key}) {
            const quint32 at = quint32(text.size());
            text.append(store.text_.constData() + span->offset, span->size);
            span->offset = at;
        }
    }
    store.text_ = std::move(text);
    store.unusedText_ = 0;
}

// Walks the requested order and keeps the selected rows. The properties row is listed only when it
// is the first one selected and there is no prefix; anywhere else it is dropped. Hidden rows are
// listed in editor mode alone.
HeadwordIndex::Answer HeadwordIndex::list(const HeadwordTest &test, const QString &prefix, bool editorMode) {
    const HeadwordStore &store = *store_;
    const PreparedTest prepared = prepare(test, prefix);
    Answer answer;
    answer.store = store_;
    bool first = true;
    for (const Slot s : order(test.order)) {
        if (!selects(store, s, prepared)) continue;
        const bool isProperties = store.isPropertiesRow(s);
        if (first && prefix.isEmpty() && isProperties) {
            answer.listed.push_back(s);
            answer.propertiesRowListed = true;
            first = false;
            continue;
        }
        // Cleared by any selected row, even a hidden one skipped just below, so a properties row
        // that comes after it is not listed.
        first = false;
        if (isProperties || (!editorMode && !store.visible(s))) continue;
        answer.listed.push_back(s);
    }
    return answer;
}

// Applies the rules of list() to one slot, except that the properties row is always refused, even
// where list() would put it first.
bool HeadwordIndex::lists(Slot s, const HeadwordTest &test, const QString &prefix, bool editorMode) const {
    const HeadwordStore &store = *store_;
    if (!store.live(s) || store.isPropertiesRow(s) || (!editorMode && !store.visible(s))) return false;
    return selects(store, s, prepare(test, prefix));
}

std::size_t HeadwordIndex::memoryBytes() const {
    return store_->memoryBytes() +
           (byId_.capacity() + byKey_.capacity() + (byMot_ ? byMot_->capacity() : 0)) * sizeof(Slot);
}

// ---- Listing ----------------------------------------------------------------------------

Row ListedRows::row(int i) const {
    if (!fromMemory()) return sql.rows[std::size_t(i)];
    // The properties row can stand only at index 0, where its headword is given without its first
    // two characters.
    return memory.store->row(memory.listed[std::size_t(i)], i == 0 && memory.propertiesRowListed);
}

ListedRows listRows(platform::Database &db, const QString &prefix, const ListClause &clause,
                    bool editorMode) {
    ListedRows out;
    // A clause without a headword test, or a null from of(), falls through to the query.
    if (clause.headwords) {
        if (HeadwordIndex *index = HeadwordIndex::of(db)) {
            out.memory = index->list(*clause.headwords, prefix, editorMode);
            return out;
        }
    }
    out.sql = queryRows(db, prefix, clause, editorMode);
    return out;
}

}  // namespace dico
