/*
 * Turns a kept sweep into peak frequencies in one pass, tracking the highest point of the open
 * run.
 */
#include "scan/InterferencePeaks.h"

#include <algorithm>

std::vector<double> FindInterferencePeaks(const SweepSnapshot& snapshot) {
    std::vector<double> peaks;
    const int count = std::clamp(snapshot.count, 0, SWEEP_SNAPSHOT_POINTS);
    int best = -1;  // index of the open run's highest point; -1 while no run is open
    for (int i = 0; i < count; ++i) {
        if (snapshot.levels[i] > INTERFERENCE_LEVEL_THRESHOLD) {
            if (best < 0 || snapshot.levels[i] > snapshot.levels[best]) best = i;
            continue;
        }
        // A run closes at its first point not above the threshold. For example, levels 50, 70, 80,
        // 80, 40 give one peak, at index 2.
        if (best < 0) continue;
        if (static_cast<int>(peaks.size()) < INTERFERENCE_PEAK_LIMIT)
            peaks.push_back(snapshot.frequenciesKHz[best] / 1000.0);
        best = -1;
    }
    return peaks;
}

std::vector<double> ExtractInterferencePeaks() {
    const std::vector<double> peaks = FindInterferencePeaks(g_sweepSnapshot);
    g_interferencePeakCount = 0;
    for (const double peak : peaks) g_interferencePeaks[g_interferencePeakCount++] = peak;
    return peaks;
}
