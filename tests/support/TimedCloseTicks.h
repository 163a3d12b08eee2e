#pragma once
// A link's close carried to its end by timer 1, one tick per 100 ms of the
// link's clock. Whether a tick waited for the database's lock is told by
// LockWaits.h, not by the real time it took.

#include "link/LinkControl.h"
#include "platform/Clock.h"

#include <functional>

namespace testsupport {

struct TimedClose {
    bool ended = false;  // the link closed within the ticks allowed
    int ticks = 0;
};

// Ticks until the link has closed, at most maxTicks. The first tick runs
// whatever the caller left pending (the Disconnect that begins the close);
// beforeTick runs before each with its number (from 0).
inline TimedClose TickTheCloseToItsEnd(LinkControl& control, platform::ManualClock& clock, int maxTicks,
                                        const std::function<void(int tick)>& beforeTick = {}) {
    TimedClose run;
    for (; run.ticks < maxTicks && (run.ticks == 0 || control.Closing()); ++run.ticks) {
        if (beforeTick) beforeTick(run.ticks);
        clock.AdvanceMs(LinkControl::PENDING_ACTION_PERIOD_MS);
        control.OnPendingActionTimer();
    }
    run.ended = !control.Closing();
    return run;
}

}  // namespace testsupport
