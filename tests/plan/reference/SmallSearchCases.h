#pragma once
// Random small plan searches, most of which the literal search ends by itself
// within a few thousand candidate sets: narrow bands, up to ten receivers and
// up to ten carriers in and around the band. The skipping search's tests and
// plan-compare draw from here.

#include "reference/SearchObservation.h"

#include "plan/PlanGeometry.h"

#include <algorithm>
#include <optional>
#include <random>

namespace plantest {

inline SearchCase RandomSmallSearch(std::mt19937_64& random) {
    const auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const auto oneIn = [&](int n) { return whole(1, n) == 1; };
    SearchCase c;
    c.a = whole(400, 800);
    c.n = whole(1, 10);
    c.b = c.a + whole(4, 6 + 2 * c.n);
    c.stepKhz = oneIn(10) ? 50 : oneIn(9) ? 200 : 100;
    c.guard = oneIn(10) ? 0.1 : oneIn(9) ? 0.3 : 0.2;
    const int kind = whole(0, 9);
    const int k = kind < 3 ? 0 : kind < 7 ? whole(1, 4) : whole(5, 10);
    const int tenths = static_cast<int>((c.b - c.a + 4) * 10);
    for (int j = 0; j < k; ++j) c.carriers.push_back(c.a - 2 + whole(0, tenths) * 0.1);
    return c;
}

// Random small searches whose carriers sit where they strike candidates:
// close together, on and just beside the edges of the levels' windows, off
// the 100-kHz raster, and above the band (their midpoints with the plan's
// frequencies fall inside it).
inline SearchCase RandomCarrierSearch(std::mt19937_64& random) {
    const auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    SearchCase c;
    c.a = whole(400, 800);
    c.n = whole(1, 8);
    c.b = c.a + whole(5, 7 + 2 * c.n);
    c.guard = whole(1, 8) == 1 ? 0.3 : 0.2;
    const std::optional<PlanGeometry> plain = ComputePlanGeometry(c.a, c.b, c.n + kPlanExtraLevels, {});
    const int k = whole(1, 6);
    for (int j = 0; j < k; ++j) {
        const int kind = whole(0, 5);
        double carrier = c.a + whole(0, static_cast<int>((c.b - c.a) * 1000)) * 0.001;
        if (kind == 0 && j > 0) {
            // Close to another carrier.
            carrier = c.carriers[static_cast<std::size_t>(whole(0, j - 1))] + whole(-600, 600) * 0.001;
        } else if (kind <= 2 && plain) {
            // On or beside a window's edge.
            const int level = whole(0, plain->levels - 1);
            const std::int32_t edge = whole(0, 1) == 0 ? plain->lo[level] : plain->hi[level];
            carrier = (edge + whole(-300, 300)) * 0.001;
        } else if (kind == 3) {
            // Above the band, within reach of its midpoints.
            carrier = c.b + whole(0, static_cast<int>((c.b - c.a) * 1000)) * 0.001;
        }
        c.carriers.push_back(carrier);
    }
    return c;
}

// Random small searches on a raster fine enough that a level's window holds
// 60 to 68 candidates: levels of up to 63 are followed candidate by
// candidate, wider ones are never ruled out.
inline SearchCase RandomWideWindowSearch(std::mt19937_64& random) {
    const auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    SearchCase c = RandomSmallSearch(random);
    const std::optional<PlanGeometry> geometry = ComputePlanGeometry(c.a, c.b, c.n + kPlanExtraLevels, c.carriers);
    if (geometry && geometry->levels > 0) {
        const std::int32_t width = geometry->hi[0] - geometry->lo[0];
        c.stepKhz = std::max(1, width / whole(59, 67));
    }
    return c;
}

}  // namespace plantest
