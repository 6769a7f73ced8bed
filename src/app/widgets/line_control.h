#pragma once
// A line drawn on a window between two points given in the window's coordinates: the frame
// lines of the borderless windows.
#include <QColor>
#include <QPoint>
#include <QWidget>

class LineControl : public QWidget {
public:
    explicit LineControl(QWidget *window);

    QColor LineColor() const { return color_; }
    void setLineColor(const QColor &color);
    int BorderWidth() const { return width_; }
    void setBorderWidth(int width);
    QPoint start() const { return start_; }
    QPoint end() const { return end_; }
    void setEndPoints(QPoint start, QPoint end);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
    QColor color_{Qt::black};
    int width_ = 1;
    QPoint start_, end_;
};
