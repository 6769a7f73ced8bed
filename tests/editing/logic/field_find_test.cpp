// Find, next and previous in a field: the occurrences chosen and the find state after each step.
#include "editing/logic/field_find.h"

#include <gtest/gtest.h>

using namespace editing;

namespace {

// Holds the five values a find works on. ref() binds them, in this order, into the FindState
// handed to each call, and the calls change them through it, which is why the tests read the
// outcome from State afterwards. A State must therefore outlive the step that uses its ref().
struct State {
    QString searchText;
    qint64 order = 0;
    bool found = false, next = false, previous = false;
    FindState ref() { return {searchText, order, found, next, previous}; }
};

}  // namespace

// The start is inclusive: from 6 the occurrence at 6 is found, from 7 the next one at 14. Ignoring
// case has to cover accented letters too, since "élan" must match "ÉLAN".
TEST(FieldFind, OccurrencesIgnoreCaseAndBeginAtOrAfterTheStart) {
    const QString text = QStringLiteral("Élan, élan et ÉLAN");
    EXPECT_EQ(occurrenceFrom(text, QStringLiteral("élan"), 0), 0);
    EXPECT_EQ(occurrenceFrom(text, QStringLiteral("élan"), 1), 6);
    EXPECT_EQ(occurrenceFrom(text, QStringLiteral("élan"), 6), 6);
    EXPECT_EQ(occurrenceFrom(text, QStringLiteral("élan"), 7), 14);
    EXPECT_EQ(occurrenceFrom(text, QStringLiteral("élan"), 15), -1);
    // An empty search text matches nowhere, unlike QString::indexOf, which would answer 0 here. A
    // start beyond the end of the text is accepted and gives -1.
    EXPECT_EQ(occurrenceFrom(text, QString(), 0), -1);
    EXPECT_EQ(occurrenceFrom(text, QStringLiteral("x"), 99), -1);
}

TEST(FieldFind, FindStartsAtTheBeginningAndAnEmptyAnswerClearsQuietly) {
    State s;
    s.previous = true;
    s.order = 4;
    FindStep step = findFirst(s.ref(), QStringLiteral("un Chat, deux chats"), QStringLiteral("chat"));
    EXPECT_EQ(step.select, 3);
    EXPECT_EQ(step.length, 4);
    EXPECT_FALSE(step.noneFound);
    EXPECT_EQ(s.searchText, "chat");
    EXPECT_EQ(s.order, 1);
    EXPECT_TRUE(s.found && s.next && s.previous);  // previous is left as it was

    // An empty answer clears the search text and the three flags but reports nothing, so noneFound
    // stays false. The order keeps its earlier value, 1.
    step = findFirst(s.ref(), QStringLiteral("un chat"), QString());
    EXPECT_EQ(step.select, -1);
    EXPECT_FALSE(step.noneFound);
    EXPECT_EQ(s.searchText, "");
    EXPECT_EQ(s.order, 1);
    EXPECT_FALSE(s.found || s.next || s.previous);

    // Both directions are set again first, to show that a failed search clears them itself. Unlike
    // the empty answer, it reports noneFound, and the text that was not found is not kept for a
    // later next or previous.
    s.next = s.previous = true;
    step = findFirst(s.ref(), QStringLiteral("un chat"), QStringLiteral("chien "));
    EXPECT_EQ(step.select, -1);
    EXPECT_TRUE(step.noneFound);
    EXPECT_EQ(s.searchText, "");
    EXPECT_FALSE(s.found || s.next || s.previous);
}

// The search starts exactly at the caret, so caret 1 gives the overlapping pair at 1. From 4 the
// first pair is at 7; from 8 only one letter is left, so nothing is found.
TEST(FieldFind, NextLooksFromTheCaret) {
    // The caret is the end of the field's selection: after a selected occurrence, before one,
    // or right at one.
    const QString text = QStringLiteral("aaaa b aa");
    const struct {
        qsizetype caret;
        qsizetype expected;
    } cases[] = {{2, 2}, {0, 0}, {1, 1}, {4, 7}, {6, 7}, {7, 7}, {8, -1}, {9, -1}};
    for (const auto &c : cases) {
        State s;
        s.searchText = QStringLiteral("AA");
        s.order = 1;
        s.found = s.next = true;
        const FindStep step = findNext(s.ref(), text, c.caret);
        EXPECT_EQ(step.select, c.expected) << c.caret;
        if (c.expected >= 0) {
            EXPECT_EQ(step.length, 2);
            EXPECT_EQ(s.order, 2);
            EXPECT_TRUE(s.previous && s.next && s.found);
        } else {
            // A failed next keeps the order and found, as the last occurrence reached still
            // counts. Only next is cleared; previous was already false here.
            EXPECT_TRUE(step.noneFound);
            EXPECT_EQ(s.order, 1);
            EXPECT_FALSE(s.next);
            EXPECT_FALSE(s.previous);
            EXPECT_TRUE(s.found);
        }
    }
}

// Each step starts at the end of the last selection: 1 + 2 = 3 gives the second pair, skipping the
// overlapping one at 2, and 3 + 2 = 5 leaves only "ax". The failed step leaves previous set,
// because the second step had turned it on.
TEST(FieldFind, TwoLettersInARunOfFourAreTwoOccurrences) {
    State s;
    const QString text = QStringLiteral("xaaaax");
    FindStep step = findFirst(s.ref(), text, QStringLiteral("aa"));
    ASSERT_EQ(step.select, 1);
    step = findNext(s.ref(), text, step.select + step.length);
    EXPECT_EQ(step.select, 3);
    EXPECT_EQ(s.order, 2);
    step = findNext(s.ref(), text, step.select + step.length);
    EXPECT_TRUE(step.noneFound);
    EXPECT_EQ(step.select, -1);
    EXPECT_EQ(s.order, 2);
    EXPECT_FALSE(s.next);
    EXPECT_TRUE(s.previous);
}

// The step counts occurrences from the start of the text up to order - 1. With order 3 it stops at
// the second "o", position 3, and the order becomes 2. Going from 2 to 1 clears previous. Orders 1
// and 0 still select the first occurrence, with order 1 and previous left as it was.
TEST(FieldFind, PreviousWalksForwardToTheOccurrenceBeforeTheCount) {
    const QString text = QStringLiteral("o1 o2 o3 o4");  // "o" at 0, 3, 6, 9
    const struct {
        qint64 order;
        qsizetype expected;
        qint64 orderAfter;
        bool previousAfter;
    } cases[] = {{2, 0, 1, false}, {3, 3, 2, true}, {4, 6, 3, true}, {1, 0, 1, true}, {0, 0, 1, true}};
    for (const auto &c : cases) {
        State s;
        s.searchText = QStringLiteral("O");
        s.order = c.order;
        s.previous = true;
        const FindStep step = findPrevious(s.ref(), text);
        EXPECT_EQ(step.select, c.expected) << c.order;
        EXPECT_EQ(step.length, 1);
        EXPECT_FALSE(step.noneFound);
        EXPECT_EQ(s.order, c.orderAfter) << c.order;
        EXPECT_EQ(s.previous, c.previousAfter) << c.order;
        EXPECT_TRUE(s.next && s.found);
    }
}

TEST(FieldFind, PreviousAfterTheTextLostOccurrences) {
    // Counted 5, but only two are left: the last one reached is selected and counted.
    State s;
    s.searchText = QStringLiteral("ab");
    s.order = 5;
    s.found = true;
    FindStep step = findPrevious(s.ref(), QStringLiteral("ab ab"));
    // A selection and noneFound come together here, so noneFound alone does not mean that nothing
    // was selected.
    EXPECT_EQ(step.select, 3);
    EXPECT_TRUE(step.noneFound);
    EXPECT_EQ(s.order, 2);
    EXPECT_FALSE(s.found);
    EXPECT_TRUE(s.next);

    // None left at all: nothing selected, neither direction offered.
    s.previous = s.next = s.found = true;
    step = findPrevious(s.ref(), QStringLiteral("xyz"));
    EXPECT_EQ(step.select, -1);
    EXPECT_TRUE(step.noneFound);
    EXPECT_FALSE(s.found || s.next || s.previous);
}

// With no search text a step selects nothing, reports nothing and leaves the order alone.
TEST(FieldFind, WithoutASearchTextNextAndPreviousDoNothing) {
    State s;
    s.order = 3;
    EXPECT_EQ(findNext(s.ref(), QStringLiteral("abc"), 0).select, -1);
    EXPECT_FALSE(findNext(s.ref(), QStringLiteral("abc"), 0).noneFound);
    EXPECT_EQ(findPrevious(s.ref(), QStringLiteral("abc")).select, -1);
    EXPECT_EQ(s.order, 3);
}
