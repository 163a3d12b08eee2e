#pragma once
// The plan search's time limit: 20 whole clock minutes (UTC, seconds dropped,
// counted on across midnight and days), or, when a limit in seconds is given,
// that many seconds of monotonic time (for benchmarks and tests).

#include "platform/Clock.h"

#include <cstdint>
#include <optional>

class PlanTimeLimit {
public:
    // Reads the clock: the limit runs from here.
    explicit PlanTimeLimit(std::optional<double> limitSeconds);

    // Read once per candidate set: UtcMinutes and CoarseMonotonicMs are the
    // clock's cheap readings.
    bool Reached() const {
        const platform::Clock& clock = platform::CurrentClock();
        if (m_limitSeconds) {
            return static_cast<double>(clock.CoarseMonotonicMs() - m_startMs) >= *m_limitSeconds * 1000;
        }
        return clock.UtcMinutes() - m_startMinutes >= kTimeLimitMinutes;
    }

private:
    static constexpr std::int64_t kTimeLimitMinutes = 20;

    std::optional<double> m_limitSeconds;
    std::int64_t m_startMinutes;
    std::int64_t m_startMs;
};
