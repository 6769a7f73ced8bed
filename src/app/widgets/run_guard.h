#pragma once
// Keeps a window's own controls from acting while a long loop of that window runs on the
// interface thread and hands control back to the event loop: clicks, keys, wheel and shortcuts
// aimed at the window are dropped (boxes and dialogs the loop opens work as usual), Esc is
// recorded for the loop to poll, and a request to close the window is held back and handed to
// a callback.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace appui {

class RunGuard : public QObject {
public:
    // Guards `window` from now until the guard is destroyed. `onClose` is called when the user
    // asks to close the window meanwhile; the close itself does not happen.
    explicit RunGuard(QWidget *window, std::function<void()> onClose = {});
    ~RunGuard() override;
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

    // True when Esc was pressed (or stop() called) since the last call.
    bool takeEsc();
    // Makes the next takeEsc() answer true, as Esc would.
    void stop() { esc_ = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool aimsAtWindow(QObject *watched) const;
    QPointer<QWidget> window_;
    std::function<void()> onClose_;
    bool esc_ = false;
};

}  // namespace appui
