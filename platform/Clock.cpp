/*
 * Puts the system's time behind the replaceable Clock interface: steady_clock for monotonic time,
 * the kernel's coarse clock for cheap reads, and time() for UTC. A process-wide atomic pointer
 * holds the clock in force; SetClock swaps it and CurrentClock reads it, so every caller sees
 * whichever clock was installed last.
 */
#include "platform/Clock.h"

#include "platform/UtcMinutes.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    std::int64_t MonotonicMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // The kernel's last tick: no hardware counter is read.
    std::int64_t CoarseMonotonicMs() const override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
    }
    UtcTime UtcNow() const override {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        gmtime_r(&now, &parts);
        return UtcTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    }
    // POSIX time has no leap seconds: a minute is 60 of its seconds.
    std::int64_t UtcMinutes() const override {
        const std::int64_t seconds = std::time(nullptr);
        // Floors toward minus infinity, so times before 1970 still count whole minutes back: -1 s
        // gives minute -1, not 0.
        return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
    }
};

const SystemClock g_systemClock;
std::atomic<const Clock*> g_clock{&g_systemClock};

}  // namespace

std::int64_t Clock::UtcMinutes() const { return MinutesSinceEpoch(UtcNow()); }

const Clock& CurrentClock() { return *g_clock.load(); }

// A null argument falls back to the system clock, so CurrentClock never dereferences null.
void SetClock(const Clock* clock) { g_clock.store(clock != nullptr ? clock : &g_systemClock); }

}  // namespace platform
