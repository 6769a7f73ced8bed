/*
 * Gives the dial viewer its options and passes value changes on as either a short script refresh
 * or a full page rebuild.
 */
#include "controls/dialix_ctl.h"

#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

#include "controls/dialix_dkt.h"

namespace controls {

DialixCtl::DialixCtl(QWidget *parent) : QWidget(parent), gg_(new DialixDkt(this)) {
    resize(320, 240);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gg_);  // the viewer always fills the gauge
    Event_Open();
}

void DialixCtl::Event_Open() {
    // Set before Load, which reads the page's background colour through it.
    gg_->gg = this;
    gg_->Load();
}

void DialixCtl::Reload() { gg_->Reload(); }

void DialixCtl::UpdateValue(double value, double max) {
    options.value = value;
    bool rebuild = false;
    if (max > 0) {  // false for NaN too
        // Custom sectors can stretch to the maximum, so a new one needs them rebuilt.
        rebuild = !options.customLevel.isEmpty() && max != options.valueMax;
        options.valueMax = max;
    } else {
        max = options.valueMax;
    }
    gg_->gg = this;
    if (rebuild)
        gg_->Reload();
    else
        gg_->UpdateValue(value, max);
}

}  // namespace controls
