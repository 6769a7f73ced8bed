#pragma once
// Painting of the entry list's cells: a background hook paints the cell first, a text hook may
// choose the text colour (the painter's pen), then the list draws the cell as usual unless a
// hook answered true.
#include <QStyledItemDelegate>
#include <functional>

namespace mainwindow {

class EntryListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // (painter at the cell's top-left corner, row, column) -> true when the hook drew all.
    std::function<bool(QPainter *, int row, int column)> backgroundPaint;
    // (painter, row, column, x, y of the text) -> true when the hook drew the text itself.
    std::function<bool(QPainter *, int row, int column, int x, int y)> textPaint;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

}  // namespace mainwindow
