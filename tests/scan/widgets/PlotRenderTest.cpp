// Offscreen renderings of the plot in every display mode with real-looking
// data, saved to the test artifacts; pixels and colour counts are asserted
// where they show a fault (clipping, drawing with no data).

#include "scan/CPlotCtrl.h"
#include "scan/PlotPainter.h"
#include "tests/support/PlotNoise.h"
#include "tests/support/WidgetInput.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kSpectrumColour = 0xFFA3D5CE;
constexpr QRgb kMarkerColour = 0xFF00FF00;
constexpr QRgb kRed = 0xFFFF0000;

bool Near(QRgb a, QRgb b, int tolerance = 40) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

int CountNear(const QImage& image, const QRect& area, QRgb colour, int tolerance = 40) {
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) count += Near(image.pixel(x, y), colour, tolerance);
    }
    return count;
}

class PlotRender : public testing::Test {
protected:
    PlotRender() {
        control.resize(750, 400);
        control.InitBuffers(1);
        plot.SetGridSpacing(15);
        plot.SetLabelStyle(4);
    }
    QImage Render(const char* artifact) {
        const QImage image = RenderPlot(plot);
        image.save(controltest::ArtifactPath(artifact));
        return image;
    }
    QRect PlotArea() const { return QRect(plot.m_plotLeft, plot.m_plotTop, plot.m_plotWidth, plot.m_plotHeight); }

    CPlotCtrl control;
    PlotModel& plot = control.Model();
};

TEST_F(PlotRender, SpectrumWithBandClipsLevelsAboveTheTop) {
    plot.EnableSeries(1, true);
    plot.SetSeriesTitle(1, "RF:");
    plot.SetUnit("dBuV");
    plot.SetRanges(-10.0f, 90.0f, 470, 490);
    control.SetDisplayMode(PlotModel::kSpectrum);
    plottest::AddSweep(plot, 430, 470, 490, 5.0f, 60.0f);
    // A strong carrier of 120 dBuV around 485 MHz, far above the range.
    for (int i = 0; i < plot.m_pointCount; ++i) {
        if (plot.m_frequencies[i] >= 484.8f && plot.m_frequencies[i] <= 485.2f) plot.m_levels[i] = 120.0f;
    }
    plot.m_bandLow = 474;
    plot.m_bandHigh = 478;
    const QImage image = Render("plot_spectrum");

    const int x = static_cast<int>(plot.FreqToX(485.0));
    // Clipped at the top: filled right under the top edge, not folded back low.
    EXPECT_TRUE(Near(image.pixel(x, plot.m_plotTop + 3), kSpectrumColour)) << std::hex << image.pixel(x, plot.m_plotTop + 3);
    EXPECT_TRUE(Near(image.pixel(x, plot.m_plotTop + 60), kSpectrumColour));
    // The band's grey edge runs from the top down to below zero.
    const int bandX = static_cast<int>(plot.FreqToX(474.0));
    EXPECT_GT(CountNear(image, QRect(bandX - 2, plot.m_plotTop + 20, 4, 50), 0xFF808080, 20), 40);
    EXPECT_GT(CountNear(image, QRect(bandX - 2, static_cast<int>(plot.LevelToY(-4)), 4, 4), 0xFF808080, 20), 0);
}

TEST_F(PlotRender, ScanWithMarkersAndPeak) {
    plot.EnableSeries(1, true);
    plot.SetSeriesTitle(1, "RF1:");
    plot.SetUnit("dB");
    plot.SetRanges(-110.0f, 10.0f, 470, 670);
    control.SetDisplayMode(PlotModel::kScan);
    for (int i = 0; i < 6; ++i) {
        plot.AddMarker(490.0 + 33.0 * i);
        plot.SetMarkerColor(i, i == 0 ? kMarkerColour : 0xFF000000 | (0x3060C0u + 0x201000u * i));
    }
    plot.AddMarker(700.0);  // outside the band: not drawn
    plot.SetMarkerColor(6, 0xFFFFFF00);

    const QImage empty = Render("plot_scan_before_data");
    EXPECT_EQ(CountNear(empty, PlotArea(), kMarkerColour, 10), 0) << "markers drawn before the first sample";

    plottest::AddSweep(plot, 1024, 470, 670, -100.0f, 70.0f);
    plot.m_peakIndex = 97 * 10 + 48;  // a carrier near the right edge
    plot.m_peakFrequency = static_cast<int>(plot.m_frequencies[plot.m_peakIndex] * 1000);
    plot.m_peakLevel = plot.m_levels[plot.m_peakIndex];
    const QImage image = Render("plot_scan");
    EXPECT_GT(CountNear(image, PlotArea(), kMarkerColour, 10), 100);
    EXPECT_EQ(CountNear(image, image.rect(), 0xFFFFFF00, 10), 0);
    // The peak triangle is white just above the peak.
    const int px = static_cast<int>(plot.FreqToX(plot.m_frequencies[plot.m_peakIndex]));
    const int py = static_cast<int>(plot.LevelToY(plot.m_levels[plot.m_peakIndex]));
    EXPECT_GT(CountNear(image, QRect(px - 3, py - 8, 6, 6), 0xFFFFFFFF, 30), 0);
}

TEST_F(PlotRender, APeakAtTheTopLeftCornerDrawsItsTriangleOnlyInsideThePlot) {
    plot.EnableSeries(1, true);
    plot.SetRanges(-110.0f, 10.0f, 470, 670);
    control.SetDisplayMode(PlotModel::kScan);
    const QImage before = [&] {
        plottest::AddSweep(plot, 1024, 470, 670, -100.0f, 70.0f);
        return Render("plot_scan_no_peak");
    }();
    plot.m_levels[0] = 10.0f;  // at the top of the range, at the left edge
    plot.m_peakIndex = 0;
    plot.m_peakFrequency = static_cast<int>(plot.m_frequencies[0] * 1000);
    plot.m_peakLevel = plot.m_levels[0];
    const QImage image = Render("plot_scan_peak_in_corner");
    // Above and left of the plot area the picture is as it was without the peak.
    const QRect above(plot.m_plotLeft - 12, plot.m_plotTop - 12, 25, 12);
    const QRect left(plot.m_plotLeft - 12, plot.m_plotTop, 12, 12);
    for (const QRect& outside : {above, left}) {
        EXPECT_EQ(CountNear(image, outside, 0xFFFFFFFF, 30), CountNear(before, outside, 0xFFFFFFFF, 30));
    }
    // The label still starts at the peak, inside.
    EXPECT_GT(CountNear(image, QRect(plot.m_plotLeft, plot.m_plotTop, 60, 20), 0xFFFFFFFF, 30), 0);
}

TEST_F(PlotRender, ScanSeriesOffDrawsNoTrace) {
    plot.SetRanges(-110.0f, 10.0f, 470, 670);
    control.SetDisplayMode(PlotModel::kScan);
    plot.AddMarker(500.0);
    plot.SetMarkerColor(0, kMarkerColour);
    plottest::AddSweep(plot, 1024, 470, 670, -100.0f, 70.0f);
    const QImage image = Render("plot_scan_series_off");
    EXPECT_EQ(CountNear(image, PlotArea(), kMarkerColour, 10), 0);
    EXPECT_EQ(CountNear(image, PlotArea(), 0xFF00FF02, 60), 0);
}

TEST_F(PlotRender, TrendsClipAtTheTop) {
    for (int s = 1; s <= 3; ++s) plot.EnableSeries(s, true);
    plot.SetSeriesTitle(1, "RF1:");
    plot.SetSeriesTitle(2, "RF2:");
    plot.SetSeriesTitle(3, "SQ:");
    plot.SetUnit("dBuV");
    plot.SetRanges(-10.0f, 90.0f, 0, 16);
    control.SetDisplayMode(PlotModel::kTrends);
    plottest::AddRecording(plot, 400);
    for (int i = 0; i < 20; ++i) {  // the newest: RF A at 100 dBuV
        plot.AddValue(1, 100.0f, 0.0f);
        plot.AddValue(2, 50.0f, 0.0f);
        plot.AddValue(3, 20.0f, 0.0f);
    }
    const QImage image = Render("plot_trends");
    // The red trace of the newest samples lies along the top edge ...
    EXPECT_GT(CountNear(image, QRect(plot.m_plotLeft, plot.m_plotTop, 15, 2), kRed), 5);
    // ... and nothing red is drawn where a folded-back 100 would land.
    const int folded = static_cast<int>(-plot.LevelToY(100.0));
    EXPECT_EQ(CountNear(image, QRect(plot.m_plotLeft + 1, folded - 3, 12, 6), kRed), 0);
    // Red, white and magenta traces all present.
    EXPECT_GT(CountNear(image, PlotArea(), 0xFFFF00FF), 100);
}

TEST_F(PlotRender, HistoryWithOverviewStrip) {
    for (int s = 1; s <= 3; ++s) plot.EnableSeries(s, true);
    plot.SetUnit("dBuV");
    control.SetDisplayMode(PlotModel::kTrends);
    plottest::AddRecording(plot, 3000);
    plot.SetRanges(-10.0f, 90.0f, 0, 60);
    plot.m_historyAxis = true;
    control.SetDisplayMode(PlotModel::kHistory);
    control.SetIndexWindow(1000, 1600);
    const QImage image = Render("plot_history");
    const QRect strip(plot.m_plotLeft, plot.Baseline() + 1, plot.m_plotWidth, PlotModel::kBaselineStrip - 2);
    const QRect main(plot.m_plotLeft, plot.m_plotTop, plot.m_plotWidth, plot.Baseline() - plot.m_plotTop);
    EXPECT_GT(CountNear(image, strip, kRed), 100);
    EXPECT_GT(CountNear(image, main, kRed), 300);
    EXPECT_GT(CountNear(image, strip, 0xFF808040, 20), 20);  // the window box
}

TEST_F(PlotRender, ADenseRecordingKeepsItsEnvelope) {
    plot.EnableSeries(1, true);
    plot.SetRanges(-10.0f, 90.0f, 0, 16);
    control.SetDisplayMode(PlotModel::kTrends);
    for (int i = 0; i < 200'000; ++i) plot.AddValue(1, i % 2 ? 70.0f : 10.0f, 0.0f);
    control.SetDisplayMode(PlotModel::kHistory);
    control.SetIndexWindow(0, plot.m_historyCount[0]);
    const QImage image = Render("plot_history_dense");
    // Every column swings from 10 to 70: the whole span between is red.
    for (int x : {plot.m_plotLeft + 100, plot.m_plotLeft + 400, plot.m_plotRight - 20}) {
        const int top = static_cast<int>(plot.LevelToY(70.0)), bottom = static_cast<int>(plot.LevelToY(10.0));
        EXPECT_GT(CountNear(image, QRect(x, top + 1, 1, bottom - top - 2), kRed), (bottom - top) * 3 / 4) << x;
    }
}

TEST_F(PlotRender, NoDataDrawsGridAndLabelsOnly) {
    plot.EnableSeries(1, true);
    plot.SetRanges(-10.0f, 90.0f, 0, 0);  // a Stop before the first report
    plot.m_historyAxis = true;
    for (int mode : {0, 1, 2, 3}) {
        control.SetDisplayMode(mode);
        const QImage image = Render(("plot_empty_mode" + std::to_string(mode)).c_str());
        EXPECT_EQ(CountNear(image, PlotArea(), kRed), 0) << mode;
        EXPECT_EQ(CountNear(image, PlotArea(), kSpectrumColour, 20), 0) << mode;
        EXPECT_GT(CountNear(image, PlotArea(), 0xFF204020, 8), 1000) << mode;  // the grid
    }
}

TEST(PlotRenderSize, AControlTooSmallDrawsNothing) {
    CPlotCtrl control;
    control.resize(20, 20);
    control.InitBuffers(1);
    control.Model().EnableSeries(1, true);
    control.Model().SetLabelStyle(4);
    control.SetDisplayMode(PlotModel::kTrends);
    control.Model().AddValue(1, 50.0f, 0.0f);
    const QImage image = RenderPlot(control.Model());
    EXPECT_EQ(CountNear(image, image.rect(), 0xFF000000, 0), 20 * 20);
}

TEST(PlotWidget, PaintsItsModelOnScreen) {
    CPlotCtrl control;
    control.resize(750, 400);
    control.InitBuffers(1);
    control.Model().EnableSeries(1, true);
    control.Model().SetRanges(-10.0f, 90.0f, 470, 490);
    control.Model().SetLabelStyle(4);
    plottest::AddSweep(control.Model(), 430, 470, 490, 5.0f, 60.0f);
    const QImage grabbed = control.grab().toImage();
    EXPECT_GT(CountNear(grabbed, grabbed.rect(), kSpectrumColour, 20), 1000);
}

}  // namespace
