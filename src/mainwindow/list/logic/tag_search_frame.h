#pragma once
// Where the frame of the nine tag colour buttons stands in the search by tag: right of the tag
// value field, reaching a little above the bottom bar, where it leaves the bar's other controls
// (the logo and the version line at its right end among them) uncovered and stays inside it;
// in a narrower window, in the row of the searched fields, which the search by tag hides.
#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

namespace mainwindow::tagsearch {

inline constexpr int kFieldGap = 4;  // between the value field and the frame
inline constexpr int kAboveBar = 6;  // how far the frame reaches above the bottom bar
inline constexpr int kHeight = 44;

struct FrameInput {
    QRect valueField;           // the tag value field, window coordinates
    QRect bottomBar;            // window coordinates
    QPoint fieldsRow;           // the top left of the searched fields' row, window coordinates
    int width = 366;            // the frame's width, kept
    int buttonHeight = 22;      // the colour buttons'
    std::vector<QRect> others;  // the bar's shown controls, window coordinates
};

struct Frame {
    QRect rect;                    // window coordinates
    std::optional<int> buttonTop;  // the buttons' top in the frame; none: they stay where they are
};

Frame frame(const FrameInput &in);

}  // namespace mainwindow::tagsearch
