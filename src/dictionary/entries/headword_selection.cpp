/*
 * Turns a clause's headword test into a form that runs over the columns held in memory, then
 * applies it to the whole store. The tag operator becomes a Comparison, and each LIKE pattern is
 * kept whole beside two optional quicker forms, a lowered prefix and a byte matcher. marks() then
 * narrows one byte per slot, test by test, and leaves the texts to the end. The prepared test must
 * outlive the selection, which only refers to it.
 */
#include "dictionary/entries/headword_selection.h"

#include <algorithm>
#include <functional>

namespace dico {

namespace {

// An operator outside these six gives Never, so a tag test that uses it keeps no row.
Comparison comparisonOf(const QString &op) {
    if (op == QLatin1String("=")) return Comparison::Equal;
    if (op == QLatin1String("<>")) return Comparison::NotEqual;
    if (op == QLatin1String("<")) return Comparison::Less;
    if (op == QLatin1String("<=")) return Comparison::LessOrEqual;
    if (op == QLatin1String(">")) return Comparison::Greater;
    if (op == QLatin1String(">=")) return Comparison::GreaterOrEqual;
    return Comparison::Never;
}

// The pattern "Ab\_c%" gives "ab_c", while "a%b", "a_" and a lone "%" give nullopt, as they fix no
// single leading text.
std::optional<QByteArray> literalPrefix(const QByteArray &pattern) {
    QByteArray out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c == '%') {
            if (i + 1 != pattern.size() || out.isEmpty()) return std::nullopt;
            return out;
        }
        if (c == '_') return std::nullopt;
        if (c == '\\') {
            // The byte after a backslash is taken literally; a backslash that ends the pattern has
            // none, so no prefix is given.
            if (++i == pattern.size()) return std::nullopt;
            c = static_cast<unsigned char>(pattern[i]);
        }
        if (c == 0 || c >= 0x80) return std::nullopt;
        out += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    // No wildcard at all: the rows equal to the text, among those that begin with it.
    if (out.isEmpty()) return std::nullopt;
    return out;
}

PreparedTest::Like preparedLike(HeadwordTest::Column column, const QByteArray &pattern) {
    return {column, pattern, literalPrefix(pattern), LiteralLike::of(pattern)};
}

}  // namespace

// The result keeps a pointer to `test`, which must stay alive as long as it is used. The Never set
// when there is no tag test drops nothing, since the selection looks at hasTag_ first.
PreparedTest prepare(const HeadwordTest &test, const QString &prefix) {
    PreparedTest out{{}, {}, &test, test.tag ? comparisonOf(test.tag->op) : Comparison::Never};
    if (!prefix.isEmpty())
        out.prefix = preparedLike(
            prefix == QLatin1String("!") ? HeadwordTest::Column::Mot : HeadwordTest::Column::MotAscii,
            (escapeLike(prefix) + QLatin1Char('%')).toUtf8());
    for (const HeadwordTest::Like &like : test.anyOf)
        out.anyOf.push_back(preparedLike(like.column, like.pattern.toUtf8()));
    return out;
}

// The bytes must stay exactly 0 or 1, because SlotBits gathers only the low bit of each.
std::vector<unsigned char> HeadwordIndex::Selection::marks() const {
    const std::size_t total = store_.ids_.size();
    const unsigned char *flags = flags_;
    std::vector<unsigned char> out(total);
    unsigned char *keep = out.data();
    for (std::size_t s = 0; s < total; ++s) keep[s] = !(flags[s] & HeadwordStore::kDead);
    if (hasTag_) {
        // A NULL tag fails under every operator, as in SQL, although its stored value reads as 0.
        const auto tagTest = [&](auto holds) {
            for (std::size_t s = 0; s < total; ++s)
                keep[s] &= !(flags[s] & HeadwordStore::kTagNull) & holds(tags_[s], tagValue_);
        };
        switch (p_.tagComparison) {
            case Comparison::Equal:
                tagTest(std::equal_to<>());
                break;
            case Comparison::NotEqual:
                tagTest(std::not_equal_to<>());
                break;
            case Comparison::Less:
                tagTest(std::less<>());
                break;
            case Comparison::LessOrEqual:
                tagTest(std::less_equal<>());
                break;
            case Comparison::Greater:
                tagTest(std::greater<>());
                break;
            case Comparison::GreaterOrEqual:
                tagTest(std::greater_equal<>());
                break;
            case Comparison::Never:
                std::fill(out.begin(), out.end(), 0);
                break;
        }
    }
    if (shown_ != HeadwordTest::Shown::Any) {
        // Not the properties row's tag; visible, or not.
        const unsigned char want = shown_ == HeadwordTest::Shown::Visible ? HeadwordStore::kVisible : 0;
        // Both bits are compared at once: flags reduced to 1 pass for Visible, 0 for the opposite,
        // and 33 (properties tag and visible) for neither.
        const unsigned char mask = HeadwordStore::kPropertiesTagged | HeadwordStore::kVisible;
        for (std::size_t s = 0; s < total; ++s) keep[s] &= (flags[s] & mask) == want;
    }
    if (idTest_ != HeadwordTest::Id::Any) {
        const bool only = idTest_ == HeadwordTest::Id::OnlyProperties;
        // ID 1 makes the left side true, so OnlyProperties keeps that row alone and the other
        // setting drops it alone.
        for (std::size_t s = 0; s < total; ++s) keep[s] &= (ids_[s] == 1) == only;
    }
    if (textTest_)
        for (std::size_t s = 0; s < total; ++s)
            if (keep[s]) keep[s] = passesText(Slot(s));
    return out;
}

}  // namespace dico
