// Find and replace in a field's text: one table per operation, each row a text, a scope, the
// options and what the text, the count, the scope and the selection are afterwards.
#include "editing/logic/replace_engine.h"

#include <gtest/gtest.h>

#include "../../app/print_qstring.h"

using editing::Replacement;
using editing::ReplaceOptions;
using editing::Scope;

namespace {

// Bit values that options() tests with &, so a row could ask for both with Case | Word. Plain sets
// neither bit: case is ignored and an occurrence may sit inside a longer word.
enum Flags { Plain = 0, Case = 1, Word = 2 };

// The braces fill ReplaceOptions by position: find, replacement, match case, whole word. fromUtf16
// is given no length, so it reads up to the terminating zero and a test text can't contain one.
ReplaceOptions options(const char16_t *find, const char16_t *replacement, int flags) {
    return {QString::fromUtf16(find), QString::fromUtf16(replacement), bool(flags & Case),
            bool(flags & Word)};
}

// The text with the occurrences at the positions given replaced, last first, as a text area
// takes them one by one.
QString replacedAt(QString text, const ReplaceOptions &o, const QList<qsizetype> &positions) {
    // The positions are offsets in the text before any replacement, in ascending order. Going
    // backwards keeps the earlier ones valid: in "aa x aa" with positions 0 and 5, putting "b" at
    // 5 first leaves 0 correct, while starting at 0 would shift the second "aa" to 4 and position
    // 5 would hit its middle.
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        text.replace(*it, o.find.size(), o.replacement);
    return text;
}

// Works as a marker because no real scope starts at -1. Only scopeStart is compared with it;
// scopeEnd is then ignored, and the rows write 0 there.
constexpr qsizetype kWhole = -1;  // the scope is the whole text

struct AllCase {
    const char *what;
    const char16_t *text;
    const char16_t *find, *replacement;
    int flags;
    qsizetype scopeStart, scopeEnd;  // kWhole: the whole text
    const char16_t *expected;
    qsizetype count;
};

// The Word rows fix an asymmetric rule: a word may start after a space, a line end or the scope's
// start, but may also end before punctuation such as a comma. So "cat," matches while ",cat" does
// not. Matches are taken left to right without overlap: "aa" in "aaaaa" is found at 0 and 2, and
// the last "a" stays, giving "bba". An occurrence must fit entirely in the scope: "ca" at 2 to 4
// is left alone when the scope ends at 3.
const AllCase kAll[] = {
    {"case ignored, accents", u"Élève élève ÉLÈVE", u"élève", u"x", Plain, kWhole, 0, u"x x x", 3},
    {"match case", u"Chat chat CHAT", u"chat", u"x", Case, kWhole, 0, u"Chat x CHAT", 1},
    {"R inserted as typed", u"Cat cat CAT", u"cat", u"Dog", Word, kWhole, 0, u"Dog Dog Dog", 3},
    {"two words with one space between", u" cat cat ", u"cat", u"dog", Word, kWhole, 0, u" dog dog ", 2},
    {"F F alone", u"cat cat", u"cat", u"dog", Word, kWhole, 0, u"dog dog", 2},
    {"inside a longer word: never", u"concat cats cat", u"cat", u"dog", Word, kWhole, 0, u"concat cats dog",
     1},
    {"at the end of a longer word before a space", u"concat ", u"cat", u"dog", Word, kWhole, 0, u"concat ",
     0},
    {"at the start of a longer word at the end", u"x catalogue", u"cat", u"dog", Word, kWhole, 0,
     u"x catalogue", 0},
    {"at the start, each separator", u"cat. cat, cat! cat? cat: cat; cat/ cat= cat+", u"cat", u"dog", Word,
     kWhole, 0, u"dog. dog, dog! dog? dog: dog; dog/ dog= dog+", 9},
    {"line ends around", u"cat\ncat\r\ncat", u"cat", u"dog", Word, kWhole, 0, u"dog\ndog\r\ndog", 3},
    {"not a separator: comma before, tab, bracket, lone CR", u",cat cat\t(cat) cat\rx", u"cat", u"dog", Word,
     kWhole, 0, u",cat cat\t(cat) cat\rx", 0},
    {"word after a line end at the very end", u"one\ncat", u"cat", u"dog", Word, kWhole, 0, u"one\ndog", 1},
    {"text is F", u"Cat", u"cat", u"dog", Word, kWhole, 0, u"dog", 1},
    {"empty R keeps the separators", u"a cat b", u"cat", u"", Word, kWhole, 0, u"a  b", 1},
    {"empty R, plain", u"abcabc", u"b", u"", Plain, kWhole, 0, u"acac", 2},
    {"R contains F", u"a a", u"a", u"ba", Plain, kWhole, 0, u"ba ba", 2},
    {"overlapping candidates", u"aaaaa", u"aa", u"b", Plain, kWhole, 0, u"bba", 2},
    {"overlapping candidates, whole word", u"aaa aa", u"aa", u"b", Word, kWhole, 0, u"aaa b", 1},
    {"F with a space in it", u"le chat noir", u"chat noir", u"x", Word, kWhole, 0, u"le x", 1},
    {"no occurrence", u"abc", u"x", u"y", Plain, kWhole, 0, u"abc", 0},
    {"empty F", u"abc", u"", u"y", Plain, kWhole, 0, u"abc", 0},
    {"scope only", u"cat cat cat", u"cat", u"horse", Plain, 4, 11, u"cat horse horse", 2},
    {"scope bounds are word bounds", u"concat", u"cat", u"dog", Word, 3, 6, u"condog", 1},
    {"occurrence across the scope's end", u"abcabc", u"ca", u"X", Plain, 0, 3, u"abcabc", 0},
};

TEST(ReplaceAll, Table) {
    for (const AllCase &c : kAll) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf16(c.text);
        const Scope scope =
            c.scopeStart == kWhole ? editing::wholeText(text) : Scope{c.scopeStart, c.scopeEnd};
        const ReplaceOptions o = options(c.find, c.replacement, c.flags);
        // The last argument says that the scope is a selection to keep, so the result selects the
        // whole scope again and the caret argument, 0 here, doesn't show in the checks below.
        const Replacement r = editing::replaceAll(text, o, scope, 0, true);
        EXPECT_EQ(r.text, QString::fromUtf16(c.expected));
        EXPECT_EQ(r.count, c.count);
        // The scope's end moves by the length difference times the count, while its start stays.
        // For "cat" to "horse" in 4 to 11 that is (5 - 3) * 2 = 4, so the end becomes 15. A
        // shorter replacement makes this negative: removing both "b" from "abcabc" gives -2 and
        // the end goes from 6 to 4.
        const qsizetype grown = (o.replacement.size() - o.find.size()) * c.count;
        EXPECT_EQ(r.scope, (Scope{scope.start, scope.end + grown}));
        // Rows without a replacement leave the selection unchecked, so this table says nothing
        // about what it is then.
        if (c.count > 0) {
            EXPECT_EQ(r.selectionStart, scope.start);
            EXPECT_EQ(r.selectionLength, scope.end + grown - scope.start);
        }
        EXPECT_EQ(r.positions.size(), c.count);
        // Applying the reported positions to the original text must rebuild the result. This
        // catches positions given as offsets in the new text, which the count alone would let
        // through.
        EXPECT_EQ(replacedAt(text, o, r.positions), r.text);
    }
}

// Replace All without a selection scans the whole text wherever the caret is, and moves the
// caret with the text before it.
TEST(ReplaceAll, CaretFollowsTheText) {
    // The occurrences are at 0 to 2 and 5 to 7, and each replacement shortens the text by one.
    // Caret 4 has one of them before it and becomes 3; caret 7 has both and becomes 5.
    const struct {
        qsizetype caret, expected;
    } cases[] = {
        {0, 0},  // before everything
        {1, 1},  // inside the first occurrence: just after its replacement
        {4, 3},  // after the first occurrence
        {7, 5},  // at the very end: both before it
    };
    const QString text = QStringLiteral("aa x aa");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caret);
        const Replacement r =
            editing::replaceAll(text, options(u"aa", u"b", Plain), editing::wholeText(text), c.caret, false);
        EXPECT_EQ(r.text, QStringLiteral("b x b"));
        EXPECT_EQ(r.count, 2);
        EXPECT_EQ(r.selectionStart, c.expected);
        EXPECT_EQ(r.selectionLength, 0);
    }
}

struct NextCase {
    const char *what;
    const char16_t *text;
    const char16_t *find, *replacement;
    int flags;
    qsizetype scopeStart, scopeEnd;  // kWhole: the whole text, without keeping it selected
    // Where the search starts, as an offset in the text before the replacement; an occurrence that
    // begins earlier is not taken.
    qsizetype from;
    const char16_t *expected;
    qsizetype selectionStart, selectionLength, scopeEndAfter;
};

// After a replacement the selection starts just behind the inserted text. With a whole-text scope
// its length is 0, a plain caret; with a selection it runs to the scope's new end. In the "un
// chat, un chat" row, "chat" at 13 becomes "chien" and ends at 18, the scope's end goes from 26 to
// 27, and 27 - 18 leaves 9 selected. When nothing is found, the start stays at the search
// position, the length is 0 and the scope's end is unchanged.
const NextCase kNext[] = {
    {"first from the start", u"abc abc", u"abc", u"x", Plain, kWhole, 0, 0, u"x abc", 1, 0, 5},
    {"from the caret, not before it", u"abc abc", u"abc", u"x", Plain, kWhole, 0, 1, u"abc x", 5, 0, 5},
    {"caret just after an occurrence", u"xa", u"a", u"b", Plain, kWhole, 0, 2, u"xa", 2, 0, 2},
    {"accents before", u"élève chat", u"chat", u"chien", Case, kWhole, 0, 0, u"élève chien", 11, 0, 11},
    {"whole word, nearest from the caret", u"ab cat, cat ", u"cat", u"dog", Word, kWhole, 0, 0,
     u"ab dog, cat ", 6, 0, 12},
    {"whole word skips a part of a word", u"concat cat", u"cat", u"dog", Word, kWhole, 0, 0, u"concat dog",
     10, 0, 10},
    {"selection: the rest of it stays selected", u"0123456789un chat, un chat rest", u"chat", u"chien", Plain,
     10, 26, 10, u"0123456789un chien, un chat rest", 18, 9, 27},
    {"selection: nothing beyond its end", u"xx aa aa aa yy", u"aa", u"b", Plain, 3, 5, 4, u"xx aa aa aa yy",
     4, 0, 5},
};

TEST(ReplaceNext, Table) {
    for (const NextCase &c : kNext) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf16(c.text);
        // One marker decides two things: which scope is searched and whether the rest of it stays
        // selected afterwards.
        const bool selection = c.scopeStart != kWhole;
        const Scope scope = selection ? Scope{c.scopeStart, c.scopeEnd} : editing::wholeText(text);
        const Replacement r =
            editing::replaceNext(text, options(c.find, c.replacement, c.flags), scope, c.from, selection);
        EXPECT_EQ(r.text, QString::fromUtf16(c.expected));
        EXPECT_EQ(r.selectionStart, c.selectionStart);
        EXPECT_EQ(r.selectionLength, c.selectionLength);
        EXPECT_EQ(r.scope.end, c.scopeEndAfter);
        // For the rows where nothing is found, this also demands an empty list of positions, since
        // the text has to come out unchanged.
        EXPECT_EQ(replacedAt(text, options(c.find, c.replacement, c.flags), r.positions), r.text);
    }
}

// Walking a selection click by click with a shorter R: the scope's end moves back with each
// replacement, so the occurrence just after the selection is never reached.
TEST(ReplaceNext, WalkingASelectionKeepsItsEnd) {
    QString text = QStringLiteral("xx aa aa aa yy");
    // The end is exclusive: offsets 3 to 8 hold the first two "aa", and the third starts at 9.
    Scope scope{3, 8};  // "aa aa"
    qsizetype from = 3;
    QStringList texts;
    // One click more than there are occurrences in the selection, so that the last one has to find
    // nothing.
    for (int click = 0; click < 3; ++click) {
        const Replacement r = editing::replaceNext(text, options(u"aa", u"b", Plain), scope, from, true);
        if (r.count == 0) break;
        text = r.text;
        // Scope and search position must both come from the last result, as the old offsets no
        // longer fit the shortened text. The first click gives scope 3 to 7 and position 4, the
        // second 3 to 6 and position 6. The third finds no "aa" before 6 and breaks out before
        // changing anything, which leaves the scope checked at the end.
        scope = r.scope;
        from = r.selectionStart;
        texts << text;
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("xx b aa aa yy"), QStringLiteral("xx b b aa yy")}));
    EXPECT_EQ(scope, (Scope{3, 6}));
}

// A replacement that ends with F is not replaced again by the next click.
TEST(ReplaceNext, DoesNotReplaceItsOwnResult) {
    QString text = QStringLiteral("a a");
    qsizetype from = 0;
    QStringList texts;
    for (int click = 0; click < 4; ++click) {
        const Replacement r =
            editing::replaceNext(text, options(u"a", u"ba", Plain), editing::wholeText(text), from, false);
        if (r.count == 0) break;
        text = r.text;
        // Carrying the caret on is what steps over the inserted "ba": after the first click it is
        // 2, so the next hit is the "a" at 3. Searching from 0 again would find the "a" inside
        // "ba" at 1. After the second click the caret is at the end, 5, and the third click stops
        // the loop.
        from = r.selectionStart;
        texts << text;
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("ba a"), QStringLiteral("ba ba")}));
}

TEST(FindOccurrence, ScopeAndStart) {
    const QString text = QStringLiteral("cat concat cat");
    const ReplaceOptions word = options(u"cat", u"", Word);
    EXPECT_EQ(editing::findOccurrence(text, word, editing::wholeText(text), 0), 0);
    // Starting at 1 passes the first "cat", and the one at 7 is the tail of "concat", so the whole
    // word at 11 is next.
    EXPECT_EQ(editing::findOccurrence(text, word, editing::wholeText(text), 1), 11);
    EXPECT_EQ(editing::findOccurrence(text, word, Scope{4, 10}, 0), -1);
    EXPECT_EQ(editing::findOccurrence(text, word, Scope{7, 10}, 0), 7);  // the scope's start counts
    // The last "cat" covers 11 to 14 and sticks out of a scope ending at 13, so it doesn't count.
    EXPECT_EQ(editing::findOccurrence(text, word, Scope{0, 13}, 1), -1);
    EXPECT_EQ(editing::findOccurrence(text, word, Scope{5, 99}, 0), 11);  // clamped to the text
}

}  // namespace
