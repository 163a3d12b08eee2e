/*
 * Starts the search's time limit, reading each clock reading once, at construction.
 */
#include "plan/PlanTimeLimit.h"

#include "platform/Clock.h"

PlanTimeLimit::PlanTimeLimit(std::optional<double> limitSeconds)
    : m_limitSeconds(limitSeconds),
      m_startMinutes(platform::CurrentClock().UtcMinutes()),
      m_startMs(platform::CurrentClock().CoarseMonotonicMs()) {}
