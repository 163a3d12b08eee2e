#include "plan/PlanTimeLimit.h"

#include "platform/Clock.h"

PlanTimeLimit::PlanTimeLimit(std::optional<double> limitSeconds)
    : m_limitSeconds(limitSeconds),
      m_startMinutes(platform::CurrentClock().UtcMinutes()),
      m_startMs(platform::CurrentClock().MonotonicMs()) {}

bool PlanTimeLimit::Reached() const {
    const platform::Clock& clock = platform::CurrentClock();
    if (m_limitSeconds) return static_cast<double>(clock.MonotonicMs() - m_startMs) >= *m_limitSeconds * 1000;
    return clock.UtcMinutes() - m_startMinutes >= kMinutes;
}
