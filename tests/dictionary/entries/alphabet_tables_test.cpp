// The per-language character tables: sizes, the characters easily confused, the scripts, the
// case pairs, and the two properties the sort key relies on (keys ascend in list order, and no
// key is re-lettered by a letter visited after it).
#include "dictionary/entries/alphabet_tables.h"

#include <gtest/gtest.h>

#include <QChar>

#include "dictionary/entries/sortkey.h"

using dico::CharTable;

namespace {

// The list order: ASCII code order with the capitals A to Z compared as a to z.
char16_t nocase(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Gives one character per element, so a whole table, its length included, can be compared with a
// literal in one expectation.
QString text(CharTable t) {
    QString s;
    for (char16_t c : t) s += c ? QChar(c) : QChar(u'0');  // "0" marks an empty element
    return s;
}

}  // namespace

TEST(AlphabetTables, SizesAndTheCharactersEasilyConfused) {
    using namespace dico;
    EXPECT_EQ(debut_caracteres_ASCII.size(), 31u);
    EXPECT_EQ(fin_caracteres_ASCII.size(), 4u);
    EXPECT_EQ(polonais_maj.size(), 36u);
    EXPECT_EQ(table_ascii_polonais.size(), 36u);
    EXPECT_EQ(japonais.size(), 46u);
    EXPECT_EQ(table_ascii_japonais.size(), 46u);
    // Shorter alphabets are filled up to 33 elements with signs or zeros; only the tables checked
    // above have other lengths.
    for (CharTable t : {francais_maj, anglais_min, italien_maj, allemand_min, espagnol_maj, russe_min,
                        croate_maj, grec_min, ukrainien_maj, bulgare_min, serbecyrillique_maj, roumain_min,
                        serbe_maj, suedois_min, table_ascii_grec, table_ascii_roumain, table_ascii_serbe})
        EXPECT_EQ(t.size(), 33u);

    // The ordinary small sigma U+03C3 is absent from the table, so looking it up gives -1 and only
    // the final form is found, at 17.
    EXPECT_EQ(grec_min[17], u'\u03C2');  // final sigma beside capital sigma
    EXPECT_EQ(grec_maj[17], u'\u03A3');
    EXPECT_EQ(IndexOf(grec_min, u'\u03C3'), -1);
    // U+0110 is D with stroke; the eth U+00D0 looks the same as a capital but is another character
    // with another small letter.
    EXPECT_EQ(croate_maj[7], u'\u0110');
    EXPECT_EQ(serbe_maj[5], u'\u0110');
    EXPECT_EQ(serbe_min[5], u'\u0111');
    // Sharp s stands unchanged in both tables, which also suits the case-pair test, as its lower
    // case is itself.
    EXPECT_EQ(allemand_maj[21], u'\u00DF');
    EXPECT_EQ(allemand_min[21], u'\u00DF');
    // The digraph is a single character here: U+01C4 is the capital and U+01C6 the small form,
    // while U+01C5 is the title-case one.
    EXPECT_EQ(croate_maj[6], u'\u01C4');
    EXPECT_EQ(serbe_min[28], u'\u01C6');
    // These are the letters with a comma below, not the look-alikes with a cedilla, U+015E and
    // U+0163.
    EXPECT_EQ(roumain_maj[22], u'\u0218');
    EXPECT_EQ(roumain_min[24], u'\u021B');
    EXPECT_EQ(ukrainien_maj[4], u'\u0490');
    EXPECT_EQ(Element(francais_maj, 26), QStringLiteral(" "));
    // Element 29 holds the value 0, which Element must turn into an empty string, not a
    // one-character string holding a null.
    EXPECT_EQ(Element(francais_maj, 29), QString());
    EXPECT_TRUE(Element(francais_maj, 29).isEmpty());
    EXPECT_EQ(debut_caracteres_ASCII[5], u'\'');
    EXPECT_EQ(IndexOf(debut_caracteres_ASCII, u'"'), -1);
    EXPECT_EQ(IndexOf(debut_caracteres_ASCII, u'%'), -1);

    EXPECT_EQ(text(francais_maj), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ÆŒ0-_*"));
    EXPECT_EQ(text(anglais_maj), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ|§¤&-_*"));
    EXPECT_EQ(text(portugais_maj), text(anglais_maj));
    EXPECT_EQ(text(neerlandais_min), text(anglais_min));
    EXPECT_EQ(text(italien_min), QStringLiteral("abcdefghilmnopqrstuvz jkwxy ¤&-_*"));
    EXPECT_EQ(text(table_ascii_allemand), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~000"));
    EXPECT_EQ(text(table_ascii_espagnol), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ{000000"));
    // From index 18 to 29 the keys come in small and capital pairs, s and S up to y and Y, which
    // are equal once case is ignored.
    EXPECT_EQ(text(table_ascii_polonais), QStringLiteral("ABCDEFGHIJKLMNOPQRsStTuUvVwWyYZ{|}~0"));
    EXPECT_EQ(text(table_ascii_serbe), QStringLiteral(".;\\]^`ABDEGIJKLMNOPQRSTUWX{|}~000"));
    EXPECT_EQ(text(table_ascii_roumain), QStringLiteral(";^`BCDEFGHIJKLMNOPQRSTUVWXYZ{|}00"));
    EXPECT_EQ(text(table_ascii_serbecyrillique), QStringLiteral(";^`DEFGHIJKLMNOPQRSTUVWXYZ{|}~000"));
    EXPECT_EQ(text(table_ascii_ukrainien), text(table_ascii_russe));
    EXPECT_EQ(text(table_ascii_bulgare), text(table_ascii_croate));
    EXPECT_EQ(text(suedois_maj), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ0-_*"));
    EXPECT_EQ(text(fin_caracteres_ASCII), QStringLiteral("{|}~"));
}

TEST(AlphabetTables, LettersAreOfTheirScriptAndCasePairsMatch) {
    using namespace dico;
    // Both bounds are inclusive, and upTo is the last index checked, not a count: 29 covers thirty
    // elements and leaves out the signs at the end.
    auto inRange = [](CharTable t, char16_t lo, char16_t hi, int upTo) {
        for (int i = 0; i <= upTo; ++i)
            if (t[i] < lo || t[i] > hi) return false;
        return true;
    };
    for (CharTable t : {russe_maj, russe_min, ukrainien_maj, ukrainien_min, bulgare_maj, bulgare_min,
                        serbecyrillique_maj, serbecyrillique_min})
        EXPECT_TRUE(inRange(t, 0x0400, 0x04FF, 29)) << text(t).toStdString();
    EXPECT_TRUE(inRange(grec_maj, 0x0391, 0x03A9, 23));
    EXPECT_TRUE(inRange(grec_min, 0x03B1, 0x03C9, 23));
    EXPECT_TRUE(inRange(japonais, 0x3042, 0x3093, 45));

    struct Pair {
        CharTable maj, min;
    };
    for (const Pair &p :
         {Pair{francais_maj, francais_min}, Pair{anglais_maj, anglais_min}, Pair{italien_maj, italien_min},
          Pair{allemand_maj, allemand_min}, Pair{espagnol_maj, espagnol_min},
          Pair{polonais_maj, polonais_min}, Pair{russe_maj, russe_min}, Pair{croate_maj, croate_min},
          Pair{grec_maj, grec_min}, Pair{ukrainien_maj, ukrainien_min}, Pair{bulgare_maj, bulgare_min},
          Pair{serbecyrillique_maj, serbecyrillique_min}, Pair{roumain_maj, roumain_min},
          Pair{serbe_maj, serbe_min}, Pair{suedois_maj, suedois_min}}) {
        // Must stop the test on failure, since the loop below indexes both tables by the size of
        // the first.
        ASSERT_EQ(p.maj.size(), p.min.size());
        for (size_t i = 0; i < p.maj.size(); ++i) {
            // Lowering the capital sigma gives U+03C3, never the final form stored here, so this
            // pair would fail.
            if (p.min[i] == u'\u03C2') continue;  // Greek final sigma
            // Signs and zeros lower to themselves, so they too must be the same in both tables.
            EXPECT_EQ(QChar::toLower(char32_t(p.maj[i])), p.min[i]) << text(p.maj).toStdString() << " " << i;
        }
    }
}

TEST(AlphabetTables, KeysAscendInListOrderAndAreNeverReLettered) {
    for (qint64 langue : {3, 4, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19}) {
        const dico::TableStep a = dico::tableStep(langue);
        // A step may run downwards, with first above last; the order checks need the range
        // ascending whichever way it is visited.
        const int lo = std::min(a.first, a.last), hi = std::max(a.first, a.last);
        for (int i = lo; i <= hi; ++i) {
            // A zero would mean a letter in the visited range has no key.
            ASSERT_NE(a.keys[i], 0) << langue << " " << i;
            EXPECT_LT(a.keys[i], 0x7F) << langue << " " << i;
        }
        for (int i = lo; i < hi; ++i) {
            // Folding matters where signs and letters mix: the backquote (0x60) lies above Z
            // (0x5A) by raw code, but below it once Z compares as z (0x7A).
            const char16_t k = nocase(a.keys[i]), next = nocase(a.keys[i + 1]);
            // In a tied pair the even index and the next one share a key apart from case; the step
            // from an odd index to the next must still ascend.
            const bool tiedPair =
                (langue == 8 && i >= 18 && i <= 28 && i % 2 == 0) || (langue == 19 && i % 2 == 0);
            if (tiedPair)
                EXPECT_EQ(k, next) << langue << " " << i;
            else
                EXPECT_LT(k, next) << langue << " " << i;
        }
        // No key equals, ignoring ASCII case, a letter visited after it.
        const int step = a.first <= a.last ? 1 : -1;
        // Walks in visiting order, up or down, ending one step past last. Starting j after i lets
        // a letter have itself as key and ignores letters already visited. If a letter became t
        // and a later one were T, that written key would be taken for a letter and replaced again.
        for (int i = a.first; i != a.last + step; i += step)
            for (int j = i + step; j != a.last + step; j += step)
                for (char16_t letter : {a.maj[j], a.min[j]})
                    EXPECT_NE(nocase(a.keys[i]), nocase(letter)) << langue << " key " << i << " letter " << j;
    }
}
