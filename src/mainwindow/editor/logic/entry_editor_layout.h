#pragma once
// The entry editor's presentation as data: where its controls go in a window of a given size,
// which attachment buttons it offers, which fields it opens, its heading, the caption of the
// tag colour frame and the field the visual editor opens first. Pure functions of the mode,
// the rights and the sizes; the window applies them (mainwindow/entry_editor.cpp).
#include <QRect>
#include <QString>
#include <utility>
#include <vector>

namespace mainwindow::entryeditor {

// The editor's modes, as the window's ValeurNouveau holds them.
enum Mode : qint64 { Modify = 0, New = 1, Duplicate = 2 };

// ---- Attachment buttons -------------------------------------------------------------------

// The left edges of the twelve attachment buttons in a window `width` wide, from right to
// left: the sound group 1 pixel inside the right edge (ArretSon on JoueSon's place), then the
// picture and the PDF groups, 5 pixels apart; the buttons of a group touch. `widthOf` gives a
// button's width by name.
template <class WidthOf>
std::vector<std::pair<const char *, int>> attachmentLefts(int width, WidthOf widthOf);

struct AttachmentKinds {
    bool sound = false, picture = false, pdf = false;
};

// Each button on (enabled and shown) or off, PDF group first, then picture, then sound.
// stored: the shown entry has that attachment, shown or copied; rights: editor mode or the
// dictionary's option; held: the entry's row holds it, also when it could not be shown or
// copied (only its remove button follows this).
std::vector<std::pair<const char *, bool>> attachmentButtons(qint64 mode, AttachmentKinds stored,
                                                             AttachmentKinds rights,
                                                             AttachmentKinds held = {});

// ---- Fields -------------------------------------------------------------------------------

// The heading line's colour ("#RRGGBB") by mode; empty for another value.
QString headingColour(qint64 mode);

// The caption of the tag colour frame: " " + colours + " - " + the rule's name + " " for rule
// 0, 1 or 2; colours + " - " for any other.
QString tagGroupCaption(const QString &strTagCouleurs, qint64 rule, const QString &option0,
                        const QString &option1, const QString &option2);

// The field the visual editor opens first (2 definition, 3 references, 4 notes).
qint64 firstVisualField(qint64 mode, bool editorMode, bool rightDef, bool rightRef, bool rightNotes);

// ---- Layout -------------------------------------------------------------------------------

struct LayoutInput {
    int width = 800;                                                     // the window's content
    int height = 600;                                                    // idem
    int memoDefHeight = 229, memoRefHeight = 88, memoNotesHeight = 100;  // current heights
    int stripHeight = 35;                                                // BarreOutilsHTML
    int captionHeight = 20;                                              // the field captions
    QSize findButton{24, 22};
    QSize save{120, 34}, cancel{100, 34};
    int extraWidth = 240;  // save-and-next or duplicate-again
    bool extra = false;    // one of those two stands beside save
    bool editorMode = false;
    bool tagsInColour = false;
};

struct Layout {
    QRect labelMot, champMot, checkVisible, strip, labelDef, memoDef, labelRef, memoRef, labelNotes,
        memoNotes, imgWellFit, champTag, labelTag, groupBoxTags;  // groupBoxTags: tags in colour only
    int popupTop = 68;      // PopupBalises, window coordinates, before the strip moves
    QRect textFieldDefaut;  // TextFieldDefautHTML, window coordinates, before the strip moves
    QRect findDef, replaceDef, lineDef, pictureDef, findRef, replaceRef, findNotes, replaceNotes;
    QRect pane;                                   // each of the three rich-text panes
    QRect saveButton, cancelButton, extraButton;  // extraButton: when there is one
};

// The gap left between the tag row and the bottom buttons where a narrow window puts them in
// the same columns.
inline constexpr int kTagRowGap = 5;

// The editor's places in window coordinates, from the width, the memo fields' current heights,
// editor mode and the tag option (the strip ends at its final left and width). Where the row of
// save, cancel and the extra button would reach under the tag field or its colour frame, the
// definition field is made shorter by what lifts the tag row kTagRowGap pixels above that row;
// the fields below it, the preview and the panes rise with it.
Layout layout(const LayoutInput &in);

// ---- Template definition ---------------------------------------------------------------

template <class WidthOf>
std::vector<std::pair<const char *, int>> attachmentLefts(int width, WidthOf widthOf) {
    static const struct {
        const char *name;
        const char *from;  // the right neighbour, null for the first
        int gap;           // pixels between this button and its neighbour
        bool samePlace;    // on the neighbour's place
    } chain[] = {{"JoueSon", nullptr, 1, false},         {"ArretSon", "JoueSon", 0, true},
                 {"DeleteSon", "JoueSon", 0, false},     {"OpenSon", "DeleteSon", 0, false},
                 {"SaveSon", "OpenSon", 0, false},       {"DeleteImage", "SaveSon", 5, false},
                 {"OpenImage", "DeleteImage", 0, false}, {"SaveImage", "OpenImage", 0, false},
                 {"AffichePDF", "SaveImage", 5, false},  {"DeletePDF", "AffichePDF", 0, false},
                 {"OpenPDF", "DeletePDF", 0, false},     {"SavePDF", "OpenPDF", 0, false}};
    std::vector<std::pair<const char *, int>> out;
    auto leftOf = [&out](const char *name) {
        for (const auto &p : out)
            if (QLatin1String(p.first) == QLatin1String(name)) return p.second;
        return 0;
    };
    for (const auto &b : chain) {
        const int right = b.from ? leftOf(b.from) : width;
        out.emplace_back(b.name, b.samePlace ? right : right - (widthOf(b.name) + b.gap));
    }
    return out;
}

}  // namespace mainwindow::entryeditor
