#pragma once
// Conversions from floating point that are undefined when the value does not
// fit the target type. Values come from the database, the unit and the
// operator's typing, so NaN, infinities and absurd magnitudes all occur.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// The value without its fraction when that fits an int; nothing otherwise.
inline std::optional<int> TruncatedInt(double value) {
    // Both bounds are exact doubles; the truncated value is tested, so
    // 2147483647.9 still fits.
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::trunc(value);
    if (whole < static_cast<double>(std::numeric_limits<int>::min()) ||
        whole > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(whole);
}

// The value without its fraction, held within [low, high]; NaN gives low.
inline int ClampedInt(double value, int low, int high) {
    if (std::isnan(value)) return low;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(low), static_cast<double>(high)));
}

// A stored value as a float; one that is not finite or beyond a float's range
// reads as 0.
inline float StoredFloat(double value) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) return 0.0f;
    return static_cast<float>(value);
}
