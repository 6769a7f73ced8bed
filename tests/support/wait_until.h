#pragma once
// Waiting on a condition in GoogleTest tests while the event loop runs (the QTRY_ macros report
// to QTest, not here).
#include <QElapsedTimer>
#include <QTest>
#include <functional>

// How long a test waits for the web engine, a printer or another process before it calls the
// wait a failure: only a bound for what would otherwise hang, so generous that a machine
// loaded by other builds never reaches it (ctest's time limit still ends a test that hangs).
constexpr int kSlowWaitMs = 90000;

inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QTest::qWait(10);
    }
    return true;
}
