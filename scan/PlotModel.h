#pragma once
// Everything the plot knows and computes, without a window: the samples of a
// spectrum or sweep, four trend series with their recorded histories, the
// overlays (receiver markers, highlight band, peak), the geometry of the plot
// area and the mappings from values to pixels. CPlotCtrl paints and picks from
// this model; hosts and tests drive it directly.
//
// Display modes (m_displayMode):
//   0 spectrum  - samples of series 1 as a filled curve, highlight band
//   1 trends    - trend series 1-4, newest sample at the left
//   2 history   - the recorded histories inside [m_historyFrom, m_historyTo),
//                 plus an overview strip of the whole recording
//   3 scan      - samples inside [m_windowStart, m_windowEnd] as a filled
//                 curve, receiver markers and the peak
//
// How a host uses it (through CPlotCtrl, which owns one):
//   set up:   EnableSeries, SetSeriesTitle, SetUnit, SetRanges, InitBuffers(1),
//             SetGridSpacing(15), SetLabelStyle(4), SetDisplayMode
//   a scan:   m_markerCount = 0; AddMarker + SetMarkerColor per receiver;
//             SetRanges for the band; InitBuffers(1); Redraw. Then per sweep:
//             m_pointCount = 0; AddValue(1, level, MHz) per sample; peak
//             fields; m_windowStart/m_windowEnd; Redraw.
//   trends:   AddValue on series 1-3 every tick, Redraw.
//   history:  SetRanges, m_historyAxis = true, SetDisplayMode(2),
//             SetIndexWindow(0, m_historyCount[0]).
//
// Threads: AddValue and a paint serialise on m_lock (Lock()). Setters and
// direct field writes take no lock; every host calls them on the UI thread.
//
// Guards: series numbers outside 1-4, samples past the capacity, markers past
// kMaxMarkers and colour indices past kMaxMarkers are ignored. Mappings never
// divide by an empty range or count.

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class PlotModel {
public:
    static constexpr int kSeriesCount = 4;
    static constexpr int kSampleCapacity = 102'400;
    static constexpr int kMaxMarkers = 64;   // one per online receiver
    static constexpr int kBaselineStrip = 50; // strip under the traces (mode 2 overview)
    static constexpr int kHistoryPerTrace = 1024;

    enum DisplayMode { kSpectrum = 0, kTrends = 1, kHistory = 2, kScan = 3 };

    using Argb = unsigned int;  // 0xAARRGGBB

    PlotModel();

    // Operations the hosts call. Series numbers are 1-4.
    void EnableSeries(int series, bool on);
    void SetSeriesTitle(int series, const std::string& title);
    void SetUnit(const std::string& unit);
    // Also makes the level range fixed.
    void SetRanges(float levelMin, float levelMax, int freqMin, int freqMax);
    void SetFixedRange(bool fixed) { m_fixedRange = fixed; }
    // The control's client size, which the geometry derives from.
    void SetClientSize(int width, int height);
    // Geometry for the client size and every data array, emptied. A step
    // below 1 counts as 1.
    bool InitBuffers(int xStep);
    void SetGridSpacing(int px) { m_gridStepX = px; }
    void SetLabelStyle(int style) { m_labelStyle = style; }
    void SetDisplayMode(int mode) { m_displayMode = mode; }
    // Takes m_lock.
    void AddValue(int series, float value, float freqMHz);
    void AddMarker(double freqMHz);
    void SetMarkerColor(int n, Argb colour);
    void SetIndexWindow(int from, int to);

    std::mutex& Lock() { return m_lock; }

    // Geometry and mappings (the painter and the mouse use them).
    bool HasPlotArea() const;      // false when the control is too small for one
    int Baseline() const { return m_plotBottom - kBaselineStrip; }
    double LevelToY(double level) const;   // above the range lands above m_plotTop
    // Where a trace draws a level: above the range it runs along the top edge.
    double TraceY(double level) const;
    double FreqToX(double freqMHz) const;
    bool FreqInRange(double freqMHz) const { return freqMHz >= m_freqMin && freqMHz <= m_freqMax; }
    bool IsInside(int x, int y) const;
    double CursorFrequency(int x) const;
    // The sample at or first above freqMHz within [first, last]; none outside.
    std::optional<int> FindSample(double freqMHz, int first, int last) const;
    // The index range the mouse searches in the current mode (mode 0 and 3).
    std::pair<int, int> PickRange() const;
    // The last index a scan draws: min(m_windowEnd, m_pointCount - 1).
    int ScanLastIndex() const;
    // "%0.3f%s:%0.3fMHz" of a sample; lParam text of hover and click reports.
    std::string SampleText(int index) const;
    // The kHz value "Set Frequency" posts for the stored mouse position; none
    // in modes 1 and 2.
    std::optional<long> SetFrequencyKhz() const;
    // Peak drawn: index inside the window and below the point count.
    bool PeakVisible() const;
    // Level range of the overview strip: smallest and largest history value of
    // the enabled series, widened by 10 each way.
    std::pair<double, double> HistoryStripRange() const;
    // Text of x-axis tick k (0..8) in the current mode.
    std::string XAxisLabel(int k) const;
    // Whether the current mode draws the x axis.
    bool DrawsXAxis() const;

    // Geometry.
    int m_clientWidth = 0, m_clientHeight = 0;
    int m_plotLeft = 0, m_plotBottom = 0, m_plotTop = 0, m_plotRight = 0;
    int m_plotWidth = 0, m_plotHeight = 0;

    // History window of mode 2, from inclusive, to exclusive.
    int m_historyFrom = 0, m_historyTo = 0;
    int m_lastMouseX = 0, m_lastMouseY = 0;

    std::array<double, kMaxMarkers> m_markerFreqs{};
    int m_markerCount = 0;
    std::array<Argb, kMaxMarkers> m_markerColors{};

    int m_bandLow = 0, m_bandHigh = 0;   // MHz, highlight band of mode 0
    int m_peakIndex = -1;
    int m_peakFrequency = 0;             // kHz
    float m_peakLevel = 0.0f;
    bool m_historyAxis = false;

    int m_displayMode = kSpectrum;
    int m_gridStepX = 10, m_gridStepY = 10;
    int m_xStep = 2;
    Argb m_backColor = 0xFF000000;
    Argb m_gridColor = 0xFF204020;
    Argb m_textColor = 0xFFFFFFFF;

    int m_traceCapacity = 0;
    int m_historyCapacity = 0;

    std::vector<float> m_levels, m_frequencies;            // samples of series 1
    std::vector<float> m_drawLevels, m_drawFrequencies;    // the scan painter's copy
    int m_pointCount = 0;
    int m_windowStart = 0, m_windowEnd = 0;

    std::array<std::vector<float>, kSeriesCount> m_series;  // index 0 newest
    std::array<std::vector<int>, kSeriesCount> m_history;   // oldest first
    std::array<int, kSeriesCount> m_historyCount{};

    float m_levelMin = 0.0f, m_levelMax = 100.0f;
    int m_freqMin = 0, m_freqMax = 16;
    std::array<bool, kSeriesCount> m_seriesEnabled{};
    bool m_fixedRange = true;
    int m_labelStyle = 0;
    std::array<std::string, kSeriesCount> m_seriesTitle;
    std::string m_unit;
    std::array<Argb, kSeriesCount> m_seriesArgb{0xFFFF0000, 0xFFFFFFFF, 0xFFFF00FF, 0xFF0000FF};
    int m_traceWidth = 1;

private:
    void ComputeGeometry();
    void TrendStep(int s, float value);
    static bool ValidSeries(int series) { return series >= 1 && series <= kSeriesCount; }

    std::mutex m_lock;
};
