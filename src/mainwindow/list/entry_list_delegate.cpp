/*
 * Paints one cell in up to three stages: background hook, text hook, standard drawing. A hook that
 * answers true ends the painting there. Each hook works between save and restore, clipped to the
 * cell and with its origin at the cell's corner, so its painter changes do not reach the next
 * stage.
 */
#include "mainwindow/list/entry_list_delegate.h"

#include <QPainter>

namespace mainwindow {

void EntryListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    const int row = index.row(), column = index.column();
    if (backgroundPaint) {
        painter->save();
        painter->setClipRect(option.rect);
        painter->translate(option.rect.topLeft());
        const bool done = backgroundPaint(painter, row, column);
        painter->restore();
        if (done) return;
    }
    QStyleOptionViewItem opt = option;
    if (textPaint) {
        painter->save();
        painter->setClipRect(option.rect);
        painter->translate(option.rect.topLeft());
        const QColor standard = opt.palette.color(QPalette::Text);
        painter->setPen(standard);
        const bool done = textPaint(painter, row, column, 2, option.rect.height() / 2);
        // The pen must be read before restore, which would bring the old one back. A changed
        // colour is carried over through the option's palette.
        const QColor chosen = painter->pen().color();
        painter->restore();
        if (done) return;
        if (chosen != standard) opt.palette.setColor(QPalette::Text, chosen);
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

}  // namespace mainwindow
