#pragma once
// One long operation shown in the main window's progress box: opens the box, shows the share
// of the steps done (at most once per whole percent, or per step of more), lets the window
// repaint between steps while it holds the long run (app::LongRun: the user's clicks and keys
// kept away, Esc noted, the window neither closed nor deleted meanwhile), and closes the box at
// the end (or when destroyed).
//
//     mainwindow::ProgressRun run(*window, 2, caption, rowCount);
//     for (qint64 i = 0; i < rowCount; ++i) {
//         if (run.escapePressed() && askToStop()) break;
//         ...one row...
//         run.show(i + 1);
//     }
//     run.close();
#include <QString>
#include <functional>
#include <optional>

#include "app/widgets/long_run.h"

class frmmain;

namespace mainwindow {

class ProgressRun {
public:
    // mode: 1 dial, 2 bar, 3 busy bar, 4 status line in the search field. step: the rise of
    // the percentage (0, or 4 for large imports) above which the box is refreshed.
    ProgressRun(frmmain &window, qint64 mode, const QString &caption, qint64 total, double step = 0);
    ~ProgressRun();
    ProgressRun(const ProgressRun &) = delete;
    ProgressRun &operator=(const ProgressRun &) = delete;

    // Shows that `done` steps of the total are done, when that is a refresh's worth, then
    // hands control to the event loop once.
    void show(qint64 done);
    // True when Esc was pressed since the last call (pending events are handled first).
    bool escapePressed();
    // Closes the box; the user's input reaches the window again. Safe to call twice.
    void close();
    // Hides the frame at once (while a question about stopping is shown), without closing.
    void hideFrame();
    // While the run goes on, closing the window calls `onClose` instead of closing it. Without
    // it, the close waits for the end of the command.
    void holdClose(std::function<void()> onClose);

    double percent() const;

private:
    frmmain &window_;
    qint64 mode_;
    QString caption_;
    qint64 total_;
    double step_;
    bool open_ = true;
    std::optional<app::LongRun> run_;
};

}  // namespace mainwindow
