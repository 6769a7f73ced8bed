#pragma once
// Keeps the user's clicks and keys away from the program's windows while a long operation runs
// on the interface thread and hands control to the event loop between its steps. Esc is
// noted instead, for the operation to ask. Boxes shown modally meanwhile (a question to stop,
// an error) get their input as usual. The user closing a window is refused; the closing of
// one chosen window, by the user or by the program, can be handed to the operation instead.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace platform {

class InputGuard : public QObject {
    Q_OBJECT
public:
    explicit InputGuard(QObject *parent = nullptr);
    ~InputGuard() override;

    // True when Esc was pressed since the last call.
    bool escapePressed();
    // From now on, a request to close `window` does not close it: `onClose` is called instead
    // (for instance to ask whether to stop, then close the window once the operation ends).
    void holdClose(QWidget *window, std::function<void()> onClose);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool escape_ = false;
    QPointer<QWidget> held_;
    std::function<void()> onClose_;
};

}  // namespace platform
