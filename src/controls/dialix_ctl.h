#pragma once
// The dial gauge: a container that holds one viewer drawing a dial from the options below,
// with the JustGage and Raphaël libraries installed beside the program.
#include <QWidget>

#include "controls/logic/gauge_page.h"

namespace controls {

class DialixDkt;

class DialixCtl : public QWidget {
    Q_OBJECT
public:
    explicit DialixCtl(QWidget *parent = nullptr);

    // The options of the dial; only Reload (and UpdateValue for the value and the maximum)
    // shows a change.
    GaugeOptions options;

    DialixDkt *gg() const { return gg_; }

    // Builds the page again from the options.
    void Reload();
    // Stores the value and, when max is positive, the maximum; moves the drawn dial (or draws
    // it again when custom sectors need the new maximum).
    void UpdateValue(double value, double max);

private:
    void Event_Open();

    DialixDkt *gg_;
};

}  // namespace controls
