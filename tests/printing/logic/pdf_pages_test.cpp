// The pages of a PDF of the listed entries as text: the colour rule of the cover, its style
// sheet, the body page's parts (an entry's pieces, captions and rows) and the cover body.
#include "printing/logic/pdf_pages.h"

#include <gtest/gtest.h>

#include "app/print_qstring.h"
#include "app/verbaro.h"
#include "pages/printable_page.h"

using namespace printing;

namespace {

// A dictionary's fonts and colours: light headword background, four different fonts.
pages::PageOptions dictionaryOptions() {
    // The four font families differ, and #d6e3f5 and #800080 belong to the headword alone, so a
    // rule that reads the wrong field shows in the text. Headword and definition share size 12, so
    // size alone cannot tell those two apart.
    pages::PageOptions o;
    o.mot = {"#d6e3f5", "#800080", "Times New Roman", 12};
    o.def = {"#ffffff", "#000000", "Georgia", 12};
    o.ref = {"#ffffff", "#000000", "Verdana", 11};
    o.notes = {"#ffffff", "#000000", "Courier", 10};
    return o;
}

}  // namespace

// The first colour alone is weighed: when it is light the second is returned as the dark one,
// otherwise the first is, and lightestColor gives the other. A grey's brightness is its channel
// value: #BABABA is 186 and not light, #BBBBBB is 187 and light.
TEST(PdfPages, TheFirstColourDecidesWhichIsDarkAndWhichLight) {
    const struct {
        const char *first, *second, *dark, *light;
    } cases[] = {
        {"#d6e3f5", "#800080", "#800080", "#d6e3f5"},  // light background
        {"#800080", "#d6e3f5", "#800080", "#d6e3f5"},  // dark background
        {"#BABABA", "#000000", "#BABABA", "#000000"},  // exactly 186 is not light
        {"#BBBBBB", "#000000", "#000000", "#BBBBBB"},
        {"#FFFFFF", "#FEFEFE", "#FEFEFE", "#FFFFFF"},  // two light colours: the second is "dark"
    };
    for (const auto &c : cases) {
        EXPECT_EQ(darkestColor(c.first, c.second), c.dark) << c.first;
        EXPECT_EQ(lightestColor(c.first, c.second), c.light) << c.first;
    }
}

TEST(PdfPages, CoverStyleSheetTakesTheDictionaryFontsAndColours) {
    const pages::PageOptions o = dictionaryOptions();
    const QString css = coverStyleSheet(o, "100%", "24.7cm");
    EXPECT_TRUE(css.startsWith("<!DOCTYPE html><html><head><meta charset='utf-8'>"));
    EXPECT_TRUE(css.endsWith("</style></head><body>"));
    // The two sizes passed in reach the table rule unchanged. The border takes the lighter
    // headword colour, the texts the darker.
    EXPECT_TRUE(css.contains("table#idtitre {width:100%;height:24.7cm; border: 3px solid  #d6e3f5; }"));
    EXPECT_TRUE(
        css.contains("td#idauteur {vertical-align: middle; text-align: center; height:15%;color: #800080 ; "
                     "font-family: Times New Roman,Arial,Helvetica,sans-serif; font-weight: bold; "
                     "font-size:18px;}"));
    EXPECT_TRUE(css.contains("font-size:30px;}"));  // the title: 2.5 times the headword size
    // The description mixes two fields: the family is the definition's (Georgia), the colour the
    // headword's darker one, not the definition's #000000.
    EXPECT_TRUE(css.contains(
        "p#description {vertical-align: top; text-align: left; padding: 5px; color: #800080; "
        "font-family: Georgia,Arial,Helvetica,sans-serif; font-weight: normal; font-size:14px;}"));
    EXPECT_TRUE(css.contains("p#idinfo {"));
    EXPECT_TRUE(css.contains("font-size:12px;}div.breakafter"));
    EXPECT_TRUE(css.contains("img#imgdef {"));  // the ids the cover page bears
}

TEST(PdfPages, EntryRowsFollowThePositionThePictureAndTheFields) {
    const RowCaptions captions{"Refs", "R&D"};
    const QString prefix = "file:///d/";
    EntryPieces e{42,
                  "verbaro3temp_s_42.jpg",
                  "<h1>chat</h1>",
                  "style=\"width: 63mm;\"",
                  "right",
                  "<p>un <img src='img/a.png'></p>",
                  "",
                  "note",
                  0};
    QString rows = entryRows(e, captions, prefix);
    EXPECT_EQ(rows,
              "<tr><td class='idref'><h1>chat</h1><br /><br /><img style=\"width: 63mm;\" class='imgdef' "
              "align='right' src='verbaro3temp_s_42.jpg' /><p>un <img src='file:///d/img/a.png'></p>"
              "</p><br /></td></tr><tr><td class='idnotes'><br />&equiv;&nbsp;R&amp;D&nbsp;&equiv;<p>note</p>"
              "</td></tr>");
    // After position 0 a rule is drawn above the heading, parting the entry from the one before.
    e.position = 1;
    e.pictureFile.clear();
    e.references = "voir";
    rows = entryRows(e, captions, prefix);
    EXPECT_TRUE(rows.startsWith(
        "<tr><td class='idref'><p class='motdef'><hr class='hrmot' /><h1>chat</h1><br /><br /><p>"));
    // Entries follow each other in one body: none names an id another one would repeat.
    EXPECT_FALSE(rows.contains(" id="));
    // pictureSize is still set here: the empty pictureFile alone leaves the picture out.
    EXPECT_FALSE(rows.contains("<img style"));
    EXPECT_TRUE(rows.contains("&sim;&nbsp;Refs&nbsp;&sim;<p>voir</p>"));
    e.id = 1;  // the properties row's notes hold its record, never printed
    // The notes still hold text, so it is the id that drops the row.
    EXPECT_FALSE(entryRows(e, captions, prefix).contains("idnotes"));
}

TEST(PdfPages, AListedEntryTakesItsHeadingPictureSideAndWebLinksFromItsRow) {
    const struct {
        const char *headword, *definition, *references, *notes;
        const char *heading, *align, *outDefinition, *outReferences, *outNotes;
    } cases[] = {
        {"chat", "<p>un f\u00e9lin</p>", "", "", "<h1>chat</h1>", "right", "<p>un f\u00e9lin</p>", "", ""},
        {"chat", "", "voir chien", "", "<h1>chat</h1>", "left", "", "voir chien", ""},  // no definition
        // The headword is text, in the heading and so in the contents, as on the shown page.
        {"R&D <b>x</b>", "<a href='ext://a.org'>a</a>", "<a href='EXTS://b.org'>b</a>",
         "<a href='ext://c'>c</a>", "<h1>R&amp;D &lt;b&gt;x&lt;/b&gt;</h1>", "right",
         "<a href='http://a.org'>a</a>", "<a href='https://b.org'>b</a>", "<a href='http://c'>c</a>"},
        {"", "<img src='img/a.png'>", "", "n", "<h1></h1>", "right", "<img src='img/a.png'>", "", "n"},
    };
    for (const auto &c : cases) {
        const EntryPieces e = listedEntry(7, c.headword, c.definition, c.references, c.notes, 3);
        EXPECT_EQ(e.id, 7);
        EXPECT_EQ(e.position, 3);
        EXPECT_EQ(e.heading, c.heading) << c.headword;
        EXPECT_EQ(e.pictureAlign, c.align) << c.definition;
        EXPECT_EQ(e.definition, c.outDefinition);
        EXPECT_EQ(e.references, c.outReferences);
        EXPECT_EQ(e.notes, c.outNotes);
        EXPECT_TRUE(e.pictureFile.isEmpty());  // the window adds the picture it wrote
        EXPECT_TRUE(e.pictureSize.isEmpty());
    }
}

TEST(PdfPages, TheBodyPageHoldsEachEntryInATableOfItsOwnAfterThePdfStyleSheet) {
    const pages::PageOptions o = dictionaryOptions();
    const QString start = listBodyStart(o);
    EXPECT_EQ(start, pages::CSSforPrinting(o, "right", true));
    // The entries' headings at the dictionary's headword size, their cells by class.
    EXPECT_TRUE(start.contains("h1 {font-size:12px;}"));
    // The class must stand beside the id in this rule: entryRows marks its cells with
    // class='idref', and a rule for the id alone would leave them unstyled.
    EXPECT_TRUE(
        start.contains("td#idref, td.idref {padding: 5px 5px 5px 5px; vertical-align: top; color: "
                       "black; font-family: Verdana,Arial,Helvetica,sans-serif; font-weight: normal; "
                       "font-size:11px; }"));
    // With no references and no notes each entry is one row, so the page must end right after the
    // second definition's cell.
    const QString page =
        start + entryTable(entryRows(listedEntry(2, "chat", "d", "", "", 0), {"R", "N"}, "")) +
        entryTable(entryRows(listedEntry(3, "chien", "e", "", "", 1), {"R", "N"}, "")) + listBodyEnd();
    EXPECT_TRUE(page.endsWith("</td></tr></table></body></html>"));
    // The tag is counted together with the first cell, so each table is seen to open with an
    // entry. Fixed layout takes column widths from the table, not from the contents, so a wide
    // picture cannot stretch it.
    EXPECT_EQ(
        page.count("<table width='100%' style='width: 100%; table-layout: fixed'><tr><td class='idref'>"), 2);
    EXPECT_EQ(page.count("</table>"), 2);
}

TEST(PdfPages, CoverBodyTakesAuthorTitleAndRightsAsText) {
    CoverContent c{"Ann",
                   "Lexique",
                   "CC BY-SA",
                   "<b>about</b>",
                   "verbaro3temp_s_1.jpg",
                   "style=\"width: 50mm;\"",
                   "/opt/verbaro/logo.png",
                   "Built with Verbaro",
                   "Description"};
    const QString body = coverBody(c);
    EXPECT_TRUE(
        body.startsWith("<table id='idtitre'><tr><td id='idauteur'>Ann</td></tr><tr><td id='idtitredico'>"
                        "Lexique<br /><br /><img style=\"width: 50mm;\" id='imgdef' align='center' "
                        "src='verbaro3temp_s_1.jpg' /></td></tr>"));
    EXPECT_TRUE(
        body.contains("<img id='imglogo' src='file:///opt/verbaro/logo.png' /><br />Built with Verbaro"));
    // The about text is HTML and keeps its tags, unlike the author, title and rights.
    EXPECT_TRUE(
        body.endsWith("<p id='description'>Description</p><p id='idinfo'><b>about</b></p></body></html>"));
    c.pictureFile.clear();
    EXPECT_FALSE(coverBody(c).contains("id='imgdef'"));
    c.author = c.title = c.licence = "R&D <b>x</b>";
    const QString escaped = coverBody(c);
    // Each of the three must be followed by the end of its cell. For the title this needs the
    // picture cleared above, since with one a line break and the image come first.
    EXPECT_EQ(escaped.count("R&amp;D &lt;b&gt;x&lt;/b&gt;</td>"), 3) << qPrintable(escaped);
    // The about text still has a real b tag, so the search includes the x.
    EXPECT_FALSE(escaped.contains("<b>x"));
}
