// What the definition viewer makes of a link's address, the colours of entry links, and the
// marks of a find in the shown definition.
#include <gtest/gtest.h>

#include "app/print_qstring.h"
#include "links/logic/find_marks.h"
#include "links/logic/link_colours.h"
#include "links/logic/link_state.h"

namespace {

// One row gives an address and the browser setting, then the id and url that classifyLink must
// return for them. The rows are filled by position, so a change in field order must be carried
// through the whole table.
struct AddressCase {
    const char *address;
    bool webToBrowser;
    // Either an entry number above zero, 0 for an address that leads nowhere, or one of the link
    // constants. In the table only the constants come with a url.
    qint64 id;
    const char *url;
};

class LinkAddresses : public ::testing::TestWithParam<AddressCase> {};

}  // namespace

// Runs once for each row of the table. The expectations don't stop the test, so a wrong id still
// lets the url be checked, and the address is printed to identify the row.
TEST_P(LinkAddresses, AreClassified) {
    const AddressCase &c = GetParam();
    const links::LinkState s = links::classifyLink(QString::fromUtf8(c.address), c.webToBrowser);
    EXPECT_EQ(s.id, c.id) << c.address;
    EXPECT_EQ(s.url, QString::fromUtf8(c.url)) << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkAddresses,
    ::testing::Values(
        AddressCase{"file:///tmp/p/verbaro3temp_page.html#12", false, 12, ""},
        AddressCase{"file:///tmp/p/verbaro3temp_page.html#12", true, 12, ""},
        AddressCase{"file:///tmp/p.html#12.7", false, 12, ""},
        AddressCase{"file:///tmp/p.html#12#suite", false, 12, ""},
        AddressCase{"file:///tmp/p.html#-3", false, 0, ""}, AddressCase{"file:///tmp/p.html#0", false, 0, ""},
        AddressCase{"file:///tmp/p.html#nom", false, 0, ""},
        AddressCase{"file:///tmp/p.html#1e3", false, 0, ""}, AddressCase{"file:///tmp/p.html", false, 0, ""},
        AddressCase{"file:///home/u/lanceur.desktop", true, 0, ""},
        AddressCase{"https://example.org/a?b=1", false, 0, ""},
        AddressCase{"https://example.org/a?b=1", true, links::kWebLink, "https://example.org/a?b=1"},
        AddressCase{"HTTP://example.org/#12", true, links::kWebLink, "http://example.org/#12"},
        AddressCase{"http://example.org/#12", false, 0, ""},
        AddressCase{"ext://example.org/page", false, links::kExtLink, "http://example.org/page"},
        AddressCase{"ext://example.org/page", true, links::kExtLink, "http://example.org/page"},
        AddressCase{"EXTS://example.org/s", false, links::kExtsLink, "https://example.org/s"},
        AddressCase{"ext://example.org/?u=ext://x", false, links::kExtLink, "http://example.org/?u=ext://x"},
        AddressCase{"ext://example.org/?u=http://x", true, links::kExtLink, "http://example.org/?u=http://x"},
        AddressCase{"smb://serveur/partage", true, 0, ""}, AddressCase{"javascript:alert(1)", true, 0, ""},
        AddressCase{"https://example.org/?u=ext://x", false, 0, ""}, AddressCase{"ext:relative", true, 0, ""},
        AddressCase{"", true, 0, ""}));

TEST(BrowserAddresses, OnlyWebAddressesWithAHost) {
    EXPECT_TRUE(links::isBrowserAddress(QStringLiteral("https://example.org/x")));
    EXPECT_TRUE(links::isBrowserAddress(QStringLiteral("http://example.org")));
    for (const char *a :
         {"file:///etc/passwd", "smb://h/s", "http:///x", "ftp://example.org/", "", "https//x"})
        EXPECT_FALSE(links::isBrowserAddress(QString::fromLatin1(a))) << a;
}

// The sum adds the red, green and blue pairs read as hexadecimal in either letter case, so it runs
// from 0 to 765. For "#d6e3f5" that is 214 + 227 + 245 = 686.
TEST(LinkColours, BrightnessSums) {
    EXPECT_EQ(links::brightnessSum(QStringLiteral("#FFFFFF")), 765);
    EXPECT_EQ(links::brightnessSum(QStringLiteral("#ffFFff")), 765);
    EXPECT_EQ(links::brightnessSum(QStringLiteral("#d6e3f5")), 686);
    EXPECT_EQ(links::brightnessSum(QStringLiteral("#800080")), 256);
    EXPECT_EQ(links::brightnessSum(QStringLiteral("#fff")), 255 + 15);  // a pair cut short, one missing
    EXPECT_EQ(links::brightnessSum(QStringLiteral("#zz0010")), 16);     // not hexadecimal: 0
    EXPECT_EQ(links::brightnessSum(QString()), 0);
}

// The distance in brightness between def and motBg is compared with def minus motFont, which keeps
// its sign. In the first case 765 - 686 = 79 and 765 - 256 = 509, so the colours stay; in the
// second the right side is 0 - 765, so any distance exceeds it and they are swapped.
TEST(LinkColours, HeadwordColoursOrSwapped) {
    struct {
        const char *def, *motBg, *motFont, *font, *background;
    } cases[] = {
        // 79 is not greater than 509: the headword's text colour.
        {"#FFFFFF", "#d6e3f5", "#800080", "#800080", "#d6e3f5"},
        // 153 is greater than -765: swapped.
        {"#000000", "#333333", "#FFFFFF", "#333333", "#FFFFFF"},
        // Equal (381 both sides): the headword's text colour, as stored.
        {"#FFFFFF", "#808080", "#807f81", "#807f81", "#808080"},
    };
    for (const auto &c : cases) {
        const links::LinkColours l = links::linkColours(c.def, c.motBg, c.motFont);
        EXPECT_EQ(l.font, QString::fromLatin1(c.font)) << c.def << c.motBg << c.motFont;
        EXPECT_EQ(l.background, QString::fromLatin1(c.background));
    }
}

namespace {

// Builds the expected mark from the same opening constant as the code under test, so a change of
// its style needs no edit here. The closing tag is fixed, so the mark must remain a span.
QString M(const QString &text) {
    return QLatin1String(links::kFindMarkOpen) + text + QStringLiteral("</span>");
}

// The name is only printed when a case fails; it doesn't become part of the test's name.
struct FindCase {
    const char *name;
    QString body, word, expected;
};

class FindMarks : public ::testing::TestWithParam<FindCase> {};

}  // namespace

TEST_P(FindMarks, MarkTheTextOnly) {
    const FindCase &c = GetParam();
    EXPECT_EQ(links::markFoundText(c.body, c.word), c.expected) << c.name;
}

// A word needs a boundary on both sides. A space, a tag or the start of a paragraph can serve, and
// one space can serve two neighbouring words. Punctuation such as "; " ends a word only with a
// space or a closing tag behind it, so "chat;y" stays unmarked, as do "chat)" and "chat<br>". The
// last argument names tests by index, from case0, because GoogleTest doesn't accept the spaces and
// apostrophes in the descriptions; inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, FindMarks,
    ::testing::Values(
        FindCase{"nothing asked", "<p> chat </p>", "", "<p> chat </p>"},
        FindCase{"the page's own case kept", "<p>Le Chat et le CHAT. chat</p>", "chat",
                 "<p>Le " + M("Chat") + " et le " + M("CHAT") + ". " + M("chat") + "</p>"},
        FindCase{"two words one space apart", "<p>x chat chat.</p>", "chat",
                 "<p>x " + M("chat") + " " + M("chat") + ".</p>"},
        FindCase{"punctuation needs a space after", "<p>x chat; chat;y chat! chat? chat: chat)</p>", "chat",
                 "<p>x " + M("chat") + "; chat;y " + M("chat") + "! " + M("chat") + "? " + M("chat") +
                     ": chat)</p>"},
        FindCase{
            "start of a paragraph", "<p>chat</p><p>chat<br></p><p>chat&amp;</p><p>chat x</p>", "chat",
            "<p>" + M("chat") + "</p><p>chat<br></p><p>" + M("chat") + "&amp;</p><p>" + M("chat") + " x</p>"},
        FindCase{"never in markup", "<p title='le chat dort'><img alt=' chat '> (chat) </p>", "chat",
                 "<p title='le chat dort'><img alt=' chat '> (chat) </p>"},
        FindCase{"inside an entry link's text, not its title",
                 "<p>x <a id='idlink' href='#2' title='Cliquez sur le mot'>le</a> y</p>", "le",
                 "<p>x <a id='idlink' href='#2' title='Cliquez sur le mot'>" + M("le") + "</a> y</p>"},
        FindCase{"several words", "<p>un petit chat.</p>", "PETIT CHAT",
                 "<p>un " + M("petit chat") + ".</p>"},
        FindCase{"not part of a longer word", "<p>un chaton achat</p>", "chat", "<p>un chaton achat</p>"}),
    [](const ::testing::TestParamInfo<FindCase> &info) { return "case" + std::to_string(info.index); });
