// The description between text mode and the rich-text editor: the style header goes in front
// and comes out again whole.
#include "properties/logic/description_text.h"

#include <gtest/gtest.h>

using namespace properties;

TEST(DescriptionText, HeaderStylesTheDescriptionLikeADefinition) {
    const QString header = descriptionHeader("#FFFFFF", "#000000", "Arial", 14);
    EXPECT_TRUE(
        header.startsWith("<!--debut_entete--><style type=\"text/css\">body{background-color: #FFFFFF;"));
    EXPECT_TRUE(header.contains("font-size: 14px;}"));
    EXPECT_TRUE(header.endsWith("a:hover {color : red} </style><!--fin_entete-->"));
    EXPECT_FALSE(header.contains('\n'));
}

TEST(DescriptionText, GoesToTheEditorWithItsHeader) {
    const QString h = descriptionHeader("#FFFFFF", "#000000", "Arial", 14);
    const struct {
        QString text, expected;
    } cases[] = {
        {"", h + "<p></p>"},
        {"  \n ", h + "<p></p>"},
        {"un\ndeux", h + "un<br />deux"},
        {"un\r\ndeux\rtrois", h + "un<br />deux<br />trois"},
        {"<!--DEBUT_ENTETE-->x<!--fin_entete-->y", "<!--DEBUT_ENTETE-->x<!--fin_entete-->y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(descriptionForEditor(c.text, h), c.expected) << c.text.toStdString();
}

TEST(DescriptionText, ComesBackWithoutTheHeader) {
    const QString h = descriptionHeader("#FFFFFF", "#000000", "Arial", 14);
    const struct {
        const char *name;
        QString html, expected;
    } cases[] = {
        {"the header as it was sent", h + "<p>un</p><br />deux", "<p>un</p>\ndeux"},
        {"a header the editor changed, over several lines",
         "\n<!--debut_entete--><style>\nbody{color: red}\n</style><!--fin_entete--><p>&nbsp;</p><p>texte</p>",
         "<p>texte</p>"},
        {"only an empty paragraph", h + "<p>&nbsp;</p>", ""},
        {"an empty paragraph with a break", h + "<p><br /> &nbsp;</p>", ""},
        {"no header at all", "<p>a</p>", "<p>a</p>"},
    };
    for (const auto &c : cases) EXPECT_EQ(descriptionFromEditor(c.html, h), c.expected) << c.name;
}
