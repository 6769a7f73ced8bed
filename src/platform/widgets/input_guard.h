#pragma once
// Keeps the user's clicks and keys away from the program's windows while a long operation runs
// on the interface thread and hands control to the event loop between its steps. Esc is
// noted instead, for the operation to ask. Boxes shown modally meanwhile (a question to stop,
// an error) get their input as usual. The user closing a window is refused. A long run holds
// one through app::LongRun, which also keeps its window from closing and windows from being
// deleted meanwhile.
#include <QObject>

namespace platform {

class InputGuard : public QObject {
    Q_OBJECT
public:
    explicit InputGuard(QObject *parent = nullptr);
    ~InputGuard() override;

    // True when Esc was pressed since the last call.
    bool escapePressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool escape_ = false;
};

}  // namespace platform
