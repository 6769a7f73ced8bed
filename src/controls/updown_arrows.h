#pragma once
// A pair of small arrows stacked one above the other: up and down, each reported on a click.
#include <QWidget>

class QToolButton;

namespace controls {

class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget *parent = nullptr);
    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

Q_SIGNALS:
    void up();
    void down();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *up_;
    QToolButton *down_;
};

}  // namespace controls
