#pragma once
// What the parts of a split plan search share while they run: the length of
// the longest prefix any of them holds (a bound on what is worth walking),
// the first part in walk order that found a complete plan, and a request
// that all of them end (the time limit ran out). Lock-free: every part reads
// it once per candidate set.

#include <atomic>
#include <limits>

class SubtreeShare {
public:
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

    // Whether the part should end before its next set.
    bool GivesUp(int part) const {
        return part > m_firstFound.load(std::memory_order_relaxed) || m_endAll.load(std::memory_order_relaxed);
    }

private:
    std::atomic<int> m_longestHeld{0};
    std::atomic<int> m_firstFound{std::numeric_limits<int>::max()};
    std::atomic<bool> m_endAll{false};
};
