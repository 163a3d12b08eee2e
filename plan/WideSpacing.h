#pragma once
// Candidates exactly 11,000 MHz apart: the pair test both walks of the plan
// search run before the intermodulation check.

#include <cmath>
#include <cstdint>

// Two frequencies (MHz) exactly 11,000 MHz apart, by the truncated kHz of
// their double difference.
constexpr std::int32_t kWideSpacingKhz = 11000000;
inline bool IsWideSpacing(double earlier, double later) {
    const double spacing = (later - earlier) * 1000;
    return std::fabs(spacing) < 2147483648.0 && static_cast<std::int32_t>(spacing) == kWideSpacingKhz;
}

// The later index b of the first pair found exactly 11,000 MHz apart (later
// minus earlier, in truncated kHz), scanning a = 0, 1, ... outermost and
// b = a + 1, ... inside; pairs whose later member is the last candidate are
// passed over. -1 when there is none. An index of k (the carriers' count) or
// less is the carriers' conflict.
int FindWideSpacedPairInScanOrder(const double* candidates, int count);
