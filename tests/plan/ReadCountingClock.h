#pragma once
// A clock for plan tests whose monotonic milliseconds move on by one on every
// reading, from any thread: a search's time limit in seconds runs out after
// a thousand readings a second, a few thousand candidate sets, whatever the
// machine.

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

namespace plantest {

class ReadCountingClock : public platform::Clock {
public:
    std::int64_t MonotonicMs() const override { return m_reads.fetch_add(1, std::memory_order_relaxed); }
    platform::UtcTime UtcNow() const override { return platform::UtcTime{2026, 12, 16, 12, 0, 0}; }

private:
    mutable std::atomic<std::int64_t> m_reads{0};
};

}  // namespace plantest
