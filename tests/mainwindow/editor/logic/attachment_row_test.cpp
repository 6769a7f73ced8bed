// The attachment row's places: the editor's twelve buttons at fixed places at the top right,
// with the widths the heading line leaves room for, and the reading row beside the alphabet
// bar or in a strip above the viewer.
#include "mainwindow/editor/logic/attachment_row.h"

#include <gtest/gtest.h>

#include <QHash>
#include <iterator>

namespace {

using namespace mainwindow::attachmentrow;

QHash<QString, QRect> places(const EditorRow &row) {
    QHash<QString, QRect> out;
    for (const auto &[name, rect] : row.buttons) out.insert(QString::fromLatin1(name), rect);
    return out;
}

TEST(AttachmentRow, EditorRowTakesItsOwnWidthsWhenTheHeadingKeepsItsRoom) {
    const struct {
        int width;
        int soundWidth, pictureWidth, showPdfWidth;
        int leftmost, headingWidth;
    } cases[] = {
        {1000, 40, 56, 44, 449, 350},  // 551 pixels of buttons
        {915, 40, 56, 44, 364, 350},   // just room for the heading
        {914, 32, 48, 36, 451, 350},   // one pixel less: the narrower widths (463 pixels)
        {800, 32, 48, 36, 337, 323},   // the smallest window: the heading gives up some width
    };
    for (const auto &c : cases) {
        const EditorRow row = editorRow(c.width);
        const auto at = places(row);
        ASSERT_EQ(at.size(), 12);
        EXPECT_EQ(at["JoueSon"], QRect(c.width - 1 - c.soundWidth, 0, c.soundWidth, kHeight)) << c.width;
        EXPECT_EQ(at["ArretSon"], at["JoueSon"]) << c.width;
        EXPECT_EQ(at["OpenImage"].width(), c.pictureWidth) << c.width;
        EXPECT_EQ(at["SavePDF"].width(), c.pictureWidth) << c.width;
        EXPECT_EQ(at["AffichePDF"].width(), c.showPdfWidth) << c.width;
        EXPECT_EQ(at["SavePDF"].left(), c.leftmost) << c.width;
        EXPECT_EQ(row.headingWidth, c.headingWidth) << c.width;
        // Nothing overlaps: neither two buttons (but stop and play) nor the heading.
        for (auto a = at.begin(); a != at.end(); ++a) {
            EXPECT_EQ(a->top(), 0);
            EXPECT_EQ(a->height(), kHeight);
            EXPECT_GE(a->left(), kHeadingLeft + row.headingWidth + kGap) << qPrintable(a.key());
            EXPECT_LE(a->right(), c.width - 2) << qPrintable(a.key());
            for (auto b = std::next(a); b != at.end(); ++b) {
                const bool playAndStop =
                    (a.key() + b.key()).contains("Joue") && (a.key() + b.key()).contains("Arret");
                if (!playAndStop) {
                    EXPECT_FALSE(a->intersects(*b)) << qPrintable(a.key() + " " + b.key());
                }
            }
        }
    }
}

TEST(AttachmentRow, ReadingRowBesideTheBarOrAboveTheViewer) {
    const struct {
        int rowLeft;
        bool barShown;
        int barRight, viewerTop;
        ReadingRow expected;
    } cases[] = {
        {755, true, 729, 35, {0, 35}},   // a 1000-pixel window: beside the bar
        {731, true, 729, 35, {0, 35}},   // one pixel free
        {730, true, 729, 35, {35, 71}},  // touching the bar: a strip of its own
        {555, true, 729, 35, {35, 71}},  // an 800-pixel window
        {755, false, 729, 1, {1, 37}},   // no bar: the viewer's top is taken
        {-1, true, 729, 35, {0, 35}},    // no button shown: the viewer keeps its place
    };
    for (const auto &c : cases) {
        const ReadingRow r = readingRow(c.rowLeft, c.barShown, c.barRight, c.viewerTop);
        EXPECT_EQ(r.buttonTop, c.expected.buttonTop) << c.rowLeft << " " << c.barShown;
        EXPECT_EQ(r.viewerTop, c.expected.viewerTop) << c.rowLeft << " " << c.barShown;
    }
}

}  // namespace
