// Who may start a new entry, modify the shown one or duplicate it.
#include "mainwindow/logic/entry_commands.h"

#include <gtest/gtest.h>

using namespace entrycommands;

TEST(EntryCommands, RightsAreTestedBeforeThePropertiesRow) {
    const struct {
        Command command;
        bool redacteur, ajouter, modifier, propertiesRow;
        Refusal expected;
    } cases[] = {
        {Command::Add, true, false, false, false, Refusal::None},
        {Command::Add, false, true, false, false, Refusal::None},
        {Command::Add, false, false, true, false, Refusal::NotAllowed},
        {Command::Add, true, false, false, true, Refusal::None},  // a new entry is never the properties row
        {Command::Modify, true, false, false, false, Refusal::None},
        {Command::Modify, false, false, true, false, Refusal::None},
        {Command::Modify, false, true, false, false, Refusal::NotAllowed},
        {Command::Modify, false, false, false, true, Refusal::NotAllowed},
        {Command::Modify, true, false, false, true, Refusal::PropertiesRow},
        {Command::Modify, false, false, true, true, Refusal::PropertiesRow},
        {Command::Duplicate, false, true, false, false, Refusal::None},
        {Command::Duplicate, false, false, true, false, Refusal::NotAllowed},
        {Command::Duplicate, true, false, false, true, Refusal::PropertiesRow},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.command, {c.redacteur, c.ajouter, c.modifier}, c.propertiesRow), c.expected)
            << int(c.command) << c.redacteur << c.ajouter << c.modifier << c.propertiesRow;
}

TEST(EntryCommands, ThePropertiesRowNeedsBothItsTagAndItsId) {
    EXPECT_TRUE(isPropertiesRow(QStringLiteral("2147483647"), 1));
    EXPECT_FALSE(isPropertiesRow(QStringLiteral("2147483647"), 7));
    EXPECT_FALSE(isPropertiesRow(QStringLiteral("0"), 1));
    EXPECT_EQ(duplicateHeadword(QStringLiteral("chat"), QStringLiteral("(copie)")), QStringLiteral("chat (copie)"));
}
