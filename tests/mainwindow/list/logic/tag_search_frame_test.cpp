// The frame of the tag colour buttons in the search by tag: right of the value field where it
// covers none of the bottom bar's controls, else in the row of the searched fields.
#include "mainwindow/list/logic/tag_search_frame.h"

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::tagsearch;

// The bottom bar in a window `width` wide and 600 high, in the search by tag: the match kinds,
// the operator and the value field on its first row, the version line and the logo at its
// right end.
FrameInput barOf(int width) {
    FrameInput in;
    in.bottomBar = QRect(0, 550, width, 50);
    in.valueField = QRect(588, 555, 60, 22);
    in.fieldsRow = QPoint(84, 575);
    in.others = {QRect(84, 555, 120, 20),          QRect(234, 555, 102, 20),      QRect(354, 555, 100, 20),
                 QRect(466, 555, 79, 20),          QRect(546, 555, 40, 22),       in.valueField,
                 QRect(width - 140, 580, 134, 16), QRect(width - 84, 558, 78, 22)};
    return in;
}

TEST(TagSearchFrame, BesideTheValueFieldWhereItCoversNothingElseInTheSearchedFieldsRow) {
    const struct {
        int width;
        QRect expected;
        std::optional<int> buttonTop;
    } cases[] = {
        // Right of the value field, 6 pixels above the bar, 44 high, its width kept.
        {1280, QRect(652, 544, 366, 44), std::nullopt},
        // The version line starts right after the frame's last column, or on it.
        {1158, QRect(652, 544, 366, 44), std::nullopt},
        {1157, QRect(84, 575, 366, 25), 1},
        // Over the logo and past the bar's end (the smallest window).
        {1000, QRect(84, 575, 366, 25), 1},
        {800, QRect(84, 575, 366, 25), 1},
    };
    for (const auto &k : cases) {
        const Frame at = frame(barOf(k.width));
        EXPECT_EQ(at.rect, k.expected) << k.width;
        EXPECT_EQ(at.buttonTop, k.buttonTop) << k.width;
        for (const QRect &other : barOf(k.width).others) EXPECT_FALSE(other.intersects(at.rect)) << k.width;
    }
}

TEST(TagSearchFrame, StaysInsideTheBar) {
    // Nothing at the bar's right end: the frame still ends inside the bar.
    FrameInput in = barOf(1017);
    in.others.clear();
    EXPECT_EQ(frame(in).rect, QRect(84, 575, 366, 25));
    in.bottomBar.setWidth(1018);
    EXPECT_EQ(frame(in).rect, QRect(652, 544, 366, 44));
}

}  // namespace
