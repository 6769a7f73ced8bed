#pragma once
// Waiting on a condition in GoogleTest tests while the event loop runs (the QTRY_ macros report
// to QTest, not here).
#include <QElapsedTimer>
#include <QTest>
#include <functional>

inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QTest::qWait(10);
    }
    return true;
}
