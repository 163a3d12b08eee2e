#pragma once
// A link's close carried to its end by timer 1, one tick per 100 ms of the
// link's clock, each tick timed on the real clock: a tick that waits for
// the database shows as a long one.

#include "link/LinkControl.h"
#include "platform/Clock.h"

#include <chrono>
#include <functional>

namespace testsupport {

struct TimedClose {
    bool ended = false;                      // the link closed within the ticks allowed
    std::chrono::milliseconds longestTick{0};  // real time of the longest tick
    int ticks = 0;
};

// Ticks until the link has closed, at most maxTicks. The first tick runs
// whatever the caller left pending (the Disconnect that begins the close)
// and is timed too; beforeTick runs before each with its number (from 0).
inline TimedClose TickTheCloseToItsEnd(LinkControl& control, platform::ManualClock& clock, int maxTicks,
                                        const std::function<void(int tick)>& beforeTick = {}) {
    TimedClose run;
    for (; run.ticks < maxTicks && (run.ticks == 0 || control.Closing()); ++run.ticks) {
        if (beforeTick) beforeTick(run.ticks);
        clock.AdvanceMs(LinkControl::PENDING_ACTION_PERIOD_MS);
        const auto start = std::chrono::steady_clock::now();
        control.OnPendingActionTimer();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (took > run.longestTick) run.longestTick = took;
    }
    run.ended = !control.Closing();
    return run;
}

}  // namespace testsupport
