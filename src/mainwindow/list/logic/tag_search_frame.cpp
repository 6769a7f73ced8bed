#include "mainwindow/list/logic/tag_search_frame.h"

namespace mainwindow::tagsearch {

Frame frame(const FrameInput &in) {
    const QRect beside(in.valueField.right() + 1 + kFieldGap, in.bottomBar.top() - kAboveBar, in.width,
                       kHeight);
    bool fits = beside.right() <= in.bottomBar.right();
    for (const QRect &other : in.others) fits = fits && !other.intersects(beside);
    if (fits) return {beside, std::nullopt};
    // The row down to the bar's foot, the buttons in its middle.
    const QRect row(in.fieldsRow.x(), in.fieldsRow.y(), in.width,
                    in.bottomBar.bottom() + 1 - in.fieldsRow.y());
    return {row, (row.height() - in.buttonHeight) / 2};
}

}  // namespace mainwindow::tagsearch
