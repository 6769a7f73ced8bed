/*
 * Ties one operation to the window's progress box: the constructor opens it, each step may refresh
 * it, and closing or destruction hides it. The state is shared through two window fields,
 * PourcentageEnCours for the share reached and EnPourcentage for the share last displayed.
 */
#include "mainwindow/progress_run.h"

#include <QCoreApplication>

#include "mainwindow/frmmain.h"

namespace mainwindow {

ProgressRun::ProgressRun(frmmain &window, qint64 mode, const QString &caption, qint64 total, double step)
    : window_(window), mode_(mode), caption_(caption), total_(total), step_(step) {
    run_.emplace(&window_);
    window_.EnPourcentage = 0;
    window_.PourcentageEnCours = 0;
    window_.InitialiseProgressionBox(mode_, caption_, false);
}

ProgressRun::~ProgressRun() { close(); }

void ProgressRun::show(qint64 done) {
    window_.PourcentageEnCours = percentDone(done, total_);
    if (progressRefreshDue(window_.PourcentageEnCours, window_.EnPourcentage, step_))
        window_.AfficheProgressionBox(mode_, caption_, false);
    QCoreApplication::processEvents();
}

bool ProgressRun::escapePressed() {
    QCoreApplication::processEvents();
    return run_ && run_->escapePressed();
}

void ProgressRun::close() {
    if (!open_) return;
    // Cleared first, so that a second call, such as the destructor's after an explicit close,
    // returns at once and leaves a box opened since then alone.
    open_ = false;
    run_.reset();
    window_.FermeProgressionBox(mode_, false);
}

void ProgressRun::holdClose(std::function<void()> onClose) {
    if (run_) run_->holdClose(std::move(onClose));
}

void ProgressRun::hideFrame() { window_.GroupBoxProgression()->hide(); }

double ProgressRun::percent() const { return window_.EnPourcentage; }

}  // namespace mainwindow
