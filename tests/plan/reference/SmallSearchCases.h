#pragma once
// Random small plan searches, most of which the literal search ends by itself
// within a few thousand candidate sets: narrow bands, up to ten receivers and
// up to ten carriers in and around the band. The skipping search's tests and
// plan-compare draw from here.

#include "reference/SearchObservation.h"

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

}  // namespace plantest
