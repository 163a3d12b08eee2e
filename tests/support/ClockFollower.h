#pragma once
// Moves a manual clock on with real time, for runs against the test peer
// where the link's sequences wait their gaps on the program's clock while
// the peer answers in real time. CatchUp is called from a wait's condition.

#include "platform/Clock.h"

#include <QElapsedTimer>

#include <cstdint>

namespace testsupport {

class ClockFollower {
public:
    explicit ClockFollower(platform::ManualClock& clock) : m_clock(clock) { m_real.start(); }

    void CatchUp() {
        const std::int64_t now = m_real.elapsed();
        m_clock.AdvanceMs(now - m_followed);
        m_followed = now;
    }

private:
    platform::ManualClock& m_clock;
    QElapsedTimer m_real;
    std::int64_t m_followed = 0;
};

}  // namespace testsupport
