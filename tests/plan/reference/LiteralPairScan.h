#pragma once
// The reference's own test for candidates 11,000 MHz apart, written out as
// the search states it: pairs a < b with a outermost and b inside, both
// ascending; the first pair whose truncated kHz spacing (later minus earlier)
// is 11,000,000 counts, except that a pair whose later member is the last
// candidate sets nothing and the scan goes on. Without carriers only sets of
// 14 or more levels are tested.

#include <cstdint>

namespace plantest {

// The later index b of the first pair that counts, or -1.
inline int LiteralWidePairScan(const double* candidates, int count, int carriers, int levels) {
    if (carriers == 0 && levels < 14) return -1;
    for (int a = 0; a <= count - 2; ++a) {
        for (int b = a + 1; b <= count - 1; ++b) {
            const double spacing = (candidates[b] - candidates[a]) * 1000;
            // Outside 32 bits the truncated value cannot be 11,000,000.
            if (!(spacing > -2147483648.0 && spacing < 2147483648.0)) continue;
            if (static_cast<std::int32_t>(spacing) != 11000000) continue;
            if (b == count - 1) continue;
            return b;
        }
    }
    return -1;
}

}  // namespace plantest
