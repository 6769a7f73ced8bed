#pragma once
// Place of the dial gauge, a control that lives in src/controls. Until it is wired in, the
// window holds this plain container with the same name.
#include <QString>
#include <QWidget>

namespace mainwindow {

class GaugeSlot : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

}  // namespace mainwindow
