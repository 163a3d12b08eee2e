#include "plan/PlanTimeLimit.h"

#include "platform/Clock.h"

namespace {

constexpr std::int64_t kTimeLimitMinutes = 20;

}  // namespace

// Read once per candidate set: UtcMinutes is the clock's cheap reading of
// MinutesSinceEpoch(UtcNow()).
PlanTimeLimit::PlanTimeLimit(std::optional<double> limitSeconds)
    : m_limitSeconds(limitSeconds),
      m_startMinutes(platform::CurrentClock().UtcMinutes()),
      m_startMs(platform::CurrentClock().MonotonicMs()) {}

bool PlanTimeLimit::Reached() const {
    const platform::Clock& clock = platform::CurrentClock();
    if (m_limitSeconds) return static_cast<double>(clock.MonotonicMs() - m_startMs) >= *m_limitSeconds * 1000;
    return clock.UtcMinutes() - m_startMinutes >= kTimeLimitMinutes;
}
