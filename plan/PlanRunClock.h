#pragma once
// When the running plan calculation began and whether it has ended, so that
// the display bar can show a long search at work: the bar's position follows
// the longest part of a plan accepted so far and may stand still for minutes.
// The calculation's worker writes, the bar reads; times are the program
// clock's monotonic milliseconds.

#include <cstdint>
#include <mutex>
#include <string>

class PlanRunClock {
public:
    enum class Phase { Idle, Searching, Done };

    struct State {
        Phase phase = Phase::Idle;
        std::int64_t elapsedMs = 0;  // up to now while searching, the whole run once done
    };

    void Started(std::int64_t monotonicMs);
    void Finished(std::int64_t monotonicMs);
    void Reset();

    State At(std::int64_t nowMs) const;

private:
    mutable std::mutex m_mutex;
    Phase m_phase = Phase::Idle;
    std::int64_t m_startedMs = 0;
    std::int64_t m_finishedMs = 0;
};

// What the bar says: "Searching... 1:23" while the search runs, "Done in
// 1:58" once it has ended, nothing before the first calculation.
std::string PlanRunText(const PlanRunClock::State& state);

// The clock of the program's one calculation.
extern PlanRunClock g_planRunClock;
