// The CSS header of the visual editor's fields: the exact texts, the references' extra blank,
// and the safe forms of malformed colours and unusual font names.
#include "dictionary/entries/field_css_header.h"

#include <gtest/gtest.h>

#include "app/verbaro.h"
#include "dictionary/file/properties_record.h"

namespace {

using dico::FieldStyle;

// The members are background colour, text colour, font name and size, in that order.
const FieldStyle kDefaults{QStringLiteral("#ffffff"), QStringLiteral("#000000"), {}, 0};

TEST(FieldCssHeader, ExactTextsOfTheThreeFields) {
    const FieldStyle style{QStringLiteral("#FFFFE0"), QStringLiteral("#000080"), QStringLiteral("Arial"), 14};
    const QString def = dico::fieldCssHeader(style, kDefaults, false);
    EXPECT_EQ(def,
              QStringLiteral("<!--debut_entete--><style type=\"text/css\">body{background-color: #FFFFE0; "
                             "color: #000080; font-family: Arial;} p {padding: 5px 5px 5px 5px; font-family: "
                             "Arial; font-weight: normal; font-size: 14px;} a {text-decoration: none; } "
                             "a:hover {color : red}</style><!--fin_entete-->"));
    // The fixed text of 247 characters plus two colours of 7, the font name Arial twice (5 each)
    // and the 2 digits of the size.
    EXPECT_EQ(def.size(), 273);
    const QString ref = dico::fieldCssHeader(style, kDefaults, true);
    EXPECT_EQ(ref.size(), 274);
    // Works on a copy, because QString::replace changes the string it is called on. Once the extra
    // blank is gone, both headers must be identical.
    EXPECT_EQ(QString(ref).replace(QStringLiteral("red} </style>"), QStringLiteral("red}</style>")), def);

    // With empty texts the fixed text alone: 247 characters, 248 for the references (the
    // colours fall back on the defaults, 7 characters each).
    const FieldStyle empty{QString(), QString(), QString(), 0};
    // A default is used as it stands, without the check made on the style's own colour, so empty
    // defaults leave the colours empty and the fixed text can be counted.
    const FieldStyle emptyDefaults{QString(), QString(), QString(), 0};
    EXPECT_EQ(dico::fieldCssHeader(empty, emptyDefaults, false).size(), 247 + 1);  // "0" of the size
    EXPECT_EQ(dico::fieldCssHeader(empty, emptyDefaults, true).size(), 248 + 1);
    EXPECT_TRUE(
        dico::fieldCssHeader(empty, emptyDefaults, false).contains(QStringLiteral("font-family: ;}")));
    EXPECT_TRUE(
        dico::fieldCssHeader({{}, {}, QStringLiteral("Times New Roman"), 0}, kDefaults, false)
            .contains(QStringLiteral("font-family: Times New Roman; font-weight: normal; font-size: 0px;}")));
}

TEST(FieldCssHeader, MalformedColoursAndUnusualFontNamesCannotLeaveTheStyle) {
    // A colour passes only as # and six hex digits; five or seven give the default. A font name
    // with unusual characters is quoted, and so is 9pt, since a bare CSS name cannot begin with a
    // digit. Angle brackets become hex escapes, each closed by a blank: without it, the b after
    // \3c would be read as another hex digit.
    const struct {
        const char *background, *font;
        const char *expectedBackground, *expectedFont;
    } cases[] = {
        {"#abcdef", "Liberation Sans", "#abcdef", "Liberation Sans"},
        {"red;}</style><script>x()</script>", "Arial", "#ffffff", "Arial"},
        {"#12345", "Arial", "#ffffff", "Arial"},
        {"#1234567", "Arial", "#ffffff", "Arial"},
        {"#FFFFFF", "A;}</style><b>", "#FFFFFF", "\"A;}\\3c /style\\3e \\3c b\\3e \""},
        {"#FFFFFF", "Bob's \"Font\"", "#FFFFFF", "\"Bob's \\\"Font\\\"\""},
        {"#FFFFFF", "9pt", "#FFFFFF", "\"9pt\""},
    };
    for (const auto &c : cases) {
        const QString header = dico::fieldCssHeader(
            {QString::fromUtf8(c.background), QStringLiteral("#000000"), QString::fromUtf8(c.font), 12},
            kDefaults, false);
        EXPECT_TRUE(header.contains(QStringLiteral("background-color: ") +
                                    QString::fromUtf8(c.expectedBackground) + QLatin1Char(';')))
            << qPrintable(header);
        EXPECT_TRUE(
            header.contains(QStringLiteral("font-family: ") + QString::fromUtf8(c.expectedFont) + ";}"))
            << qPrintable(header);
        // An HTML parser ends the style at the first closing tag, even inside a quoted CSS string.
        // Quoting the font name is therefore not enough, and the only such tag must be the
        // header's own.
        EXPECT_EQ(header.count(QStringLiteral("</style>")), 1) << qPrintable(header);
        EXPECT_FALSE(header.contains(QStringLiteral("<script"))) << qPrintable(header);
    }
}

TEST(FieldCssHeader, TheDictionarysOptionsAndTheirDefaults) {
    Verbaro app;
    dico::resetOptions(app, 0);
    // Not a valid colour, so the references fall back on their own default, #e4f0ff. Each field
    // has its own: the notes below show #f6f488.
    app.Dico_RefBackGround = QStringLiteral("not a colour");
    app.Dico_RefFontSize = 18;
    const QString ref = dico::fieldCssHeader(app, dico::StyledField::References);
    EXPECT_TRUE(ref.contains(QStringLiteral("background-color: #e4f0ff;")))
        << qPrintable(ref);  // the default
    EXPECT_TRUE(ref.contains(QStringLiteral("font-size: 18px;}")));
    // The blank that marks the references must also appear when the style is read from the
    // dictionary's options; the notes go without it.
    EXPECT_TRUE(ref.endsWith(QStringLiteral("red} </style><!--fin_entete-->")));
    const QString notes = dico::fieldCssHeader(app, dico::StyledField::Notes);
    EXPECT_TRUE(
        notes.contains(QStringLiteral("background-color: #f6f488; color: #000000; font-family: Arial;}")));
    EXPECT_TRUE(notes.endsWith(QStringLiteral("red}</style><!--fin_entete-->")));
}

}  // namespace
