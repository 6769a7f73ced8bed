#pragma once
// The viewer inside the dial gauge: builds its page from the gauge's options, draws the dial
// once the page has loaded and moves the needle with one short script call.
#include <QPointer>

#include "platform/widgets/htmlviewer.h"

namespace controls {

class DialixCtl;

class DialixDkt : public platform::HTMLViewer {
    Q_OBJECT
public:
    explicit DialixDkt(QWidget *parent = nullptr);

    // The gauge whose options the page is built from (not owned).
    QPointer<DialixCtl> gg;
    bool isLoaded() const { return isLoaded_; }

    // Marks the page as wanted and loads it; the dial is drawn when it has loaded.
    virtual void Load();
    // Builds the page again and draws the dial at once and again when the page has loaded.
    virtual void Reload();
    // Moves the drawn dial; no effect before the dial exists.
    virtual void UpdateValue(double value, double max);

Q_SIGNALS:
    // The dial has been drawn after a page load.
    void Shown();

private:
    void Event_DocumentComplete(const QString &url);
    void loadHTML();
    void buildGauge();

    bool isLoaded_ = false;
};

}  // namespace controls
