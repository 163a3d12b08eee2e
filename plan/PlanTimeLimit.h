#pragma once
// The plan search's time limit: whole UTC clock minutes since the search
// began (seconds dropped, counted on across midnight), or monotonic time
// against a limit in seconds when one was given (benchmarks).

#include <cstdint>
#include <optional>

class PlanTimeLimit {
public:
    static constexpr std::int64_t kMinutes = 20;

    explicit PlanTimeLimit(std::optional<double> limitSeconds);

    // Reads the clock once.
    bool Reached() const;

private:
    std::optional<double> m_limitSeconds;
    std::int64_t m_startMinutes;
    std::int64_t m_startMs;
};
