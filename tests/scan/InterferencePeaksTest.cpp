// The interfering carriers of a kept sweep, and how the sweep is kept.

#include "app/SweepSnapshot.h"
#include "scan/InterferencePeaks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A snapshot of the levels at 470.000, 470.025, ... MHz.
std::unique_ptr<SweepSnapshot> SnapshotOf(const std::vector<std::uint32_t>& levels) {
    auto snapshot = std::make_unique<SweepSnapshot>();
    // Point i lies at 470 + 0.025·i MHz, so index 2 is 470.050. This is how the expected peaks
    // below are read.
    for (std::size_t i = 0; i < levels.size(); ++i) snapshot->Append(levels[i], 470.0 + 0.025 * i);
    return snapshot;
}

TEST(InterferencePeaks, RunsAboveTheThresholdGiveTheirFirstHighestPoint) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> levels;
        std::vector<double> peaks;
    };
    // A run is a stretch of points strictly above 60, closed by the next point at 60 or below. Its
    // peak is the first point holding the run's highest level. For example, {61,61,70,70,61,60} is
    // one run over indices 0..4 with 70 first at index 2, giving 470.050. A run still open at the
    // last point gives nothing, and 0xFFFFFFFF counts as above 60 because levels compare unsigned.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"nothing above 60", {10, 60, 60, 59}, {}},
        {"one run, first of the equal highest", {61, 61, 70, 70, 61, 60}, {470.050}},
        {"a single point is a run", {60, 200, 60}, {470.025}},
        {"60 itself belongs to no run", {61, 60, 61, 60}, {470.000, 470.050}},
        {"a run open at the end gives no peak", {20, 90, 20, 80, 95}, {470.025}},
        {"raw levels compare unsigned", {0xFFFFFFFF, 5}, {470.000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindInterferencePeaks(*SnapshotOf(c.levels)), c.peaks) << c.name;
    }
}

TEST(InterferencePeaks, OnlyTheFirstTenRunsCount) {
    std::vector<std::uint32_t> levels;
    // Eleven runs of {100, 30} each. Run k starts at index 2k, so its peak is 470 + 0.05·k MHz,
    // which the expected (470000 + 50·i)/1000 spells out.
    for (int run = 0; run < 11; ++run) levels.insert(levels.end(), {100, 30});
    g_sweepSnapshot = *SnapshotOf(levels);
    // ExtractInterferencePeaks reads the global g_sweepSnapshot and also stores its result in
    // g_interferencePeaks and g_interferencePeakCount. It keeps ten peaks and drops the eleventh
    // run.
    const std::vector<double> peaks = ExtractInterferencePeaks();
    ASSERT_EQ(peaks.size(), 10u);
    EXPECT_EQ(g_interferencePeakCount, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(peaks[i], (470000 + 50 * i) / 1000.0);
        EXPECT_EQ(g_interferencePeaks[i], peaks[i]);
    }
    // A single ResetSweepSnapshot empties both the snapshot and the stored peak count.
    ResetSweepSnapshot();
    EXPECT_EQ(g_sweepSnapshot.count, 0);
    EXPECT_EQ(g_interferencePeakCount, 0);
}

TEST(SweepSnapshot, KeepsTheNearestKHzOnTheRasterBelowIt) {
    struct Case {
        double mhz;
        std::int32_t khz;
    };
    const Case cases[] = {
        {470.137, 470125}, {470.125, 470125}, {470.149, 470125}, {470.150, 470150},
        // A float sweep frequency just below a whole kHz still counts as it.
        {static_cast<float>(470.1), 470100}, {470.0999999, 470100}, {469.9996, 470000},
    };
    // The frequency is first rounded to the nearest whole kHz and then floored onto a 25 kHz
    // raster. So 470.137 becomes 470137 and then 470125, and the float 470.1, just under 470100
    // kHz, still rounds to 470100.
    for (const Case& c : cases) EXPECT_EQ(SnapshotRasterKHz(c.mhz), c.khz) << c.mhz;
}

TEST(SweepSnapshot, HoldsAtMost8192Points) {
    auto snapshot = std::make_unique<SweepSnapshot>();
    // Appends succeed up to SWEEP_SNAPSHOT_POINTS. The next one returns false and leaves count at
    // that capacity.
    for (int i = 0; i < SWEEP_SNAPSHOT_POINTS; ++i) ASSERT_TRUE(snapshot->Append(1, 470.0));
    EXPECT_FALSE(snapshot->Append(1, 470.0));
    EXPECT_EQ(snapshot->count, SWEEP_SNAPSHOT_POINTS);
}

}  // namespace
