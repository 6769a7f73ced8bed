/*
 * Draws a line as a mouse-transparent child widget; new end points or widths refit its geometry, a
 * new colour only repaints.
 */
#include "app/widgets/line_control.h"

#include <QPainter>

LineControl::LineControl(QWidget *window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    place();
}

void LineControl::setLineColor(const QColor &color) {
    color_ = color;
    update();
}

void LineControl::setBorderWidth(int width) {
    width_ = qMax(1, width);
    place();
}

void LineControl::setEndPoints(QPoint start, QPoint end) {
    start_ = start;
    end_ = end;
    place();
}

// The widget covers the line's bounding box, widened by the pen on every side.
void LineControl::place() {
    // Half the pen rounded down, plus one: width 3 gives 2, covering the 1.5 pixels each side.
    const int pad = width_ / 2 + 1;
    setGeometry(QRect(start_, end_).normalized().adjusted(-pad, -pad, pad, pad));
    update();
}

void LineControl::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(QPen(color_, width_, Qt::SolidLine, Qt::FlatCap));
    // End points are in the window's coordinates; subtracting pos() makes them the widget's own.
    painter.drawLine(start_ - pos(), end_ - pos());
}
