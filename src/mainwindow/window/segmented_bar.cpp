/*
 * Lays checkable buttons side by side and keeps at most one of them checked. A user's press and a
 * call of click() take the same path: the segment is selected, then segmentClicked is emitted.
 * setSelected changes the selection without that signal. Segments are only ever added, so an index
 * stays valid for the life of the bar.
 */
#include "mainwindow/window/segmented_bar.h"

#include <QToolButton>

#include "mainwindow/window/logic/dynamic_menu_items.h"

namespace mainwindow {

SegmentedBar::SegmentedBar(QWidget *parent) : QWidget(parent) {}

void SegmentedBar::addSegment(const QString &title, int width) {
    auto *b = new QToolButton(this);
    b->setText(menus::literalCaption(title));
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    // The new segment starts where the others end: after widths 20, 25 and 30 it is placed at 75.
    int left = 0;
    for (QToolButton *s : segments_) left += s->width();
    b->setGeometry(left, 0, width, height());
    const int index = int(segments_.size());
    connect(b, &QToolButton::clicked, this, [this, index] { click(index); });
    segments_.push_back(b);
    titles_.push_back(title);
    // A child added to a parent already on screen stays hidden until shown.
    b->show();
}

QString SegmentedBar::title(int index) const {
    return index >= 0 && index < segmentCount() ? titles_[size_t(index)] : QString();
}

void SegmentedBar::setTitle(int index, const QString &title) {
    if (index < 0 || index >= segmentCount()) return;
    titles_[size_t(index)] = title;
    segments_[size_t(index)]->setText(menus::literalCaption(title));
}

void SegmentedBar::setSegmentEnabled(int index, bool enabled) {
    if (index >= 0 && index < segmentCount()) segments_[size_t(index)]->setEnabled(enabled);
}

bool SegmentedBar::isSegmentEnabled(int index) const {
    return index >= 0 && index < segmentCount() && segments_[size_t(index)]->isEnabled();
}

int SegmentedBar::segmentWidth(int index) const {
    return index >= 0 && index < segmentCount() ? segments_[size_t(index)]->width() : 0;
}

bool SegmentedBar::isSelected(int index) const {
    return index >= 0 && index < segmentCount() && segments_[size_t(index)]->isChecked();
}

// Selecting clears the others; deselecting touches only this segment. Selecting an index out of
// range, such as -1, leaves none selected.
void SegmentedBar::setSelected(int index, bool selected) {
    for (int i = 0; i < segmentCount(); ++i)
        if (i == index)
            segments_[size_t(i)]->setChecked(selected);
        else if (selected)
            segments_[size_t(i)]->setChecked(false);
}

int SegmentedBar::selectedIndex() const {
    for (int i = 0; i < segmentCount(); ++i)
        if (segments_[size_t(i)]->isChecked()) return i;
    return -1;
}

void SegmentedBar::sizeToFit() {
    int width = 0;
    for (QToolButton *s : segments_) width += s->width();
    resize(width, height());
}

void SegmentedBar::resizeEvent(QResizeEvent *) {
    for (QToolButton *s : segments_) s->resize(s->width(), height());
}

void SegmentedBar::click(int index) {
    // Covers an index out of range as well, which counts as not enabled.
    if (!isSegmentEnabled(index)) return;
    // Qt has already toggled the button when the user presses it, so pressing the selected segment
    // unchecks it; this checks it again.
    setSelected(index, true);
    Q_EMIT segmentClicked(index);
}

}  // namespace mainwindow
