#include "dictionary/entries/sqlite_text.h"

#include <cstring>

namespace dico {

namespace {

using u8 = unsigned char;
using u32 = unsigned int;

constexpr u32 kAll = '%';
constexpr u32 kOne = '_';
constexpr u32 kEscape = '\\';

enum Result { Match, NoMatch, NoWildcardMatch };

u32 lowerAscii(u32 c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Every byte with A to Z in small letters.
struct LowerTable {
    u8 lower[256];
    constexpr LowerTable() : lower() {
        for (int c = 0; c < 256; ++c) lower[c] = u8(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
};
constexpr LowerTable kLower;

// Whether n bytes of the text equal n folded bytes.
inline bool foldedEqual(const u8 *text, const u8 *folded, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (kLower.lower[text[i]] != folded[i]) return false;
    return true;
}
u32 upperAscii(u32 c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// A text read character by character the way the engine reads UTF-8: a lead byte gathers the
// continuation bytes after it, whatever their number; a value that is not a character
// (overlong, surrogate, U+FFFE/U+FFFF) reads as U+FFFD; a stray continuation byte reads as
// itself. Reading at the end gives 0.
struct Cursor {
    const u8 *p;
    const u8 *end;

    u32 byte() const { return p < end ? *p : 0; }
    u32 nextByte() { return p < end ? *p++ : 0; }
    u32 next() {
        if (p >= end) return 0;
        u32 c = *p++;
        if (c < 0xc0) return c;
        static const u8 kLead[64] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                     0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                     0,  1,  2,  3,  4,  5,  6,  7,  0,  1,  2,  3,  0,  1,  0,  0};
        c = kLead[c - 0xc0];
        while (p < end && (*p & 0xc0) == 0x80) c = (c << 6) + (0x3f & *p++);
        if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
        return c;
    }
};

// The text up to its first NUL byte.
Cursor cursorOf(QByteArrayView text) {
    const u8 *begin = reinterpret_cast<const u8 *>(text.data());
    const void *nul = text.isEmpty() ? nullptr : std::memchr(begin, 0, size_t(text.size()));
    return {begin, nul ? static_cast<const u8 *>(nul) : begin + text.size()};
}

Result compare(Cursor pattern, Cursor text) {
    const u8 *escaped = nullptr;
    u32 c;
    while ((c = pattern.next()) != 0) {
        if (c == kAll) {
            // A run of "%" and "_": each "_" takes one character of the text.
            while ((c = pattern.next()) == kAll || c == kOne) {
                if (c == kOne && text.next() == 0) return NoWildcardMatch;
            }
            if (c == 0) return Match;
            if (c == kEscape) {
                c = pattern.next();
                if (c == 0) return NoWildcardMatch;
            }
            // Try the rest of the pattern at every place where its next character stands: an
            // ASCII character is sought byte by byte, any other character by character.
            if (c < 0x80) {
                const u32 small = lowerAscii(c), capital = upperAscii(c);
                u32 c2;
                while ((c2 = text.nextByte()) != 0) {
                    if (c2 != small && c2 != capital) continue;
                    const Result r = compare(pattern, text);
                    if (r != NoMatch) return r;
                }
            } else {
                u32 c2;
                while ((c2 = text.next()) != 0) {
                    if (c2 != c) continue;
                    const Result r = compare(pattern, text);
                    if (r != NoMatch) return r;
                }
            }
            return NoWildcardMatch;
        }
        if (c == kEscape) {
            c = pattern.next();
            if (c == 0) return NoMatch;
            escaped = pattern.p;
        }
        const u32 c2 = text.next();
        if (c == c2) continue;
        if (c < 0x80 && c2 < 0x80 && lowerAscii(c) == lowerAscii(c2)) continue;
        if (c == kOne && pattern.p != escaped && c2 != 0) continue;
        return NoMatch;
    }
    return text.byte() == 0 ? Match : NoMatch;
}

}  // namespace

bool sqlLike(QByteArrayView pattern, QByteArrayView text) {
    return compare(cursorOf(pattern), cursorOf(text)) == Match;
}

bool isPlainText(QByteArrayView text) {
    const u8 *p = reinterpret_cast<const u8 *>(text.data());
    const u8 *end = p + text.size();
    while (p < end) {
        const u32 c = *p;
        if (c < 0x80) {
            if (c == 0) return false;
            ++p;
            continue;
        }
        int length;
        u32 value, least;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2, value = c & 0x1f, least = 0x80;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3, value = c & 0x0f, least = 0x800;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4, value = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (end - p < length) return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xc0) != 0x80) return false;
            value = (value << 6) | (p[i] & 0x3f);
        }
        if (value < least || value > 0x10FFFF || (value & 0xFFFFF800) == 0xD800 ||
            (value & 0xFFFFFFFE) == 0xFFFE)
            return false;
        p += length;
    }
    return true;
}

std::optional<LiteralLike> LiteralLike::of(QByteArrayView pattern) {
    // The pattern is read as characters too: an escape may not stand inside a sequence.
    if (!isPlainText(pattern)) return std::nullopt;
    LiteralLike out;
    qsizetype i = 0;
    const bool leading = !pattern.isEmpty() && pattern[0] == kAll;
    if (leading) ++i;
    bool trailing = false;
    QByteArray text;
    for (; i < pattern.size(); ++i) {
        u32 c = u8(pattern[i]);
        if (c == kAll) {
            if (i + 1 != pattern.size()) return std::nullopt;
            trailing = true;
            break;
        }
        if (c == kOne) return std::nullopt;
        if (c == kEscape) {
            if (++i == pattern.size()) return std::nullopt;
            c = u8(pattern[i]);
        }
        text += char(c);
    }
    if (text.isEmpty() || (leading && !trailing)) return std::nullopt;
    out.shape_ = leading ? Shape::Contains : trailing ? Shape::Prefix : Shape::Equal;
    for (char &c : text) c = char(kLower.lower[u8(c)]);
    out.folded_ = std::move(text);
    return out;
}

bool LiteralLike::matches(QByteArrayView plainText) const {
    const u8 *text = reinterpret_cast<const u8 *>(plainText.data());
    const u8 *folded = reinterpret_cast<const u8 *>(folded_.constData());
    const qsizetype n = folded_.size(), size = plainText.size();
    switch (shape_) {
        case Shape::Equal:
            return size == n && foldedEqual(text, folded, n);
        case Shape::Prefix:
            return size >= n && foldedEqual(text, folded, n);
        case Shape::Contains:
            for (qsizetype at = 0; at + n <= size; ++at)
                if (kLower.lower[text[at]] == folded[0] && foldedEqual(text + at + 1, folded + 1, n - 1))
                    return true;
            return false;
    }
    return false;
}

int sqlNocaseCompare(QByteArrayView a, QByteArrayView b) {
    const u8 *x = reinterpret_cast<const u8 *>(a.data());
    const u8 *y = reinterpret_cast<const u8 *>(b.data());
    const qsizetype n = a.size() < b.size() ? a.size() : b.size();
    // As the engine: the common length is compared with A to Z folded, stopping early at a NUL
    // of the first text; equal parts order by length.
    for (qsizetype i = 0; i < n; ++i) {
        const u32 cx = lowerAscii(x[i]), cy = lowerAscii(y[i]);
        if (x[i] == 0 || cx != cy) {
            if (cx != cy) return int(cx) - int(cy);
            break;
        }
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace dico
