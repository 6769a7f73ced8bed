/*
 * Turns a headword into its ASCII sort key with one lookup per character in a map of 65,536 key
 * characters. The language code picks a group, the group picks a table rule, and that rule is run
 * once over the Basic Multilingual Plane, on top of a shared map that strips accents. Each map is
 * built on first use and only read afterwards.
 */
#include "dictionary/entries/sortkey.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "app/verbaro.h"
#include "dictionary/entries/alphabet_tables.h"

namespace dico {

namespace {

using dico::CharTable;

// One key character per UTF-16 code unit, for the whole Basic Multilingual Plane.
using KeyMap = std::array<char, 0x10000>;

constexpr char kUnknown = '?';

// The brace and bar characters follow "z" in ASCII and NOCASE leaves them alone, so the letters at
// indexes 26 to 28 sort after "z", in that order. A 0 means no key.
constexpr auto kSwedishKeys = [] {
    std::array<char16_t, 33> keys{};
    keys[26] = u'{';
    keys[27] = u'|';
    keys[28] = u'}';
    return keys;
}();

enum Group {
    Plain,
    German,
    Spanish,
    Polish,
    Russian,
    Croatian,
    SerbianLatin,
    Greek,
    Ukrainian,
    Bulgarian,
    SerbianCyrillic,
    Romanian,
    Swedish,
    Japanese,
    // Sizes the arrays in keyMap, so it stays last.
    GroupCount
};

Group groupOf(qint64 langue) {
    switch (langue) {
        case 3:
            return German;
        case 4:
            return Spanish;
        case 8:
            return Polish;
        case 9:
            return Russian;
        case 10:
        case 11:
            return Croatian;
        case 12:
            return SerbianLatin;
        case 13:
            return Greek;
        case 14:
            return Ukrainian;
        case 15:
            return Bulgarian;
        case 16:
            return SerbianCyrillic;
        case 17:
            return Romanian;
        case 18:
            return Swedish;
        case 19:
            return Japanese;
        default:
            return Plain;  // French, English, Italian, Portuguese, Dutch and any other code
    }
}

// A first index above the last makes the walk go downwards: German runs from 29 to 0, Japanese
// from 0 to 45, both ends included. All three tables must reach the higher index. Changing a
// direction can change keys, since a replaced character is matched again at later indexes.
TableStep ruleOf(Group g) {
    using namespace dico;
    switch (g) {
        case German:
            return {allemand_maj, allemand_min, table_ascii_allemand, 29, 0, false};
        case Spanish:
            return {espagnol_maj, espagnol_min, table_ascii_espagnol, 26, 0, false};
        case Polish:
            return {polonais_maj, polonais_min, table_ascii_polonais, 34, 0, false};
        case Russian:
            return {russe_maj, russe_min, table_ascii_russe, 32, 0, true};
        case Croatian:
            return {croate_maj, croate_min, table_ascii_croate, 29, 0, false};
        case SerbianLatin:
            return {serbe_maj, serbe_min, table_ascii_serbe, 0, 29, false};
        case Greek:
            return {grec_maj, grec_min, table_ascii_grec, 23, 0, false};
        case Ukrainian:
            return {ukrainien_maj, ukrainien_min, table_ascii_ukrainien, 32, 0, true};
        case Bulgarian:
            return {bulgare_maj, bulgare_min, table_ascii_bulgare, 29, 0, true};
        case SerbianCyrillic:
            return {serbecyrillique_maj, serbecyrillique_min, table_ascii_serbecyrillique, 29, 0, true};
        case Romanian:
            return {roumain_maj, roumain_min, table_ascii_roumain, 30, 0, false};
        case Swedish:
            return {suedois_maj, suedois_min, CharTable(kSwedishKeys), 26, 28, false};
        case Japanese:
            return {japonais, japonais, table_ascii_japonais, 0, 45, false};
        default:
            // Not to be walked: buildMap returns on the empty keys, before a loop that would index
            // empty tables.
            return {{}, {}, {}, 0, -1, false};
    }
}

char32_t fold(char32_t c) { return QChar::toCaseFolded(c); }

// The ASCII letter of a character's full canonical decomposition when that decomposition is
// an ASCII letter followed by combining marks; kUnknown otherwise.
char asciiOf(char32_t c) {
    if (c < 0x80) return char(c);
    std::vector<char32_t> marks;
    char32_t base = c;
    // Goes on while the first character itself decomposes. "é" gives "e" and an acute, hence "e";
    // "≠" gives "=" and a stroke, and "=" is no letter, hence "?"; "ø" has no canonical
    // decomposition, hence "?".
    while (QChar::decompositionTag(base) == QChar::Canonical) {
        const QList<uint> parts = QChar::decomposition(base).toUcs4();
        if (parts.isEmpty()) break;
        marks.insert(marks.begin(), parts.begin() + 1, parts.end());
        base = parts.front();
    }
    const bool letter = (base >= 'A' && base <= 'Z') || (base >= 'a' && base <= 'z');
    if (!letter) return kUnknown;
    for (char32_t m : marks)
        if (!QChar::isMark(m)) return kUnknown;
    return char(base);
}

const KeyMap &conversionMap() {
    static const std::unique_ptr<KeyMap> map = [] {
        auto m = std::make_unique<KeyMap>();
        // A surrogate's "?" serves Assigne_ASCII for a whole pair as well as for a lone half.
        for (char32_t c = 0; c < 0x10000; ++c) (*m)[c] = QChar::isSurrogate(c) ? kUnknown : asciiOf(c);
        return m;
    }();
    return *map;
}

// Replacing single characters by single characters acts on each character of the word on its
// own, so the whole table step reduces to one map per language. Each code unit is run through
// the passes in the language's order exactly as the word's characters are, then converted.
std::unique_ptr<KeyMap> buildMap(Group g) {
    const KeyMap &convert = conversionMap();
    auto map = std::make_unique<KeyMap>(convert);
    const TableStep rule = ruleOf(g);
    if (rule.isEmpty()) return map;
    const int step = rule.first <= rule.last ? 1 : -1;

    struct Pass {
        char32_t letterFold;
        char16_t key;
    };
    std::vector<Pass> passes;
    for (int i = rule.first; i != rule.last + step; i += step) {
        const char16_t key = rule.keys[size_t(i)];
        if (!key) continue;
        for (const char16_t letter : {rule.maj[size_t(i)], rule.min[size_t(i)]})
            if (letter) passes.push_back({fold(letter), key});
    }
    if (passes.empty()) return map;

    std::vector<char32_t> letterFolds;
    for (const Pass &p : passes) letterFolds.push_back(p.letterFold);
    std::sort(letterFolds.begin(), letterFolds.end());

    for (char32_t c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c)) continue;
        // Only a character that one of the letters matches can change.
        if (!std::binary_search(letterFolds.begin(), letterFolds.end(), fold(c))) continue;
        char32_t current = c;
        // The current character is folded anew at each pass because a key may itself be a letter
        // of a later pass. Walking down, a key set at index 2 can be replaced at index 1, but not
        // the reverse.
        for (const Pass &p : passes)
            if (fold(current) == p.letterFold) current = p.key;
        (*map)[c] = convert[current];
    }
    return map;
}

// The first call for a group builds its map while other threads asking for it wait. The maps are
// static and not replaced, so the reference stays valid.
const KeyMap &keyMap(Group g) {
    static std::array<std::once_flag, GroupCount> once;
    static std::array<std::unique_ptr<KeyMap>, GroupCount> maps;
    std::call_once(once[g], [g] { maps[g] = g == Plain ? nullptr : buildMap(g); });
    return g == Plain ? conversionMap() : *maps[g];
}

}  // namespace

TableStep tableStep(qint64 langue) { return ruleOf(groupOf(langue)); }

QString Assigne_ASCII(const QString &word, qint64 langue) {
    const Group g = groupOf(langue);
    const KeyMap &map = keyMap(g);
    const qsizetype n = word.size();
    // The key is never longer than the word: "a", U+1F600, "b" is four code units and gives "a?b",
    // so one is cut off below.
    QString key(n, Qt::Uninitialized);
    const char16_t *src = reinterpret_cast<const char16_t *>(word.constData());
    QChar *dst = key.data();
    qsizetype out = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        // A character above U+FFFF (a surrogate pair) is one character of the word: one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) ++i;
        dst[out++] = QLatin1Char(map[c]);
    }
    // Tests the key, not the word, so a table key that is a low line counts too. The full stop
    // sorts before the digits, the low line after them.
    if (out > 0 && dst[0] == QLatin1Char('_') && ruleOf(g).leadingLowLineToStop) dst[0] = QLatin1Char('.');
    if (out != n) key.truncate(out);
    return key;
}

// Without an App() the code is 1, which groupOf sends to Plain.
QString Assigne_ASCII(const QString &word) { return Assigne_ASCII(word, App() ? App()->Dico_Langue : 1); }

}  // namespace dico
