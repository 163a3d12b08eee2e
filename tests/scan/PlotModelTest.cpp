// The plot's data and mappings as tables: geometry, coordinates at and past
// the ranges, what AddValue stores in each mode, capacities, markers, sample
// picks and the "Set Frequency" value.

#include "scan/PlotModel.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A model laid out like a 750 x 400 control: plot area x 46..741, y 5..367,
// trace baseline 317.
class PlotModelTest : public testing::Test {
protected:
    // InitBuffers(1) runs after SetClientSize, so each test starts with step-1 buffers sized to
    // the 695-pixel plot width and with no data.
    PlotModelTest() {
        plot.SetClientSize(750, 400);
        plot.InitBuffers(1);
    }
    // Every sample has level -50 on series 1 and goes wherever the current display mode puts it;
    // the sample search test relies on the fixture's default mode storing them as samples.
    void AddSamples(std::initializer_list<float> mhz) {
        for (float f : mhz) plot.AddValue(1, -50.0f, f);
    }
    PlotModel plot;
};

// Width is 741 - 46 = 695 and height is 367 - 5 = 362. The history holds 1024 samples per pixel.
// Step 2 gives 695 / 2 = 347 trace points, with the half dropped.
TEST_F(PlotModelTest, GeometryFollowsTheClientSize) {
    EXPECT_EQ(plot.m_plotLeft, 46);
    EXPECT_EQ(plot.m_plotRight, 741);
    EXPECT_EQ(plot.m_plotTop, 5);
    EXPECT_EQ(plot.m_plotBottom, 367);
    EXPECT_EQ(plot.m_plotWidth, 695);
    EXPECT_EQ(plot.m_plotHeight, 362);
    EXPECT_EQ(plot.Baseline(), 317);
    EXPECT_EQ(plot.m_traceCapacity, 695);
    EXPECT_EQ(plot.m_historyCapacity, 695 * 1024);
    plot.InitBuffers(2);
    EXPECT_EQ(plot.m_traceCapacity, 347);
    plot.InitBuffers(0);  // a step below 1 counts as 1
    EXPECT_EQ(plot.m_xStep, 1);
    EXPECT_EQ(plot.m_traceCapacity, 695);
}

// The range -10..90 spans baseline 317 up to top 5: 312 px per 100, or 3.12 per unit. So 40 gives
// 317 - 50 * 3.12 = 161, and -20 gives 317 + 31.2 = 348.2, below the baseline. TraceY only limits
// the top; low levels pass through.
TEST_F(PlotModelTest, LevelsMapToYAndPastTheTopStayAbove) {
    plot.SetRanges(-10.0f, 90.0f, 0, 16);
    struct Case {
        double level;
        double y;
    };
    for (const Case c : {Case{-10, 317}, Case{90, 5}, Case{40, 161}, Case{-20, 348.2},
                         // above the range: above the plot top, not folded back into it
                         Case{100, -26.2}, Case{120, -88.6}}) {
        EXPECT_NEAR(plot.LevelToY(c.level), c.y, 1e-9) << c.level;
        EXPECT_NEAR(plot.TraceY(c.level), std::max(c.y, 5.0), 1e-9) << c.level;  // traces stop at the top edge
    }
}

// FreqToX is 46 + (f - 470) / 392 * 695, so 666 lands halfway. FreqInRange includes both ends.
// With min equal to max, each mapping falls to its low edge instead of dividing by zero.
TEST_F(PlotModelTest, FrequenciesMapToXAndEmptyRangesDoNotDivide) {
    plot.SetRanges(-90.0f, 10.0f, 470, 862);
    EXPECT_DOUBLE_EQ(plot.FreqToX(470), 46);
    EXPECT_DOUBLE_EQ(plot.FreqToX(862), 741);
    EXPECT_DOUBLE_EQ(plot.FreqToX(666), 46 + 695 / 2.0);
    EXPECT_TRUE(plot.FreqInRange(862));
    EXPECT_FALSE(plot.FreqInRange(862.001));
    EXPECT_FALSE(plot.FreqInRange(469.999));

    plot.SetRanges(5.0f, 5.0f, 600, 600);
    EXPECT_DOUBLE_EQ(plot.FreqToX(600), 46);
    EXPECT_DOUBLE_EQ(plot.LevelToY(5), 317);
    EXPECT_DOUBLE_EQ(plot.CursorFrequency(400), 600);
}

TEST_F(PlotModelTest, AddValueStoresByDisplayMode) {
    plot.SetRanges(-90.0f, 10.0f, 0, 16);
    plot.EnableSeries(1, true);

    // Scan clamps each level to the current level range and extends the window end by one per
    // sample.
    plot.SetDisplayMode(PlotModel::kScan);
    plot.AddValue(1, 30.0f, 600.0f);    // clamped to the top
    plot.AddValue(1, -120.0f, 600.5f);  // clamped to the bottom
    EXPECT_EQ(plot.m_pointCount, 2);
    EXPECT_FLOAT_EQ(plot.m_levels[0], 10.0f);
    EXPECT_FLOAT_EQ(plot.m_levels[1], -90.0f);
    EXPECT_EQ(plot.m_windowStart, 0);
    EXPECT_EQ(plot.m_windowEnd, 2);

    // Series n uses index n - 1 in m_series and m_historyCount.
    plot.AddValue(2, 7.5f, 0.0f);  // series 2 goes to its trend, not the samples
    EXPECT_EQ(plot.m_pointCount, 2);
    EXPECT_EQ(plot.m_historyCount[1], 1);
    EXPECT_FLOAT_EQ(plot.m_series[1][0], 7.5f);

    // This empties the samples so the spectrum store starts again at index 0.
    plot.InitBuffers(1);
    plot.SetDisplayMode(PlotModel::kSpectrum);
    plot.AddValue(1, 30.0f, 600.0f);  // unclamped, window untouched
    EXPECT_EQ(plot.m_pointCount, 1);
    EXPECT_FLOAT_EQ(plot.m_levels[0], 30.0f);
    EXPECT_EQ(plot.m_windowEnd, 0);

    // With the range not fixed, a history-mode value raises m_levelMax from 10 to 150, yet no
    // sample or history entry is kept.
    plot.SetDisplayMode(PlotModel::kHistory);
    plot.SetFixedRange(false);
    plot.AddValue(1, 150.0f, 600.0f);  // stores nothing, still widens
    EXPECT_EQ(plot.m_pointCount, 1);
    EXPECT_EQ(plot.m_historyCount[0], 0);
    EXPECT_FLOAT_EQ(plot.m_levelMax, 150.0f);

    plot.AddValue(5, -500.0f, 600.0f);  // no such series: nothing at all
    plot.AddValue(0, -500.0f, 600.0f);
    EXPECT_FLOAT_EQ(plot.m_levelMin, -90.0f);
    EXPECT_EQ(plot.m_pointCount, 1);

    // With the range fixed, a value of 200 no longer widens m_levelMax past the set 100.
    plot.SetRanges(0.0f, 100.0f, 0, 16);  // fixes the range again
    plot.AddValue(2, 200.0f, 0.0f);
    EXPECT_FLOAT_EQ(plot.m_levelMax, 100.0f);
}

// The setup puts in data, settings and a peak index. After InitBuffers the counts, window and peak
// (-1) are reset, while the markers, band, titles, mode and frequency range remain.
TEST_F(PlotModelTest, InitBuffersEmptiesDataButKeepsSettings) {
    plot.SetRanges(-110.0f, 10.0f, 470, 862);
    plot.SetSeriesTitle(1, "RF1:");
    plot.AddMarker(500.0);
    plot.m_bandLow = 480;
    plot.m_bandHigh = 490;
    plot.SetDisplayMode(PlotModel::kScan);
    plot.AddValue(1, -50.0f, 500.0f);
    plot.AddValue(3, 20.0f, 0.0f);
    plot.m_peakIndex = 0;

    plot.InitBuffers(1);
    EXPECT_EQ(plot.m_pointCount, 0);
    EXPECT_EQ(plot.m_windowStart, 0);
    EXPECT_EQ(plot.m_windowEnd, 0);
    EXPECT_EQ(plot.m_historyCount[2], 0);
    EXPECT_EQ(plot.m_peakIndex, -1);
    EXPECT_EQ(plot.m_markerCount, 1);
    EXPECT_EQ(plot.m_bandHigh, 490);
    EXPECT_EQ(plot.m_seriesTitle[0], "RF1:");
    EXPECT_EQ(plot.m_displayMode, PlotModel::kScan);
    EXPECT_EQ(plot.m_freqMax, 862);
}

// Capacity + 1 values overflow the trend by one. The trend holds the newest at index 0, so the
// oldest, 0.75, is gone and index capacity - 1 holds 1.75. The history is far below its 695 * 1024
// limit and keeps all of them as integers.
TEST_F(PlotModelTest, TrendsKeepTheNewestFirstAndHistoriesKeepEverySample) {
    plot.SetDisplayMode(PlotModel::kTrends);
    const int capacity = plot.m_traceCapacity;
    for (int i = 0; i <= capacity; ++i) plot.AddValue(1, i + 0.75f, 0.0f);
    EXPECT_FLOAT_EQ(plot.m_series[0][0], capacity + 0.75f);
    EXPECT_FLOAT_EQ(plot.m_series[0][capacity - 1], 1.75f);  // the first sample fell off
    EXPECT_EQ(plot.m_historyCount[0], capacity + 1);
    EXPECT_EQ(plot.m_history[0][0], 0);  // truncated toward zero, still first
    EXPECT_EQ(plot.m_history[0][capacity], capacity);
}

// After capacity + 3 values the history stays at capacity. The three oldest (0, 1, 2) are dropped,
// so it runs from 3 to capacity + 2.
TEST(PlotModelCapacity, AFullHistoryDropsItsOldestSample) {
    PlotModel plot;
    plot.SetClientSize(17, 400);  // 16 pixels wide: 16 x 1024 samples
    plot.InitBuffers(1);
    plot.SetDisplayMode(PlotModel::kTrends);
    ASSERT_EQ(plot.m_historyCapacity, 16 * 1024);
    for (int i = 0; i < plot.m_historyCapacity + 3; ++i) plot.AddValue(2, static_cast<float>(i), 0.0f);
    EXPECT_EQ(plot.m_historyCount[1], plot.m_historyCapacity);
    EXPECT_EQ(plot.m_history[1][0], 3);
    EXPECT_EQ(plot.m_history[1].back(), plot.m_historyCapacity + 2);
}

// The sample after the capacity is reached is dropped rather than overwriting, so the last stored
// level stays 1.0.
TEST_F(PlotModelTest, SamplesPastTheCapacityAreIgnored) {
    plot.SetDisplayMode(PlotModel::kSpectrum);
    for (int i = 0; i < PlotModel::kSampleCapacity; ++i) plot.AddValue(1, 1.0f, 1.0f);
    plot.AddValue(1, 2.0f, 2.0f);
    EXPECT_EQ(plot.m_pointCount, PlotModel::kSampleCapacity);
    EXPECT_FLOAT_EQ(plot.m_levels.back(), 1.0f);
}

// Only the first 64 markers are kept, so index 63 holds 470 + 63 = 533. Colour indices 64 and -1
// change nothing, and marker 0 keeps its 0xFF000000 colour.
TEST_F(PlotModelTest, MarkersStopAtSixtyFourAndStrayColourIndicesAreIgnored) {
    for (int i = 0; i < 70; ++i) plot.AddMarker(470.0 + i);
    EXPECT_EQ(plot.m_markerCount, PlotModel::kMaxMarkers);
    EXPECT_DOUBLE_EQ(plot.m_markerFreqs[63], 533.0);
    plot.SetMarkerColor(63, 0xFF00FF00);
    plot.SetMarkerColor(64, 0xFFFF0000);
    plot.SetMarkerColor(-1, 0xFFFF0000);
    EXPECT_EQ(plot.m_markerColors[63], 0xFF00FF00u);
    EXPECT_EQ(plot.m_markerColors[0], 0xFF000000u);
}

// Titles are cut to 260 characters and the unit to 35.
TEST_F(PlotModelTest, SeriesNumbersOutsideOneToFourAreIgnored) {
    plot.EnableSeries(0, true);
    plot.EnableSeries(5, true);
    plot.SetSeriesTitle(5, "X");
    for (bool on : plot.m_seriesEnabled) EXPECT_FALSE(on);
    plot.EnableSeries(4, true);
    EXPECT_TRUE(plot.m_seriesEnabled[3]);
    plot.SetSeriesTitle(1, std::string(300, 'a'));
    plot.SetUnit(std::string(50, 'u'));
    EXPECT_EQ(plot.m_seriesTitle[0].size(), 260u);
    EXPECT_EQ(plot.m_unit.size(), 35u);
}

// For samples 600.00, 600.25 and 600.50, a cursor at 600.10 picks index 1, the first at or above
// it. Cursors below the first sample or above the last pick nothing.
TEST_F(PlotModelTest, SampleSearchPicksTheSampleAtOrFirstAboveTheCursor) {
    AddSamples({600.00f, 600.25f, 600.50f});
    struct Case {
        double cursor;
        std::optional<int> pick;
    };
    for (const Case c : {Case{600.10, 1}, Case{600.50, 2}, Case{600.00, 0}, Case{600.25, 1}, Case{599.99, {}},
                         Case{600.51, {}}}) {
        EXPECT_EQ(plot.FindSample(c.cursor, 0, plot.m_pointCount - 1), c.pick) << c.cursor;
    }
    EXPECT_EQ(plot.FindSample(600.10, 0, 100), 1);  // never past the samples held
}

// Samples run 600..629 MHz, so the window 10..20 covers 610..620. A cursor at 604.5 lies outside
// it and picks nothing, while 614.5 picks 615 at index 15.
TEST_F(PlotModelTest, ScanPicksOnlyInsideTheSampleWindow) {
    plot.SetDisplayMode(PlotModel::kScan);
    for (int i = 0; i < 30; ++i) plot.AddValue(1, -50.0f, 600.0f + i);
    plot.m_windowStart = 10;
    plot.m_windowEnd = 20;
    const auto [first, last] = plot.PickRange();
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 20);
    EXPECT_EQ(plot.FindSample(604.5, first, last), std::nullopt);
    EXPECT_EQ(plot.FindSample(614.5, first, last), 15);
    plot.m_windowEnd = 30;  // a window end of the point count stops at the last sample
    EXPECT_EQ(plot.PickRange().second, 29);
}

// The plot area counts its edge pixels as inside: x 46..741, y 5..367.
TEST_F(PlotModelTest, InsideTestIncludesTheEdges) {
    EXPECT_TRUE(plot.IsInside(46, 5));
    EXPECT_TRUE(plot.IsInside(741, 367));
    EXPECT_FALSE(plot.IsInside(45, 100));
    EXPECT_FALSE(plot.IsInside(100, 368));
}

// The text is the level and the frequency to three decimals, with the unit after the level and
// "MHz" after the frequency. An index past the point count gives an empty string.
TEST_F(PlotModelTest, SampleTextReadsLevelUnitAndFrequency) {
    plot.SetUnit("dB");
    plot.SetDisplayMode(PlotModel::kSpectrum);
    plot.AddValue(1, -62.5f, 606.25f);
    EXPECT_EQ(plot.SampleText(0), "-62.500dB:606.250MHz");
    EXPECT_EQ(plot.SampleText(1), "");
}

// "Set Frequency" at x: samples at `low` and `high`, the cursor between them
// picks `high`.
struct SetFrequencyCase {
    // The mode is an int so that raw display modes can be passed through SetDisplayMode.
    int mode;
    float low, high;
    int freqMin;
    int x;
    // An empty value expects no frequency to be posted.
    std::optional<long> khz;
};

// Gives each parameter a readable name in failure output.
void PrintTo(const SetFrequencyCase& c, std::ostream* out) {
    *out << "mode " << c.mode << ", " << c.low << " to " << c.high << " MHz, x " << c.x;
}

class SetFrequencyTest : public PlotModelTest, public testing::WithParamInterface<SetFrequencyCase> {};

// Samples are stored in scan or spectrum mode first, since trends and history do not keep them as
// samples. Then the mode under test is set. The range spans one MHz from freqMin, so x maps to
// freqMin + (x - 46) / 695.
TEST_P(SetFrequencyTest, PostsTheRoundedKhzOfThePick) {
    const SetFrequencyCase c = GetParam();
    plot.SetRanges(-90.0f, 10.0f, c.freqMin, c.freqMin + 1);
    plot.SetDisplayMode(c.mode == PlotModel::kScan ? PlotModel::kScan : PlotModel::kSpectrum);
    plot.AddValue(1, -50.0f, c.low);
    plot.AddValue(1, -50.0f, c.high);
    plot.SetDisplayMode(c.mode);
    plot.m_lastMouseX = c.x;
    EXPECT_EQ(plot.SetFrequencyKhz(), c.khz);
}

// For the same 606.2373 MHz pick, scan expects 606225 and spectrum expects 606237.
INSTANTIATE_TEST_SUITE_P(
    Modes, SetFrequencyTest,
    testing::Values(
        // x 199 is 606.2201 MHz: the pick is 606.2373 MHz.
        SetFrequencyCase{PlotModel::kScan, 606.2f, 606.2373f, 606, 199, 606225},
        SetFrequencyCase{PlotModel::kSpectrum, 606.2f, 606.2373f, 606, 199, 606237},
        // x 220 is 470.2504 MHz: the pick is 470.300 MHz, just below in single precision.
        SetFrequencyCase{PlotModel::kScan, 470.2f, 470.3f, 470, 220, 470300},
        SetFrequencyCase{PlotModel::kSpectrum, 470.2f, 470.3f, 470, 220, 470300},
        // No sample under the cursor (x 741 is 471 MHz): the cursor frequency.
        SetFrequencyCase{PlotModel::kScan, 470.2f, 470.3f, 470, 741, 471000},
        SetFrequencyCase{PlotModel::kTrends, 470.2f, 470.3f, 470, 220, std::nullopt},
        SetFrequencyCase{PlotModel::kHistory, 470.2f, 470.3f, 470, 220, std::nullopt},
        // A negative frequency is no frequency to send.
        SetFrequencyCase{PlotModel::kScan, 470.2f, 470.3f, -5, 46, 0}));

TEST_F(PlotModelTest, PeakMustLieBelowThePointCountAndInsideTheWindow) {
    plot.SetRanges(-90.0f, 10.0f, 600, 610);
    plot.SetDisplayMode(PlotModel::kScan);
    for (int i = 0; i < 10; ++i) plot.AddValue(1, -50.0f, 600.0f + i);
    struct Case {
        int peak, windowStart, windowEnd;
        bool visible;
    };
    for (const Case c : {Case{5, 0, 10, true}, Case{-1, 0, 10, false}, Case{10, 0, 10, false},
                         Case{500, 0, 1000, false}, Case{5, 6, 10, false}, Case{5, 0, 4, false}}) {
        plot.m_peakIndex = c.peak;
        plot.m_windowStart = c.windowStart;
        plot.m_windowEnd = c.windowEnd;
        EXPECT_EQ(plot.PeakVisible(), c.visible) << c.peak << " " << c.windowStart << ".." << c.windowEnd;
    }
}

// Nine labels step (862 - 470) / 8 = 49 MHz. Scan gives the inner labels one decimal, and spectrum
// keeps them whole. In the mode loop, mode 2 draws the axis only with m_historyAxis set, and mode
// 1 does not draw it even then.
TEST_F(PlotModelTest, XAxisLabelsByMode) {
    plot.SetRanges(-90.0f, 10.0f, 470, 862);
    plot.SetDisplayMode(PlotModel::kScan);
    const std::vector<std::string> scan{"470", "519.0", "568.0", "617.0", "666.0", "715.0", "764.0", "813.0", "862"};
    const std::vector<std::string> spectrum{"470", "519", "568", "617", "666", "715", "764", "813", "862"};
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(plot.XAxisLabel(k), scan[k]);
    plot.SetDisplayMode(PlotModel::kSpectrum);
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(plot.XAxisLabel(k), spectrum[k]);

    struct Case {
        int mode;
        bool historyAxis, drawn;
    };
    for (const Case c : {Case{0, false, true}, Case{3, false, true}, Case{1, true, false}, Case{2, false, false},
                         Case{2, true, true}}) {
        plot.SetDisplayMode(c.mode);
        plot.m_historyAxis = c.historyAxis;
        EXPECT_EQ(plot.DrawsXAxis(), c.drawn) << c.mode;
    }
}

// The range is the lowest and highest value over the enabled series, widened by 10 on each side.
// Series 1 alone (20, 30) gives 10..40, and adding series 2 (-5, 80) gives -15..90.
TEST_F(PlotModelTest, HistoryStripRangeSpansTheEnabledSeries) {
    plot.SetDisplayMode(PlotModel::kTrends);
    for (float v : {20.0f, 30.0f}) plot.AddValue(1, v, 0.0f);
    for (float v : {-5.0f, 80.0f}) plot.AddValue(2, v, 0.0f);
    plot.EnableSeries(1, true);
    EXPECT_EQ(plot.HistoryStripRange(), std::make_pair(10.0, 40.0));
    plot.EnableSeries(2, true);
    EXPECT_EQ(plot.HistoryStripRange(), std::make_pair(-15.0, 90.0));
    plot.EnableSeries(1, false);  // without series 1 the search starts from 0
    plot.EnableSeries(2, false);
    EXPECT_EQ(plot.HistoryStripRange(), std::make_pair(-10.0, 10.0));
}

// Each of these sizes leaves no plot area, including 750 x 50, which is wide enough but too short.
TEST(PlotModelSize, AControlTooSmallHasNoPlotArea) {
    PlotModel plot;
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{20, 20}, std::pair{750, 50}}) {
        plot.SetClientSize(w, h);
        plot.InitBuffers(1);
        EXPECT_FALSE(plot.HasPlotArea()) << w << "x" << h;
    }
    plot.SetClientSize(0, 0);
    plot.InitBuffers(1);
    plot.SetDisplayMode(PlotModel::kTrends);
    // At 0 x 0 the buffers have no capacity.
    plot.AddValue(1, 1.0f, 0.0f);  // no capacity: nothing stored, nothing broken
    EXPECT_EQ(plot.m_historyCount[0], 0);
    // Restoring a normal size and calling InitBuffers brings the plot area back.
    plot.SetClientSize(750, 400);
    plot.InitBuffers(1);
    EXPECT_TRUE(plot.HasPlotArea());
}

}  // namespace
