// The entry editor's presentation as data: the worked layout of an 800-pixel window, the
// attachment row of a 1000-pixel one, the attachment buttons and field locks by mode and
// rights, the heading colours, the tag frame's caption and the first visual field.
#include "mainwindow/editor/logic/entry_editor_layout.h"

#include <gtest/gtest.h>

#include <QHash>

#include "mainwindow/editor/logic/field_keys.h"

namespace {

using namespace mainwindow::entryeditor;

// The rows of fields hang on one another. The definition ends at 99 + 229 = 328, where the next
// label starts, with its field 2 pixels lower at 330; that field ends at 330 + 88 = 418, so the
// notes start at 420, end at 520, and the tag field starts at 522. The tool buttons start 22
// pixels below their label: 97 + 22 = 119. The bottom buttons are placed from the right edge: 800
// - 15 - 120 = 665 for save, then 665 - 15 - 100 = 550 for cancel.
TEST(EntryEditorLayout, WorkedExampleOfAn800PixelWindow) {
    LayoutInput in;  // the design sizes
    const Layout out = layout(in);
    const struct {
        const char *name;
        QRect actual, expected;
    } rows[] = {
        {"LabelMot", out.labelMot, {1, 36, 50, 20}},
        {"ChampMot", out.champMot, {55, 37, 750, 24}},
        {"CheckVisible", out.checkVisible, {656, 39, 144, 22}},
        {"BarreOutilsHTML", out.strip, {56, 62, 744, 35}},
        {"TextFieldDefautHTML", out.textFieldDefaut, {4, 68, 150, 22}},
        {"LabelDef", out.labelDef, {1, 97, 50, 20}},
        {"MemoDef", out.memoDef, {55, 99, 750, 229}},
        {"LabelRef", out.labelRef, {1, 328, 50, 20}},
        {"MemoRef", out.memoRef, {55, 330, 450, 88}},
        {"LabelNotes", out.labelNotes, {1, 418, 50, 20}},
        {"MemoNotes", out.memoNotes, {55, 420, 450, 100}},
        {"ImgWellFit", out.imgWellFit, {510, 330, 290, 188}},
        {"ChampTag", out.champTag, {55, 522, 100, 24}},
        {"find def", out.findDef, {1, 119, 24, 22}},
        {"replace def", out.replaceDef, {25, 119, 24, 22}},
        {"line def", out.lineDef, {1, 143, 24, 22}},
        {"picture def", out.pictureDef, {25, 143, 24, 22}},
        {"find ref", out.findRef, {1, 350, 24, 22}},
        {"replace ref", out.replaceRef, {25, 350, 24, 22}},
        {"find notes", out.findNotes, {1, 440, 24, 22}},
        {"replace notes", out.replaceNotes, {25, 440, 24, 22}},
        {"pane", out.pane, {0, 99, 800, 420}},
        {"save", out.saveButton, {665, 551, 120, 34}},
        {"cancel", out.cancelButton, {550, 551, 100, 34}},
    };
    for (const auto &r : rows) EXPECT_EQ(r.actual, r.expected) << r.name;
    // Just the top is fixed for this label, 2 pixels below the top of its field at 522.
    EXPECT_EQ(out.labelTag.top(), 524);
    EXPECT_EQ(out.popupTop, 68);
    // A null rectangle is how the layout says that a control is not shown; shownPlaces relies on
    // it.
    EXPECT_TRUE(out.groupBoxTags.isNull());
    EXPECT_TRUE(out.extraButton.isNull());
    // The definition and headword fields end 5 pixels beyond W; the strip, whose right end
    // holds the mode buttons, and the preview end at W.
    EXPECT_EQ(out.memoDef.left() + out.memoDef.width(), 805);
    // Left plus width is compared because QRect::right() gives one less: 56 + 744 = 800, while
    // right() is 799.
    EXPECT_EQ(out.strip.left() + out.strip.width(), 800);
    EXPECT_EQ(out.imgWellFit.left() + out.imgWellFit.width(), 800);
}

// In editor mode the headword field gives up its right end to the visible flag. With colours the
// tag field moves from 522 to 536 and grows to 28 pixels, with the frame beside it. The extra
// button takes the right corner and pushes the other two left by its 240 pixels and a gap of 15:
// at 1000 pixels save stands at 745 - 15 - 120 = 610 instead of 865.
TEST(EntryEditorLayout, EditorModeTagsInColourAndTheExtraButton) {
    const struct {
        int width;
        bool editorMode, tags, extra;
        // Empty braces give a default QRect, which is null, so these cases also demand that an
        // unused frame or button is reported as absent.
        QRect champMot, champTag, group, save, cancel, extraButton;
    } cases[] = {
        {800,
         true,
         false,
         false,
         {55, 37, 600, 24},
         {55, 522, 100, 24},
         {},
         {665, 551, 120, 34},
         {550, 551, 100, 34},
         {}},
        {800,
         false,
         true,
         false,
         {55, 37, 750, 24},
         {55, 536, 100, 28},
         {156, 523, 274, 42},
         {665, 551, 120, 34},
         {550, 551, 100, 34},
         {}},
        {1000,
         true,
         false,
         true,
         {55, 37, 800, 24},
         {55, 522, 100, 24},
         {},
         {610, 551, 120, 34},
         {495, 551, 100, 34},
         {745, 551, 240, 34}},
    };
    for (const auto &c : cases) {
        // The values not set below keep their design sizes, so the 1000-pixel case still has the
        // design height and its buttons start at 551.
        LayoutInput in;
        in.width = c.width;
        in.editorMode = c.editorMode;
        in.tagsInColour = c.tags;
        in.extra = c.extra;
        const Layout out = layout(in);
        EXPECT_EQ(out.champMot, c.champMot) << c.width << c.editorMode;
        EXPECT_EQ(out.champTag, c.champTag) << c.width << c.tags;
        EXPECT_EQ(out.groupBoxTags, c.group) << c.width << c.tags;
        EXPECT_EQ(out.saveButton, c.save) << c.width << c.extra;
        EXPECT_EQ(out.cancelButton, c.cancel) << c.width << c.extra;
        EXPECT_EQ(out.extraButton, c.extraButton) << c.width << c.extra;
        if (c.tags) {
            EXPECT_EQ(out.labelTag.top(), 538);
        }
        if (c.editorMode) {
            // The field ends one pixel before the visible flag's place: 55 + 600 = 655 at 800
            // pixels, where the flag starts at 656.
            EXPECT_EQ(out.champMot.left() + out.champMot.width(), c.width - 145);
        }
    }
}

// The controls that must not cover one another (the panes lie over the memo fields and the
// toolbar's field on the strip by design; the visible flag is shown in editor mode only).
QList<std::pair<const char *, QRect>> shownPlaces(const Layout &out, bool editorMode) {
    QList<std::pair<const char *, QRect>> places = {
        {"LabelMot", out.labelMot},     {"ChampMot", out.champMot},
        {"BarreOutilsHTML", out.strip}, {"LabelDef", out.labelDef},
        {"MemoDef", out.memoDef},       {"LabelRef", out.labelRef},
        {"MemoRef", out.memoRef},       {"LabelNotes", out.labelNotes},
        {"MemoNotes", out.memoNotes},   {"ImgWellFit", out.imgWellFit},
        {"ChampTag", out.champTag},     {"LabelTag", out.labelTag},
        {"find def", out.findDef},      {"replace def", out.replaceDef},
        {"line def", out.lineDef},      {"picture def", out.pictureDef},
        {"find ref", out.findRef},      {"replace ref", out.replaceRef},
        {"find notes", out.findNotes},  {"replace notes", out.replaceNotes},
        {"save", out.saveButton},       {"cancel", out.cancelButton}};
    // Outside editor mode the headword field runs to 805 and lies over the flag's place, so
    // listing the flag then would report an overlap that nobody sees.
    if (editorMode) places.append({"CheckVisible", out.checkVisible});
    if (!out.groupBoxTags.isNull()) places.append({"GroupBoxTags", out.groupBoxTags});
    if (!out.extraButton.isNull()) places.append({"extra", out.extraButton});
    return places;
}

// With the extra button, cancel starts 505 pixels left of the right edge, and the tag frame covers
// the pixels 156 to 429. At 934 pixels cancel starts at 429 and the two meet; at 935 it starts at
// 430 and they do not. Where they meet, the definition field gives up 19 pixels: the frame would
// end at 565 but has to end at 551 - 5 = 546. Without colours or without the extra button there is
// no meeting, even at 800 pixels.
TEST(EntryEditorLayout, InANarrowWindowTheTagRowRisesClearOfTheBottomButtons) {
    const struct {
        int width, height;
        bool tags, extra;
        int memoDef;  // the definition field's height: 229 as designed, less where the rows meet
    } cases[] = {
        {800, 600, true, true, 210},  {800, 600, true, false, 229}, {800, 600, false, true, 229},
        {934, 600, true, true, 210},  {935, 600, true, true, 229},  {1000, 600, true, true, 229},
        {1280, 600, true, true, 229}, {800, 760, true, true, 210},
    };
    for (const auto &c : cases) {
        // Editor mode changes the headword field and shows the visible flag, so the overlap check
        // runs for both; the definition's expected height is the same in each.
        for (bool editorMode : {false, true}) {
            LayoutInput in;
            in.width = c.width;
            in.height = c.height;
            in.memoDefHeight = 229 + (c.height - 600);  // the definition field stretches with the window
            in.tagsInColour = c.tags;
            in.extra = c.extra;
            in.editorMode = editorMode;
            const Layout out = layout(in);
            // Many combinations share the checks below, so each failure message carries the whole
            // input.
            const QString where = QStringLiteral("%1x%2 tags %3 extra %4 editor %5")
                                      .arg(c.width)
                                      .arg(c.height)
                                      .arg(c.tags)
                                      .arg(c.extra)
                                      .arg(editorMode);
            // The table gives heights for a 600-pixel window and the extra height is added: at 760
            // pixels 210 + 160 = 370, so the loss stays 19 pixels in a taller window.
            EXPECT_EQ(out.memoDef.height(), c.memoDef + (c.height - 600)) << qPrintable(where);
            const auto places = shownPlaces(out, editorMode);
            // Starting the inner index after the outer one tests each pair once and no control
            // against itself.
            for (int i = 0; i < places.size(); ++i)
                for (int j = i + 1; j < places.size(); ++j)
                    EXPECT_FALSE(places[i].second.intersects(places[j].second))
                        << places[i].first << " covers " << places[j].first << " at " << qPrintable(where);
            // The fields below the definition follow it; the bottom row keeps its place.
            EXPECT_EQ(out.memoRef.top(), out.memoDef.bottom() + 3) << qPrintable(where);
            // The pane spans the three memo fields from the definition's top: 229 + 88 + 100 + 3 =
            // 420. It shrinks with the definition field, so it cannot keep a fixed height.
            EXPECT_EQ(out.pane.height(), out.memoDef.height() + 88 + 100 + 3) << qPrintable(where);
            // Measured from the bottom of the window, 600 - 49 = 551, so the buttons stay put when
            // the tag row is lifted.
            EXPECT_EQ(out.saveButton.top(), c.height - 49) << qPrintable(where);
            if (c.memoDef != 229) {  // lifted: the frame ends kTagRowGap above the buttons
                // QRect::bottom() is the last pixel row inside, hence the + 1: 504 + 42 - 1 = 545,
                // and 545 + 1 + 5 = 551.
                EXPECT_EQ(out.groupBoxTags.bottom() + 1 + kTagRowGap, out.saveButton.top())
                    << qPrintable(where);
            }
        }
    }
    // At 800 pixels with the extra button: the buttons as placed for any width, the tag row
    // 19 pixels higher than without it, 5 pixels above the buttons.
    LayoutInput in;
    in.tagsInColour = in.extra = true;
    const Layout out = layout(in);
    // From the right edge: 800 - 15 - 240 = 545, then 545 - 15 - 120 = 410 and 410 - 15 - 100 =
    // 295.
    EXPECT_EQ(out.extraButton, QRect(545, 551, 240, 34));
    EXPECT_EQ(out.saveButton, QRect(410, 551, 120, 34));
    EXPECT_EQ(out.cancelButton, QRect(295, 551, 100, 34));
    // Everything below the definition moves by the same 19 pixels: this field from 330 to 311, the
    // tag field from 536 to 517, the frame from 523 to 504 and the notes' find button from 440 to
    // 421. Moving one of them alone would break the spacing between the rows.
    EXPECT_EQ(out.memoRef, QRect(55, 311, 450, 88));
    EXPECT_EQ(out.imgWellFit, QRect(510, 311, 290, 188));
    EXPECT_EQ(out.champTag, QRect(55, 517, 100, 28));
    EXPECT_EQ(out.groupBoxTags, QRect(156, 504, 274, 42));
    EXPECT_EQ(out.labelTag.top(), 519);
    EXPECT_EQ(out.findNotes, QRect(1, 421, 24, 22));
}

// The row is laid from the right edge leftwards: 1000 - 1 - 32 = 967 for JoueSon, and ArretSon
// takes the same place. Neighbours within a group touch, while a gap of 5 pixels parts the groups:
// 871 - 5 - 48 = 818 for the first picture button and 722 - 5 - 36 = 681 for the first PDF one.
TEST(EntryEditorLayout, AttachmentRowOfA1000PixelWindow) {
    const QHash<QString, int> widths{{"JoueSon", 32},   {"ArretSon", 32},  {"DeleteSon", 32},
                                     {"OpenSon", 32},   {"SaveSon", 32},   {"DeleteImage", 48},
                                     {"OpenImage", 48}, {"SaveImage", 48}, {"AffichePDF", 36},
                                     {"DeletePDF", 48}, {"OpenPDF", 48},   {"SavePDF", 48}};
    // The widths come from a callback that is asked by name. A name missing from the table would
    // get the width 0, which shows up as a wrong left edge.
    const auto lefts =
        attachmentLefts(1000, [&](const char *name) { return widths.value(QString::fromLatin1(name)); });
    // Names and places are collected separately, so the order of the result is checked as well as
    // the positions.
    QStringList names;
    QList<int> at;
    for (const auto &[name, left] : lefts) {
        names << QString::fromLatin1(name);
        at << left;
    }
    EXPECT_EQ(names,
              QStringList({"JoueSon", "ArretSon", "DeleteSon", "OpenSon", "SaveSon", "DeleteImage",
                           "OpenImage", "SaveImage", "AffichePDF", "DeletePDF", "OpenPDF", "SavePDF"}));
    EXPECT_EQ(at, QList<int>({967, 967, 935, 903, 871, 818, 770, 722, 681, 633, 585, 537}));
}

// The names keep the order attachmentButtons returns them in, so the expected lists have to follow
// it: PDF, picture, sound.
QStringList shown(qint64 mode, AttachmentKinds stored, AttachmentKinds rights, AttachmentKinds held = {}) {
    QStringList out;
    for (const auto &[name, on] : attachmentButtons(mode, stored, rights, held))
        if (on) out << QString::fromLatin1(name);
    return out;
}

// For a new entry the three open buttons show, whatever is stored or allowed. A duplicate ignores
// the rights and goes by what is stored. When modifying, opening and deleting need the right; a
// stored attachment without it still offers SavePDF, AffichePDF and JoueSon, but not SaveImage or
// SaveSon.
TEST(EntryEditorLayout, AttachmentButtonsByModeStoredAttachmentAndRights) {
    // The members stand in the order sound, picture, PDF, as the last table row shows: a stored
    // first member gives JoueSon, a right on the second gives OpenImage.
    const AttachmentKinds all{true, true, true}, none{};
    const struct {
        qint64 mode;
        AttachmentKinds stored, rights;
        QStringList expected;
    } cases[] = {
        {New, all, all, {"OpenPDF", "OpenImage", "OpenSon"}},
        {New, none, none, {"OpenPDF", "OpenImage", "OpenSon"}},
        {Duplicate,
         all,
         none,
         {"OpenPDF", "DeletePDF", "SavePDF", "AffichePDF", "OpenImage", "DeleteImage", "SaveImage", "OpenSon",
          "DeleteSon", "SaveSon", "JoueSon"}},
        {Duplicate, none, all, {"OpenPDF", "OpenImage", "OpenSon"}},
        {Modify, all, none, {"SavePDF", "AffichePDF", "JoueSon"}},
        {Modify,
         all,
         all,
         {"OpenPDF", "DeletePDF", "SavePDF", "AffichePDF", "OpenImage", "DeleteImage", "SaveImage", "OpenSon",
          "DeleteSon", "SaveSon", "JoueSon"}},
        {Modify, none, none, {}},
        {Modify, none, all, {"OpenPDF", "OpenImage", "OpenSon"}},
        {Modify, {true, false, false}, {false, true, false}, {"OpenImage", "JoueSon"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(c.mode, c.stored, c.rights), c.expected)
            << c.mode << " " << qPrintable(c.expected.join(','));

    // What the row holds but could not be shown or copied can only be removed, by those allowed.
    EXPECT_EQ(shown(Modify, none, all, all),
              QStringList({"OpenPDF", "DeletePDF", "OpenImage", "DeleteImage", "OpenSon", "DeleteSon"}));
    // Without the right, an attachment that is merely held offers nothing, not even its removal.
    EXPECT_EQ(shown(Modify, none, none, all), QStringList());
    // A new entry ignores what is held, so no delete button appears.
    EXPECT_EQ(shown(New, none, all, all), QStringList({"OpenPDF", "OpenImage", "OpenSon"}));
}

// The three loops give twelve combinations, of which a single one is locked.
TEST(EntryEditorLayout, FieldLocksHeadingTagCaptionAndFirstVisualField) {
    // Locked exactly when modifying outside editor mode without the field's right.
    for (qint64 mode : {Modify, New, Duplicate})
        for (bool editorMode : {false, true})
            for (bool right : {false, true})
                EXPECT_EQ(mainwindow::memoLocked(editorMode, right, mode),
                          mode == Modify && !editorMode && !right)
                    << mode << editorMode << right;

    EXPECT_EQ(headingColour(Modify), QStringLiteral("#DF7A24"));
    EXPECT_EQ(headingColour(New), QStringLiteral("#36738E"));
    EXPECT_EQ(headingColour(Duplicate), QStringLiteral("#FF0000"));
    // A mode outside the three gives an empty string, not one of their colours.
    EXPECT_EQ(headingColour(7), QString());

    const QString o0 = QStringLiteral("Tags 1 à 9 seulement"), o1 = QStringLiteral("Commençant par 1..9"),
                  o2 = QStringLiteral("Se réduisant à 1..9"), colours = QStringLiteral("Avec couleurs");
    // The option's text follows the caption after a dash, with a blank at both ends of the whole.
    EXPECT_EQ(tagGroupCaption(colours, 0, o0, o1, o2),
              QStringLiteral(" Avec couleurs - Tags 1 à 9 seulement "));
    EXPECT_EQ(tagGroupCaption(colours, 2, o0, o1, o2),
              QStringLiteral(" Avec couleurs - Se réduisant à 1..9 "));
    // An option without a text of its own leaves the caption and the dash, and the outer blanks
    // are missing too.
    EXPECT_EQ(tagGroupCaption(colours, 3, o0, o1, o2), QStringLiteral("Avec couleurs - "));

    // Fields 2, 3 and 4 are the definition, the references and the notes. When modifying outside
    // editor mode, the first one whose right is set is chosen: with rights on the last two that is
    // 3. With no right at all the answer falls back to 2. Editor mode, a new entry and a duplicate
    // give 2 even where the definition's right is missing, because those fields are not locked
    // then.
    const struct {
        qint64 mode;
        bool editorMode, def, ref, notes;
        qint64 field;
    } firsts[] = {
        {Modify, true, false, false, false, 2},    {Modify, false, true, true, true, 2},
        {Modify, false, false, true, true, 3},     {Modify, false, false, false, true, 4},
        {Modify, false, false, false, false, 2},   {New, false, false, true, true, 2},
        {Duplicate, false, false, false, true, 2},
    };
    for (const auto &f : firsts)
        EXPECT_EQ(firstVisualField(f.mode, f.editorMode, f.def, f.ref, f.notes), f.field)
            << f.mode << f.editorMode << f.def << f.ref << f.notes;
}

}  // namespace
