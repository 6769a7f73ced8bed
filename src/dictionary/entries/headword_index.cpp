#include "dictionary/entries/headword_index.h"

#include <QFileInfo>
#include <QtAlgorithms>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "dictionary/entries/headword_selection.h"
#include "dictionary/entries/small_page_cache.h"
#include "dictionary/entries/sqlite_text.h"
#include "platform/database.h"
#include "platform/work_tick.h"

namespace dico {

#define VERBARO_LIST_COLUMNS "SELECT ID, mot, mot_ascii, tag, visible FROM "
const char kHeadwordColumns[] = VERBARO_LIST_COLUMNS;

namespace {

using Column = HeadwordTest::Column;

const char kReadAll[] = VERBARO_LIST_COLUMNS "Verbaro";
const char kReadOne[] = VERBARO_LIST_COLUMNS "Verbaro WHERE ID = ?";
#undef VERBARO_LIST_COLUMNS
// The rows read between two checks that the cipher refused no page.
constexpr HeadwordStore::Slot kRowsBetweenChecks = 4096;

// A listing keeps at most 1 / kFewDivisor of the rows as a list to sort; more are marked in
// bits and taken by walking the order, which costs about as much as sorting that many. The
// constant, and never fewer than kFewAtLeast.
constexpr std::size_t kFewDivisor = 256;
constexpr std::size_t kFewAtLeast = 64;

// The room made before the whole list is read: rows at most, and text bytes for each; and the
// fewest bytes of the file a row takes (its cell, the record's header of fourteen columns, a
// headword and a sort key of a letter or two).
constexpr qint64 kReserveAtMost = 4 * 1000 * 1000;
constexpr qsizetype kTextBytesPerRow = 24;
constexpr qint64 kFileBytesPerRowAtLeast = 24;

// Beyond this many rows written at once the list is read again whole.
constexpr std::size_t kRefreshLimit = 20000;

// The first eight bytes of a text with A to Z folded, up to its first NUL, as one number that
// orders as the engine's NOCASE comparison does whenever two of them differ.
quint64 orderPrefix(QByteArrayView text) {
    quint64 out = 0;
    for (int i = 0; i < 8; ++i) {
        unsigned c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (c == 0) break;  // the bytes left stay 0
        if (c >= 'A' && c <= 'Z') c += 32;
        out |= quint64(c) << (8 * (7 - i));
    }
    return out;
}

}  // namespace

// ---- HeadwordIndex ----------------------------------------------------------------------

HeadwordIndex *HeadwordIndex::of(platform::Database &db) {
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
    if (!index->exact_) return nullptr;
    return index->sync(db) ? index : nullptr;
}

void HeadwordIndex::rowChanged(const char *table, qint64 rowid) {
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
    for (const QByteArrayView text : {st.utf8(1), st.utf8(2)})
        if (text.contains('\0')) textWithNul_ = true;
    if (tag == Type::Null)
        flags |= HeadwordStore::kTagNull;
    else if (st.int64(3) == kPropertiesRowTag)
        flags |= HeadwordStore::kPropertiesTagged;
    if (visible == Type::Integer && st.int64(4) == 1) flags |= HeadwordStore::kVisible;
    store.setOddVisible(s, visible == Type::Integer && st.int64(4) != 1 && st.int64(4) != 0);
    if (mot == Type::Text && isPlainText(st.utf8(1))) flags |= HeadwordStore::kMotPlain;
    if (key == Type::Text && isPlainText(st.utf8(2))) flags |= HeadwordStore::kKeyPlain;
    store.ids_[s] = st.int64(0);
    store.tags_[s] = tag == Type::Null ? 0 : st.int64(3);
    store.texts_[s] = texts;
    store.flags_[s] = flags;
    return true;
}

void HeadwordIndex::resetStore() {
    static std::atomic<quint64> readings{0};
    reading_ = ++readings;
    rewritten_.clear();
    unreadableRows_.clear();
    totalChanges_ = -1;  // until the reading is complete: a failure reads everything next time
    store_ = std::make_shared<HeadwordStore>();
    byId_.clear();
    byKey_.clear();
    byMot_.reset();
    changed_.clear();
    exact_ = true;
    textWithNul_ = false;
}

bool HeadwordIndex::load(platform::Database &db) {
    resetStore();
    // A collation named anywhere in the table's definition (only another program writes one)
    // leaves the headword lookups to the statements.
    bytewiseEquality_ = !db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND "
                                                  "name = 'Verbaro' COLLATE NOCASE"))
                             .toString()
                             .contains(QLatin1String("collate"), Qt::CaseInsensitive);
    HeadwordStore &store = *store_;
    SmallPageCache smallCache(db);
    qint64 expectedRows = 0;  // the rows the file may hold, as guessed below
    {
        // Room for the rows before they are read, so that the arrays are not copied as they grow
        // (which made the reading a fifth slower): as many as the last ID (found at once; IDs
        // mostly follow each other), but no more than the file has room for, so that a row of a
        // far ID makes no room for the IDs below it. The room is a guess: without the memory for
        // it, the arrays grow as the rows come.
        qint64 lastId = 0;  // none found (the right-most pages of a damaged file): no room made
        try {
            lastId = db.scalar(QStringLiteral("SELECT max(ID) FROM Verbaro")).toLongLong();
        } catch (const platform::DatabaseError &e) {
            if (!e.isDamage()) throw;
        }
        const qint64 fileRows = QFileInfo(db.path()).size() / kFileBytesPerRowAtLeast;
        expectedRows = std::max<qint64>(std::min(lastId, fileRows), 0);
        const std::size_t rows = std::size_t(std::min<qint64>(expectedRows, kReserveAtMost));
        try {
            store.ids_.reserve(rows);
            store.tags_.reserve(rows);
            store.texts_.reserve(rows);
            store.flags_.reserve(rows);
            store.text_.reserve(qsizetype(rows) * kTextBytesPerRow);
            roomMadeForRows_ = rows;
        } catch (const std::bad_alloc &) {
            // Read without it.
            roomMadeForRows_ = 0;
        }
    }
    // The rows read before the cipher was last seen to have refused no page are the file's: a
    // damaged file's reading keeps them and goes on after them.
    Slot checked = 0;
    qsizetype checkedText = 0;
    try {
        platform::Statement st = db.prepare(QString::fromLatin1(kReadAll));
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
            // A tree that leads back into itself gives the same IDs again: a damage.
            if (s > 0 && store.ids_[s] <= store.ids_[s - 1])
                throw platform::DatabaseError(QStringLiteral("the entry table's tree leads back into itself"),
                                              11, true);
            if ((s + 1) % kRowsBetweenChecks == 0) {
                db.checkPagesRead();
                checked = s + 1;
                checkedText = store.text_.size();
                // A long reading is seen as it goes (where the window shows its work).
                platform::workTick(platform::WorkStep::Reading, db.path(),
                                   expectedRows > 0 ? double(checked) / double(expectedRows) : -1);
            }
        }
        db.checkPagesRead();
    } catch (const platform::DatabaseError &e) {
        if (!e.isDamage()) throw;
        store.truncate(checked, checkedText);
        return loadRowByRow(db, smallCache);
    }
    finishLoad(db);
    return true;
}

void HeadwordIndex::finishLoad(platform::Database &db) {
    HeadwordStore &store = *store_;
    bool ordered = true;
    for (Slot s = 1; s < store.ids_.size(); ++s)
        if (store.ids_[s] <= store.ids_[s - 1]) ordered = false;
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
}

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
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        refresh(db, ids);
        totalChanges_ = total;
    }
    return exact_;
}

void HeadwordIndex::refresh(platform::Database &db, const std::vector<qint64> &ids) {
    HeadwordStore &store = *store_;
    platform::Statement st = db.prepare(QString::fromLatin1(kReadOne));
    for (const qint64 id : ids) {
        const std::optional<Slot> old = slotOf(id);
        if (old) {
            rewritten_.push_back(*old);
            unplace(*old);
            store.flags_[*old] |= HeadwordStore::kDead;
            store.unusedText_ += store.texts_[*old].mot.size + store.texts_[*old].key.size;
        }
        st.reset();
        st.bind(1, id);
        if (!st.step()) continue;
        const Slot s = old ? *old : Slot(store.ids_.size());
        if (!old) {
            rewritten_.push_back(s);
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

std::optional<bool> HeadwordIndex::holdsHeadword(const QString &mot, qint64 exceptId) const {
    if (!bytewiseEquality_) return std::nullopt;
    // The bytes the statement binds (the same conversion of the text).
    const QByteArray wanted = mot.toUtf8();
    const HeadwordStore &store = *store_;
    const auto size = quint32(wanted.size());
    for (Slot s = 0; s < Slot(store.ids_.size()); ++s) {
        const HeadwordStore::Span span = store.texts_[s].mot;
        if (span.size != size || (store.flags_[s] & (HeadwordStore::kDead | HeadwordStore::kMotNull)))
            continue;
        if (std::memcmp(store.text_.constData() + span.offset, wanted.constData(), size) == 0 &&
            store.ids_[s] != exceptId)
            return true;
    }
    return false;
}

std::optional<HeadwordIndex::Slot> HeadwordIndex::slotOf(qint64 id) const {
    const auto &ids = store_->ids_;
    const auto it =
        std::lower_bound(byId_.begin(), byId_.end(), id, [&](Slot s, qint64 v) { return ids[s] < v; });
    if (it == byId_.end() || ids[*it] != id) return std::nullopt;
    return *it;
}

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
        if (a.null != b.null) return a.null;
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return before(a.slot, b.slot, column);
    });
    std::vector<Slot> out;
    out.reserve(items.size());
    for (const Item &item : items) out.push_back(item.slot);
    return out;
}

const std::vector<HeadwordIndex::Slot> &HeadwordIndex::order(Column column) {
    if (column == Column::MotAscii) return byKey_;
    if (!byMot_) byMot_ = sorted(Column::Mot);
    return *byMot_;
}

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
    if (store.unusedText_ < (1 << 20) || store.unusedText_ < store.text_.size() / 2) return;
    QByteArray text;
    text.reserve(store.text_.size() - store.unusedText_);
    for (std::size_t s = 0; s < store.texts_.size(); ++s) {
        HeadwordStore::Texts &t = store.texts_[s];
        if (store.flags_[s] & HeadwordStore::kDead) {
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

std::pair<std::size_t, std::size_t> HeadwordIndex::range(Column column, const QByteArray &lowered) {
    const HeadwordStore &store = *store_;
    // -1, 0 or 1 as the row's text, cut to the prefix's length and in small letters, compares
    // with the prefix; NULL comes first.
    const auto compare = [&](Slot s) {
        if (column == Column::Mot ? store.motNull(s) : store.keyNull(s)) return -1;
        const QByteArrayView text = column == Column::Mot ? store.motBytes(s) : store.keyBytes(s);
        for (qsizetype i = 0; i < lowered.size(); ++i) {
            if (i >= text.size()) return -1;
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 'A' && c <= 'Z') c += 32;
            const unsigned char p = static_cast<unsigned char>(lowered[i]);
            if (c != p) return c < p ? -1 : 1;
        }
        return 0;
    };
    const std::vector<Slot> &sequence = order(column);
    const auto low =
        std::partition_point(sequence.begin(), sequence.end(), [&](Slot s) { return compare(s) < 0; });
    const auto high = std::partition_point(low, sequence.end(), [&](Slot s) { return compare(s) == 0; });
    return {std::size_t(low - sequence.begin()), std::size_t(high - sequence.begin())};
}

HeadwordIndex::Answer HeadwordIndex::list(const HeadwordTest &test, const QString &prefix, bool editorMode) {
    const HeadwordStore &store = *store_;
    const PreparedTest prepared = prepare(test, prefix);
    const Selection selects(store, prepared);

    Answer answer;
    answer.store = store_;
    // The rows the statement lists among those its WHERE keeps, given in its order, the
    // properties row first wherever it sorts (shortened, when no prefix narrows the list).
    const bool propertiesFirst = prefix.isEmpty();
    const auto listed = [&](Slot s) {
        const unsigned char flags = store.flags_[s];
        return !(flags & HeadwordStore::kPropertiesTagged) &&
               (editorMode || (flags & HeadwordStore::kVisible));
    };
    const auto takeInOrder = [&](const std::vector<Slot> &kept) {
        answer.listed.reserve(kept.size());
        for (const Slot s : kept) {
            if (propertiesFirst && isListedPropertiesRow(s)) {
                answer.listed.insert(answer.listed.begin(), s);
                answer.propertiesRowListed = true;
            } else if (listed(s)) {
                answer.listed.push_back(s);
            }
        }
    };

    // A prefix, or patterns that all name the start of the text, narrow the rows to ranges of
    // a column's order.
    std::vector<Slot> candidates;
    bool ranged = false, ordered = false;
    const auto addRange = [&](const PreparedTest::Like &like) {
        const auto [low, high] = range(like.column, *like.prefix);
        const std::vector<Slot> &sequence = order(like.column);
        candidates.insert(candidates.end(), sequence.begin() + qsizetype(low),
                          sequence.begin() + qsizetype(high));
        return like.column == test.order;
    };
    const bool anyOfRanged = !prepared.anyOf.empty() &&
                             std::all_of(prepared.anyOf.begin(), prepared.anyOf.end(),
                                         [](const PreparedTest::Like &l) { return l.prefix.has_value(); });
    if (!textWithNul_ && prepared.prefix && prepared.prefix->prefix) {
        ranged = true;
        ordered = addRange(*prepared.prefix);
    } else if (!textWithNul_ && anyOfRanged) {
        ranged = true;
        // Patterns that differ only in letter case ("b%" or "B%") look up one range.
        std::vector<const PreparedTest::Like *> distinct;
        for (const PreparedTest::Like &like : prepared.anyOf)
            if (std::none_of(distinct.begin(), distinct.end(), [&](const PreparedTest::Like *d) {
                    return d->column == like.column && *d->prefix == *like.prefix;
                }))
                distinct.push_back(&like);
        for (const PreparedTest::Like *like : distinct) ordered = addRange(*like);
        if (distinct.size() > 1) {
            ordered = false;
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
    }

    // The rows the WHERE keeps: as a list (in slot order unless `ordered`) while they are few,
    // else marked one byte per slot and taken by walking the column's order.
    const std::size_t slotTotal = store.ids_.size();
    const std::size_t few = std::max(slotTotal / kFewDivisor, kFewAtLeast);
    std::vector<Slot> kept;
    std::vector<unsigned char> marks;
    if (ranged) {
        kept.reserve(candidates.size());
        for (const Slot s : candidates)
            if (selects(s)) kept.push_back(s);
        if (!ordered && kept.size() > few) {
            marks.assign(slotTotal, 0);
            for (const Slot s : kept) marks[s] = 1;
        }
    } else {
        marks = selects.marks();
        const SlotBits keptBits(marks);
        if (keptBits.count() > few) {
            walk(answer, test.order, keptBits, SlotBits(marks, store.flags_.data(), editorMode),
                 propertiesFirst);
            return answer;
        }
        kept = keptBits.members();
        marks = {};
    }
    if (!marks.empty()) {
        walk(answer, test.order, SlotBits(marks), SlotBits(marks, store.flags_.data(), editorMode),
             propertiesFirst);
        return answer;
    }
    if (!ordered) {
        const Column column = test.order;
        std::sort(kept.begin(), kept.end(), [&](Slot a, Slot b) { return before(a, b, column); });
    }
    takeInOrder(kept);
    return answer;
}

void HeadwordIndex::walk(Answer &answer, Column column, const SlotBits &kept, const SlotBits &listed,
                         bool propertiesFirst) {
    const std::vector<Slot> &sequence = order(column);
    answer.listed.reserve(listed.count() + 1);
    if (const std::optional<Slot> properties = slotOf(kPropertiesRowId);
        propertiesFirst && properties && kept.test(*properties) && isListedPropertiesRow(*properties)) {
        answer.listed.push_back(*properties);
        answer.propertiesRowListed = true;
    }
    for (const Slot s : sequence)
        if (listed.test(s)) answer.listed.push_back(s);
}

bool HeadwordIndex::isListedPropertiesRow(Slot s) const {
    return store_->isPropertiesRow(s) && store_->id(s) == kPropertiesRowId;
}

bool HeadwordIndex::lists(Slot s, const HeadwordTest &test, const QString &prefix, bool editorMode) const {
    const HeadwordStore &store = *store_;
    if (!store.live(s) || store.isPropertiesRow(s) || (!editorMode && !store.visible(s))) return false;
    const PreparedTest prepared = prepare(test, prefix);
    return Selection(store, prepared)(s);
}

std::size_t HeadwordIndex::memoryBytes() const {
    return store_->memoryBytes() + (byId_.capacity() + byKey_.capacity() + (byMot_ ? byMot_->capacity() : 0) +
                                    rewritten_.capacity()) *
                                       sizeof(Slot);
}

// ---- Listing ----------------------------------------------------------------------------

Row ListedRows::row(int i) const {
    if (!fromMemory()) return sql.rows[std::size_t(i)];
    return memory.store->row(memory.listed[std::size_t(i)], i == 0 && memory.propertiesRowListed);
}

ListedRows listRows(platform::Database &db, const QString &prefix, const ListClause &clause,
                    bool editorMode) {
    ListedRows out;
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
