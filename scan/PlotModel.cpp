/*
 * Keeps the plot's samples, trend series, histories and overlays, and maps them to pixels for the
 * painter and the mouse. SetClientSize must come before InitBuffers, which derives the plot area
 * and capacities from the client size and empties every array under m_lock. AddValue then fills
 * samples or trends by display mode under the same lock. SetFrequencyKhz combines CursorFrequency,
 * PickRange and FindSample to turn the last mouse position into a kHz value.
 */
#include "scan/PlotModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// These bound the series titles and the unit; with the unit at most 35 characters, SampleText's
// 400-byte buffer has room for the whole text.
constexpr std::size_t kTitleLimit = 260;
constexpr std::size_t kUnitLimit = 35;

}  // namespace

PlotModel::PlotModel() {
    m_markerColors.fill(0xFF000000);
}

void PlotModel::EnableSeries(int series, bool on) {
    if (ValidSeries(series)) m_seriesEnabled[series - 1] = on;
}

void PlotModel::SetSeriesTitle(int series, const std::string& title) {
    if (ValidSeries(series)) m_seriesTitle[series - 1] = title.substr(0, kTitleLimit);
}

void PlotModel::SetUnit(const std::string& unit) { m_unit = unit.substr(0, kUnitLimit); }

void PlotModel::SetRanges(float levelMin, float levelMax, int freqMin, int freqMax) {
    m_levelMin = levelMin;
    m_levelMax = levelMax;
    m_freqMin = freqMin;
    m_freqMax = freqMax;
    m_fixedRange = true;
}

void PlotModel::SetClientSize(int width, int height) {
    m_clientWidth = std::max(0, width);
    m_clientHeight = std::max(0, height);
}

// Margins are fractions of the client size. An 800 by 600 client gives left 50, right 790, top 7
// and bottom 550, so a 740 by 543 area. With xStep 1 that holds 740 trend points and 757760
// history values.
void PlotModel::ComputeGeometry() {
    const int w = m_clientWidth, h = m_clientHeight;
    m_plotLeft = w / 16;
    m_plotBottom = h - h / 12;
    m_plotTop = h / 80;
    m_plotRight = w - w / 80;
    m_plotWidth = m_plotRight - m_plotLeft;
    m_plotHeight = m_plotBottom - m_plotTop;
    m_traceCapacity = std::max(0, m_plotWidth / m_xStep);
    m_historyCapacity = m_traceCapacity * kHistoryPerTrace;
}

bool PlotModel::InitBuffers(int xStep) {
    std::lock_guard lock(m_lock);
    // Clamped before ComputeGeometry, which divides the plot width by it.
    m_xStep = std::max(1, xStep);
    ComputeGeometry();
    m_levels.assign(kSampleCapacity, 0.0f);
    m_frequencies.assign(kSampleCapacity, 0.0f);
    m_drawLevels.assign(kSampleCapacity, 0.0f);
    m_drawFrequencies.assign(kSampleCapacity, 0.0f);
    m_pointCount = m_windowStart = m_windowEnd = 0;
    for (int s = 0; s < kSeriesCount; ++s) {
        m_series[s].assign(m_traceCapacity, 0.0f);
        m_history[s].assign(m_historyCapacity, 0);
        m_historyCount[s] = 0;
    }
    // There is no peak until the host sets one.
    m_peakIndex = -1;
    return true;
}

// A trend shifts right, so index 0 is the newest and the oldest value falls off the end. The
// history appends values, truncated toward zero to int, until it is full, then slides left and
// drops its oldest value.
void PlotModel::TrendStep(int s, float value) {
    std::vector<float>& trend = m_series[s];
    if (!trend.empty()) {
        std::memmove(trend.data() + 1, trend.data(), (trend.size() - 1) * sizeof(float));
        trend[0] = value;
    }
    std::vector<int>& history = m_history[s];
    if (history.empty()) return;
    if (m_historyCount[s] < m_historyCapacity) {
        history[m_historyCount[s]++] = static_cast<int>(value);
    } else {
        std::memmove(history.data(), history.data() + 1, (history.size() - 1) * sizeof(int));
        history.back() = static_cast<int>(value);
    }
}

// Series 1 goes by display mode: trends feed its trend, scan clamps to the level range and widens
// the window to every point, spectrum stores the value unclamped, and history stores nothing.
// Samples past the capacity are dropped. Without a fixed range the level range grows to take the
// value, which a clamped scan value never widens.
void PlotModel::AddValue(int series, float value, float freqMHz) {
    if (!ValidSeries(series)) return;
    std::lock_guard lock(m_lock);
    float level = value;
    if (series == 1) {
        switch (m_displayMode) {
        case kTrends:
            TrendStep(0, value);
            break;
        case kScan:
            level = std::max(std::min(value, m_levelMax), m_levelMin);
            if (m_pointCount < static_cast<int>(m_levels.size())) {
                m_frequencies[m_pointCount] = freqMHz;
                m_levels[m_pointCount] = level;
                ++m_pointCount;
                m_windowStart = 0;
                m_windowEnd = m_pointCount;
            }
            break;
        case kSpectrum:
            if (m_pointCount < static_cast<int>(m_levels.size())) {
                m_frequencies[m_pointCount] = freqMHz;
                m_levels[m_pointCount] = value;
                ++m_pointCount;
            }
            break;
        default:
            break;
        }
    } else {
        TrendStep(series - 1, value);
    }
    if (!m_fixedRange) {
        if (level < m_levelMin) m_levelMin = level;
        if (level > m_levelMax) m_levelMax = level;
    }
}

void PlotModel::AddMarker(double freqMHz) {
    // m_markerCount is public, so a negative value set from outside is treated as empty.
    if (m_markerCount < 0) m_markerCount = 0;
    if (m_markerCount >= kMaxMarkers) return;
    m_markerFreqs[m_markerCount++] = freqMHz;
}

void PlotModel::SetMarkerColor(int n, Argb colour) {
    if (n >= 0 && n < kMaxMarkers) m_markerColors[n] = colour;
}

void PlotModel::SetIndexWindow(int from, int to) {
    m_historyFrom = from;
    m_historyTo = to;
}

bool PlotModel::HasPlotArea() const { return m_plotWidth > 0 && m_plotHeight > kBaselineStrip; }

// Example: a range of -90..10 with bottom 550 and height 543 gives baseline 500, and level -40
// maps to 500 - 50/100 * 493 = 253.5.
double PlotModel::LevelToY(double level) const {
    const double span = static_cast<double>(m_levelMax) - m_levelMin;
    if (span <= 0.0) return Baseline();
    // No absolute value: a level above the range must land above the plot top
    // (and be clipped there), not be folded back into the plot.
    return Baseline() - (level - m_levelMin) / span * (m_plotHeight - kBaselineStrip);
}

double PlotModel::TraceY(double level) const { return std::max<double>(LevelToY(level), m_plotTop); }

// The MHz range is an integer. With 470..862 over a 740-pixel area from x 50, 666 MHz lands at x
// 420, and CursorFrequency maps x 420 back to 666.
double PlotModel::FreqToX(double freqMHz) const {
    const int span = m_freqMax - m_freqMin;
    if (span <= 0) return m_plotLeft;
    return m_plotLeft + (freqMHz - m_freqMin) * m_plotWidth / span;
}

bool PlotModel::IsInside(int x, int y) const {
    return x >= m_plotLeft && x <= m_plotRight && y >= m_plotTop && y <= m_plotBottom;
}

double PlotModel::CursorFrequency(int x) const {
    const int width = m_plotRight - m_plotLeft;
    if (width <= 0) return m_freqMin;
    return m_freqMin + static_cast<double>(x - m_plotLeft) * (m_freqMax - m_freqMin) / width;
}

// Expects ascending frequencies. An exact match returns its own index, and a frequency between two
// samples returns the upper one: samples 470.000 and 470.025 with a cursor at 470.010 give the
// second. A frequency below the first or above the last sample gives nothing.
std::optional<int> PlotModel::FindSample(double freqMHz, int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, m_pointCount - 1);
    for (int i = first; i <= last; ++i) {
        if (m_frequencies[i] == freqMHz) return i;
        if (i + 1 <= last && m_frequencies[i] < freqMHz && freqMHz <= m_frequencies[i + 1]) return i + 1;
    }
    return std::nullopt;
}

// AddValue leaves m_windowEnd at m_pointCount, one past the last sample, and the min brings it
// back. An empty plot gives -1.
int PlotModel::ScanLastIndex() const { return std::min(m_windowEnd, m_pointCount - 1); }

std::pair<int, int> PlotModel::PickRange() const {
    if (m_displayMode == kScan) return {m_windowStart, ScanLastIndex()};
    return {0, m_pointCount - 1};
}

std::string PlotModel::SampleText(int index) const {
    if (index < 0 || index >= m_pointCount) return {};
    char text[400];
    std::snprintf(text, sizeof text, "%0.3f%s:%0.3fMHz", m_levels[index], m_unit.c_str(), m_frequencies[index]);
    return text;
}

std::optional<long> PlotModel::SetFrequencyKhz() const {
    if (m_displayMode != kScan && m_displayMode != kSpectrum) return std::nullopt;
    const double cursor = CursorFrequency(m_lastMouseX);
    const auto [first, last] = PickRange();
    const std::optional<int> pick = FindSample(cursor, first, last);
    const double mhz = pick ? static_cast<double>(m_frequencies[*pick]) : cursor;
    // Round to the nearest kHz first: a single-precision 470.300 MHz is
    // 470299.99 kHz and must not fall a whole raster step.
    const long khz = std::max(0L, std::lround(mhz * 1000.0));
    // Scan picks fall to a 25-kHz step, so 470.012 MHz gives 470012 and then 470000; spectrum
    // keeps the plain kHz value.
    if (m_displayMode == kScan) return khz / 25 * 25;
    return khz;
}

bool PlotModel::PeakVisible() const {
    if (m_peakIndex < 0 || m_peakIndex >= m_pointCount) return false;
    if (m_peakIndex < m_windowStart || m_peakIndex > ScanLastIndex()) return false;
    return FreqInRange(m_frequencies[m_peakIndex]);
}

std::pair<double, double> PlotModel::HistoryStripRange() const {
    double lo = 0.0, hi = 0.0;
    // Unless an enabled series 1 has data, both bounds start at 0, so 0 stays inside the range.
    // Series 1 values from 20 to 60 give (10, 70).
    if (m_seriesEnabled[0] && m_historyCount[0] > 0) lo = hi = m_history[0][0];
    for (int s = 0; s < kSeriesCount; ++s) {
        if (!m_seriesEnabled[s]) continue;
        for (int j = 0; j < m_historyCount[s]; ++j) {
            lo = std::min<double>(lo, m_history[s][j]);
            hi = std::max<double>(hi, m_history[s][j]);
        }
    }
    return {lo - 10.0, hi + 10.0};
}

bool PlotModel::DrawsXAxis() const {
    return m_displayMode == kSpectrum || m_displayMode == kScan || (m_displayMode == kHistory && m_historyAxis);
}

std::string PlotModel::XAxisLabel(int k) const {
    char text[64];
    // Spectrum ticks use integer division, while scan ticks keep one decimal and only the two end
    // ticks are integers. With 470..861, tick 3 reads "616" in spectrum and "616.6" in scan.
    if (m_displayMode == kSpectrum || k == 0) {
        std::snprintf(text, sizeof text, "%d", m_freqMin + (m_freqMax - m_freqMin) * k / 8);
    } else if (k == 8) {
        std::snprintf(text, sizeof text, "%d", m_freqMax);
    } else {
        std::snprintf(text, sizeof text, "%0.1f", m_freqMin + (m_freqMax - m_freqMin) * k / 8.0);
    }
    return text;
}
