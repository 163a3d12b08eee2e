#pragma once
// Helpers for tests that need the UI thread's queue to run.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace testsupport {

// Runs the UI thread's queue until the condition holds or timeoutMs passes.
inline bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs everything queued for the UI thread so far.
inline void PumpPending() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace testsupport
