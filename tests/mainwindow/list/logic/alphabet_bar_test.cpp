// The alphabet bar's titles per dictionary language and the headword test after a save.
#include "mainwindow/list/logic/alphabet_bar.h"

#include <gtest/gtest.h>

using namespace mainwindow::alphabet;

namespace {

// The titles joined, an empty title shown as "0".
std::string joined(const QStringList &titles) {
    // The "0" keeps one character per segment, so a character's place in the string is its segment
    // index. In the French row the "0" after Œ stands at index 29.
    QString s;
    for (const QString &t : titles) s += t.isEmpty() ? QStringLiteral("0") : t;
    return s.toStdString();
}

}  // namespace

TEST(AlphabetBar, TitlesOfEveryLanguage) {
    struct Row {
        qint64 langue;
        const char *titles;
    };
    // The last three numbers, 0, 20 and -1, lie outside 1 to 19 and must get the same titles as
    // language 2.
    const Row rows[] = {
        {1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ ÆŒ0-_*"},
        {2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ|§¤&-_*"},
        {3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ ÄÖÜß_*"},
        {4, "ABCDEFGHIJKLMNÑOPQRSTUVWXYZ000-_*"},
        {5, "ABCDEFGHILMNOPQRSTUVZ JKWXY ¤&-_*"},
        {6, "ABCDEFGHIJKLMNOPQRSTUVWXYZ|§¤&-_*"},
        {7, "ABCDEFGHIJKLMNOPQRSTUVWXYZ|§¤&-_*"},
        {8, "AĄBCĆDEĘFGHIJKLŁMNŃOÓPRSŚTUWYZŹŻ*"},
        {9, "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {10, "ABCČĆDǄĐEFGHIJKLǇMNǊOPRSŠTUVZŽ-_*"},
        {11, "ABCČĆDǄĐEFGHIJKLǇMNǊOPRSŠTUVZŽ-_*"},
        {12, "ABVGDĐEŽZIJKLǇMNǊOPRSTĆUFHCČǄŠ-_*"},
        {13, "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ000000-_*"},
        {14, "АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ"},
        {15, "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ-_*"},
        {16, "АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ-_*"},
        {17, "AĂÂBCDEFGHIÎJKLMNOPQRSȘTȚUVWXYZ_*"},
        {18, "ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ0-_*"},
        {19, "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ*"},
        {0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ|§¤&-_*"},
        {20, "ABCDEFGHIJKLMNOPQRSTUVWXYZ|§¤&-_*"},
        {-1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ|§¤&-_*"},
    };
    for (const Row &r : rows) {
        const QStringList titles = barTitles(r.langue);
        // A wrong count ends the test here, before the later at() calls rely on the indexes.
        ASSERT_EQ(titles.size(), kSegmentCount) << r.langue;
        EXPECT_EQ(joined(titles), r.titles) << "language " << r.langue;
        for (const QString &t : titles) EXPECT_LE(t.size(), 1) << r.langue;  // one character or none
    }
    // These differ from the titles of language 2 only in the order of two signs: ¤ is at 27 and §
    // at 28.
    EXPECT_EQ(joined(creationTitles()), "ABCDEFGHIJKLMNOPQRSTUVWXYZ|¤§&-_*");
    // Look-alikes: the digraphs are single letters, Đ is U+0110, the Romanian letters have a comma.
    EXPECT_EQ(barTitles(10).at(6), QString(QChar(0x01C4)));
    // Counting A, B, V, G, D from 0 puts Đ at index 5. Comparing the code point tells it from the
    // look-alike U+00D0.
    EXPECT_EQ(barTitles(12).at(5), QString(QChar(0x0110)));
    EXPECT_EQ(barTitles(17).at(22), QString(QChar(0x0218)));
    EXPECT_EQ(barTitles(9).at(0), QString(QChar(0x0410)));
}

TEST(AlphabetBar, EmptyTitlesDisableTheirSegments) {
    // Gives the indexes of the disabled segments in ascending order, so the expected lists below
    // must ascend too.
    auto disabled = [](qint64 langue) {
        QList<int> list;
        const QStringList titles = barTitles(langue);
        for (int n = 0; n < kSegmentCount; ++n)
            if (!segmentEnabled(titles.at(n))) list << n;
        return list;
    };
    // The 24 Greek letters fill 0 to 23 and the signs resume at 30, which leaves six empty titles.
    // Spanish has 27 letters with Ñ, so its gap starts at 27.
    EXPECT_EQ(disabled(13), QList<int>({24, 25, 26, 27, 28, 29}));
    EXPECT_EQ(disabled(4), QList<int>({27, 28, 29}));
    EXPECT_EQ(disabled(1), QList<int>({29}));
    EXPECT_EQ(disabled(18), QList<int>({29}));
    for (qint64 langue : {2, 3, 5, 8, 9, 14, 19}) EXPECT_TRUE(disabled(langue).isEmpty()) << langue;
    // A space is not an empty title, so the segment stays enabled although it stands for no
    // letter.
    EXPECT_TRUE(segmentEnabled(barTitles(3).at(26)));  // the German space segment
}

TEST(AlphabetBar, SavedHeadwordMatchesTheSelectedTitle) {
    struct Row {
        const char *title, *headword;
        bool match;
    };
    // Letter case is ignored but accents are not: "Ä" takes "äpfel" and "A" does not. Σ also takes
    // the final ς, and Ǆ takes both ǆ and the title-case ǅ, while "Džungla" spelled with two
    // letters belongs to D. An empty title or an empty headword matches nothing.
    const Row rows[] = {
        {"B", "bateau", true},  {"B", "Bateau", true}, {"B", "abeille", false}, {" ", " espace", true},
        {"É", "été", true},     {"Ä", "äpfel", true},  {"A", "äpfel", false},   {"Σ", "σοφία", true},
        {"Σ", "ςα", true},      {"Ǆ", "ǆep", true},    {"Ǆ", "ǅep", true},      {"D", "Džungla", true},
        {"ß", "ßig", true},     {"S", "ßig", false},   {"あ", "あめ", true},    {"あ", "いぬ", false},
        {"*", "*étoile", true}, {"B", "", false},      {"", "bateau", false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(titleMatchesHeadword(QString::fromUtf8(r.title), QString::fromUtf8(r.headword)), r.match)
            << r.title << " / " << r.headword;
}
