/*
 * Computes where the attachment buttons stand while an entry is edited or read. For the editor,
 * attachmentLefts gives the left edges from a width function, and the rectangles are then built
 * with that same function, so that edges and widths agree. For reading, only the tops of the row
 * and of the viewer are chosen, from the numbers passed in.
 */
#include "mainwindow/editor/logic/attachment_row.h"

#include <QLatin1String>
#include <algorithm>

#include "mainwindow/editor/logic/entry_editor_layout.h"

namespace mainwindow::attachmentrow {

namespace {
bool isSound(const char *name) { return QLatin1String(name).endsWith(QLatin1String("Son")); }
bool isShowPdf(const char *name) { return QLatin1String(name) == QLatin1String("AffichePDF"); }
}  // namespace

int rowWidth(const char *name) { return isSound(name) ? 40 : isShowPdf(name) ? 44 : 56; }

int designWidth(const char *name) { return isSound(name) ? 32 : isShowPdf(name) ? 36 : 48; }

EditorRow editorRow(int width) {
    const int headingEnd = kHeadingLeft + kHeadingWidth + kGap;
    auto lefts = mainwindow::entryeditor::attachmentLefts(width, rowWidth);
    auto widthOf = rowWidth;
    const auto leftmost = [](const auto &row) {
        int left = row.front().second;
        for (const auto &b : row) left = std::min(left, b.second);
        return left;
    };
    if (leftmost(lefts) < headingEnd) {
        lefts = mainwindow::entryeditor::attachmentLefts(width, designWidth);
        widthOf = designWidth;
    }
    EditorRow row;
    for (const auto &[name, left] : lefts)
        row.buttons.emplace_back(name, QRect(left, 0, widthOf(name), kHeight));
    // With the leftmost button at 300, the heading gets 300 - 6 - 8 = 286 pixels; from 364 on it
    // has its full 350.
    row.headingWidth = std::clamp(leftmost(lefts) - kGap - kHeadingLeft, 0, kHeadingWidth);
    return row;
}

ReadingRow readingRow(int rowLeft, bool barShown, int barRight, int viewerTop) {
    if (rowLeft < 0) return {0, viewerTop};
    if (barShown && rowLeft > barRight + 1) return {0, viewerTop};
    return {viewerTop, viewerTop + kStripHeight};
}

}  // namespace mainwindow::attachmentrow
