// The dial gauge's page and scripts as text: value forms, the option text for the option
// combinations that change its pieces, the sectors and the refresh call.
#include "controls/logic/gauge_page.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

using namespace controls;
using namespace controls::gaugepage;

// Numbers are written without an exponent, which a default six-digit format would use for 1234567,
// and negative zero loses its sign. Colours use two lower-case digits a channel, so 5 becomes 05,
// inside the quote character passed in.
TEST(GaugePage, ValueForms) {
    EXPECT_EQ(jsColor(QColor(10, 5, 255), "'"), "'#0a05ff'");
    EXPECT_EQ(jsColor(QColor(10, 5, 255, 7), ""), "#0a05ff");  // the alpha byte changes nothing
    EXPECT_EQ(jsBool(true), "true");
    EXPECT_EQ(jsBool(false), "false");
    const struct {
        double value;
        const char *text;
    } numbers[] = {{25, "25"}, {-3, "-3"}, {0.5, "0.5"}, {1234567, "1234567"}, {-0.0, "0"}, {2.25, "2.25"}};
    for (const auto &n : numbers) EXPECT_EQ(jsNumber(n.value), n.text) << n.value;
}

TEST(GaugePage, TextsBecomeStringLiteralsTheScriptCannotBreakOutOf) {
    const QString texts[] = {"plain",
                             "it's \"quoted\"",
                             "back\\slash",
                             "two\nlines",
                             "</script><script>alert(1)</script>",
                             QString(QChar(0x2028)) + "été"};
    for (const QString &t : texts) {
        // The literal brings its own quotes. A raw line end would break the script, "</" could
        // close the script element, and U+2028 counts as a line end in older JavaScript.
        const QString literal = jsString(t);
        EXPECT_FALSE(literal.contains('\n')) << qPrintable(t);
        EXPECT_FALSE(literal.contains("</")) << qPrintable(t);
        EXPECT_FALSE(literal.contains(QChar(0x2028)));
        // A JSON reader gives back the same text.
        const QJsonDocument back = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
        // The brackets were added because the literal alone is not a JSON document. Stops here if
        // parsing failed, as there would be no element to compare.
        ASSERT_TRUE(back.isArray()) << qPrintable(literal);
        EXPECT_EQ(back.array().at(0).toString(), t);
    }
}

TEST(GaugePage, PageCarriesBothLibrariesInOrderAndTheBackground) {
    GaugeOptions o;
    const QString page = gaugepage::page(QColor(0xD2, 0xE5, 0xF7), "GAUGE_LIB", "RAPH_LIB");
    EXPECT_TRUE(page.startsWith("<!doctype html>\n\n<html>\n"));
    EXPECT_TRUE(page.contains("background-color: #d2e5f7;"));
    EXPECT_TRUE(page.contains("<div id=\"DialixDkt\" class=\"Dialix\"></div> \n"));
    // The search text has no closing tag, so more code may follow the library in the same script
    // element.
    const qsizetype gauge = page.indexOf("<script>GAUGE_LIB");
    ASSERT_GE(gauge, 0);
    // Also fails when the second library is absent: indexOf then gives -1, which is below the
    // position already checked.
    EXPECT_LT(gauge, page.indexOf("<script>RAPH_LIB</script>"));
    EXPECT_TRUE(page.contains("function dlxCustomVal"));
    EXPECT_EQ(page.count('\n'), 43 + 3);  // the 43 lines, plus the helper's own lines
}

TEST(GaugePage, OptionTextPiecesFollowTheOptions) {
    // Each case changes a few options on fresh defaults and names pieces that must and must not
    // appear. Some pieces exclude others: hiding the value drops its format options and even a
    // custom text.
    const struct {
        const char *name;
        std::function<void(GaugeOptions &)> set;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"defaults",
         [](GaugeOptions &) {},
         {"gaugeColor: '#edebeb'", "relativeGaugeSize: true", "gaugeWidthScale: 1", "title: \"\"",
          "titleFontFamily: \"\\\"sans-serif\\\"\"", "titlePosition: 'above'", "hideMinMax: false", "min: 0",
          "max: 0", "hideValue: false", "decimals: 0", "symbol: \"\"", "formatNumber: true", "pointer: false",
          "levelColors:['#a9d70b','#f9c802','#ff0000']", "startAnimationTime: 1", "refreshAnimationTime: 1"},
         {"donut", "minTxt", "maxTxt", "textRenderer", "customSectors", "counter", "AnimationType"}},
        {"min and max hidden",
         [](GaugeOptions &o) {
             // A minimum text is set although the end values are hidden; neither the numbers nor
             // the text may reach the options.
             o.valueMinMaxVisible = false;
             o.valueMinTxt = "low";
         },
         {"hideMinMax: true"},
         {"min: ", "max: ", "minTxt", "maxTxt"}},
        {"min and max texts",
         [](GaugeOptions &o) {
             o.valueMinTxt = "low";
             o.valueMaxTxt = "high";
         },
         {"minTxt: \"low\"", "maxTxt: \"high\""},
         {}},
        {"value hidden",
         [](GaugeOptions &o) {
             o.valueVisible = false;
             o.valueCustom = "x";
         },
         {"hideValue: true"},
         {"textRenderer", "decimals", "symbol", "humanFriendly", "formatNumber"}},
        {"custom value",
         [](GaugeOptions &o) { o.valueCustom = "busy"; },
         {"textRenderer: dlxCustomVal"},
         {"decimals"}},
        {"donut, title below, bounce",
         [](GaugeOptions &o) {
             // Animation type 1 gives bounce with a time of 1400. The absent piece ends in a comma
             // because "startAnimationTime: 1" alone would also match 1400.
             o.gaugeDonut = true;
             o.donutStartAngle = 360;
             o.titlePosition = 1;
             o.gaugeAnimationType = 1;
             o.valueAnimation = true;
         },
         {"donut: true, \ndonutStartAngle: 360", "titlePosition: 'below'", "startAnimationTime: 1400",
          "refreshAnimationType: 'bounce'", "counter: true"},
         {"startAnimationTime: 1,"}},
        {"other title place and library animation",
         [](GaugeOptions &o) {
             // Values with no piece of their own leave the option out, so the drawing library's
             // default applies.
             o.titlePosition = 2;
             o.gaugeAnimationType = 3;
         },
         {},
         {"titlePosition", "AnimationTime", "AnimationType"}},
        {"needle",
         [](GaugeOptions &o) {
             // The bottom length is not set and still appears as 0, since the needle's options are
             // written as one nested object.
             o.pointerVisible = true;
             o.pointerTopLength = 3;
             o.pointerColor = QColor(0xFF, 0xB1, 0x1B);
         },
         {"pointer: true, \npointerOptions: {\n toplength: 3, \n bottomlength: 0", " color: '#ffb11b'",
          " stroke_linecap: 'square'}"},
         {"pointer: false"}},
    };
    for (const auto &c : cases) {
        GaugeOptions o;
        c.set(o);
        const QString text = buildOptions(o);
        for (const QString &p : c.present) EXPECT_TRUE(text.contains(p)) << c.name << ": " << qPrintable(p);
        for (const QString &p : c.absent) EXPECT_FALSE(text.contains(p)) << c.name << ": " << qPrintable(p);
        // A separator left at the end would show that the last piece was not trimmed, whichever
        // options were dropped.
        EXPECT_FALSE(text.endsWith(", \n")) << c.name;
    }
}

TEST(GaugePage, SectorsAreSortedAndTheLastReachesTheMaximum) {
    GaugeOptions o;
    // The levels are given out of order. Sorted by limit they are 20, 50 and 80, each starting
    // where the one before ends, and the last is raised from 80 to the maximum of 100.
    o.customLevel = {{QColor(255, 0, 0), 80}, {QColor(0, 255, 0), 20}, {QColor(0, 0, 255), 50}};
    o.valueMax = 100;
    EXPECT_EQ(buildLevels(o),
              "{color: '#00ff00', lo: 0, hi: 20}, \n{color: '#0000ff', lo: 20, hi: 50}, \n"
              "{color: '#ff0000', lo: 50, hi: 100}");
    // A maximum below the highest level does not shorten the last sector: it stays at 80.
    o.valueMax = 60;
    EXPECT_TRUE(buildLevels(o).endsWith("lo: 50, hi: 80}"));
    // Sectors take the place of the three level colours; the two options do not appear together.
    EXPECT_TRUE(buildOptions(o).contains("customSectors:[{color: '#00ff00'"));
    EXPECT_FALSE(buildOptions(o).contains("levelColors"));
}

TEST(GaugePage, SetupDrawsIntoAnEmptiedElementAndWritesTheEndTexts) {
    GaugeOptions o;
    o.valueCustom = "a \"b\"";
    o.valueMaxTxt = "full";
    const QString setup = buildSetup(o);
    // The custom text is assigned before the dial is created, because the text renderer works
    // during drawing.
    EXPECT_TRUE(setup.startsWith("dlx_customValue = \"a \\\"b\\\"\";"));
    // The element is emptied first, so drawing again does not leave the former dial beside the new
    // one.
    EXPECT_TRUE(setup.contains("innerHTML = \"\";"));
    EXPECT_TRUE(setup.contains("var DialixDkt = new JustGage({ \nid: \"DialixDkt\", \n"));
    EXPECT_TRUE(setup.contains("});"));
    EXPECT_TRUE(setup.contains("DialixDkt.txtMax.attr({text: \"full\"});"));
    // An end text that is not set produces no statement, and the number drawn by the library
    // stays.
    EXPECT_FALSE(setup.contains("txtMin.attr"));
    o.valueReverseMinMax = true;  // the library draws the maximum on the left then
    EXPECT_TRUE(buildSetup(o).contains("DialixDkt.txtMin.attr({text: \"full\"});"));

    // The call is wrapped in a test for the dial, so a value sent before it exists does nothing
    // instead of raising a script error.
    EXPECT_EQ(refreshCall(GaugeOptions{}, 25, 100),
              "if (window.DialixDkt && DialixDkt.refresh) { DialixDkt.refresh(25, 100); }");
    // The end text is written again after the refresh. These options are still reversed, so the
    // maximum's text goes to txtMin.
    EXPECT_TRUE(refreshCall(o, 25, 100).contains("DialixDkt.refresh(25, 100); DialixDkt.txtMin.attr"));
}
