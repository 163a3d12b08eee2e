#pragma once
// Wall and monotonic time behind one replaceable object, so that tests can
// step time instead of waiting for it.

#include <cstdint>

namespace platform {

struct UtcTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual std::int64_t MonotonicMs() const = 0;
    virtual UtcTime UtcNow() const = 0;
    // Whole UTC minutes since 1970-01-01 00:00, seconds dropped: the same as
    // MinutesSinceEpoch(UtcNow()), for callers that read it very often.
    virtual std::int64_t UtcMinutes() const;
    // MonotonicMs to within a few milliseconds, for callers that read it very
    // often and can live with that.
    virtual std::int64_t CoarseMonotonicMs() const { return MonotonicMs(); }
};

// The clock in force: the system clock unless a test installed its own.
const Clock& CurrentClock();

// Installs a clock (nullptr restores the system clock). The caller keeps
// ownership and must restore the system clock before the object goes.
void SetClock(const Clock* clock);

// A clock that only moves when told to; for tests.
class ManualClock : public Clock {
public:
    std::int64_t MonotonicMs() const override { return m_monotonicMs; }
    UtcTime UtcNow() const override { return m_utc; }
    void AdvanceMs(std::int64_t ms) { m_monotonicMs += ms; }
    void SetUtc(const UtcTime& utc) { m_utc = utc; }

private:
    std::int64_t m_monotonicMs = 1'000'000;
    UtcTime m_utc;
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock) { SetClock(&clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace platform
