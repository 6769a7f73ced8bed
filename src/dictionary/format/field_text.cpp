// The text of a stored field (CSS header, markup and entities removed), as a C++ function and
// as the SQL function the searches in definitions, references and notes match against.
#include "dictionary/format/field_text.h"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/database.h"

namespace dico {

namespace {

// Both markers are matched byte for byte, letter case included, unlike the tag names below.
constexpr std::string_view kHeaderStart = "<!--debut_entete-->";
constexpr std::string_view kHeaderEnd = "<!--fin_entete-->";

// `word` must be given in lower case, since only the bytes of `s` are folded, and only A to Z.
// `at` may equal `s.size()` but not exceed it: the subtraction is unsigned and would wrap.
bool startsWithNoCase(std::string_view s, size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = s[at + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Inline tags join the text on both sides; every other tag separates words.
bool isInlineTag(std::string_view s, size_t lt) {
    // Skipping the slash lets a closing tag get the same answer as its opening one.
    size_t i = lt + 1;
    if (i < s.size() && s[i] == '/') ++i;
    static constexpr std::string_view inlineTags[] = {
        "b",     "i",   "u",      "s",    "em",   "strong", "span", "font", "a",  "sub", "sup",
        "small", "big", "strike", "mark", "abbr", "code",   "q",    "cite", "tt", "del", "ins"};
    // A prefix match is not enough: for "<br>" the entry "b" matches, but the "r" after it is no
    // delimiter, so the search goes on and ends in false. "<big>" fails on "b" the same way and is
    // then found under its own entry.
    for (std::string_view t : inlineTags) {
        if (!startsWithNoCase(s, i, t)) continue;
        const size_t end = i + t.size();
        if (end >= s.size()) return true;
        const char c = s[end];
        if (c == '>' || c == ' ' || c == '/' || c == '\t' || c == '\r' || c == '\n') return true;
    }
    return false;
}

// Zero, surrogates and values above 0x10FFFF add nothing, so the output stays valid UTF-8.
// Example: 0xE9 takes the two-byte branch and gives 0xC3 0xA9.
void appendUtf8(std::string &out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes the entity starting at s[amp] ("&"); returns the number of bytes consumed, 0 when it
// is not one we know (the "&" is then kept as it is).
size_t decodeEntity(std::string_view s, size_t amp, std::string &out) {
    const size_t semi = s.find(';', amp + 1);
    // At most nine characters may stand between "&" and ";", so an ampersand in plain prose does
    // not pair with a distant semicolon.
    if (semi == std::string_view::npos || semi - amp > 10) return 0;
    const std::string_view name = s.substr(amp + 1, semi - amp - 1);
    if (!name.empty() && name[0] == '#') {
        unsigned long cp = 0;
        bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const size_t first = hex ? 2 : 1;
        if (name.size() <= first) return 0;
        for (size_t i = first; i < name.size(); ++i) {
            const char c = name[i];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return 0;
            cp = cp * (hex ? 16 : 10) + unsigned(d);
            // Tested after each digit, so `cp` stays small enough that the next multiplication
            // cannot overflow.
            if (cp > 0x10FFFF) return 0;
        }
        // A no-break space becomes a plain one, which the caller then folds into the surrounding
        // white space.
        appendUtf8(out, cp == 0xA0 ? ' ' : cp);
        return semi - amp + 1;
    }
    static constexpr struct {
        std::string_view name;
        const char *text;
    } known[] = {{"nbsp", " "}, {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    for (const auto &k : known)
        if (name == k.name) {
            out += k.text;
            return semi - amp + 1;
        }
    return 0;
}

// One pass from left to right over the bytes. Decoded entities go straight to the output and are
// not scanned again, so "&lt;b&gt;" ends as the visible text "<b>", not as a tag.
std::string fieldTextUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t hs = s.find(kHeaderStart);
    std::string_view rest = s;
    // Declared out here because `rest` may view its bytes until the end of the scan.
    std::string withoutHeader;
    if (hs != std::string_view::npos) {
        const size_t he = s.find(kHeaderEnd, hs);
        if (he != std::string_view::npos) {
            withoutHeader.reserve(s.size());
            withoutHeader.append(s.substr(0, hs));
            withoutHeader.append(s.substr(he + kHeaderEnd.size()));
            rest = withoutHeader;
        }
    }
    // White space is noted here and written only before the next piece of text. Runs thus shrink
    // to one space, and white space at either end is not written: " a <b>b</b> " gives "a b",
    // while "a<p>b" also gives "a b" and "a<b>b</b>" gives "ab".
    bool pendingSpace = false;
    auto put = [&](std::string_view piece) {
        if (pendingSpace && !out.empty()) out += ' ';
        pendingSpace = false;
        out.append(piece);
    };
    while (i < rest.size()) {
        const char c = rest[i];
        if (c == '<') {
            // A comment leaves `pendingSpace` alone, so the text on its two sides joins. An
            // unclosed one swallows the rest.
            if (rest.substr(i, 4) == "<!--") {
                const size_t end = rest.find("-->", i + 4);
                i = end == std::string_view::npos ? rest.size() : end + 3;
                continue;
            }
            const bool inlineTag = isInlineTag(rest, i);
            const bool styleOrScript =
                startsWithNoCase(rest, i, "<style") || startsWithNoCase(rest, i, "<script");
            size_t end = rest.find('>', i + 1);
            if (end == std::string_view::npos) {  // a lone "<": keep it as text
                put("<");
                ++i;
                continue;
            }
            // The content goes with the tags. Without a closing tag, `end` stays at the opening
            // tag's ">", and what follows is kept as text.
            if (styleOrScript) {
                const std::string_view closer = startsWithNoCase(rest, i, "<style") ? "</style" : "</script";
                size_t close = i;
                while ((close = rest.find('<', close + 1)) != std::string_view::npos &&
                       !startsWithNoCase(rest, close, closer)) {
                }
                if (close != std::string_view::npos) end = rest.find('>', close);
                // The last index, so that the step past `end` finishes the loop.
                if (end == std::string_view::npos) end = rest.size() - 1;
            }
            i = end + 1;
            if (!inlineTag) pendingSpace = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            pendingSpace = true;
            ++i;
            continue;
        }
        if (c == '&') {
            std::string decoded;
            const size_t used = decodeEntity(rest, i, decoded);
            if (used) {
                if (decoded == " ")
                    pendingSpace = true;
                else
                    put(decoded);
                i += used;
                continue;
            }
        }
        // Copy the run of ordinary bytes in one go.
        size_t j = i + 1;
        // Starting one past `i` guarantees progress, and carries along an "&" that began no known
        // entity.
        while (j < rest.size() && rest[j] != '<' && rest[j] != '&' && rest[j] != ' ' && rest[j] != '\t' &&
               rest[j] != '\r' && rest[j] != '\n')
            ++j;
        put(rest.substr(i, j - i));
        i = j;
    }
    return out;
}

void sqlFieldText(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text must be fetched before the byte count: this call may convert the value to UTF-8,
    // and the count then refers to that form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    const std::string out = fieldTextUtf8(std::string_view(text ? text : "", size_t(n)));
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `out` dies on return.
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Working on UTF-8 is sound here because each byte the scan looks for is ASCII, and such bytes do
// not occur inside a multi-byte character.
QString fieldText(const QString &html) {
    const QByteArray utf8 = html.toUtf8();
    const std::string out = fieldTextUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

// The function exists only on the connection it was registered on, so each one whose SQL uses it
// needs this call first. The deterministic flag lets SQLite reuse a result, so the output must go
// on depending on the argument alone.
void registerFieldTextFunction(platform::Database &db) {
    const int rc =
        sqlite3_create_function_v2(db.handle(), "verbaro_fieldtext", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, sqlFieldText, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) db.fail(rc);
}

}  // namespace dico
