#pragma once
// The plan search's time limit: 20 whole clock minutes (UTC, seconds dropped,
// counted on across midnight and days), or, when a limit in seconds is given,
// that many seconds of monotonic time (for benchmarks and tests).

#include <cstdint>
#include <optional>

class PlanTimeLimit {
public:
    // Reads the clock: the limit runs from here.
    explicit PlanTimeLimit(std::optional<double> limitSeconds);

    bool Reached() const;

private:
    std::optional<double> m_limitSeconds;
    std::int64_t m_startMinutes;
    std::int64_t m_startMs;
};
