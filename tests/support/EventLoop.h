#pragma once
// Helpers for tests that need the UI thread's queue to run.
//
// A wait on another thread ends on a state (a flag, a count, a frame the
// peer received); its limit is a fail-safe against a hang, never part of
// what is tested, so it is generous: a loaded machine may take seconds where
// an idle one takes milliseconds. What the UI thread was to show is read only
// after its queue has drained: a thread that posts its effect and then
// changes the state a test waits on leaves the effect still queued when the
// wait ends.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace testsupport {

// How long a wait on another thread, the test peer or the event loop may take
// before the test gives up on it.
constexpr int kFailSafeMs = 60000;

// Runs the UI thread's queue until the condition holds or timeoutMs passes.
inline bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = kFailSafeMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

namespace detail {

// Passes over the UI thread's events until one finds nothing to do: what was
// posted before the call has run, and what that posted in turn. Bounded, for
// a timer that is due at every pass.
inline void ProcessUntilIdle(QEventLoop::ProcessEventsFlags flags) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) return;
    for (int pass = 0; pass < 1000 && dispatcher->processEvents(flags); ++pass) {
    }
}

}  // namespace detail

// Runs everything queued for the UI thread so far (posted work, Qt's posted
// events, timers that are due), and what that queues in turn.
inline void PumpPending() { detail::ProcessUntilIdle(QEventLoop::AllEvents); }

// Runs the work other threads and the UI thread have posted to it so far, and
// what that posts in turn, but no timer: a test's readers call it before they
// read what the UI thread was to show, so that a read never comes before the
// posted effect while a timer that is due still waits for the test to run it.
inline void DrainPostedWork() { detail::ProcessUntilIdle(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers); }

}  // namespace testsupport
