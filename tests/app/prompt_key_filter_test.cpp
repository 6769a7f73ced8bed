/*
 * Checks the key filter of a text prompt. RefusesKey takes the key, the allowed characters, the
 * text already there and the insertion position, and answers true when the key must be kept out.
 */
#include "app/prompt_key_filter.h"

#include <gtest/gtest.h>

using namespace inputbox;

TEST(PromptKeyFilter, RestrictionToGivenCharacters) {
    const QString digits = QStringLiteral("0123456789");
    for (QChar key : QStringLiteral("0123456789"))
        EXPECT_FALSE(RefusesKey(key, digits, {}, 0)) << key.toLatin1();
    for (QChar key : QStringLiteral("a Z.-,é"))
        EXPECT_TRUE(RefusesKey(key, digits, {}, 0)) << int(key.unicode());
    // Editing keys pass although the allowed set does not hold them; Down is the one arrow that is
    // refused.
    for (char16_t key : {kBackspaceKey, kDeleteKey, kLeftKey, kRightKey, kUpKey})
        EXPECT_FALSE(RefusesKey(QChar(key), digits, QStringLiteral("12"), 1)) << int(key);
    EXPECT_TRUE(RefusesKey(QChar(kDownKey), digits, QStringLiteral("12"), 1));
    // Letter case does not count.
    EXPECT_FALSE(RefusesKey(QLatin1Char('X'), QStringLiteral("xyz"), {}, 0));
    EXPECT_FALSE(RefusesKey(QChar(0x00C9), QStringLiteral("é"), {}, 0));
}

TEST(PromptKeyFilter, NumberRulesOnlyForNumberFields) {
    const QString number = QStringLiteral("0123456789.-");
    struct Case {
        const char *text;
        qsizetype start;
        char key;
        bool refused;
    };
    // A number takes one point, and a minus only at position 0 of a text that has none: "15"
    // accepts it at 0 but not at 1, and "-15" refuses it even at 0.
    const Case cases[] = {
        {"", 0, '.', false},   {"1.5", 3, '.', true}, {"15", 1, '.', false}, {"", 0, '-', false},
        {"15", 0, '-', false}, {"15", 1, '-', true},  {"-15", 0, '-', true}, {"1.5", 0, '7', false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RefusesKey(QLatin1Char(c.key), number, QString::fromLatin1(c.text), c.start), c.refused)
            << c.text << " + " << c.key;
    // Without a restriction, or with one that is not a number, any "." and "-" is typed.
    for (const QString &allowed : {QString(), QStringLiteral("abc.-")}) {
        // The number rules would refuse both keys here, since each text already holds the
        // character.
        EXPECT_FALSE(RefusesKey(QLatin1Char('.'), allowed, QStringLiteral("a.b"), 3));
        EXPECT_FALSE(RefusesKey(QLatin1Char('-'), allowed, QStringLiteral("a-b"), 2));
    }
}
