#pragma once
// Waiting on a condition with the event loop running as the program's does, waiting for events
// between them: what the program does when it goes idle is done then (waitUntil, which hands
// the events over without ever waiting in the loop, never lets the program go idle).
#include <QEventLoop>
#include <QTimer>
#include <functional>

// False when the condition did not come within `timeoutMs`, a bound only a hang reaches.
inline bool runLoopUntil(const std::function<bool()> &condition, int timeoutMs = 90000) {
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    look.start(10);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}
