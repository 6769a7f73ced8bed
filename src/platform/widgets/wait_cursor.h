#pragma once
// The wait pointer for the life of the object. Message boxes want the standard pointer back:
// release() gives it back before one shows, resume() takes the wait pointer again after it.
#include <QGuiApplication>

namespace platform {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void release() {
        if (active_) QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }
    void resume() {
        if (!active_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        active_ = true;
    }

private:
    bool active_ = true;
};

}  // namespace platform
