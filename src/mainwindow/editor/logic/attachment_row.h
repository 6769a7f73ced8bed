#pragma once
// Where the attachment buttons stand: one row at the top right of the window, 34 pixels high
// in a strip 36 high, so that they cover neither the entry's fields nor the alphabet bar.
// The editor lays out all twelve at fixed places (a button that appears never moves another);
// reading shows at most five, packed from the right edge.
#include <QRect>
#include <utility>
#include <vector>

namespace mainwindow::attachmentrow {

inline constexpr int kHeight = 34;
inline constexpr int kStripHeight = 36;
inline constexpr int kHeadingLeft = 8;  // the editor's heading line
inline constexpr int kHeadingWidth = 350;
inline constexpr int kGap = 6;  // between the heading and the row

// The buttons' widths: the row's own (40 for the sound's, 56 for the picture's and the PDF's,
// 44 for showing the PDF) and the narrower design widths (32, 48, 36).
int rowWidth(const char *name);
int designWidth(const char *name);

struct EditorRow {
    std::vector<std::pair<const char *, QRect>> buttons;  // the twelve, top 0
    int headingWidth = kHeadingWidth;                     // what is left to the heading line
};

// The editor's row in a window `width` wide: the row's own widths when they leave the heading
// its full width, else the design widths; the heading line gets what the row leaves it.
EditorRow editorRow(int width);

struct ReadingRow {
    int buttonTop = 0;
    int viewerTop = 0;  // the definition viewer's top edge
};

// Reading: the row whose leftmost shown button starts at rowLeft (-1: no button shown) stands
// at top 0 when the alphabet bar is shown and ends before it; otherwise it takes a strip at the
// top of the definition column and the viewer starts below that strip. viewerTop: the viewer's
// top edge without a row.
ReadingRow readingRow(int rowLeft, bool barShown, int barRight, int viewerTop);

}  // namespace mainwindow::attachmentrow
