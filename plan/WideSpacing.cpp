/*
 * A nested scan over candidate pairs; with fewer than three candidates no pair is tested and it
 * returns -1.
 */
#include "plan/WideSpacing.h"

int FindWideSpacedPairInScanOrder(const double* candidates, int count) {
    for (int a = 0; a + 1 < count; ++a) {
        for (int b = a + 1; b + 1 < count; ++b) {
            if (IsWideSpacing(candidates[a], candidates[b])) return b;
        }
    }
    return -1;
}
