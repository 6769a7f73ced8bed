// File addresses of local paths, as links in HTML write them.
#include "platform/file_address.h"

#include <gtest/gtest.h>

TEST(FileAddress, EveryCharacterThatCouldEndALinkIsEncoded) {
    EXPECT_EQ(platform::fileAddress(QStringLiteral("/home/u/dicos/")), "file:///home/u/dicos/");
    EXPECT_EQ(platform::fileAddress(QStringLiteral("/d/L'a #b\"c?<>é%/x_img")),
              "file:///d/L%27a%20%23b%22c%3F%3C%3E%C3%A9%25/x_img");
    EXPECT_EQ(platform::fileAddress(QString()), QString());
}
