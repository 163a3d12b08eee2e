// Time to paint the plot at the dialogs' sizes: one full spectrum of 1024
// points in the scan mode, and one full RF level recording (every sample the
// recorder's history holds, three series) in the history mode, as after Stop.
#include "scan/PlotModel.h"
#include "scan/PlotPainter.h"
#include "tests/support/PlotNoise.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void PaintSpectrum(benchmark::State& state) {
    PlotModel plot;
    plot.SetClientSize(750, 400);
    plot.InitBuffers(1);
    plot.EnableSeries(1, true);
    plot.SetRanges(-110.0f, 10.0f, 470, 670);
    plot.SetGridSpacing(15);
    plot.SetLabelStyle(4);
    plot.SetDisplayMode(PlotModel::kScan);
    for (int i = 0; i < 8; ++i) plot.AddMarker(480.0 + 25.0 * i);
    plottest::AddSweep(plot, 1024, 470, 670, -100.0f, 70.0f);
    plot.m_peakIndex = 97 * 5 + 48;
    QImage image(750, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintPlot(painter, plot);
    }
    state.counters["points"] = plot.m_pointCount;
}
BENCHMARK(PaintSpectrum)->Unit(benchmark::kMillisecond);

// The recorder's plot (644 x 400) with its whole history: capacity samples
// per series.
void PaintFullRecording(benchmark::State& state) {
    PlotModel plot;
    plot.SetClientSize(644, 400);
    plot.InitBuffers(1);
    for (int s = 1; s <= 3; ++s) plot.EnableSeries(s, true);
    plot.SetGridSpacing(15);
    plot.SetLabelStyle(4);
    plot.SetDisplayMode(PlotModel::kTrends);
    plottest::AddRecording(plot, plot.m_historyCapacity);
    plot.SetRanges(-10.0f, 90.0f, 0, 3600);
    plot.m_historyAxis = true;
    plot.SetDisplayMode(PlotModel::kHistory);
    plot.SetIndexWindow(0, plot.m_historyCount[0]);
    QImage image(644, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintPlot(painter, plot);
    }
    state.counters["samples"] = plot.m_historyCount[0];
}
BENCHMARK(PaintFullRecording)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
