// A pasted web address made into a link.
#include "editing/logic/pasted_link.h"

#include <gtest/gtest.h>

using namespace editing;

TEST(PastedLink, OnlyOneWholeWebAddressQualifies) {
    const struct {
        const char *text;
        bool address;
    } cases[] = {
        {"http://exemple.org/page", true},
        {"https://exemple.org", true},
        {"HTTPS://EXEMPLE.ORG", true},
        {"http://", true},
        {" http://exemple.org", false},
        {"http://exemple.org ", false},
        {"http://a.org http://b.org", false},
        {"http://exemple.org\r\n", false},
        {"http://exemple.org\n", false},
        {"http://exemple.org\r", false},
        {"http://a.org\nhttp://b.org", false},
        {"ftp://exemple.org", false},
        {"exemple.org", false},
        {"mailto:moi@exemple.org", false},
        {"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(isOneWebAddress(QString::fromUtf8(c.text)), c.address) << c.text;
}

// The replacement goes by position, not by scheme: "http" becomes "ext" and whatever follows
// stays, so the "s" of https survives in its own letter case.
TEST(PastedLink, TheBrowserFormReplacesTheFirstFourCharacters) {
    EXPECT_EQ(browserOnlyAddress("http://a.org"), "ext://a.org");
    EXPECT_EQ(browserOnlyAddress("https://a.org"), "exts://a.org");
    EXPECT_EQ(browserOnlyAddress("HTTPS://a.org"), "extS://a.org");
}

TEST(PastedLink, TheLinkCannotBreakOutOfItsAttributeOrText) {
    EXPECT_EQ(linkTo("http://exemple.org/a?b=1"),
              "<a href='http://exemple.org/a?b=1'>http://exemple.org/a?b=1</a>");
    EXPECT_EQ(linkTo("http://"), "<a href='http://'>http://</a>");
    EXPECT_EQ(linkTo("ext://a.org/x"), "<a href='ext://a.org/x'>ext://a.org/x</a>");
    // A quote, angle brackets, an ampersand and a tab.
    EXPECT_EQ(linkTo("http://a.org/'><script>x</script>&copy=1\t"),
              "<a href='http://a.org/%27%3E%3Cscript%3Ex%3C/script%3E&amp;copy=1%09'>"
              "http://a.org/'&gt;&lt;script&gt;x&lt;/script&gt;&amp;copy=1\t</a>");
    // Letters beyond ASCII stay as they are.
    EXPECT_EQ(linkTo(QStringLiteral("https://fr.org/été")),
              QStringLiteral("<a href='https://fr.org/été'>https://fr.org/été</a>"));
}
