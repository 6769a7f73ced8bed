// The entry editing fields' decisions: what a key does, the tag rule and colour key, the context
// menus' items and states, and the snippet popup's rows and texts.
#include <gtest/gtest.h>

#include "app/verbaro.h"
#include "i18n/language_switch.h"
#include "mainwindow/editor/logic/field_keys.h"
#include "mainwindow/editor/logic/field_menus.h"
#include "mainwindow/editor/logic/snippet_popup.h"
#include "mainwindow/editor/logic/tag_field.h"
#include "mainwindow/window/logic/interface_texts.h"

using namespace mainwindow;

namespace {
// The text goes through UTF-8 so that control characters such as "\x1a" reach keyStroke as the
// one-character text a Ctrl chord produces. Left out, text and modifiers mean a key that types
// nothing, such as F3 or an arrow.
KeyStroke press(int qtKey, const char *text = "", Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return keyStroke(qtKey, QString::fromUtf8(text), mods);
}
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
}  // namespace

// Each stroke is put to all three decisions, so a row also shows what must not react. No row has
// both a shortcut and a memo command. F3 has neither, yet the memo claims it, because
// occurrenceStep deals with it separately. Ctrl+Z with Shift is still Undo, not Redo, and Ctrl+C
// is left unclaimed by both kinds of field.
TEST(FieldKeys, ShortcutsAndCommandsByKey) {
    const struct {
        KeyStroke key;
        FieldShortcut shortcut;
        MemoCtrlCommand memo;
        // The two answers of fieldClaimsKey, with its second argument true for a memo and false
        // for a line field. They differ for Ctrl+V, Ctrl+F, Ctrl+R and F3, which the memo alone
        // claims, and for Escape, which the line field alone claims.
        bool claimedByMemo, claimedByLine;
    } cases[] = {
        {press(Qt::Key_Z, "\x1a", Ctrl), FieldShortcut::Undo, MemoCtrlCommand::None, true, true},
        {press(Qt::Key_Z, "\x1a", Ctrl | Shift), FieldShortcut::Undo, MemoCtrlCommand::None, true, true},
        {press(Qt::Key_Y, "\x19", Ctrl), FieldShortcut::Redo, MemoCtrlCommand::None, true, true},
        {press(Qt::Key_S, "\x13", Ctrl | Shift), FieldShortcut::SaveQuestion, MemoCtrlCommand::None, true,
         true},
        {press(Qt::Key_V, "\x16", Ctrl), FieldShortcut::None, MemoCtrlCommand::Paste, true, false},
        {press(Qt::Key_F, "\x06", Ctrl), FieldShortcut::None, MemoCtrlCommand::Find, true, false},
        {press(Qt::Key_R, "\x12", Ctrl), FieldShortcut::None, MemoCtrlCommand::Replace, true, false},
        {press(Qt::Key_F3), FieldShortcut::None, MemoCtrlCommand::None, true, false},
        {press(Qt::Key_Escape, "\x1b"), FieldShortcut::None, MemoCtrlCommand::None, false, true},
        {press(Qt::Key_Z, "z"), FieldShortcut::None, MemoCtrlCommand::None, false, false},
        {press(Qt::Key_C, "\x03", Ctrl), FieldShortcut::None, MemoCtrlCommand::None, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.qtKey);
        EXPECT_EQ(fieldShortcut(c.key), c.shortcut);
        EXPECT_EQ(memoCtrlCommand(c.key), c.memo);
        EXPECT_EQ(fieldClaimsKey(c.key, true), c.claimedByMemo);
        EXPECT_EQ(fieldClaimsKey(c.key, false), c.claimedByLine);
    }
    // Escape comes without its "\x1b" text here, so the answer has to rest on the key code.
    EXPECT_TRUE(clearsLineField(press(Qt::Key_Escape)));
    // The stroke for the Control key carries the Ctrl flag itself, so the test for a bare modifier
    // has to look at the key and cannot ask for empty modifiers.
    EXPECT_TRUE(modifierOnly(press(Qt::Key_Control, "", Ctrl)));
    EXPECT_FALSE(modifierOnly(press(Qt::Key_A, "a")));
}

// Plain F3 looks at the next flag and Shift+F3 at the previous flag, with no falling back from one
// to the other: Shift with next set and previous clear gives None, and so does plain F3 with just
// previous set.
TEST(FieldKeys, OccurrenceKeysFollowTheFlagsAndShiftTriesOnlyThePrevious) {
    const struct {
        bool shift, next, previous;
        OccurrenceStep step;
    } cases[] = {
        {false, true, false, OccurrenceStep::Next},   {false, false, true, OccurrenceStep::None},
        {true, true, false, OccurrenceStep::None},    {true, false, true, OccurrenceStep::Previous},
        {true, true, true, OccurrenceStep::Previous}, {false, false, false, OccurrenceStep::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(occurrenceStep(press(Qt::Key_F3, "", c.shift ? Shift : Qt::NoModifier), c.next, c.previous),
                  c.step);
    // Both flags are set, so the key is the one thing left that can make the answer None.
    EXPECT_EQ(occurrenceStep(press(Qt::Key_A, "a"), true, true), OccurrenceStep::None);
}

// The steps form one sequence and their order matters. The first Backspace takes a snapshot and
// starts the run; the Backspace, Delete and Backspace after it take none, as the two deletion keys
// share a run. Typing "b" takes one and ends the run, so the next Delete takes a snapshot again.
// An arrow key ends a run too.
TEST(FieldKeys, ARunOfDeletionsTakesOneSnapshot) {
    // Key, then whether it takes a snapshot and the run flag after it.
    const struct {
        KeyStroke key;
        // What keyTakesSnapshot returns, then the value it leaves in the flag passed to it.
        bool snapshot, run;
    } steps[] = {
        {press(Qt::Key_A, "a"), true, false},    {press(Qt::Key_Backspace), true, true},
        {press(Qt::Key_Backspace), false, true}, {press(Qt::Key_Delete), false, true},
        {press(Qt::Key_Backspace), false, true}, {press(Qt::Key_B, "b"), true, false},
        {press(Qt::Key_Delete), true, true},     {press(Qt::Key_Left), true, false},
    };
    // Declared outside the loop because each step starts from the flag the step before left. Reset
    // for each step, the second Backspace would look like the start of a run and take a snapshot.
    bool run = false;
    int i = 0;
    for (const auto &s : steps) {
        // The step number is traced, not the key, since Backspace occurs three times and its code
        // would not tell which one failed.
        SCOPED_TRACE(i++);
        // The call both answers and updates the flag, so it must run exactly once per step and
        // before the flag is compared.
        EXPECT_EQ(keyTakesSnapshot(s.key, run), s.snapshot);
        EXPECT_EQ(run, s.run);
    }
}

// The filter judges one keystroke, not the text that results: "-" is refused here although
// isNumericTag accepts "-3". Ctrl+C, A, V and X pass although their texts are control characters,
// while Ctrl+1 is refused although its text is a digit, so neither the text nor the modifier
// decides alone.
TEST(FieldKeys, TagFilterLetsDigitsEditingNavigationAndClipboardKeysThrough) {
    const struct {
        KeyStroke key;
        bool accepted;
    } cases[] = {
        {press(Qt::Key_0, "0"), true},
        {press(Qt::Key_9, "9"), true},
        {press(Qt::Key_Backspace), true},
        {press(Qt::Key_Delete), true},
        {press(Qt::Key_Left), true},
        {press(Qt::Key_Right), true},
        {press(Qt::Key_Up), true},
        {press(Qt::Key_Down), true},
        {press(Qt::Key_Home), true},
        {press(Qt::Key_End), true},
        {press(Qt::Key_Tab, "\t"), true},
        {press(Qt::Key_Backtab, "", Shift), true},
        {press(Qt::Key_C, "\x03", Ctrl), true},
        {press(Qt::Key_A, "\x01", Ctrl), true},
        {press(Qt::Key_V, "\x16", Ctrl), true},
        {press(Qt::Key_X, "\x18", Ctrl), true},
        {press(Qt::Key_A, "a"), false},
        {press(Qt::Key_Period, "."), false},
        {press(Qt::Key_Minus, "-"), false},
        {press(Qt::Key_Space, " "), false},
        {press(Qt::Key_E, "e"), false},
        {press(Qt::Key_1, "1", Ctrl), false},
        {press(Qt::Key_Return, "\r"), false},
    };
    for (const auto &c : cases) EXPECT_EQ(tagKeyAccepted(c.key), c.accepted) << c.key.qtKey;
}

// The first call is the locked case; each of the others changes a single argument from it, and
// that one change is enough to unlock the field.
TEST(FieldKeys, AMemoIsLockedOnlyWhenModifyingOutsideEditorModeAFieldTheDictionaryKeeps) {
    EXPECT_TRUE(memoLocked(false, false, 0));
    EXPECT_FALSE(memoLocked(true, false, 0));
    EXPECT_FALSE(memoLocked(false, true, 0));
    EXPECT_FALSE(memoLocked(false, false, 1));
    EXPECT_FALSE(memoLocked(false, false, 2));
}

// A numeric tag is an optional minus followed by at least one ASCII digit, with no blanks trimmed.
// The longest accepted text does not fit in 64 bits, so the check has to go by characters and not
// by a conversion to a number.
TEST(TagField, NumericTexts) {
    for (const char *yes : {"0", "7", "0123", "-3", "9223372036854775807999"})
        EXPECT_TRUE(isNumericTag(QString::fromLatin1(yes))) << yes;
    // The last text is the UTF-8 form of an Arabic-Indic digit, which QChar::isDigit would accept;
    // that is why this list is read with fromUtf8.
    for (const char *no : {"", "-", "12a", "1.5", " 12", "12 ", "+3", "1e3", "--1", "1-2", "\xd9\xa3"})
        EXPECT_FALSE(isNumericTag(QString::fromUtf8(no))) << no;
}

// Option 0 takes a tag that is exactly one digit from 1 to 9, so "07" gives nothing. Option 1
// takes the first digit: "73" gives 7, "07" gives 0. Option 2 adds the digits until one is left: 7
// + 3 = 10, then 1 + 0 = 1. The long row of nines would add down to 9, but it exceeds a 64-bit
// integer and gives 0, as do a negative tag and an option outside 0 to 2.
TEST(TagField, ColourKeyByOption) {
    const struct {
        const char *tag;
        qint64 option;
        int colour;
    } cases[] = {
        {"7", 0, 7},
        {"10", 0, 0},
        {"07", 0, 0},
        {"0", 0, 0},
        {"73", 1, 7},
        {"07", 1, 0},
        {"73", 2, 1},
        {"18", 2, 9},
        {"0", 2, 0},
        {"-5", 2, 0},
        {"9", 3, 0},
        {"7", -1, 0},
        {"99999999999999999999", 2, 0},
    };
    // The colour is read back through colourOfKey, so the test fixes the colour and leaves the
    // form of the key free.
    for (const auto &c : cases)
        EXPECT_EQ(colourOfKey(tagColourKey(QString::fromLatin1(c.tag), c.option)), c.colour)
            << c.tag << " option " << c.option;
}

namespace {
// The captions are filled in by position, so their order has to match the members of
// FieldMenuTexts; a member inserted in the middle would shift every caption after it.
FieldMenuTexts someTexts() {
    return {"Annuler",           "Rétablir",   "Couper",  "Copier",    "Coller",   "Supprimer",
            "Tout sélectionner", "Rechercher", "Suivant", "Précédent", "Remplacer"};
}
// Separators and the character table get marks of their own, so a misplaced one shows up in the
// compared list whatever caption it carries.
QStringList captions(const QList<FieldMenuItem> &items) {
    QStringList out;
    for (const auto &i : items)
        out << (i.command == FieldCommand::Separator        ? QStringLiteral("-")
                : i.command == FieldCommand::CharacterTable ? QStringLiteral("[table]")
                                                            : i.caption);
    return out;
}
// Separators and the table are skipped, so an index counts commands alone: in the memo menu 4 is
// paste, 6 select all, 8 next and 9 previous.
QList<bool> states(const QList<FieldMenuItem> &items) {
    QList<bool> out;
    for (const auto &i : items)
        if (i.command != FieldCommand::Separator && i.command != FieldCommand::CharacterTable)
            out << i.enabled;
    return out;
}
}  // namespace

TEST(FieldMenus, ItemsInOrderWithTheirKeysInTheMemoMenuOnly) {
    const FieldMenuState fresh;
    EXPECT_EQ(captions(memoMenu(someTexts(), fresh)),
              QStringList({"Annuler (Ctrl+Z)", "Rétablir (Ctrl+Y)", "-", "Couper (Ctrl+X)", "Copier (Ctrl+C)",
                           "Coller (Ctrl+V)", "Supprimer (Del)", "-", "Tout sélectionner (Ctrl+A)", "-",
                           "Rechercher (Ctrl+F)", "Suivant (F3)", "Précédent (Shift+F3)",
                           "Remplacer (Ctrl+R)", "-", "[table]"}));
    // The line field's menu drops the four search commands together with their separator, and
    // shows no keys.
    EXPECT_EQ(captions(lineFieldMenu(someTexts(), fresh)),
              QStringList({"Annuler", "Rétablir", "-", "Couper", "Copier", "Coller", "Supprimer", "-",
                           "Tout sélectionner", "-", "[table]"}));
}

TEST(FieldMenus, EnabledStatesFollowStacksSelectionClipboardAndFindFlags) {
    // Memo menu states, in order: undo, redo, cut, copy, paste, delete, select all, find, next,
    // previous, replace.
    auto state = [](auto change) {
        // Each call starts from a new state with the text "abc" and nothing else set, so one
        // change cannot leak into the next expectation.
        FieldMenuState s;
        s.text = QStringLiteral("abc");
        change(s);
        return states(memoMenu(someTexts(), s));
    };
    using S = FieldMenuState;
    // With no text, just find and replace stay enabled: neither depends on the text or the
    // selection.
    EXPECT_EQ(state([](S &s) { s.text.clear(); }),
              QList<bool>({false, false, false, false, false, false, false, true, false, false, true}));
    EXPECT_EQ(state([](S &s) { s.newestUndo = QStringLiteral("ab"); }),
              QList<bool>({true, false, false, false, false, false, true, true, false, false, true}));
    // A snapshot equal to the text offers nothing; letter case counts.
    EXPECT_EQ(state([](S &s) { s.newestUndo = s.newestRedo = QStringLiteral("abc"); })[0], false);
    EXPECT_EQ(state([](S &s) { s.newestUndo = s.newestRedo = QStringLiteral("abc"); })[1], false);
    EXPECT_EQ(state([](S &s) { s.newestUndo = s.newestRedo = QStringLiteral("ABC"); })[0], true);
    EXPECT_EQ(state([](S &s) { s.newestRedo = QStringLiteral("ABC"); })[1], true);
    // One selected character is enough for cut, copy and delete; paste stays off because it
    // follows the clipboard. Undo is off although the unset snapshot differs from "abc", so an
    // unset snapshot counts as none.
    EXPECT_EQ(state([](S &s) { s.selectionLength = 1; }),
              QList<bool>({false, false, true, true, false, true, true, true, false, false, true}));
    EXPECT_EQ(state([](S &s) { s.clipboardHasText = true; })[4], true);
    // A single blank counts as text, so the text must not be trimmed before the test.
    EXPECT_EQ(state([](S &s) { s.text = QStringLiteral(" "); })[6], true);
    EXPECT_EQ(state([](S &s) { s.findNext = true; }).mid(8, 2), QList<bool>({true, false}));
    EXPECT_EQ(state([](S &s) { s.findPrevious = true; }).mid(8, 2), QList<bool>({false, true}));
}

TEST(FieldMenus, TextsComeFromTheInterfaceLanguage) {
    Verbaro app;
    i18n::SwitchLanguage(app, 1);
    const FieldMenuTexts t = fieldMenuTexts(app);
    const QStringList all{t.undo,      t.redo, t.cut,      t.copy,         t.paste,  t.remove,
                          t.selectAll, t.find, t.findNext, t.findPrevious, t.replace};
    EXPECT_EQ(all.first(), app.Str_Annuler);
    EXPECT_EQ(all.last(), app.Str_Remplacer);
    // The set drops duplicates, so a size of 11 means that no two commands share a caption, and at
    // most one could be empty.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 11);
}

TEST(SnippetPopup, RowsAndTheirActions) {
    EXPECT_EQ(snippetAction(-1), SnippetAction::Nothing);
    EXPECT_EQ(snippetAction(0), SnippetAction::Nothing);
    EXPECT_EQ(snippetAction(1), SnippetAction::JoinLines);
    EXPECT_EQ(snippetAction(2), SnippetAction::StripTags);
    EXPECT_EQ(snippetAction(3), SnippetAction::LocalPicture);
    // Rows 4 to 27 are the 24 snippets; the rows before them have other actions or none.
    for (int row = 4; row <= 27; ++row) EXPECT_EQ(snippetAction(row), SnippetAction::Insert);
}

TEST(SnippetPopup, TheTwentyFourSnippetsGoInAsOneLine) {
    Verbaro app;
    i18n::SwitchLanguage(app, 1);
    const QStringList rows = mainwindow::texts::snippetRows(app);
    // An assertion that stops the test, because the rows are indexed up to 27 below: 4 leading
    // rows and 24 snippets.
    ASSERT_EQ(rows.size(), 28);
    // Entry 0 belongs to row 4. The two table literals at the end join into one entry. The entry
    // taken from rows[19] compares that row with itself, so it shows merely that snippetText
    // leaves the row unchanged.
    const QStringList expected = {
        "<a id='link' href='#'></a>",
        "<b>...</b>",
        "<i>...</i>",
        "<big>...</big>",
        "<small>...</small>",
        "<sup>...</sup>",
        "<sub>...</sub>",
        "<p align='center'>...</p>",
        "<hr />",
        "<font color='#...' >...</font>",
        "<img src='http://' alt='...' />",
        "<img src='https://' alt='...' />",
        "<img src='/...' alt='' title='' />",
        "<a href='http://...'></a>",
        "<a href='https://...'></a>",
        rows[19],  // the encyclopedia's link in the interface language, on one line already
        "<a href='ext://...'></a>",
        "<a href='exts://...'></a>",
        "<dd>...</dd>",
        "<span class='tab'>...</span>",
        "<ul><li>...</li><li>...</li></ul>",
        "<ol><li>...</li><li>...</li></ol>",
        "<dl><dt>...</dt><dd>...</dd><dt>...</dt><dd>///</dd></dl>",
        "<table border='1'><caption>...</caption><tr><th>...</th><th>...</th><th>...</th></tr>"
        "<tr><td>...</td><td>...</td><td>...</td></tr><tr><td>...</td><td>...</td><td>...</td></tr></table>",
    };
    for (int row = 4; row <= 27; ++row) EXPECT_EQ(snippetText(rows[row]), expected[row - 4]) << row;
    EXPECT_EQ(snippetText(rows[5]).size(), 10);
    EXPECT_TRUE(rows[19].endsWith(QStringLiteral("'> (Wikipedia)</a>"))) << qPrintable(rows[19]);
}

// A carriage return with its line feed counts as one line end, so "\r\n\r\n" gives two blanks, not
// four. Replacing the single characters before the pair would break this.
TEST(SnippetPopup, JoinLinesTurnsEveryLineEndIntoOneBlank) {
    const struct {
        // In the paragraph separator's case the literal is split before "b", since a hex escape
        // takes in every hex digit that follows and would swallow the letter.
        const char *in, *out;
    } cases[] = {
        {"a\r\nb\rc\nd", "a b c d"},
        {"a\n\nb", "a  b"},
        {"a\r\n\r\nb", "a  b"},
        {"no line end", "no line end"},
        {"a\xe2\x80\xa9"
         "b",
         "a b"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(joinLines(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(SnippetPopup, StripTagsRemovesNestedTagsUntilNoneIsLeft) {
    // The inner "<i>" has to go first: what is left around it closes up to "<b>", which a further
    // pass removes. Entities and line feeds are no tags and stay.
    EXPECT_EQ(Verbaro::EnleveBalisesHTML(QStringLiteral("<b<i>>x</i></b> &amp;\nline")),
              QStringLiteral("x &amp;\nline"));
}

TEST(SnippetPopup, PictureTag) {
    const QString notice = QStringLiteral("&otimes;&nbsp;Image manquante&nbsp;&otimes;");
    EXPECT_EQ(
        localPictureTag("dico_img", "photo.jpg", notice, 500, 500),
        QStringLiteral("<img src='dico_img/photo.jpg' alt='") + notice + QStringLiteral("'  title='' />"));
    // The width is added when the last number exceeds the one before it: 501 against 500 adds it,
    // 500 against 500 does not.
    EXPECT_EQ(localPictureTag("dico_img", "photo.jpg", notice, 500, 501),
              QStringLiteral("<img src='dico_img/photo.jpg' alt='") + notice +
                  QStringLiteral("'  width='100%' title='' />"));
    // A quote in a name or in the notice cannot end its attribute.
    EXPECT_EQ(localPictureTag("l'atlas_img", "c'est.png", "l'image", 0, 0),
              QStringLiteral("<img src='l&#39;atlas_img/c%27est.png' alt='l&#39;image'  title='' />"));
    // A file name is written as an address writes it: "#", "?" and "%" lead to the file.
    EXPECT_EQ(localPictureTag("d_img", QStringLiteral("n°1 #2? 50%.png"), "x", 0, 0),
              QStringLiteral("<img src='d_img/n%C2%B01%20%232%3F%2050%25.png' alt='x'  title='' />"));
}

TEST(SnippetPopup, PositionsStayInsideTheText) {
    EXPECT_EQ(clampedPosition(-4, 10), 0);
    EXPECT_EQ(clampedPosition(4, 10), 4);
    // The length itself is a valid result, as a cursor may stand after the last character.
    EXPECT_EQ(clampedPosition(14, 10), 10);
}
