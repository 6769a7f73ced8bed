/*
 * Spells out the letters and keys of each language as arrays built at compile time, then publishes
 * them as read-only spans under the names the header declares. Letters and keys are tied together
 * by index alone, so inserting, removing or moving a character means doing the same in the
 * capitals, the small letters and the keys. Static assertions check the lengths but not the order.
 * Several languages share one array, so an edit there reaches all of them.
 */
#include "dictionary/entries/alphabet_tables.h"

#include <algorithm>
#include <array>

namespace dico {

namespace {

constexpr auto kDebut = MakeTable(u" !#$&'()*+,-./0123456789:;<=>?@");
constexpr auto kFin = MakeTable(u"{|}~");

// The empty element at index 29 keeps "-", "_" and "*" at 30 to 32, where the other tables ending
// in these three signs have them. A digit must not directly follow "\0" in these literals: it
// would be read as part of the octal escape.
constexpr auto kFrancaisMaj = MakeTable(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ ÆŒ\0-_*");
constexpr auto kFrancaisMin = MakeTable(u"abcdefghijklmnopqrstuvwxyz æœ\0-_*");
constexpr auto kLatinMaj = MakeTable(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ|§¤&-_*");  // English, Portuguese, Dutch
constexpr auto kLatinMin = MakeTable(u"abcdefghijklmnopqrstuvwxyz|§¤&-_*");
// The 21 letters of the Italian alphabet come first; J, K, W, X and Y follow at 22 to 26, between
// two spaces.
constexpr auto kItalienMaj = MakeTable(u"ABCDEFGHILMNOPQRSTUVZ JKWXY ¤&-_*");
constexpr auto kItalienMin = MakeTable(u"abcdefghilmnopqrstuvz jkwxy ¤&-_*");

// A key is seldom the letter itself: Ä at index 1 has key B, B at index 2 has key C, and Z at
// index 29 has key "~".
constexpr auto kAllemandMaj = MakeTable(u"AÄBCDEFGHIJKLMNOÖPQRSßTUÜVWXYZ _*");
constexpr auto kAllemandMin = MakeTable(u"aäbcdefghijklmnoöpqrsßtuüvwxyz _*");
// A to Z then the four signs after the letters: shared by German, Croatian and Bulgarian.
constexpr auto kAsciiAZPlus4 = MakeTable(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~\0\0\0");

// Ñ at index 14 takes key O and moves the later letters on by one, so Z at index 26 has key "{".
constexpr auto kEspagnolMaj = MakeTable(u"ABCDEFGHIJKLMNÑOPQRSTUVWXYZ\0\0\0-_*");
constexpr auto kEspagnolMin = MakeTable(u"abcdefghijklmnñopqrstuvwxyz\0\0\0-_*");
constexpr auto kAsciiEspagnol = MakeTable(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ{\0\0\0\0\0\0");

constexpr auto kPolonaisMaj = MakeTable(u"AĄBCĆDEĘFGHIJKLŁMNŃOÓPQRSŚTUVWXYZŹŻ*");
constexpr auto kPolonaisMin = MakeTable(u"aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż*");
// From index 18 on, the small and the capital form of a letter are two different keys: Ń has "s"
// and O has "S". Comparing keys without regard to case would merge such pairs.
constexpr auto kAsciiPolonais = MakeTable(u"ABCDEFGHIJKLMNOPQRsStTuUvVwWyYZ{|}~\0");

// The 33 letters fill the table, leaving no element for signs.
constexpr auto kRusseMaj = MakeTable(u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
constexpr auto kRusseMin = MakeTable(u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
// Three signs below the letters, A to Z, the four signs above: Russian and Ukrainian.
constexpr auto kAsciiCyrillic33 = MakeTable(u";^`ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~");

// Ǆ, Ǉ and Ǌ are single characters. Typed as two letters each, they would lengthen the table and
// shift every letter after them.
constexpr auto kCroateMaj = MakeTable(u"ABCČĆDǄĐEFGHIJKLǇMNǊOPRSŠTUVZŽ-_*");
constexpr auto kCroateMin = MakeTable(u"abcčćdǆđefghijklǉmnǌoprsštuvzž-_*");

constexpr auto kGrecMaj = MakeTable(u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ\0\0\0\0\0\0-_*");
constexpr auto kGrecMin = MakeTable(u"αβγδεζηθικλμνξοπρςτυφχψω\0\0\0\0\0\0-_*");
constexpr auto kAsciiGrec = MakeTable(u"ABCDEFGHIJKLMNOPQRSTUVWX\0\0\0\0\0\0\0\0\0");

constexpr auto kUkrainienMaj = MakeTable(u"АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ");
constexpr auto kUkrainienMin = MakeTable(u"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя");

constexpr auto kBulgareMaj = MakeTable(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ-_*");
constexpr auto kBulgareMin = MakeTable(u"абвгдежзийклмнопрстуфхцчшщъьюя-_*");

constexpr auto kSerbeCyrMaj = MakeTable(u"АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ-_*");
constexpr auto kSerbeCyrMin = MakeTable(u"абвгдђежзијклљмнњопрстћуфхцчџш-_*");
constexpr auto kAsciiSerbeCyr = MakeTable(u";^`DEFGHIJKLMNOPQRSTUVWXYZ{|}~\0\0\0");

constexpr auto kRoumainMaj = MakeTable(u"AĂÂBCDEFGHIÎJKLMNOPQRSȘTȚUVWXYZ_*");
constexpr auto kRoumainMin = MakeTable(u"aăâbcdefghiîjklmnopqrsștțuvwxyz_*");
constexpr auto kAsciiRoumain = MakeTable(u";^`BCDEFGHIJKLMNOPQRSTUVWXYZ{|}\0\0");

// Serbian Latin follows the order of the Serbian Cyrillic alphabet.
constexpr auto kSerbeMaj = MakeTable(u"ABVGDĐEŽZIJKLǇMNǊOPRSTĆUFHCČǄŠ-_*");
constexpr auto kSerbeMin = MakeTable(u"abvgdđežzijklǉmnǌoprstćufhcčǆš-_*");
// The doubled backslash is one element. Six signs come before the key A, which therefore belongs
// to E at index 6.
constexpr auto kAsciiSerbe = MakeTable(u".;\\]^`ABDEGIJKLMNOPQRSTUWX{|}~\0\0\0");

constexpr auto kSuedoisMaj = MakeTable(u"ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ\0-_*");
constexpr auto kSuedoisMin = MakeTable(u"abcdefghijklmnopqrstuvwxyzåäö\0-_*");

constexpr auto kJaponais = MakeTable(
    u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん");
// 23 letters in both cases give the 46 keys, so case matters here as well: あ has "a" and い has
// "A".
constexpr auto kAsciiJaponais = MakeTable(u"aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwW");

static_assert(kDebut.size() == 31 && kFin.size() == 4);
static_assert(kPolonaisMaj.size() == 36 && kPolonaisMin.size() == 36 && kAsciiPolonais.size() == 36);
static_assert(kJaponais.size() == 46 && kAsciiJaponais.size() == 46);
// Deduces each array's length from its type, so a wrong length stops the build. A new table of 33
// elements is checked only once it is added to the list below.
template <size_t... N>
constexpr bool all33(const std::array<char16_t, N> &...) {
    return ((N == 33) && ...);
}
static_assert(all33(kFrancaisMaj, kFrancaisMin, kLatinMaj, kLatinMin, kItalienMaj, kItalienMin, kAllemandMaj,
                    kAllemandMin, kAsciiAZPlus4, kEspagnolMaj, kEspagnolMin, kAsciiEspagnol, kRusseMaj,
                    kRusseMin, kAsciiCyrillic33, kCroateMaj, kCroateMin, kGrecMaj, kGrecMin, kAsciiGrec,
                    kUkrainienMaj, kUkrainienMin, kBulgareMaj, kBulgareMin, kSerbeCyrMaj, kSerbeCyrMin,
                    kAsciiSerbeCyr, kRoumainMaj, kRoumainMin, kAsciiRoumain, kSerbeMaj, kSerbeMin,
                    kAsciiSerbe, kSuedoisMaj, kSuedoisMin));

}  // namespace

// Where a character occurs twice the first place wins: a space in `italien_maj` gives 21, not 27.
// Searching for 0 finds the first empty element, if there is one.
qsizetype IndexOf(CharTable table, char16_t c) {
    const auto it = std::find(table.begin(), table.end(), c);
    return it == table.end() ? -1 : qsizetype(it - table.begin());
}

// The spans only point into the arrays above, which live as long as the program. `constinit`
// guarantees they are set at compile time, so initialisers in other source files can already use
// them. The header's `extern` declarations give these constants external linkage.
constinit const CharTable debut_caracteres_ASCII{kDebut};
constinit const CharTable fin_caracteres_ASCII{kFin};
constinit const CharTable francais_maj{kFrancaisMaj};
constinit const CharTable francais_min{kFrancaisMin};
constinit const CharTable anglais_maj{kLatinMaj};
constinit const CharTable anglais_min{kLatinMin};
constinit const CharTable italien_maj{kItalienMaj};
constinit const CharTable italien_min{kItalienMin};
constinit const CharTable allemand_maj{kAllemandMaj};
constinit const CharTable allemand_min{kAllemandMin};
constinit const CharTable table_ascii_allemand{kAsciiAZPlus4};
constinit const CharTable espagnol_maj{kEspagnolMaj};
constinit const CharTable espagnol_min{kEspagnolMin};
constinit const CharTable table_ascii_espagnol{kAsciiEspagnol};
constinit const CharTable portugais_maj{kLatinMaj};
constinit const CharTable portugais_min{kLatinMin};
constinit const CharTable neerlandais_maj{kLatinMaj};
constinit const CharTable neerlandais_min{kLatinMin};
constinit const CharTable polonais_maj{kPolonaisMaj};
constinit const CharTable polonais_min{kPolonaisMin};
constinit const CharTable table_ascii_polonais{kAsciiPolonais};
constinit const CharTable russe_maj{kRusseMaj};
constinit const CharTable russe_min{kRusseMin};
constinit const CharTable table_ascii_russe{kAsciiCyrillic33};
constinit const CharTable croate_maj{kCroateMaj};
constinit const CharTable croate_min{kCroateMin};
constinit const CharTable table_ascii_croate{kAsciiAZPlus4};
constinit const CharTable grec_maj{kGrecMaj};
constinit const CharTable grec_min{kGrecMin};
constinit const CharTable table_ascii_grec{kAsciiGrec};
constinit const CharTable ukrainien_maj{kUkrainienMaj};
constinit const CharTable ukrainien_min{kUkrainienMin};
constinit const CharTable table_ascii_ukrainien{kAsciiCyrillic33};
constinit const CharTable bulgare_maj{kBulgareMaj};
constinit const CharTable bulgare_min{kBulgareMin};
constinit const CharTable table_ascii_bulgare{kAsciiAZPlus4};
constinit const CharTable serbecyrillique_maj{kSerbeCyrMaj};
constinit const CharTable serbecyrillique_min{kSerbeCyrMin};
constinit const CharTable table_ascii_serbecyrillique{kAsciiSerbeCyr};
constinit const CharTable roumain_maj{kRoumainMaj};
constinit const CharTable roumain_min{kRoumainMin};
constinit const CharTable table_ascii_roumain{kAsciiRoumain};
constinit const CharTable serbe_maj{kSerbeMaj};
constinit const CharTable serbe_min{kSerbeMin};
constinit const CharTable table_ascii_serbe{kAsciiSerbe};
constinit const CharTable suedois_maj{kSuedoisMaj};
constinit const CharTable suedois_min{kSuedoisMin};
constinit const CharTable japonais{kJaponais};
constinit const CharTable table_ascii_japonais{kAsciiJaponais};

}  // namespace dico
