#include "mainwindow/list/logic/alphabet_filter.h"

#include "dictionary/entries/alphabet_tables.h"
#include "dictionary/entries/entry_list.h"
#include "mainwindow/list/logic/alphabet_bar.h"

namespace mainwindow::alphabet {

namespace {

using dico::CharTable;
using dico::Element;
using Outcome = SegmentFilter::Outcome;

QString likePattern(const QString &prefix) { return dico::escapeLike(prefix) + QLatin1Char('%'); }

using Test = dico::HeadwordTest;

// The memory form of "WHERE column LIKE pattern ... <order>", when the order is the default one.
std::optional<Test> prefixTest(Test::Column column, const QString &pattern, const QString &order) {
    if (order != dico::defaultClause()) return std::nullopt;
    Test test;
    if (!pattern.isEmpty()) test.anyOf.push_back({column, pattern});
    return test;
}

// Entries whose sort key begins with `key` (letters A to Z in either case), in the default
// order. An empty key tests nothing: every entry.
SegmentFilter keyPrefix(const QString &key, const QString &order) {
    if (key.isEmpty()) return {Outcome::Refill, order, {}, prefixTest(Test::Column::MotAscii, {}, order)};
    return {Outcome::Refill,
            QStringLiteral("WHERE mot_ascii LIKE ? ESCAPE '\\' ") + order,
            {likePattern(key)},
            prefixTest(Test::Column::MotAscii, likePattern(key), order)};
}

bool inTable(CharTable table, qsizetype i) { return i >= 0 && size_t(i) < table.size(); }

SegmentFilter keyPrefix(CharTable keys, qsizetype i, const QString &order) {
    if (!inTable(keys, i)) return {};
    return keyPrefix(Element(keys, i), order);
}

// Entries whose headword begins with `text` exactly, in the default order.
SegmentFilter headwordPrefix(const QString &text, const QString &order) {
    return {Outcome::Refill,
            QStringLiteral("WHERE mot LIKE ? ESCAPE '\\' ") + order,
            {likePattern(text)},
            prefixTest(Test::Column::Mot, likePattern(text), order)};
}

// Entries whose `column` begins with the small or the capital letter at index i, ordered by
// that column.
SegmentFilter letterClause(const char *column, CharTable min, CharTable maj, qsizetype i) {
    if (!inTable(min, i) || !inTable(maj, i)) return {};
    const QString c = QLatin1String(column);
    const QString small = likePattern(Element(min, i)), capital = likePattern(Element(maj, i));
    Test test;
    test.order = dico::testColumn(c);
    test.anyOf = {{test.order, small}, {test.order, capital}};
    return {Outcome::Refill,
            QStringLiteral(
                "WHERE %1 LIKE ? ESCAPE '\\' OR %1 LIKE ? ESCAPE '\\' ORDER BY %1 COLLATE NOCASE ASC, ID")
                .arg(c),
            {small, capital},
            test};
}

const QString kLowLine = QStringLiteral("_");
const QString kHyphen = QStringLiteral("-");

bool isAscii(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// The segments that stand for their titles (English, Italian, Portuguese, Dutch and every code
// outside 1-19). A title outside ASCII (the section and currency signs) is no key character,
// since keys are ASCII: those segments list the headwords that begin with the sign itself.
SegmentFilter titleRule(int index, const QString &title, const QString &order) {
    if (index == 31) return keyPrefix(kLowLine, order);
    if (index == 32) return {Outcome::WholeList, {}, {}, {}};
    return isAscii(title) ? keyPrefix(title, order) : headwordPrefix(title, order);
}

// German and Polish bars list their letters in an order of their own: the segment's letter is
// found in the language's capitals to reach its key.
qsizetype letterIndex(qint64 langue, CharTable maj, int index) {
    return dico::IndexOf(maj, titleTable(langue)[size_t(index)]);
}

}  // namespace

QString defaultListOrder() { return dico::defaultClause(); }

SegmentFilter segmentFilter(qint64 langue, int index, const QString &title, const QString &order) {
    using namespace dico;
    const SegmentFilter whole{Outcome::WholeList, {}, {}, {}};
    const SegmentFilter nothing{};
    if (index < 0 || index >= kSegmentCount) return nothing;
    const int i = index;

    // Languages whose last three segments are "-", "_" and "*", and whose letters are keyed.
    auto keyedWithSigns = [&](CharTable keys, int lastLetter) {
        if (i <= lastLetter) return keyPrefix(keys, i, order);
        if (i == 30) return keyPrefix(kHyphen, order);
        if (i == 31) return keyPrefix(kLowLine, order);
        if (i == 32) return whole;
        return nothing;
    };

    switch (langue) {
        case 1:  // French: the letters A to Z by their key, the other letters and signs by headword
            if (i <= 25) return letterClause("mot_ascii", francais_min, francais_maj, i);
            if (i <= 30) return letterClause("mot", francais_min, francais_maj, i);
            if (i == 31) return keyPrefix(kLowLine, order);
            return whole;
        case 3:  // German: the space segment lists nothing of its own
            if (i == 26) return nothing;
            if (i == 31) return keyPrefix(kLowLine, order);
            if (i == 32) return whole;
            return keyPrefix(table_ascii_allemand, letterIndex(3, allemand_maj, i), order);
        case 4:
            return keyedWithSigns(table_ascii_espagnol, 29);
        case 8: {  // Polish: letters whose keys tie with a neighbour's are tested by headword
            if (i == 32) return whole;
            const qsizetype j = letterIndex(8, polonais_maj, i);
            if (i >= 18 && i <= 27) return letterClause("mot", polonais_min, polonais_maj, j);
            return keyPrefix(table_ascii_polonais, j, order);
        }
        case 9:
            return keyPrefix(table_ascii_russe, i, order);
        case 14:
            return keyPrefix(table_ascii_ukrainien, i, order);
        case 10:
        case 11:
            return keyedWithSigns(table_ascii_croate, 29);
        case 12:
            return keyedWithSigns(table_ascii_serbe, 29);
        case 13:  // Greek: segments 24 to 29 have no letter
            if (i >= 24 && i <= 29) return nothing;
            return keyedWithSigns(table_ascii_grec, 23);
        case 15:
        case 16:
            // The sort key turns a leading low line into a full stop in these languages, so the
            // low-line segment tests the headword itself.
            if (i == 31) return headwordPrefix(kLowLine, order);
            return keyedWithSigns(langue == 15 ? table_ascii_bulgare : table_ascii_serbecyrillique, 29);
        case 17:
            if (i <= 30) return letterClause("mot", roumain_min, roumain_maj, i);
            if (i == 31) return keyPrefix(kLowLine, order);
            return whole;
        case 18:
            if (i <= 29) return letterClause("mot", suedois_min, suedois_maj, i);
            return keyedWithSigns({}, -1);
        case 19:
            // Japanese: neighbouring kana have keys that differ only in case, which LIKE does not
            // tell apart; each kana segment lists the headwords that begin with its kana.
            if (i == 32) return whole;
            return headwordPrefix(Element(japonais, i), order);
        default:
            return titleRule(i, title, order);
    }
}

}  // namespace mainwindow::alphabet
