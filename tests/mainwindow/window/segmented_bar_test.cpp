// The segments of the alphabet bar draw their titles as they are: "&" is a sign, not the mark
// of a shortcut, and a click on its segment still gives it.
#include "mainwindow/window/segmented_bar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QToolButton>

namespace {

QImage drawn(QWidget *w) { return w->grab().toImage(); }

}  // namespace

TEST(SegmentedBar, AnAmpersandSegmentDrawsItsSign) {
    mainwindow::SegmentedBar bar;
    bar.resize(200, 24);
    bar.addSegment(QStringLiteral("&"), 24);
    bar.addSegment(QString(), 24);
    bar.addSegment(QStringLiteral("A"), 24);
    bar.addSegment(QStringLiteral("&A"), 24);
    bar.show();
    const QList<QToolButton *> buttons = bar.findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_NE(drawn(buttons[0]), drawn(buttons[1])) << "the \"&\" segment is drawn blank";
    EXPECT_NE(drawn(buttons[3]), drawn(buttons[2])) << "\"&A\" is drawn as \"A\"";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(buttons[i]->shortcut().isEmpty()) << i;

    EXPECT_EQ(bar.title(0), QStringLiteral("&"));
    EXPECT_EQ(bar.title(3), QStringLiteral("&A"));
    QSignalSpy clicked(&bar, &mainwindow::SegmentedBar::segmentClicked);
    buttons[0]->click();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
    EXPECT_EQ(bar.title(bar.selectedIndex()), QStringLiteral("&"));

    bar.setSelected(0, false);
    bar.setTitle(1, QStringLiteral("&"));
    EXPECT_EQ(bar.title(1), QStringLiteral("&"));
    EXPECT_EQ(drawn(buttons[1]), drawn(buttons[0]));
}
