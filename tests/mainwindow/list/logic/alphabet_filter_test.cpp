// The alphabet bar's filter, run against a real encrypted dictionary file: for each kind of
// segment, exactly which entries the clause lists and in which order.
#include "mainwindow/list/logic/alphabet_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dictionary/entries/sortkey.h"
#include "mainwindow/list/logic/alphabet_bar.h"
#include "platform/database.h"
#include "support/test_support.h"

using mainwindow::alphabet::SegmentFilter;
using Outcome = SegmentFilter::Outcome;

namespace {

const char *const kCreateTable =
    "CREATE TABLE Verbaro (ID INTEGER NOT NULL, mot TEXT, def TEXT, img BLOB, son BLOB, pdf BLOB, ref TEXT, "
    "notes TEXT, tag INTEGER, mot_ascii TEXT, imgname TEXT, sonname TEXT, pdfname TEXT, visible INTEGER, "
    "PRIMARY KEY(ID));";

// A dictionary of one language holding the properties row and the given headwords, each
// stored with its sort key as a save would store it.
class Dictionary {
public:
    Dictionary(qint64 langue, const QStringList &headwords) : langue_(langue) {
        db_.open(dir_.file("test.dico"), "aes256:test", platform::Database::Mode::ReadWriteCreate);
        db_.execute(QString::fromLatin1(kCreateTable));
        db_.execute("INSERT INTO Verbaro (mot, mot_ascii, tag, visible) VALUES (?, ?, 2147483647, 1)",
                    {QStringLiteral("! À PROPOS DE CE DICO..."), QStringLiteral("! A PROPOS DE CE DICO...")});
        for (const QString &w : headwords)
            db_.execute("INSERT INTO Verbaro (mot, mot_ascii, tag, visible) VALUES (?, ?, 0, 1)",
                        {w, dico::Assigne_ASCII(w, langue)});
    }

    SegmentFilter filter(int index) const {
        return mainwindow::alphabet::segmentFilter(langue_, index,
                                                   mainwindow::alphabet::barTitles(langue_).at(index));
    }

    // Every headword in the default list order.
    QStringList wholeList() { return headwords(mainwindow::alphabet::defaultListOrder(), {}); }

    // The headwords the segment lists, in order.
    QStringList list(int index) {
        const SegmentFilter f = filter(index);
        EXPECT_EQ(f.outcome, Outcome::Refill) << "segment " << index;
        return headwords(f.sql, f.args);
    }

private:
    QStringList headwords(const QString &clause, const QVariantList &args) {
        auto st = db_.prepare(QStringLiteral("SELECT mot FROM Verbaro ") + clause);
        st.bindAll(args);
        QStringList words;
        while (st.step()) words << st.text(0);
        return words;
    }

    testsupport::TempFolder dir_;
    platform::Database db_;
    qint64 langue_;
};

QStringList words(std::initializer_list<const char *> list) {
    QStringList out;
    for (const char *w : list) out << QString::fromUtf8(w);
    return out;
}

struct Expect {
    int segment;
    std::initializer_list<const char *> listed;
};

void check(qint64 langue, std::initializer_list<const char *> headwords, std::initializer_list<Expect> rows) {
    Dictionary dico(langue, words(headwords));
    for (const Expect &e : rows)
        EXPECT_EQ(dico.list(e.segment).join(QLatin1Char('|')).toStdString(),
                  words(e.listed).join(QLatin1Char('|')).toStdString())
            << "language " << langue << ", segment " << e.segment;
}

}  // namespace

TEST(AlphabetFilter, KeyPrefixes) {
    // German: the bar's letters reach their keys through the German alphabet
    check(3,
          {"Apfel", "Äpfel", "Bär", "Straße", "Vogel", "Zebra", "Ofen", "Öl", "Übel", "Uhu", "_unter", "ßig"},
          {{0, {"Apfel"}},
           {1, {"Bär"}},
           {27, {"Äpfel"}},
           {14, {"Ofen"}},
           {28, {"Öl"}},
           {20, {"Uhu"}},
           {29, {"Übel"}},
           {18, {"Straße"}},
           {30, {"ßig"}},
           {21, {"Vogel"}},
           {25, {"Zebra"}},
           {31, {"_unter"}}});
    // Spanish: Ñ has its own key; the hyphen and the low line are taken literally
    check(4, {"ñandú", "Ñu", "oso", "Nube", "canción", "-guion", "_x", "axe"},
          {{14, {"ñandú", "Ñu"}},
           {13, {"Nube"}},
           {15, {"oso"}},
           {2, {"canción"}},
           {30, {"-guion"}},
           {31, {"_x"}}});
    // Russian: Ё between Е and Ж; Я on the last segment
    check(9, {"Ель", "Ёж", "Жук", "Яблоко", "_тест"},
          {{5, {"Ель"}}, {6, {"Ёж"}}, {7, {"Жук"}}, {32, {"Яблоко"}}});
    check(14, {"їжак", "Іра", "Ирій"}, {{12, {"їжак"}}, {11, {"Іра"}}, {10, {"Ирій"}}});
    check(15, {"Ябълка", "ягода", "Ъгъл", "-тире"},
          {{29, {"Ябълка", "ягода"}}, {26, {"Ъгъл"}}, {30, {"-тире"}}});
    check(16, {"Ајвар", "Шума", "Џем", "Ђак"}, {{0, {"Ајвар"}}, {29, {"Шума"}}, {28, {"Џем"}}, {5, {"Ђак"}}});
    // Croatian and Bosnian: digraph letters apart from the two letters they are made of
    for (qint64 langue : {10, 11})
        check(langue, {"ǆep", "Džungla", "Čaj", "Ćevap", "Cvijet", "Đak", "Žaba", "Zec"},
              {{6, {"ǆep"}},
               {5, {"Džungla"}},
               {3, {"Čaj"}},
               {4, {"Ćevap"}},
               {2, {"Cvijet"}},
               {7, {"Đak"}},
               {29, {"Žaba"}},
               {28, {"Zec"}}});
    // Serbian Latin: V's key is a reverse solidus, which the pattern takes literally (a headword
    // that begins with one has the same initial key)
    check(12, {"Vuk", "Beograd", "đak", "Ǉubav", "Lav", "\\x", "%y"},
          {{2, {"Vuk", "\\x"}}, {5, {"đak"}}, {13, {"Ǉubav"}}, {12, {"Lav"}}});
    // Greek: Σ lists σ and ς as well; accented initials are under no letter
    check(13, {"Σοφία", "σοφός", "ςα", "Άλφα", "Αλφα", "Ωμέγα"},
          {{17, {"ςα", "Σοφία", "σοφός"}}, {0, {"Αλφα"}}, {23, {"Ωμέγα"}}});
}

TEST(AlphabetFilter, LetterClauses) {
    // French: A to Z on the key, Æ Œ and the signs on the headword
    check(1, {"Été", "Eau", "æther", "Ærø", "œuvre", "-ment", "_x", "axe", "Abc", "Zèbre"},
          {{4, {"Eau", "Été"}},
           {0, {"Abc", "axe"}},
           {25, {"Zèbre"}},
           {27, {"Ærø", "æther"}},
           {28, {"œuvre"}},
           {30, {"-ment"}},
           {31, {"_x"}}});
    // Polish: the letters whose keys tie with a neighbour are tested on the headword
    check(8,
          {"ńtest", "Oko", "ósemka", "Pies", "Rak", "Łódź", "Yeti", "Żaba", "Źdźbło", "Sok", "śnieg", "Quiz",
           "Wilk"},
          {{18, {"ńtest"}},
           {19, {"Oko"}},
           {20, {"ósemka"}},
           {21, {"Pies"}},
           {22, {"Rak"}},
           {23, {"Sok"}},
           {24, {"śnieg"}},
           {27, {"Wilk"}},
           {15, {"Łódź"}},
           {28, {"Yeti"}},
           {30, {"Źdźbło"}},
           {31, {"Żaba"}}});
    // Romanian: comma-below letters, not the cedilla forms
    check(17, {"Ștefan", "ștampilă", "Ştefan", "Sare", "Țară", "Îmi", "Inel"},
          {{22, {"Ștefan", "ștampilă"}}, {21, {"Sare"}}, {24, {"Țară"}}, {11, {"Îmi"}}, {10, {"Inel"}}});
    // Swedish: Å apart from A
    check(18, {"Anna", "åsa", "Åke", "Zebra", "Ölet", "-bindestreck"},
          {{0, {"Anna"}}, {26, {"Åke", "åsa"}}, {28, {"Ölet"}}, {25, {"Zebra"}}, {30, {"-bindestreck"}}});
}

TEST(AlphabetFilter, SegmentsThatStandForTheirTitles) {
    const auto latin = {"&co", "§1", "¤x", "_under", "axe", "-dash", "Bob", "|pipe", "100%", "a%b"};
    for (qint64 langue : {2, 6, 7, 0, 25})
        check(langue, latin,
              {{29, {"&co"}},
               {31, {"_under"}},
               {27, {"§1"}},
               {28, {"¤x"}},
               {30, {"-dash"}},
               {1, {"Bob"}},
               {26, {"|pipe"}},
               {0, {"a%b", "axe"}}});
    check(5, {"¤x", "Jolly", "Zio", "&e"},
          {{28, {"¤x"}}, {22, {"Jolly"}}, {20, {"Zio"}}, {29, {"&e"}}, {21, {}}});
}

TEST(AlphabetFilter, MendedSegmentsListTheEntriesTheyName) {
    // Japanese: each kana lists its own headwords although neighbouring kana have keys that
    // differ only in case; み is a kana like the others.
    check(19, {"あめ", "いぬ", "こんにちは", "みかん", "がっこう", "apple", "Ant"},
          {{0, {"あめ"}}, {1, {"いぬ"}}, {9, {"こんにちは"}}, {31, {"みかん"}}, {5, {}}});
    // Bulgarian and Serbian Cyrillic: the low line, whose key is a full stop
    check(15, {"_тест", ".точка", "тест"}, {{31, {"_тест"}}});
    check(16, {"_тест", ".точка", "тест"}, {{31, {"_тест"}}});
}

TEST(AlphabetFilter, WholeListAndNoAction) {
    auto outcome = [](qint64 langue, int index) {
        return mainwindow::alphabet::segmentFilter(langue, index,
                                                   mainwindow::alphabet::barTitles(langue).at(index))
            .outcome;
    };
    for (qint64 langue : {1, 2, 3, 4, 5, 8, 10, 12, 13, 15, 16, 17, 18, 19, 0})
        EXPECT_EQ(outcome(langue, 32), Outcome::WholeList) << langue;
    EXPECT_EQ(outcome(9, 32), Outcome::Refill);  // Я
    EXPECT_EQ(outcome(14, 32), Outcome::Refill);
    EXPECT_EQ(outcome(3, 26), Outcome::Nothing);  // the German space
    for (int i = 24; i <= 29; ++i) EXPECT_EQ(outcome(13, i), Outcome::Nothing) << i;
    EXPECT_EQ(mainwindow::alphabet::segmentFilter(1, -1, QString()).outcome, Outcome::Nothing);
    EXPECT_EQ(mainwindow::alphabet::segmentFilter(2, 33, QStringLiteral("A")).outcome, Outcome::Nothing);

    // Segments without a letter cannot be clicked; their clauses still list every entry.
    Dictionary spanish(4, words({"uno", "dos"}));
    EXPECT_EQ(spanish.list(27).size(), 3);  // the properties row too, first
    EXPECT_EQ(spanish.list(27).first(), QStringLiteral("! À PROPOS DE CE DICO..."));
    Dictionary french(1, words({"uno", "dos"}));
    EXPECT_EQ(french.list(29).size(), 3);
}

TEST(AlphabetFilter, EveryValueIsBound) {
    for (qint64 langue = -1; langue <= 20; ++langue) {
        const QStringList titles = mainwindow::alphabet::barTitles(langue);
        for (int i = 0; i < mainwindow::alphabet::kSegmentCount; ++i) {
            for (const QString &title : {titles.at(i), QStringLiteral("O'x\\%_")}) {
                const SegmentFilter f = mainwindow::alphabet::segmentFilter(langue, i, title);
                QString sql = f.sql;
                sql.remove(QStringLiteral("ESCAPE '\\'"));
                EXPECT_FALSE(sql.contains(QLatin1Char('\'')))
                    << langue << " " << i << " " << f.sql.toStdString();
                EXPECT_EQ(f.sql.count(QLatin1Char('?')), f.args.size()) << langue << " " << i;
                if (f.outcome == Outcome::Refill) {
                    EXPECT_TRUE(f.sql.contains(QStringLiteral("ORDER BY ")));
                }
            }
        }
    }
    // A title with pattern signs is matched literally.
    testsupport::TempFolder dir;
    platform::Database db;
    db.open(dir.file("t.dico"), "aes256:test", platform::Database::Mode::ReadWriteCreate);
    db.execute(QString::fromLatin1(kCreateTable));
    for (const char *w : {"%x", "ab", "_y", "\\z"})
        db.execute("INSERT INTO Verbaro (mot, mot_ascii, tag, visible) VALUES (?, ?, 0, 1)",
                   {QString::fromLatin1(w), QString::fromLatin1(w)});
    for (const char *title : {"%", "_", "\\"}) {
        const SegmentFilter f = mainwindow::alphabet::segmentFilter(2, 5, QString::fromLatin1(title));
        auto st = db.prepare(QStringLiteral("SELECT mot FROM Verbaro ") + f.sql);
        st.bindAll(f.args);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.text(0).left(1), QString::fromLatin1(title));
        EXPECT_FALSE(st.step()) << title;
    }
}

TEST(AlphabetFilter, DefaultOrderFollowsEachAlphabet) {
    struct Row {
        qint64 langue;
        std::initializer_list<const char *> alphabetical;
    };
    const Row rows[] = {
        {3, {"Apfel", "Äpfel", "Bär", "Ofen", "Öl", "Straße", "Uhu", "Übel", "Vogel", "Zoo", "Zuhause"}},
        {18, {"Håll", "Zebra", "Åsa", "Ärlig", "Öl"}},
        {9, {"_тест", "Ель", "Ёж", "Жук", "Яблоко"}},
        {8, {"Lis", "Łódź", "Oko", "Ósemka", "Zebra", "Źdźbło", "Żaba"}},
        {4, {"nube", "ñandú", "oso"}},
        {13, {"Αλφα", "Βήτα", "σοφία", "Ωμέγα"}},
        {12,
         {"Avion", "Beograd", "Vuk", "Grad", "Dan", "Đak", "Ekran", "Žaba", "Zec", "Ćao", "Fudbal", "Car",
          "Čaj", "Šuma"}},
        {17, {"Apă", "Ăla", "Âine", "Bun", "Iarna", "Înger", "Sare", "Șarpe", "Tata", "Țară", "Zi"}},
        {19, {"あめ", "かさ", "さくら", "なつ", "んん"}},
        {1, {"abeille", "Été", "étoile", "zèbre"}},
    };
    for (const Row &r : rows) {
        QStringList shuffled = words(r.alphabetical);
        std::reverse(shuffled.begin(), shuffled.end());
        Dictionary dico(r.langue, shuffled);
        QStringList listed = dico.wholeList();
        ASSERT_EQ(listed.takeFirst(), QStringLiteral("! À PROPOS DE CE DICO...")) << r.langue;
        EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(),
                  words(r.alphabetical).join(QLatin1Char(' ')).toStdString())
            << "language " << r.langue;
    }
}
