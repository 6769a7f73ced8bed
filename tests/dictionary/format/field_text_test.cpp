/*
 * Runs fieldText over a table of HTML fragments and compares each result with the expected plain
 * text, reading both sides as UTF-8 and printing the fragment on a mismatch.
 */
#include "dictionary/format/field_text.h"

#include <gtest/gtest.h>

using namespace dico;

TEST(FieldText, RemovesHeaderMarkupAndEntities) {
    // `  a&nbsp;&nbsp;b  ` gives `a b`: blanks collapse and ends are trimmed.
    struct Case {
        const char *html;
        const char *text;
    } cases[] = {
        {"<!--debut_entete--><style>b{color:red}</style><!--fin_entete-->Le <b>ch</b>at", "Le chat"},
        {"un<br />deux<p>trois</p>", "un deux trois"},
        {"&lt;tag&gt; &amp; &quot;x&quot; &#233;t&#xE9;", "<tag> & \"x\" été"},
        {"  a&nbsp;&nbsp;b  ", "a b"},
        {"a < b & c", "a < b & c"},
        {"<script>var color=1;</script>texte", "texte"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fieldText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}
