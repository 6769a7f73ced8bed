// The clean-up of the field HTML that the rich-text panes leave in the text areas.
#include "editing/logic/field_cleanup.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace editing;

namespace {

const QString kOwn = QStringLiteral(
    "<!--debut_entete--><style type=\"text/css\">body{color: #000000;} p {font-size: 14px;}</style>"
    "<!--fin_entete-->");
// A header built with other fonts, as an older editing session could leave it.
const QString kOther = QStringLiteral(
    "<!--debut_entete--><style type=\"text/css\">body{color: #ff0000;} p {font-size: 20px;}</style>"
    "<!--fin_entete-->");

QString clean(CleanedField f, const QString &text) { return cleanFieldHtml(f, text, kOwn); }

}  // namespace

TEST(FieldCleanup, EachFieldInItsOrder) {
    const CleanedField def = CleanedField::Definition, ref = CleanedField::References,
                       notes = CleanedField::Notes;
    const struct {
        CleanedField field;
        QString text, expected;
    } cases[] = {
        // Own header and an empty paragraph: empty, in all three fields.
        {def, kOwn + "<p></p>", ""},
        {ref, kOwn + "<p></p>", ""},
        {notes, kOwn + "<p></p>", ""},
        {def, kOwn + "<p>&nbsp;</p>", ""},
        {def, " \n" + kOwn + "<P><BR /> &NBSP;</P>\n ", ""},
        // Another header: the definition tests the empty paragraph with the header still in
        // it, so it keeps "<p></p>"; the references and notes remove the header first.
        {def, kOther + "<p></p>", "<p></p>"},
        {ref, kOther + "<p></p>", ""},
        {notes, kOther + "<p></p>", ""},
        // References and notes remove another header only when it starts the text.
        {ref, " " + kOther + "<p>a</p>", " " + kOther + "<p>a</p>"},
        {notes, "x" + kOther, "x" + kOther},
        // The definition removes it wherever it stands, and is never trimmed.
        {def, " x" + kOther + "<p>a</p> ", " x<p>a</p> "},
        {ref, kOther + "  <p>a</p>  ", "<p>a</p>"},
        // A header written over several lines is removed whole.
        {def, "<!--debut_entete--><style>\nbody{}\n</style>\n<!--fin_entete--><p>a</p>", "<p>a</p>"},
        {notes, "<!--debut_entete--><style>\r\nbody{}\r\n</style><!--fin_entete--><p>a</p>", "<p>a</p>"},
        // Two headers: only the first goes, and the text between them stays.
        {def, kOther + "<p>a</p>" + kOther + "<p>b</p>", "<p>a</p>" + kOther + "<p>b</p>"},
        // Only the first doubled paragraph is repaired; every break becomes a line end.
        {def, "<p><p class='x'>a</p><p><p b", "<p class='x'>a</p><p><p b"},
        {ref, "a<br />b<BR />c", "a\nb\nc"},
        {notes, kOwn + "<p>a<br />b</p>", "<p>a\nb</p>"},
        // Text-mode line ends are the user's: kept.
        {def, "<ul>\n<li>a</li>\n</ul>", "<ul>\n<li>a</li>\n</ul>"},
    };
    for (const auto &c : cases) EXPECT_EQ(clean(c.field, c.text), c.expected) << qPrintable(c.text);
}

TEST(FieldCleanup, AnEmptyOwnHeaderRemovesNothingOfItsOwn) {
    EXPECT_EQ(cleanFieldHtml(CleanedField::References, QStringLiteral("<p>a</p>"), QString()), "<p>a</p>");
    EXPECT_EQ(cleanFieldHtml(CleanedField::Definition, kOwn + "<p>a</p>", QString()), "<p>a</p>");
}

TEST(FieldCleanup, TheHeaderExpressionFindsOnlyTheHeadersContent) {
    const QRegularExpression re(headerExpression());
    ASSERT_TRUE(re.isValid());
    const QRegularExpressionMatch m = re.match(kOwn + "<p>x</p>");
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.capturedStart(), 19);
    EXPECT_EQ(m.capturedEnd(), kOwn.size() - 17);
    EXPECT_EQ(headerExpression(), headerExpression());
}

TEST(FieldCleanup, APanesLayoutLineEndsAreNotKept) {
    // CR LF pairs go; line ends between two tags are the editor's layout; other lone line ends
    // stay.
    EXPECT_EQ(paneHtmlAsFieldText(QStringLiteral("<ul>\n<li>a</li>\r\n</ul>\n\n<p>b\nc\r\nd</p>")),
              "<ul><li>a</li></ul><p>b\ncd</p>");
    EXPECT_EQ(paneHtmlAsFieldText(QStringLiteral("<pre>x\ny</pre>")), "<pre>x\ny</pre>");
}

TEST(FieldCleanup, LineEndsOfEveryKindBecomeBreaks) {
    EXPECT_EQ(lineEndsAsBreaks(QStringLiteral("a\r\nb\rc\nd")), "a<br />b<br />c<br />d");
}
