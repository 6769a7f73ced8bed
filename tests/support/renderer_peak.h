#pragma once
// For the tests of the viewer's memory ceiling: the peak of the viewer's renderer as the test
// sees it, looked at every few milliseconds while the test's event loop runs, and a safety net of
// the test's own, so that a viewer whose ceiling fails ends the test, not the machine.
#include <sys/types.h>

#include <QObject>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <csignal>

#include "platform/process_memory.h"
#include "platform/widgets/htmlviewer.h"

namespace testsupport {

class RendererPeak {
public:
    // Past `safety` bytes, the test ends the renderer itself (endedBySafety() then tells).
    RendererPeak(platform::HTMLViewer *viewer, qint64 safety) : viewer_(viewer), safety_(safety) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { sample(); });
        timer_.start(10);
    }

    void sample() {
        if (!viewer_->page()) return;
        const qint64 pid = viewer_->page()->renderProcessPid();
        peak_ = std::max(peak_, platform::peakResidentBytes(pid));
        if (platform::residentBytes(pid) > safety_ && platform::isOwnDescendant(pid) &&
            ::kill(pid_t(pid), SIGKILL) == 0)
            endedBySafety_ = true;
    }
    // Takes a peak told by the viewer itself (its last look at a renderer it ended).
    void note(qint64 bytes) { peak_ = std::max(peak_, bytes); }

    qint64 peak() const { return peak_; }
    bool endedBySafety() const { return endedBySafety_; }

private:
    platform::HTMLViewer *viewer_;
    qint64 safety_;
    qint64 peak_ = 0;
    bool endedBySafety_ = false;
    QTimer timer_;
};

}  // namespace testsupport
