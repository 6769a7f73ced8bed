// The sort key: worked headwords per language, and a check of the fast per-character form
// against the literal definition (ordered case-insensitive replace-all passes, then the ASCII
// conversion) over random words.
#include "dictionary/entries/sortkey.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "app/verbaro.h"
#include "dictionary/entries/alphabet_tables.h"

using dico::Assigne_ASCII;

namespace {

struct Case {
    qint64 langue;
    const char16_t *word;
    const char16_t *key;
};

const Case kCases[] = {
    // German: Ä after A, Ö after O, ß after S, Ü after U
    {3, u"Straße", u"UWTAVF"},
    {3, u"Apfel", u"ARGFM"},
    {3, u"Äpfel", u"BRGFM"},
    {3, u"äpfel", u"BRGFM"},
    {3, u"Bär", u"CBT"},
    {3, u"Café", u"DAGe"},
    {3, u"Vogel", u"ZPHFM"},
    {3, u"Zoo", u"~PP"},
    {3, u"Übel", u"YCFM"},
    {3, u"a b-1", u"A C-1"},
    // Russian, Ukrainian, Bulgarian, Serbian Cyrillic: a leading low line becomes a full stop
    {9, u"Ель", u"CJ{"},
    {9, u"Ёж", u"DE"},
    {9, u"Жук", u"ERI"},
    {9, u"_тест", u".QCPQ"},
    {9, u"те_ст", u"QC_PQ"},
    {14, u"їжак", u"JF;L"},
    {14, u"_x", u".x"},
    {15, u"_я", u".~"},
    {15, u"Ябълка", u"~B{LKA"},
    {16, u"Шума", u"~XO;"},
    {16, u"Ајвар", u";K`;T"},
    // Swedish: only Å, Ä, Ö
    {18, u"Zebra", u"Zebra"},
    {18, u"Åsa", u"{sa"},
    {18, u"Ärlig", u"|rlig"},
    {18, u"Öl", u"}l"},
    {18, u"Håll", u"H{ll"},
    {18, u"_x", u"_x"},
    // No table step: only the conversion
    {1, u"Été", u"Ete"},
    {1, u"! À PROPOS DE CE DICO...", u"! A PROPOS DE CE DICO..."},
    {1, u"-été", u"-ete"},
    {9, u"«Ель» 2", u"?CJ{? 2"},
    {3, u"(Über) 'Öl'", u"(YCFT) 'QM'"},
    {1, u"Æther œuvre", u"?ther ?uvre"},
    {1, u"_x", u"_x"},
    {2, u"Naïve Ångström", u"Naive Angstrom"},
    {5, u"città", u"citta"},
    {0, u"Été", u"Ete"},
    {20, u"Été", u"Ete"},
    {-4, u"Été", u"Ete"},
    // Spanish: Ñ between N and O; letters outside the table meet the conversion afterwards
    {4, u"canción", u"CANCIoN"},
    {4, u"ñandú", u"OANDu"},
    {4, u"Ñu", u"OV"},
    // Polish
    {8, u"Łódź", u"PtF}"},
    {8, u"Żaba", u"~ACA"},
    {8, u"Oko", u"SNS"},
    {8, u"ńa", u"sA"},
    // Croatian and Bosnian: digraph letters only as single characters; q, w, x, y stay
    {10, u"ǆep", u"GIV"},
    {11, u"Džungla", u"F~{SKPA"},
    {11, u"Čaj", u"DAN"},
    {11, u"yes", u"yIX"},
    // Serbian Latin, in Cyrillic order
    {12, u"Vuk", u"\\UI"},
    {12, u"đak", u"`.I"},
    {12, u"Ǉubav", u"KU;.\\"},
    // Greek: σ and ς through Σ; accented vowels have no letter
    {13, u"σοφία", u"ROU?A"},
    {13, u"Σοφός", u"ROU?R"},
    {13, u"ςα", u"RA"},
    {13, u"Άλφα", u"?KUA"},
    // Romanian: comma-below letters keyed, cedilla forms converted
    {17, u"Ștefan", u"UVEF;O"},
    {17, u"Ştefan", u"SVEF;O"},
    {17, u"înțelege", u"JOWEMEGE"},
    // Japanese: voiced and small kana, katakana and kanji have no key
    {19, u"こんにちは", u"EWKiM"},
    {19, u"がっこう", u"??Eb"},
    {19, u"カタカナ漢字", u"??????"},
    {19, u"apple", u"apple"},
    // Empty word, characters above U+FFFF (one key character each), other scripts
    {3, u"", u""},
    {1, u"a😀b", u"a?b"},
    {9, u"Σ", u"?"},
};

// The definition, step by step: every capital then every small letter replaced, ignoring
// case, in the language's visiting order; the leading low line; then the ASCII conversion.
QString reference(const QString &word, qint64 langue) {
    const dico::TableStep r = dico::tableStep(langue);
    QString s = word;
    const int step = r.first <= r.last ? 1 : -1;
    for (int i = r.first; !r.isEmpty() && i != r.last + step; i += step) {
        if (!r.keys[i]) continue;
        if (r.maj[i]) s.replace(QChar(r.maj[i]), QChar(r.keys[i]), Qt::CaseInsensitive);
        if (r.min[i]) s.replace(QChar(r.min[i]), QChar(r.keys[i]), Qt::CaseInsensitive);
    }
    if (r.leadingLowLineToStop && s.startsWith(QLatin1Char('_'))) s[0] = QLatin1Char('.');
    QString key;
    for (const char32_t c : s.toUcs4()) {
        if (c < 0x80) {
            key += QChar(c);
            continue;
        }
        const QString d = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
        const QChar base = d.isEmpty() ? QChar() : d.at(0);
        bool ok = base.unicode() > 0 && base.unicode() < 0x80 && base.isLetter();
        for (qsizetype i = 1; ok && i < d.size(); ++i) ok = d.at(i).isMark();
        key += ok ? base : QLatin1Char('?');
    }
    return key;
}

}  // namespace

TEST(SortKey, WorkedHeadwords) {
    for (const Case &c : kCases) {
        const QString word = QString::fromUtf16(c.word);
        const QString key = Assigne_ASCII(word, c.langue);
        EXPECT_EQ(key.toStdString(), QString::fromUtf16(c.key).toStdString())
            << "language " << c.langue << ": " << word.toStdString();
        EXPECT_EQ(key.size(), word.toUcs4().size()) << word.toStdString();
        for (const QChar k : key) EXPECT_LT(k.unicode(), 0x80);
    }
}

TEST(SortKey, TableStepOfEachLanguage) {
    using namespace dico;
    struct Row {
        qint64 langue;
        CharTable maj, min, keys;
        int first, last;
        bool lowLine;
    };
    const Row rows[] = {
        {3, allemand_maj, allemand_min, table_ascii_allemand, 29, 0, false},
        {4, espagnol_maj, espagnol_min, table_ascii_espagnol, 26, 0, false},
        {8, polonais_maj, polonais_min, table_ascii_polonais, 34, 0, false},
        {9, russe_maj, russe_min, table_ascii_russe, 32, 0, true},
        {10, croate_maj, croate_min, table_ascii_croate, 29, 0, false},
        {11, croate_maj, croate_min, table_ascii_croate, 29, 0, false},
        {12, serbe_maj, serbe_min, table_ascii_serbe, 0, 29, false},
        {13, grec_maj, grec_min, table_ascii_grec, 23, 0, false},
        {14, ukrainien_maj, ukrainien_min, table_ascii_ukrainien, 32, 0, true},
        {15, bulgare_maj, bulgare_min, table_ascii_bulgare, 29, 0, true},
        {16, serbecyrillique_maj, serbecyrillique_min, table_ascii_serbecyrillique, 29, 0, true},
        {17, roumain_maj, roumain_min, table_ascii_roumain, 30, 0, false},
        {19, japonais, japonais, table_ascii_japonais, 0, 45, false},
    };
    for (const Row &r : rows) {
        const dico::TableStep t = dico::tableStep(r.langue);
        EXPECT_EQ(t.maj.data(), r.maj.data()) << r.langue;
        EXPECT_EQ(t.min.data(), r.min.data()) << r.langue;
        EXPECT_EQ(t.keys.data(), r.keys.data()) << r.langue;
        EXPECT_EQ(t.first, r.first) << r.langue;
        EXPECT_EQ(t.last, r.last) << r.langue;
        EXPECT_EQ(t.leadingLowLineToStop, r.lowLine) << r.langue;
    }
    const dico::TableStep swedish = dico::tableStep(18);
    EXPECT_EQ(swedish.maj.data(), suedois_maj.data());
    EXPECT_EQ(QString::fromUtf16(swedish.keys.subspan(26, 3).data(), 3), QStringLiteral("{|}"));
    EXPECT_EQ(swedish.first, 26);
    EXPECT_EQ(swedish.last, 28);
    for (qint64 langue : {1, 2, 5, 6, 7, 0, 20, -1}) EXPECT_TRUE(dico::tableStep(langue).isEmpty()) << langue;
}

TEST(SortKey, MatchesTheStepByStepDefinitionOnRandomWords) {
    using namespace dico;
    // Every table letter in both cases, every key, look-alikes and neighbours of the letters.
    QString pool = QStringLiteral(
        "AaBbZzQqWwXxYy _-.;`^\\]{|}~ÀÉéöÖÅåÆæŒœŁłøİıſKÅẞǅǈǋΆάΌΣσςŞşŢţ"
        "がっカ漢ЀѐЁёЇїЍ'\"%");
    for (CharTable t :
         {allemand_maj, espagnol_min, polonais_maj, polonais_min, russe_maj, croate_min, serbe_maj, serbe_min,
          grec_maj, grec_min, ukrainien_min, bulgare_maj, serbecyrillique_min, roumain_maj, roumain_min,
          suedois_maj, japonais, table_ascii_serbe, table_ascii_polonais})
        for (char16_t c : t)
            if (c) pool += QChar(c);
    QRandomGenerator rng(20261217);
    for (qint64 langue = -1; langue <= 20; ++langue) {
        for (int n = 0; n < 400; ++n) {
            QString word;
            const int len = rng.bounded(1, 12);
            for (int i = 0; i < len; ++i) word += pool.at(rng.bounded(pool.size()));
            if (n % 50 == 0) word += QChar(char16_t(rng.bounded(0x80, 0xD800)));  // any character
            ASSERT_EQ(Assigne_ASCII(word, langue).toStdString(), reference(word, langue).toStdString())
                << "language " << langue << ": " << word.toStdString();
        }
    }
}

TEST(SortKey, ConvertsEveryCharacterOfTheBasicPlaneLikeItsDecomposition) {
    QString all;
    for (char32_t c = 1; c < 0x10000; ++c)
        if (!QChar::isSurrogate(c)) all += QChar(c);
    EXPECT_EQ(Assigne_ASCII(all, 1).toStdString(), reference(all, 1).toStdString());
}

TEST(SortKey, ReadsTheOpenDictionarysLanguage) {
    Verbaro app;
    app.Dico_Langue = 3;
    EXPECT_EQ(Assigne_ASCII(QStringLiteral("Bär")), QStringLiteral("CBT"));
    app.Dico_Langue = 1;
    EXPECT_EQ(Assigne_ASCII(QStringLiteral("Bär")), QStringLiteral("Bar"));
}
