#pragma once
// The per-language character tables: the letters of each dictionary language in capitals and
// in small letters (in the language's alphabetical order, followed in most tables by the signs
// that title the last segments of the alphabet bar), the sort-key character of each letter,
// the 46 Japanese kana, and the ASCII signs before and after the letters in key order.
//
// Every table is constant data: element i is one UTF-16 code unit (no table holds a character
// above U+FFFF), or 0 for an empty element. A language's capitals, small letters and keys are
// aligned by index: the letter at index i, in either case, has the key at index i.
#include <QString>
#include <array>
#include <span>

namespace dico {

using CharTable = std::span<const char16_t>;

// A table written as a string literal, one element per character; "\0" is an empty element.
template <size_t N>
constexpr std::array<char16_t, N - 1> MakeTable(const char16_t (&s)[N]) {
    std::array<char16_t, N - 1> a{};
    for (size_t i = 0; i + 1 < N; ++i) a[i] = s[i];
    return a;
}

// Element i as text: one character, or the empty text for an empty element.
inline QString Element(CharTable table, qsizetype i) {
    const char16_t c = table[size_t(i)];
    return c ? QString(QChar(c)) : QString();
}

// The index of the first element equal to c, or -1.
qsizetype IndexOf(CharTable table, char16_t c);

extern const CharTable debut_caracteres_ASCII;  // 31: space, then "!" .. "@" but '"' and '%'
extern const CharTable fin_caracteres_ASCII;    // 4: "{" "|" "}" "~"

extern const CharTable francais_maj, francais_min;
extern const CharTable anglais_maj, anglais_min;
extern const CharTable italien_maj, italien_min;
extern const CharTable allemand_maj, allemand_min, table_ascii_allemand;
extern const CharTable espagnol_maj, espagnol_min, table_ascii_espagnol;
extern const CharTable portugais_maj, portugais_min;
extern const CharTable neerlandais_maj, neerlandais_min;
extern const CharTable polonais_maj, polonais_min, table_ascii_polonais;  // 36 elements
extern const CharTable russe_maj, russe_min, table_ascii_russe;
extern const CharTable croate_maj, croate_min, table_ascii_croate;  // Bosnian and Croatian
extern const CharTable grec_maj, grec_min, table_ascii_grec;
extern const CharTable ukrainien_maj, ukrainien_min, table_ascii_ukrainien;
extern const CharTable bulgare_maj, bulgare_min, table_ascii_bulgare;
extern const CharTable serbecyrillique_maj, serbecyrillique_min, table_ascii_serbecyrillique;
extern const CharTable roumain_maj, roumain_min, table_ascii_roumain;
extern const CharTable serbe_maj, serbe_min, table_ascii_serbe;  // Serbian Latin
extern const CharTable suedois_maj, suedois_min;
extern const CharTable japonais, table_ascii_japonais;  // 46 elements; japonais has no case

}  // namespace dico
