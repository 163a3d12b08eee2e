#pragma once
// The display bar while a split plan search runs. Every part adds the sets it
// examined, a batch at a time; each time the sets of all parts together pass
// a multiple of kPlanSetsBetweenDisplays, the bar is given the longest prefix
// any part holds, as the one-thread walk shows its own every so many sets.
// The first walker's sink is called under a lock, from the thread whose sets
// passed the mark; nothing else calls it until the parts have ended.

#include "plan/PlanSearchSink.h"

#include <atomic>
#include <cstdint>
#include <mutex>

// While a long search runs, the display is brought up to date every so many
// candidate sets (a power of two; a few times a second on one thread).
constexpr std::int64_t kPlanSetsBetweenDisplays = std::int64_t{1} << 19;

class SplitProgress {
public:
    // `candidates`: the frequencies of a complete set, carriers included;
    // `setsSoFar`: the sets examined before the split.
    SplitProgress(PlanSearchSink& sink, int candidates, std::int64_t setsSoFar)
        : m_sink(sink), m_candidates(candidates), m_sets(setsSoFar) {}

    void Examined(std::int64_t sets, int longestHeld);

    std::int64_t Sets() const { return m_sets.load(std::memory_order_relaxed); }

private:
    PlanSearchSink& m_sink;
    const int m_candidates;
    std::atomic<std::int64_t> m_sets;
    std::mutex m_mutex;
    int m_shown = -1;
};
