#pragma once
// What the parts of a split plan search share while they run: the length of
// the longest prefix any of them holds (a bound on what is worth walking),
// the first part in walk order that found a complete plan, a request that
// all of them end (the time limit ran out, the program asked the search to
// stop, or a part failed), and the sets they examined, for the display bar.
// Lock-free: every part reads it once per candidate set; the display alone
// takes a lock, a few times a second.

#include "plan/SplitProgress.h"

#include <atomic>
#include <cstdint>
#include <limits>

class SubtreeShare {
public:
    explicit SubtreeShare(SplitProgress* progress = nullptr) : m_progress(progress) {}

    int LongestHeld() const { return m_longestHeld.load(std::memory_order_relaxed); }
    void Held(int length) {
        int longest = m_longestHeld.load(std::memory_order_relaxed);
        while (length > longest && !m_longestHeld.compare_exchange_weak(longest, length, std::memory_order_relaxed)) {
        }
    }

    // A complete plan in a part: every later part can change nothing.
    void Found(int part) {
        int first = m_firstFound.load(std::memory_order_relaxed);
        while (part < first && !m_firstFound.compare_exchange_weak(first, part, std::memory_order_relaxed)) {
        }
    }
    void EndAll() { m_endAll.store(true, std::memory_order_relaxed); }
    // A part saw the stop request, or failed: every part ends.
    void Stop() {
        m_stopped.store(true, std::memory_order_relaxed);
        EndAll();
    }
    void Fail() {
        m_failed.store(true, std::memory_order_relaxed);
        EndAll();
    }
    bool StopSeen() const { return m_stopped.load(std::memory_order_relaxed); }
    bool FailureSeen() const { return m_failed.load(std::memory_order_relaxed); }

    // Whether the part should end before its next set.
    bool GivesUp(int part) const {
        return part > m_firstFound.load(std::memory_order_relaxed) || m_endAll.load(std::memory_order_relaxed);
    }

    // Sets a part examined since it last told.
    void Examined(std::int64_t sets) {
        if (m_progress != nullptr) m_progress->Examined(sets, LongestHeld());
    }

private:
    SplitProgress* m_progress;
    std::atomic<int> m_longestHeld{0};
    std::atomic<int> m_firstFound{std::numeric_limits<int>::max()};
    std::atomic<bool> m_endAll{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_failed{false};
};
