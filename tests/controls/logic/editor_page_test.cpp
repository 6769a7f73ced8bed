// The rich-text editor's page without widgets: toolbar options, the page template's
// placeholders and content, and the decoding of the page's title messages.
#include "controls/logic/editor_page.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "app/print_qstring.h"
#include "support/test_support.h"

using namespace quillet;

namespace {

// The expected groups section on a single line: line ends are gone while the tabs that indented
// the source remain, so the runs of tabs here are significant. The last tab is followed by the
// space that opens the removeButtons part.
const QString kGroups =
    "toolbarGroups : [\t\t{ name: 'document', groups: [ 'mode', 'document', 'doctools' ] },"
    "\t\t{ name: 'clipboard', groups: [ 'clipboard', 'undo' ] },"
    "\t\t{ name: 'editing', groups: [ 'find', 'selection', 'spellchecker', 'editing' ] },"
    "\t\t{ name: 'forms', groups: [ 'forms' ] },\t\t'/',"
    "\t\t{ name: 'basicstyles', groups: [ 'basicstyles', 'cleanup' ] },"
    "\t\t{ name: 'paragraph', groups: [ 'list', 'indent', 'blocks', 'align', 'bidi', 'paragraph' ] },"
    "\t\t{ name: 'links', groups: [ 'links' ] },\t\t{ name: 'insert', groups: [ 'insert' ] },\t\t'/',"
    "\t\t{ name: 'styles', groups: [ 'styles' ] },\t\t{ name: 'colors', groups: [ 'colors' ] },"
    "\t\t{ name: 'tools', groups: [ 'tools' ] },\t\t{ name: 'others', groups: [ 'others' ] },"
    "\t\t{ name: 'about', groups: [ 'about' ] }\t],\t";

// The payload form the page gives a text.
QString encoded(const QString &text) {
    // The characters listed stay unescaped, which matches JavaScript's encodeURIComponent;
    // everything else outside letters and digits becomes percent-encoded UTF-8.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "-_.!~*'()"));
}

}  // namespace

TEST(EditorToolbar, BuiltInConfigurationGivesItsExactOptions) {
    // These sizes pin the built-in text to the character, so an edit to it has to be matched here
    // and in kGroups.
    EXPECT_EQ(builtinToolbarConfig().size(), 884);
    EXPECT_EQ(builtinToolbarConfig().count(QLatin1Char('\n')), 20);
    const ToolbarResult withSource = buildToolbar({QString(), QString(), QString(), true});
    EXPECT_TRUE(withSource.errors.isEmpty());
    EXPECT_EQ(withSource.options.size(), 817);
    EXPECT_EQ(
        withSource.options,
        kGroups + " removeButtons : 'Maximize,BidiLtr,BidiRtl,Language,Save,PasteFromWord,About,Preview'");
    // Forbidding the source view appends ",Source" to the removed buttons, 7 characters, hence 817
    // + 7 = 824.
    const ToolbarResult noSource = buildToolbar({QString(), QString(), QString(), false});
    EXPECT_EQ(noSource.options.size(), 824);
    EXPECT_TRUE(noSource.options.endsWith(",About,Preview,Source'"));
}

// Runs the same configuration through different line ends and key spelling and expects identical
// options. It also covers a text without a groups section, which reports an error but still yields
// a removeButtons list.
TEST(EditorToolbar, ConfigurationTextsAreRewrittenAlike) {
    const QString lf =
        "CKEDITOR.editorConfig = function( config ) {\n\tconfig.toolbarGroups = [\n"
        "\t\t{ name: 'links', groups: [ 'links' ] }\n\t];\n\n\tconfig.removeButtons = 'Save,Source';\n};";
    QString crlf = lf;
    crlf.replace("\n", "\r\n");
    QString lower = lf;
    lower.replace("config.toolbarGroups", "config.toolbargroups");
    // The assignments turn into option syntax with colons. The file's own buttons come first in
    // their order, then the standard ones it lacks: Save is already there and is not repeated, so
    // Maximize, About and Preview follow.
    const QString expected =
        "toolbarGroups : [\t\t{ name: 'links', groups: [ 'links' ] }\t],\t"
        " removeButtons : 'Save,Source,Maximize,About,Preview'";
    // The flag allowSource decides whether Source is added to the removed buttons. It does not
    // take out a Source the file lists itself, so both values give the same text for that file.
    const struct {
        const char *name;
        QString config;
        bool allowSource;
        QString options;
        QStringList errors;
    } cases[] = {
        {"line feeds", lf, false, expected, {}},
        {"CR LF", crlf, false, expected, {}},
        {"lower-case key", lower, false, expected, {}},
        {"source allowed keeps the file's Source", lf, true, expected, {}},
        {"no groups section",
         "var x = 1;",
         false,
         " removeButtons : 'Maximize,Save,About,Preview,Source'",
         {"couldn't locate toolbarGroups[] section in t.js !"}},
    };
    for (const auto &c : cases) {
        // The file name passed here serves the error message; the text to convert is given
        // directly.
        const ToolbarResult r = toolbarFromConfig(c.config, "t.js", c.allowSource);
        EXPECT_EQ(r.options, c.options) << c.name;
        EXPECT_EQ(r.errors, c.errors) << c.name;
    }
}

TEST(EditorToolbar, FileIsLookedForBesideTheEditorFolderThenInTheProgramFolder) {
    testsupport::TempFolder beside, program;
    // The marker is filled with the folder's name, so the first removed button tells which of the
    // two files was read.
    const QString config = "x\nconfig.toolbarGroups = [ ];\nconfig.removeButtons = '%1';\n};";
    testsupport::writeFile(QDir(beside.path()).filePath("toolbar_small.js"), config.arg("Beside").toUtf8());
    testsupport::writeFile(QDir(program.path()).filePath("toolbar_small.js"), config.arg("Program").toUtf8());
    // Both folders hold the file and the one beside the editor wins. The opening quote and the
    // comma in the search text show that the file's button leads the list and others were
    // appended.
    EXPECT_TRUE(
        buildToolbar({"toolbar_small.js", beside.path(), program.path(), true}).options.contains("'Beside,"));
    EXPECT_TRUE(
        buildToolbar({"toolbar_small.js", QString(), program.path(), true}).options.contains("'Program,"));
    // With the file gone from the last folder searched, the result carries an error and the same
    // options as the built-in configuration, so the editor still gets a usable toolbar.
    QFile::remove(QDir(program.path()).filePath("toolbar_small.js"));
    const ToolbarResult missing = buildToolbar({"toolbar_small.js", QString(), program.path(), true});
    EXPECT_EQ(missing.errors, QStringList{"Toolbar File toolbar_small.js not found, default used !"});
    EXPECT_EQ(missing.options, buildToolbar({QString(), QString(), QString(), true}).options);
}

TEST(EditorToolbar, LineEndsAreRemovedAndButtonsAppendedOnce) {
    // CR LF, a lone LF and a lone CR all vanish without a space in their place; tabs and spaces
    // survive.
    EXPECT_EQ(cleanEndOfLine("a\r\nb\nc\rd\te f"), "abcd\te f");
    QStringList buttons{"Save"};
    // The comparison ignores case, and the spelling already in the list is kept.
    appendButton(buttons, "save");
    appendButton(buttons, "About");
    EXPECT_EQ(buttons, (QStringList{"Save", "About"}));
}

TEST(EditorPage, TemplateIsFilledOnceAndContentGoesInEscaped) {
    const QString templ = pageTemplate();
    // Stops on an empty template, since the checks for absent placeholders would pass on it
    // without proving anything.
    ASSERT_FALSE(templ.isEmpty());
    PageSettings s;
    s.ckeditorParentUrl = "file:///opt/verbaro";
    s.readOnly = true;
    s.skinOption = "skin: 'moono-lisa', ";
    // The value itself contains placeholder names. Filling must be a single pass, or a later
    // replacement would alter text that an earlier one put in.
    s.toolbarOptions = "toolbarGroups : [ ], removeButtons : '%mode%,%lang%'";
    s.mode = 3;
    s.language = "sr-latn";
    const QString page = fillTemplate(templ, s);
    // Three names are left out on purpose: %mode% and %lang% arrive again through the toolbar
    // text, and %HTML% stays until the content is inserted.
    for (const char *placeholder :
         {"%tuxy%", "%jsvar%", "%chunks%", "%chunkSize%", "%path%", "%readOnly%", "%skin%", "%toolbar%"})
        EXPECT_FALSE(page.contains(QLatin1String(placeholder))) << placeholder;
    EXPECT_TRUE(page.contains("<script src=\"file:///opt/verbaro/ckeditor/ckeditor.js\"></script>"));
    EXPECT_TRUE(page.contains("readOnly: true,"));
    EXPECT_TRUE(page.contains("startupMode: 'source',"));
    EXPECT_TRUE(page.contains("language: 'sr-latn',"));
    EXPECT_TRUE(page.contains("skin: 'moono-lisa', \n"));
    EXPECT_TRUE(page.contains("versionCheck: false,") && page.contains("entities: false,"));
    // Text put in place of a placeholder is not searched again.
    EXPECT_TRUE(page.contains("removeButtons : '%mode%,%lang%'"));
    // Exactly one content marker must survive the filling, because withContent replaces it
    // afterwards.
    EXPECT_EQ(page.count("%HTML%"), 1);

    // The content holds markup, entities and placeholder names. The entity &lt; must become
    // &amp;lt; so that the text area gives back the original, and an unescaped closing tag would
    // end the area and let the script run.
    const QString content = "<p>&lt;b&gt; %lang% %HTML%</textarea><script>alert(1)</script></p>";
    const QString full = withContent(page, content);
    EXPECT_TRUE(full.contains("&lt;p&gt;&amp;lt;b&amp;gt; %lang% %HTML%&lt;/textarea&gt;&lt;script&gt;"));
    EXPECT_FALSE(full.contains("</textarea><script>alert"));
    EXPECT_EQ(
        withContent(page, QString()).count("<textarea name=\"editorArea\" id=\"editorArea\">\n\n</textarea>"),
        1);

    // Default settings give an editable page in visual mode. An empty parent address leaves the
    // script path starting at the slash that the template supplies.
    PageSettings visual;
    visual.language = "en";
    EXPECT_TRUE(fillTemplate(templ, visual).contains("readOnly: false,"));
    EXPECT_TRUE(fillTemplate(templ, visual).contains("startupMode: 'wysiwyg',"));
    EXPECT_TRUE(fillTemplate(templ, visual).contains("<script src=\"/ckeditor/ckeditor.js\">"));
}

TEST(EditorMessages, SingleMessagesAreDecoded) {
    using Kind = TitleMessage::Kind;
    // Repeated spaces, line ends, a tab and multi-byte characters have to survive the trip through
    // a page title, which they do only in encoded form.
    const QString text = "a  b\r\n\tc \u0416 \u65e5\u672c";
    // An empty payload with complete set is a genuinely empty text, while the same payload without
    // it marks data that could not be decoded. "%E6%97" is such a case: two bytes of a three-byte
    // character. Titles that are not recognised give None and count as complete.
    const struct {
        QString title;
        Kind kind;
        QString payload;
        bool complete;
    } cases[] = {
        {"ckVers=" + encoded("4.22.1 (Standard)"), Kind::Version, "4.22.1 (Standard)", true},
        {"ckVers=", Kind::Version, "", true},
        {"ckResiz", Kind::Resized, "", true},
        {"ckReady", Kind::Ready, "", true},
        {"ckPrint", Kind::Print, "", true},
        {"ckData=", Kind::Data, "", true},
        {"ckData=" + encoded(text), Kind::Data, text, true},
        {"ckData=%E6%97", Kind::Data, "", false},  // a cut character is no content
        {"ckData=a b", Kind::Data, "", false},
        {"ckSave=" + encoded("<p>x</p>"), Kind::None, "", true},  // answers come by request only
        {"ckFile=ckVerbaro.txt", Kind::None, "", true},
        {"Quilletdesktop", Kind::None, "", true},
        {"ckVer", Kind::None, "", true},
        {"", Kind::None, "", true},
        {"nothing here", Kind::None, "", true},
    };
    for (const auto &c : cases) {
        // A new decoder for each title keeps chunk state from one case out of the next.
        TitleDecoder decoder;
        const TitleMessage m = decoder.decode(c.title);
        EXPECT_EQ(m.kind, c.kind) << qPrintable(c.title);
        EXPECT_EQ(m.payload, c.payload) << qPrintable(c.title);
        EXPECT_EQ(m.complete, c.complete) << qPrintable(c.title);
    }
}

// A long text arrives as a start title with the count, numbered parts from 0000 and an end title
// repeating the count. It is complete when both counts agree and every index came exactly once;
// the order of the parts does not matter.
TEST(EditorMessages, SequencesAreCompleteOnlyWithEveryPart) {
    const QString a = "%D0%96%20", b = "x%0D%0A", c = "%E6%97%A5";  // "Ж ", "x\r\n", "日"
    const struct {
        const char *name;
        QStringList titles;
        bool complete;
    } cases[] = {
        {"whole",
         {"ckChunkInit=0003", "ckChunk0000=" + a, "ckChunk0001=" + b, "ckChunk0002=" + c, "ckChunkSent=0003"},
         true},
        {"parts out of order",
         {"ckChunkInit=0002", "ckChunk0001=" + b, "ckChunk0000=" + a, "ckChunkSent=0002"},
         true},
        {"a part lost",
         {"ckChunkInit=0003", "ckChunk0000=" + a, "ckChunk0002=" + c, "ckChunkSent=0003"},
         false},
        {"start not heard", {"ckChunk0000=" + a, "ckChunkSent=0001"}, false},
        {"other count at the end",
         {"ckChunkInit=0002", "ckChunk0000=" + a, "ckChunk0001=" + b, "ckChunkSent=0003"},
         false},
        {"part beyond the count",
         {"ckChunkInit=0001", "ckChunk0000=" + a, "ckChunk0001=" + b, "ckChunkSent=0001"},
         false},
        {"part twice",
         {"ckChunkInit=0002", "ckChunk0000=" + a, "ckChunk0000=" + a, "ckChunkSent=0002"},
         false},
        {"count over the bound", {"ckChunkInit=10001", "ckChunk0000=" + a, "ckChunkSent=10001"}, false},
        {"no count", {"ckChunkInit=", "ckChunkSent="}, false},
    };
    for (const auto &k : cases) {
        TitleDecoder decoder;
        TitleMessage last;
        for (const QString &t : k.titles) {
            last = decoder.decode(t);
            // Compares addresses, not texts, because a sequence may hold equal titles. Everything
            // before the final title must give None.
            if (&t != &k.titles.last()) {
                EXPECT_EQ(last.kind, TitleMessage::Kind::None) << k.name;
            }
        }
        // A broken sequence still ends in a Data message, marked incomplete and without payload,
        // so the receiver gets an answer and no partial text.
        EXPECT_EQ(last.kind, TitleMessage::Kind::Data) << k.name;
        EXPECT_EQ(last.complete, k.complete) << k.name;
        if (k.complete) {
            // Parts are joined by index, so the text starts with part 0 even when part 1 was
            // received first.
            EXPECT_TRUE(last.payload.startsWith(QString::fromUtf8("Ж "))) << k.name;
        } else {
            EXPECT_TRUE(last.payload.isEmpty()) << k.name;
        }
    }
    // A decoder goes on after a broken sequence: the next whole one is delivered.
    TitleDecoder decoder;
    // A part and an end title without a start must not leave anything behind that spoils the
    // sequence after them.
    decoder.decode("ckChunk0005=x");
    decoder.decode("ckChunkSent=0001");
    decoder.decode("ckChunkInit=0001");
    decoder.decode("ckChunk0000=" + c);
    const TitleMessage m = decoder.decode("ckChunkSent=0001");
    EXPECT_TRUE(m.complete);
    EXPECT_EQ(m.payload, QString::fromUtf8("日"));
}
