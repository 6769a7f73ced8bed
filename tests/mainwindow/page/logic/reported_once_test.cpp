// The set that tells each attachment failure once per opening of a dictionary.
#include "mainwindow/page/logic/reported_once.h"

#include <gtest/gtest.h>

TEST(ReportedOnce, EachAttachmentIsToldOnceUntilForgottenOrANewOpening) {
    mainwindow::ReportedOnce told;
    // Each kind of each entry on its own.
    EXPECT_TRUE(told.first("img", 7));
    EXPECT_FALSE(told.first("img", 7));
    EXPECT_TRUE(told.first("son", 7));
    EXPECT_TRUE(told.first("img", 8));
    EXPECT_TRUE(told.first("pdf", 1));
    EXPECT_FALSE(told.first("son", 7));
    // Stored anew: told again, the others not.
    told.forget("img", 7);
    EXPECT_TRUE(told.first("img", 7));
    EXPECT_FALSE(told.first("img", 8));
    told.forget("son", 99);  // nothing told of it: nothing changes
    EXPECT_FALSE(told.first("son", 7));
    // Another opening: everything is told again.
    told.clear();
    for (const char *kind : {"img", "son", "pdf"}) EXPECT_TRUE(told.first(kind, 7)) << kind;
    EXPECT_TRUE(told.first("img", 8));
}
