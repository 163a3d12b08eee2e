/*
 * Defines the sweep snapshot and the peak store. Each appended point has its MHz frequency
 * converted to a kHz value on the 25-kHz raster.
 */
#include "app/SweepSnapshot.h"

#include <cmath>

SweepSnapshot g_sweepSnapshot;
double g_interferencePeaks[INTERFERENCE_PEAK_LIMIT] = {};
int g_interferencePeakCount = 0;

std::int32_t SnapshotRasterKHz(double frequencyMHz) {
    // NaN, infinities and magnitudes above 2e6 MHz give 0, which keeps the kHz product inside
    // int32.
    if (!std::isfinite(frequencyMHz) || std::fabs(frequencyMHz) > 2.0e6) return 0;
    const auto khz = static_cast<std::int32_t>(std::llround(frequencyMHz * 1000.0));
    // Floor, also for a (nonsensical) negative frequency.
    const std::int32_t remainder = ((khz % SWEEP_RASTER_KHZ) + SWEEP_RASTER_KHZ) % SWEEP_RASTER_KHZ;
    return khz - remainder;
}

bool SweepSnapshot::Append(std::uint32_t level, double frequencyMHz) {
    // A count outside 0..8191 refuses the point instead of indexing past the arrays.
    if (count < 0 || count >= SWEEP_SNAPSHOT_POINTS) return false;
    levels[count] = level;
    frequenciesKHz[count] = SnapshotRasterKHz(frequencyMHz);
    ++count;
    return true;
}

void ResetSweepSnapshot() {
    g_sweepSnapshot.Clear();
    for (double& peak : g_interferencePeaks) peak = 0.0;
    g_interferencePeakCount = 0;
}
