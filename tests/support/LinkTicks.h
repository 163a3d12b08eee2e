#pragma once
// Time for the link's sequences in tests: the manual clock moves on in 10 ms
// steps and the link's exchanges tick at each, as the link's timer would.
// TickLink is one tick of that timer, for tests that run on real time
// without a link control (a dialog's own timer stops when it closes).

#include "link/LinkExchanges.h"
#include "platform/Clock.h"

namespace testsupport {

inline void RunLinkFor(platform::ManualClock& clock, int ms) {
    TheLinkExchanges().Tick(clock.MonotonicMs());
    for (int elapsed = 0; elapsed < ms; elapsed += 10) {
        clock.AdvanceMs(10);
        TheLinkExchanges().Tick(clock.MonotonicMs());
    }
}

inline void TickLink() { TheLinkExchanges().Tick(platform::CurrentClock().MonotonicMs()); }

}  // namespace testsupport
