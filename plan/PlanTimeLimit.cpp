#include "plan/PlanTimeLimit.h"

#include "platform/Clock.h"
#include "platform/UtcMinutes.h"

namespace {

constexpr std::int64_t kTimeLimitMinutes = 20;

}  // namespace

PlanTimeLimit::PlanTimeLimit(std::optional<double> limitSeconds)
    : m_limitSeconds(limitSeconds),
      m_startMinutes(platform::MinutesSinceEpoch(platform::CurrentClock().UtcNow())),
      m_startMs(platform::CurrentClock().MonotonicMs()) {}

bool PlanTimeLimit::Reached() const {
    const platform::Clock& clock = platform::CurrentClock();
    if (m_limitSeconds) return static_cast<double>(clock.MonotonicMs() - m_startMs) >= *m_limitSeconds * 1000;
    return platform::MinutesSinceEpoch(clock.UtcNow()) - m_startMinutes >= kTimeLimitMinutes;
}
