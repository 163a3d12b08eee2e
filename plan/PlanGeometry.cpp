#include "plan/PlanGeometry.h"


namespace {

std::optional<std::int32_t> TruncateToInt32(double value) {
    // Values in (-2^31 - 1, 2^31) truncate into range.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A value truncated to a multiple of 0.1 (value * 10, truncated, * 0.1).
std::optional<double> TruncateToTenths(double value) {
    const auto tenths = TruncateToInt32(value * 10);
    if (!tenths) return std::nullopt;
    return *tenths * 0.1;
}

}  // namespace

bool IsSupportedLevelCount(int m) {
    if (m >= 5 && m <= 20) return true;
    return m >= 22 && m <= kPlanMaxLevels && m % 2 == 0;
}

bool IsSupportedReceiverCount(int n) {
    return n > 0 && n <= kPlanMaxLevels && IsSupportedLevelCount(n + kPlanExtraLevels);
}

std::optional<PlanGeometry> ComputePlanGeometry(double a, double b, int m, std::span<const double> carriers) {
    if (!IsSupportedLevelCount(m) || carriers.size() > kPlanMaxCarriers) return std::nullopt;
    const int k = static_cast<int>(carriers.size());
    // With carriers the width is divided by m + k before m + 1; that can fall
    // just short of a tenth before the truncation.
    const double width = k == 0 ? (b - a) / (m + 1) : ((b - a) * (m + 1) / (m + k)) / (m + 1);
    const auto step = TruncateToTenths(width);
    if (!step) return std::nullopt;

    PlanGeometry geometry;
    geometry.levels = m;
    geometry.step = *step;

    // Running sum from A; a level that meets a carrier continues from it, and a
    // later carrier is compared with the moved position.
    double cur = a;
    const double w = geometry.step * 1.5;
    for (int i = 0; i < m; ++i) {
        for (const double f : carriers) {
            if (cur <= f && f < cur + w) cur = f;
        }
        const auto centre = TruncateToTenths(cur + geometry.step);
        if (!centre) return std::nullopt;
        geometry.centre[i] = *centre;
        cur = cur + geometry.step;
    }

    const double half = geometry.step * 500;
    for (int level = 0; level < m; ++level) {
        const auto lo = TruncateToInt32(geometry.centre[level] * 1000 - half);
        const auto hi = TruncateToInt32(geometry.centre[level] * 1000 + half);
        if (!lo || !hi) return std::nullopt;
        geometry.lo[level] = *lo;
        geometry.hi[level] = *hi;
    }
    return geometry;
}
