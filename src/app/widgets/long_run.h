#pragma once
// A long run on the interface thread (a copy, a deletion, a restore, an import, an export, a
// converter's run) that hands control to the event loop between its steps. While one is held:
//  - the user's clicks and keys are kept from the windows and Esc is noted
//    (platform::InputGuard); boxes the run shows get their input as usual;
//  - its window (the main window unless told) does not close: a request to close it (its close
//    box, the quit command or its key, the program or the session ending) goes to the run's own
//    handler when it gave one (holdClose), and is otherwise kept and carried out once the last
//    run has ended and control is back in the event loop the command was started from;
//  - no window is deleted: the deferred deletion of a window waits for that same moment.
// Runs nest: the innermost run of the window that gave a handler is asked.
//
//     app::LongRun run;                 // at the command, around its loop
//     ...copy, QCoreApplication::processEvents() between the items...
//     if (run.closeRequested()) ...     // skip what only matters if the program goes on
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/widgets/input_guard.h"
#include "platform/work_tick.h"

class QWidget;

namespace app {

class LongRun : public QObject {
public:
    explicit LongRun(QWidget *window = nullptr);
    ~LongRun() override;
    LongRun(const LongRun &) = delete;
    LongRun &operator=(const LongRun &) = delete;

    // True while a run is held anywhere in the program.
    static bool going();
    // True when Esc was pressed since the last call.
    bool escapePressed();
    // From now on a request to close the window calls `onClose` instead (for instance its stop
    // question); the run then closes the window itself when it wants to, once it has ended.
    void holdClose(std::function<void()> onClose);
    // True once a close of the window (or the program's quitting) was asked during this run.
    bool closeRequested() const { return closeRequested_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isQuitKey(QObject *watched, QEvent *event) const;
    void closeAsked();

protected:
    // The close of the window is carried out once the last run has ended.
    void closeOnceEnded();

private:
    platform::InputGuard input_;  // first: this run's own filter is installed after it, so runs first
    QPointer<QWidget> window_;
    std::function<void()> onClose_;
    bool closeRequested_ = false;
};

// What shows the work of a ShownWork: the main window's progress box, given by that window
// while it lives. `show` shows the box with the caption (or puts the new caption in it) and
// repaints it; `hide` takes it away.
struct WorkDisplay {
    std::function<void(const QString &caption)> show;
    std::function<void()> hide;
};
void setWorkDisplay(WorkDisplay display);
// The same for work that tells how far it is (platform::workShare): the box with the caption and
// the percentage done. Without it, such work shows as the other work does.
using WorkShareDisplay = std::function<void(const QString &caption, int percent)>;
void setWorkShareDisplay(WorkShareDisplay display);

// A long run whose work is seen as it goes: at each tick of the work (platform::workTick: the
// whole-file copy, the reading of a checksum, the engine's check of a file opened alone, the
// reading of a headword list) the progress box shows the step and the file's name, with the
// percentage done where the work tells it, and the windows repaint. The box goes when
// the outermost such run ends. No timer of the program runs at a tick.
//
// Where stopping loses nothing, the run asks whether to stop (askToStopChecks): at a tick of a
// check the user may stop (platform::StoppableCheck), Esc pressed since the last tick asks the
// question, followed by the name of the file checked; Yes stops the checks of the work
// (platform::stopChecks), No lets them go on. Esc during the rest of the work (the copies, the
// reading of checksums) does nothing: stopping there would lose the copy.
class ShownWork : public LongRun {
public:
    explicit ShownWork(QWidget *window = nullptr);
    ~ShownWork() override;

    // From now on Esc during a check asks `question` under `title` (the outermost run that
    // asks gives them); with `closeAsks`, so does a request to close the window during a check.
    // The close itself waits for the end of the run as always, and is carried out then; a
    // request while the question is up asks nothing more.
    void askToStopChecks(const QString &title, const QString &question, bool closeAsks = false);
    // From now on Esc at any tick of the work, copies included, stops it at once with no
    // question: its checks end (platform::stopChecks), and the work, which looks at
    // platform::checksStopped() between its steps, ends there. For work that loses nothing
    // wherever it stops and whose stop means that nothing is to be done.
    void stopOnEscape() { stopOnEscape_ = true; }

private:
    void tick(platform::WorkStep step, const QString &file);
    void askWhetherToStop(const QString &file);

    bool stopOnEscape_ = false;
    QString title_, question_;
    platform::WorkTicks ticks_;
};

}  // namespace app
