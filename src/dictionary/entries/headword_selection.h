#pragma once
// A list clause's headword test compiled for the headword list held in memory: its patterns
// turned into the bytes the engine compares, and the selection that asks it of the store's rows
// (and the bits of the rows kept), as the clause's SQL would.
#include <QtAlgorithms>
#include <QtEndian>
#include <optional>
#include <vector>

#include "dictionary/entries/headword_index.h"
#include "dictionary/entries/sqlite_text.h"

namespace dico {

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Never };

inline bool compares(Comparison op, qint64 a, qint64 b) {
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
        HeadwordTest::Column column;
        QByteArray pattern;
        // For a pattern "text%" or "text" whose text is ASCII without wildcards: that text with A
        // to Z in small letters. The rows it matches are then among those whose text begins with
        // it, letter case aside, which stand together in the column's order.
        std::optional<QByteArray> prefix;
        // The pattern's answer by comparing bytes, for the rows whose text is plain.
        std::optional<LiteralLike> literal;
    };
    std::optional<Like> prefix;
    std::vector<Like> anyOf;
    const HeadwordTest *test;
    Comparison tagComparison;
};

// The test with the list's prefix (the alphabet bar's letters, "!" for the headword itself).
PreparedTest prepare(const HeadwordTest &test, const QString &prefix);

// Whether the statement's WHERE keeps a row, asked of many rows in turn: the columns read
// straight from the store's arrays.
class HeadwordIndex::Selection {
public:
    Selection(const HeadwordStore &store, const PreparedTest &prepared)
        : store_(store),
          p_(prepared),
          ids_(store.ids_.data()),
          tags_(store.tags_.data()),
          flags_(store.flags_.data()),
          idTest_(prepared.test->id),
          shown_(prepared.test->shown),
          tagValue_(prepared.test->tag ? prepared.test->tag->value : 0),
          hasTag_(prepared.test->tag.has_value()),
          textTest_(prepared.prefix || !prepared.anyOf.empty()) {}

    bool hasTextTest() const { return textTest_; }

    Q_ALWAYS_INLINE bool operator()(Slot s) const {
        return passesColumns(s) && (!textTest_ || passesText(s));
    }

    // 1 for every row kept, 0 for the others (and for deleted rows): each test run over the
    // column it reads, the texts tested only on the rows the other tests keep.
    std::vector<unsigned char> marks() const;

private:
    // The tests of ID, tag and visible flag.
    Q_ALWAYS_INLINE bool passesColumns(Slot s) const {
        const unsigned char flags = flags_[s];
        if (idTest_ != HeadwordTest::Id::Any &&
            (ids_[s] == 1) != (idTest_ == HeadwordTest::Id::OnlyProperties))
            return false;
        if (hasTag_ &&
            ((flags & HeadwordStore::kTagNull) || !compares(p_.tagComparison, tags_[s], tagValue_)))
            return false;
        if (shown_ != HeadwordTest::Shown::Any) {
            if (flags & HeadwordStore::kPropertiesTagged) return false;
            if (bool(flags & HeadwordStore::kVisible) != (shown_ == HeadwordTest::Shown::Visible))
                return false;
        }
        return true;
    }

    bool passesText(Slot s) const {
        const unsigned char flags = flags_[s];
        if (p_.prefix && !like(s, flags, *p_.prefix)) return false;
        if (p_.anyOf.empty()) return true;
        for (const PreparedTest::Like &l : p_.anyOf)
            if (like(s, flags, l)) return true;
        return false;
    }

    bool like(Slot s, unsigned char flags, const PreparedTest::Like &l) const {
        const bool mot = l.column == HeadwordTest::Column::Mot;
        if (flags & (mot ? HeadwordStore::kMotNull : HeadwordStore::kKeyNull)) return false;
        const QByteArrayView text = mot ? store_.motBytes(s) : store_.keyBytes(s);
        if (l.literal && (flags & (mot ? HeadwordStore::kMotPlain : HeadwordStore::kKeyPlain)))
            return l.literal->matches(text);
        return sqlLike(l.pattern, text);
    }

    const HeadwordStore &store_;
    const PreparedTest &p_;
    const qint64 *ids_;
    const qint64 *tags_;
    const unsigned char *flags_;
    HeadwordTest::Id idTest_;
    HeadwordTest::Shown shown_;
    qint64 tagValue_;
    bool hasTag_;
    bool textTest_;
};

// One bit per slot.
class HeadwordIndex::SlotBits {
public:
    // A bit for every slot whose mark (0 or 1) is 1; with `flags`, only for the slots listed
    // (the properties row's tag left out, and the hidden rows outside editor mode).
    explicit SlotBits(const std::vector<unsigned char> &marks, const unsigned char *flags = nullptr,
                      bool editorMode = false)
        : words_((marks.size() + 63) / 64) {
        // Eight marks at a time: byte i of a little-endian word is slot 8k + i.
        constexpr quint64 kOnes = 0x0101010101010101;
        static_assert(HeadwordStore::kVisible == 1 && HeadwordStore::kPropertiesTagged == 32);
        const std::size_t whole = marks.size() / 8;
        for (std::size_t k = 0; k < whole; ++k) {
            quint64 x = qFromLittleEndian<quint64>(marks.data() + 8 * k);
            if (flags) {
                const quint64 f = qFromLittleEndian<quint64>(flags + 8 * k);
                x &= ~(f >> 5) & (editorMode ? kOnes : f);
            }
            // The low bit of each byte gathered into the top byte.
            const quint64 bits = ((x & kOnes) * 0x0102040810204080) >> 56;
            words_[k / 8] |= bits << (8 * (k % 8));
        }
        for (std::size_t s = whole * 8; s < marks.size(); ++s) {
            bool on = marks[s];
            if (flags)
                on = on && !(flags[s] & HeadwordStore::kPropertiesTagged) &&
                     (editorMode || (flags[s] & HeadwordStore::kVisible));
            if (on) words_[s >> 6] |= quint64(1) << (s & 63);
        }
    }
    // The slots of the bits, in their order.
    std::vector<quint32> members() const {
        std::vector<quint32> out;
        out.reserve(count());
        for (std::size_t w = 0; w < words_.size(); ++w)
            for (quint64 word = words_[w]; word; word &= word - 1)
                out.push_back(quint32(w * 64 + std::size_t(qCountTrailingZeroBits(word))));
        return out;
    }
    bool test(quint32 s) const { return (words_[s >> 6] >> (s & 63)) & 1; }
    std::size_t count() const {
        std::size_t n = 0;
        for (const quint64 w : words_) n += std::size_t(qPopulationCount(w));
        return n;
    }

private:
    std::vector<quint64> words_;
};

}  // namespace dico
