#pragma once
// The interfering carriers of a kept sweep: every run of points above the
// threshold gives its highest point (the first of equal ones); a run still
// open at the end of the sweep gives none; only the first ten runs count.

#include "app/SweepSnapshot.h"

#include <cstdint>
#include <vector>

constexpr std::uint32_t INTERFERENCE_LEVEL_THRESHOLD = 60;  // raw level; -50 dB on the plot

// The peak frequencies in MHz (the kHz value / 1000, as the decimal reads), in sweep order.
std::vector<double> FindInterferencePeaks(const SweepSnapshot& snapshot);

// Fills g_interferencePeaks and g_interferencePeakCount from g_sweepSnapshot
// and returns the peaks. UI thread.
std::vector<double> ExtractInterferencePeaks();
