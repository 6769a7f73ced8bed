// The description between text mode and the rich-text editor: the style header goes in front
// and comes out again whole.
#include "properties/logic/description_text.h"

#include <gtest/gtest.h>

#include "app/verbaro.h"

using namespace properties;

namespace {

// The header of an application object whose definition options are the ones given.
QString headerFor(const QString &background, const QString &colour, const QString &font, qint64 size) {
    // Only the four definition options are set on a fresh object, so the tests' headers differ by
    // nothing but the four arguments.
    Verbaro app;
    app.Dico_DefBackGround = background;
    app.Dico_DefFontColor = colour;
    app.Dico_DefFontName = font;
    app.Dico_DefFontSize = size;
    return descriptionHeader(app);
}

}  // namespace

// The whole string is compared, so spacing and rule order count too. The font stands in both the
// body and p rules, the size only in p.
TEST(DescriptionText, HeaderStylesTheDescriptionLikeADefinition) {
    const QString header = headerFor("#FFFFFF", "#000000", "Arial", 14);
    EXPECT_EQ(
        header,
        "<!--debut_entete--><style type=\"text/css\">body{background-color: #FFFFFF; color: #000000; "
        "font-family: Arial;} p {padding: 5px 5px 5px 5px; font-family: Arial; font-weight: normal; "
        "font-size: 14px;} a {text-decoration: none; } a:hover {color : red} </style><!--fin_entete-->");
}

// Values read from a dictionary file cannot end the style element or add rules of their own.
TEST(DescriptionText, HeaderKeepsTheDictionarysValuesInsideTheirRules) {
    // The background tries to close the style element, the colour has a G where a hex digit
    // belongs, and the font tries to close the body rule.
    const QString header =
        headerFor("red;}</style><script>x()</script>", "#12345G", "Arial;} body{display:none", 14);
    EXPECT_EQ(header.count("</style>"), 1);
    EXPECT_FALSE(header.contains("<script>"));
    EXPECT_FALSE(header.contains("display:none;"));
    // Values that are not colours give way to white behind black; the font name stays whole, but
    // in quotes, where its ; and } end nothing.
    EXPECT_TRUE(header.contains("background-color: #ffffff; color: #000000; "));
    EXPECT_TRUE(header.contains("font-family: \"Arial;} body{display:none\";}"));
}

// Blank text becomes one empty paragraph. \r\n counts as one break, so the fourth case gets two.
// Text that already has a header, in whatever letter case, gets no second one.
TEST(DescriptionText, GoesToTheEditorWithItsHeader) {
    const QString h = headerFor("#FFFFFF", "#000000", "Arial", 14);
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

// The markers delimit what is cut, so a restyled header goes as well. A break after a paragraph
// returns as \n, and an empty paragraph vanishes.
TEST(DescriptionText, ComesBackWithoutTheHeader) {
    const QString h = headerFor("#FFFFFF", "#000000", "Arial", 14);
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
