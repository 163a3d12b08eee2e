#pragma once
// Whole minutes of UTC wall time counted continuously across midnight, months
// and years, for limits measured in clock minutes.

#include "platform/Clock.h"

#include <cstdint>

namespace platform {

// Minutes since 1970-01-01 00:00 UTC; seconds are dropped.
std::int64_t MinutesSinceEpoch(const UtcTime& time);

// Whole seconds since 1970-01-01 00:00 UTC on the clock in force, for
// elapsed times shown in whole seconds.
std::int64_t UtcSecondsNow();

}  // namespace platform
