/*
 * Supplies the titles of the alphabet bar for a language code and compares a headword with a
 * title. titleTable picks a fixed table, either one of the dictionary's alphabets or one spelled
 * out here, and toTitles turns it into strings. A character's position is its segment number, and
 * segmentFilter chooses its clause by that number, so reordering a table calls for a matching
 * change there.
 */
#include "mainwindow/list/logic/alphabet_bar.h"

#include <array>

namespace mainwindow::alphabet {

namespace {

// N includes the literal's closing zero: 33 characters make N 34. A list of any other length does
// not compile.
template <size_t N>
constexpr std::array<char16_t, N - 1> titles(const char16_t (&s)[N]) {
    static_assert(N - 1 == kSegmentCount);
    return dico::MakeTable(s);
}

// The lists of the bar's own. German shows the umlauts after Z, Polish has no Q, V or X,
// Japanese the first 32 kana.
constexpr auto kGerman = titles(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ ÄÖÜß_*");
constexpr auto kItalian = titles(u"ABCDEFGHILMNOPQRSTUVZ JKWXY ¤&-_*");
constexpr auto kPolish = titles(u"AĄBCĆDEĘFGHIJKLŁMNŃOÓPRSŚTUWYZŹŻ*");
constexpr auto kJapanese = titles(u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ*");
constexpr auto kDefault = titles(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ|§¤&-_*");
// Holds the characters of kDefault with the signs of segments 27 and 28 exchanged. titleTable does
// not return it.
constexpr auto kCreation = titles(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ|¤§&-_*");

QStringList toTitles(dico::CharTable table) {
    QStringList list;
    list.reserve(kSegmentCount);
    for (qsizetype n = 0; n < kSegmentCount; ++n) list << dico::Element(table, n);
    return list;
}

// The first character of a text: one code point, a surrogate pair included.
QString firstCharacter(const QString &text) {
    if (text.isEmpty()) return {};
    // A high surrogate that is the last unit has no partner to take, so it is returned alone.
    return text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

}  // namespace

dico::CharTable titleTable(qint64 langue) {
    using namespace dico;
    switch (langue) {
        case 1:
            return francais_maj;
        case 2:
            return anglais_maj;
        case 3:
            return kGerman;
        case 4:
            return espagnol_maj;
        case 5:
            return kItalian;
        case 6:
            return portugais_maj;
        case 7:
            return neerlandais_maj;
        case 8:
            return kPolish;
        case 9:
            return russe_maj;
        case 10:
        case 11:
            return croate_maj;
        case 12:
            return serbe_maj;
        case 13:
            return grec_maj;
        case 14:
            return ukrainien_maj;
        case 15:
            return bulgare_maj;
        case 16:
            return serbecyrillique_maj;
        case 17:
            return roumain_maj;
        case 18:
            return suedois_maj;
        case 19:
            return kJapanese;
        default:
            return kDefault;
    }
}

QStringList barTitles(qint64 langue) { return toTitles(titleTable(langue)); }

QStringList creationTitles() { return toTitles(kCreation); }

// Case is ignored but accents are not: "e" matches "Egal", while "E" does not match "élan". An
// empty headword matches only an empty title.
bool titleMatchesHeadword(const QString &title, const QString &headword) {
    return title.toUpper() == firstCharacter(headword).toUpper();
}

}  // namespace mainwindow::alphabet
