#pragma once
// The last band sweep that Multi Band Setup took, kept for the plan
// calculation, and the interfering peaks found in it. Written and read on the
// UI thread only: the dialog's timer fills it, Calculate reads it before its
// worker starts, so no lock is needed.

#include <cstdint>

constexpr int SWEEP_SNAPSHOT_POINTS = 8192;
constexpr int INTERFERENCE_PEAK_LIMIT = 10;
constexpr int SWEEP_RASTER_KHZ = 25;

struct SweepSnapshot {
    // Raw level byte of each point, as the sweep frame carried it.
    std::uint32_t levels[SWEEP_SNAPSHOT_POINTS] = {};
    // Whole kHz on the 25-kHz raster. Kept as integers: a float in MHz
    // read back through a truncation may lose one kHz.
    std::int32_t frequenciesKHz[SWEEP_SNAPSHOT_POINTS] = {};
    int count = 0;

    void Clear() { count = 0; }
    // Appends one point; false (nothing kept) once the snapshot is full.
    bool Append(std::uint32_t level, double frequencyMHz);
};

// The nearest whole kHz of a frequency in MHz, floored to the 25-kHz raster.
std::int32_t SnapshotRasterKHz(double frequencyMHz);

extern SweepSnapshot g_sweepSnapshot;
// Peak frequencies in MHz, in sweep order, and how many are held (0..10).
extern double g_interferencePeaks[INTERFERENCE_PEAK_LIMIT];
extern int g_interferencePeakCount;

// Empties the snapshot and the peak store.
void ResetSweepSnapshot();
