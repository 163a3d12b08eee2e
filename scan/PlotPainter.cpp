/*
 * Paints a PlotModel with QPainter: PaintPlot clears the client area to the background colour,
 * stops when the model has no plot area, draws the grid, then takes the model's lock and hands the
 * painter to the one trace routine of the display mode before drawing the labels. Each trace
 * routine opens a TraceScope, so its clip and antialias settings end with it and never reach the
 * labels. HistoryLine thins long recordings per pixel column before they become polylines.
 * DrawScan writes the model's draw copies, which is why the model is passed non-const. RenderPlot
 * runs the same painting into a fresh image.
 */
#include "scan/PlotPainter.h"

#include "platform/widgets/Fonts.h"
#include "scan/PlotModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// QColor::fromRgba reads the value as 0xAARRGGBB, so the top byte is the alpha: 0x80808080 is
// half-transparent grey.
QColor Colour(PlotModel::Argb argb) { return QColor::fromRgba(argb); }

// The format must take exactly one double; output longer than 63 characters is cut short by
// snprintf.
QString Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromUtf8(text);
}

QRect PlotArea(const PlotModel& m) { return QRect(m.m_plotLeft, m.m_plotTop, m.m_plotWidth, m.m_plotHeight); }

// Anti-aliased trace drawing clipped to the plot area for one step.
class TraceScope {
public:
    // save() comes first so that the destructor's restore() undoes the hint and the clip together,
    // including a later setClipping(false) made inside the scope.
    TraceScope(QPainter& painter, const PlotModel& m, bool antialias = true) : m_painter(painter) {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, antialias);
        m_painter.setClipRect(PlotArea(m));
    }
    ~TraceScope() { m_painter.restore(); }

private:
    QPainter& m_painter;
};

// A filled curve down to the baseline and its line; nothing from fewer than
// two points.
void DrawFilledCurve(QPainter& p, const QPolygonF& points, double baseline, double firstX, QColor fill,
                     QColor line, double lineWidth) {
    // A polygon needs two points to enclose any area, so shorter input draws nothing at all.
    if (points.size() < 2) return;
    QPolygonF area;
    // The area runs from firstX on the baseline, up through the curve, and back down at the last
    // point's x, so the fill sits under the curve only; the fill is drawn before the line so the
    // line stays on top.
    area << QPointF(firstX, baseline) << points << QPointF(points.back().x(), baseline);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(area);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(line, lineWidth));
    p.drawPolyline(points);
}

// The line through history samples [from, to), sample i at x0 + (i - from)
// x step. Of the samples that share a pixel column only the first, lowest,
// highest and last are kept: the same envelope as the full line, so a whole
// recording of 600,000 samples paints in a few milliseconds.
template <typename YOf>
QPolygonF HistoryLine(const std::vector<int>& history, int from, int to, double x0, double step, YOf yOf) {
    QPolygonF points;
    // Example: with x0 10, step 0.001 and from 0, samples 0 to 999 all truncate to column 10, so
    // up to four points stand for a thousand.
    const auto point = [&](int i) { return QPointF(x0 + (i - from) * step, yOf(history[i])); };
    const auto columnOf = [&](int i) { return static_cast<int>(x0 + (i - from) * step); };
    for (int i = from; i < to;) {
        const int column = columnOf(i);
        int low = i, high = i, last = i;
        while (last + 1 < to && columnOf(last + 1) == column) {
            ++last;
            if (history[last] < history[low]) low = last;
            if (history[last] > history[high]) high = last;
        }
        points << point(i);
        // low and high are put in index order, so the line still runs forward in time between the
        // extremes.
        for (int k : {std::min(low, high), std::max(low, high), last}) {
            // k != i skips the first sample, which is already in the list, and the comparison with
            // back() drops a point equal to the previous one, for example when the last sample is
            // also the highest.
            if (k != i && point(k) != points.back()) points << point(k);
        }
        i = last + 1;
    }
    return points;
}

void DrawGrid(QPainter& p, const PlotModel& m) {
    p.setPen(QPen(Colour(m.m_gridColor), 1));
    if (m.m_gridStepX > 0) {
        // A width of 400 with step 50 gives i from 0 to 8: nine lines, the last on the plot's
        // right edge.
        for (int i = 0; i <= m.m_plotWidth / m.m_gridStepX; ++i) {
            const int x = m.m_plotLeft + i * m.m_gridStepX;
            p.drawLine(x, m.m_plotTop, x, m.m_plotTop + m.m_plotHeight);
        }
    }
    if (m.m_gridStepY > 0) {
        for (int i = 0; i <= m.m_plotHeight / m.m_gridStepY; ++i) {
            // Lines are counted upward from the bottom, each drawn 2 pixels above its step.
            const int y = m.m_plotTop + m.m_plotHeight - i * m.m_gridStepY - 2;
            p.drawLine(m.m_plotLeft, y, m.m_plotLeft + m.m_plotWidth, y);
        }
    }
}

void DrawSpectrum(QPainter& p, const PlotModel& m) {
    // The spectrum shows only while series 0 is enabled.
    if (!m.m_seriesEnabled[0]) return;
    TraceScope scope(p, m);
    QPolygonF points;
    for (int i = 0; i < m.m_pointCount; ++i) {
        // Points outside the frequency range are skipped, so the curve joins their neighbours
        // straight across the gap.
        if (!m.FreqInRange(m.m_frequencies[i])) continue;
        points << QPointF(m.FreqToX(m.m_frequencies[i]), m.TraceY(m.m_levels[i]));
    }
    const QColor colour = Colour(0xFFA3D5CE);
    // The fill starts at the plot's left edge rather than at the first point's x.
    DrawFilledCurve(p, points, m.Baseline(), m.m_plotLeft, colour, colour, 2.0);
    // The band box is drawn only when the high edge is above the low one; it spans levels -5 to
    // 100 in half-transparent grey.
    if (m.m_bandHigh - m.m_bandLow > 0) {
        const QRectF band(QPointF(m.FreqToX(m.m_bandLow), m.LevelToY(100)),
                          QPointF(m.FreqToX(m.m_bandHigh), m.LevelToY(-5)));
        p.setBrush(Colour(0x80808080));
        p.setPen(QPen(Colour(0xFF808080), 2.0));
        p.drawRect(band);
    }
}

void DrawTrends(QPainter& p, const PlotModel& m) {
    TraceScope scope(p, m, false);
    for (int s = 0; s < PlotModel::kSeriesCount; ++s) {
        if (!m.m_seriesEnabled[s]) continue;
        // The smallest of the three counts keeps m_series[s][j] inside the vector and inside the
        // trace capacity.
        const int n = std::min<int>({m.m_historyCount[s], m.m_traceCapacity, static_cast<int>(m.m_series[s].size())});
        if (n < 2) continue;
        QPolygon points;
        for (int j = 0; j < n; ++j) {
            // Sample 0 of each series sits at the plot's left edge, and each later sample is
            // m_xStep pixels further right.
            points << QPoint(m.m_xStep * j + m.m_plotLeft, static_cast<int>(m.TraceY(m.m_series[s][j])));
        }
        p.setPen(QPen(Colour(m.m_seriesArgb[s]), m.m_traceWidth));
        p.drawPolyline(points);
    }
}

void DrawHistoryStrip(QPainter& p, const PlotModel& m) {
    // The length of series 0 sizes the strip for every series.
    const int total = m.m_historyCount[0];
    if (total <= 0) return;  // no recording: no box to place
    TraceScope scope(p, m);
    // Example: total 1000, window 250 to 500, width 800, left 50 gives a box from x 250 to x 450.
    const double xa = m.m_plotLeft + static_cast<double>(m.m_historyFrom) * m.m_plotWidth / total;
    const double xb = m.m_plotLeft + static_cast<double>(m.m_historyTo) * m.m_plotWidth / total;
    p.setPen(QPen(Colour(0xFF808040), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(xa, m.Baseline()), QPointF(xb, m.Baseline()),
                             QPointF(xb, m.m_plotBottom - 5), QPointF(xa, m.m_plotBottom - 5)}));
    const auto [lo, hi] = m.HistoryStripRange();
    for (int s = 0; s < PlotModel::kSeriesCount; ++s) {
        const int n = m.m_historyCount[s];
        if (!m.m_seriesEnabled[s] || n < 2) continue;
        // scale maps the range lo to hi onto kBaselineStrip pixels, so lo lies on the plot's
        // bottom and hi lies kBaselineStrip pixels above it.
        const double scale = PlotModel::kBaselineStrip / (hi - lo);
        // The explicit lo = lo is needed because a C++17 lambda cannot capture a structured
        // binding directly.
        const auto yOf = [&, lo = lo](int value) { return m.m_plotBottom - (value - lo) * scale; };
        p.setPen(QPen(Colour(m.m_seriesArgb[s]), 1.0));
        p.drawPolyline(HistoryLine(m.m_history[s], 0, n, m.m_plotLeft, static_cast<double>(m.m_plotWidth) / n, yOf));
    }
}

void DrawHistoryWindow(QPainter& p, const PlotModel& m) {
    // span comes from the unclamped window, so one window width always fills the plot, even where
    // a series has no samples.
    const int span = m.m_historyTo - m.m_historyFrom;
    if (span <= 0) return;
    TraceScope scope(p, m);
    for (int s = 0; s < PlotModel::kSeriesCount; ++s) {
        if (!m.m_seriesEnabled[s]) continue;
        const int from = std::max(m.m_historyFrom, 0);
        const int to = std::min(m.m_historyTo, m.m_historyCount[s]);
        if (to - from < 2) continue;
        const double step = static_cast<double>(m.m_plotWidth) / span;
        // Example: window -100 to 300 with width 800 gives step 2, from 0 and x0 = left + 200, so
        // sample 0 is drawn where it falls in the window.
        const double x0 = m.m_plotLeft + (from - m.m_historyFrom) * step;
        // The window's y values are truncated to whole pixels, while the strip's stay fractional.
        const auto yOf = [&](int value) { return static_cast<int>(m.TraceY(value)); };
        p.setPen(QPen(Colour(m.m_seriesArgb[s]), 1.0));
        p.drawPolyline(HistoryLine(m.m_history[s], from, to, x0, step, yOf));
    }
}

// Drawn with the trace, inside the plot area.
void DrawPeakTriangle(QPainter& p, double px, double py) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The apex is on the peak, with a base 20 pixels wide lying 10 pixels above it.
    p.drawPolygon(QPolygonF({QPointF(px, py), QPointF(px - 10, py - 10), QPointF(px + 10, py - 10)}));
}

void DrawPeakLabel(QPainter& p, const PlotModel& m, double px, double py) {
    // The 200 by 20 box is shifted left so it never ends past the plot's right edge: with
    // plotRight 600 and px 500 it starts at 400.
    QRect box(static_cast<int>(px), static_cast<int>(py), 200, 20);
    if (box.left() + 200 > m.m_plotRight) box.moveLeft(m.m_plotRight - 200);
    char text[96];
    // The peak frequency is multiplied by 0.001 and printed with three decimals; the level is
    // truncated to an int.
    std::snprintf(text, sizeof text, "%0.3fMHz,%ddB", m.m_peakFrequency * 0.001, static_cast<int>(m.m_peakLevel));
    p.setFont(platform::FontByPointSize(QStringLiteral("宋体"), 12, true));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(text));
}

void DrawScan(QPainter& p, PlotModel& m) {
    if (!m.m_seriesEnabled[0] || m.m_pointCount <= 0) return;
    TraceScope scope(p, m);
    // At most kMaxMarkers markers are drawn, whatever m_markerCount says.
    for (int i = 0; i < std::min(m.m_markerCount, PlotModel::kMaxMarkers); ++i) {
        if (!m.FreqInRange(m.m_markerFreqs[i])) continue;
        const double x = m.FreqToX(m.m_markerFreqs[i]);
        p.setPen(QPen(Colour(m.m_markerColors[i]), 2.0));
        // Markers go in before the curve, so the curve covers them where they cross.
        p.drawLine(QPointF(x, m.Baseline()), QPointF(x, m.m_plotTop));
    }
    QPolygonF points;
    // The window start is clamped to 0 and ScanLastIndex is inclusive; the draw copies are written
    // here, under the model's lock, as the curve is built.
    for (int i = std::max(m.m_windowStart, 0); i <= m.ScanLastIndex(); ++i) {
        m.m_drawLevels[i] = m.m_levels[i];
        m.m_drawFrequencies[i] = m.m_frequencies[i];
        if (!m.FreqInRange(m.m_drawFrequencies[i])) continue;
        points << QPointF(m.FreqToX(m.m_drawFrequencies[i]), m.TraceY(m.m_drawLevels[i]));
    }
    if (!points.isEmpty()) {
        // Unlike the spectrum, the fill starts at the first point's x; both colours carry alpha
        // 0x96.
        DrawFilledCurve(p, points, m.Baseline(), points.front().x(), Colour(0x96005D01), Colour(0x9600FF02), 1.0);
    }
    if (m.PeakVisible()) {
        const double px = m.FreqToX(m.m_frequencies[m.m_peakIndex]);
        const double py = m.TraceY(m.m_levels[m.m_peakIndex]);
        DrawPeakTriangle(p, px, py);
        // The clip goes back on when TraceScope restores the painter.
        p.setClipping(false);  // the label may run past the plot's top edge
        DrawPeakLabel(p, m, px, py);
    }
}

// Level ticks of label style 4: y of tick k (0 top .. 5 bottom).
int LevelTickY(const PlotModel& m, int k) {
    // Ticks divide the height minus the baseline strip into fifths; with height 300 and a strip of
    // 50, tick 1 is 50 pixels below top and tick 5 is 250 pixels below.
    return m.m_plotTop + (k * m.m_plotHeight - PlotModel::kBaselineStrip * k) / 5;
}

QString TitleLine(const PlotModel& m) {
    char text[400];
    // The last element of series 0 is printed, or 0 when the series is empty.
    const float oldest = m.m_series[0].empty() ? 0.0f : m.m_series[0].back();
    std::snprintf(text, sizeof text, "%s %8.1f %s / %8.1f", m.m_seriesTitle[0].c_str(), oldest, m.m_unit.c_str(),
                  m.m_levelMax);
    return QString::fromUtf8(text);
}

void DrawXAxis(QPainter& p, const PlotModel& m, const QFontMetrics& metrics) {
    p.drawLine(m.m_plotLeft, m.m_plotBottom, m.m_plotLeft + m.m_plotWidth, m.m_plotBottom);
    for (int k = 0; k <= 8; ++k) {
        // Nine ticks at eighths of the width; every label except the first is moved 15 pixels
        // left.
        const int x = m.m_plotLeft + k * m.m_plotWidth / 8;
        p.drawLine(x, m.m_plotBottom, x, m.m_plotBottom - 5);
        const QString label = QString::fromStdString(m.XAxisLabel(k));
        p.drawText(k == 0 ? x : x - 15, m.m_plotBottom + metrics.ascent(), label);
    }
    if (m.m_displayMode == PlotModel::kScan) {
        p.drawText(10, m.m_plotBottom + 10 + metrics.ascent(), QStringLiteral("(MHZ)"));
    }
}

void DrawLegends(QPainter& p, const PlotModel& m, const QFontMetrics& metrics) {
    for (int s = 0; s < PlotModel::kSeriesCount; ++s) {
        if (!m.m_seriesEnabled[s]) continue;
        char text[400];
        const float newest = m.m_series[s].empty() ? 0.0f : m.m_series[s][0];
        std::snprintf(text, sizeof text, "%s %8.1f %s ", m.m_seriesTitle[s].c_str(), newest, m.m_unit.c_str());
        p.setPen(Colour(m.m_seriesArgb[s]));
        // Legend s starts at (s + 1) sixths of the plot's width, plus 100 pixels.
        const int x = (s + 1) * (m.m_plotRight - m.m_plotLeft) / 6 + 100;
        p.drawText(x, m.m_plotBottom + 20 + metrics.ascent(), QString::fromUtf8(text));
    }
}

void DrawLabels(QPainter& p, const PlotModel& m) {
    const QFont font = platform::FontByPixelHeight(QStringLiteral("Times New Roman"), 11);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const QColor text = Colour(m.m_textColor);
    p.setPen(text);
    const int top = metrics.ascent();
    // Style 1 shows the title alone, style 3 adds the minimum and then falls through to style 2's
    // title line, style 4 draws the full level axis, and any other style draws no labels.
    switch (m.m_labelStyle) {
    case 1:
        p.drawText(0, top, QString::fromStdString(m.m_seriesTitle[0]));
        break;
    case 3:
        // This y is measured from the top of the client area, not from m_plotTop.
        p.drawText(0, m.m_plotHeight - PlotModel::kBaselineStrip + top, Format("%8.1f", m.m_levelMin));
        [[fallthrough]];
    case 2:
        p.drawText(0, top, TitleLine(m));
        break;
    case 4: {
        const double span = static_cast<double>(m.m_levelMax) - m.m_levelMin;
        for (int k = 0; k <= 5; ++k) {
            // Tick 0 prints the maximum exactly; with a minimum of -10 and a maximum of 90 the six
            // ticks read 90, 70, 50, 30, 10 and -10.
            const double value = k == 0 ? m.m_levelMax : m.m_levelMin + span * (5 - k) / 5.0;
            p.drawText(0, LevelTickY(m, k) + top, Format("%8.1f", value));
        }
        p.drawText(0, m.m_plotTop + 20 + top, QStringLiteral("  (%1)  ").arg(QString::fromStdString(m.m_unit)));
        p.setPen(QPen(text, 2));
        p.drawLine(m.m_plotLeft, m.Baseline(), m.m_plotLeft, m.m_plotTop);
        for (int k = 0; k <= 5; ++k) p.drawLine(m.m_plotLeft, LevelTickY(m, k), m.m_plotLeft - 5, LevelTickY(m, k));
        if (m.DrawsXAxis()) DrawXAxis(p, m, metrics);
        if (m.m_displayMode == PlotModel::kTrends) DrawLegends(p, m, metrics);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void PaintPlot(QPainter& painter, PlotModel& model) {
    // The background is filled before the size check, so even a client area too small for a plot
    // is cleared.
    painter.fillRect(QRect(0, 0, model.m_clientWidth, model.m_clientHeight), Colour(model.m_backColor));
    if (!model.HasPlotArea()) return;  // too small for a plot: nothing to draw
    DrawGrid(painter, model);
    // The grid is drawn before the lock is taken; the lock is held from here until the labels are
    // done.
    std::lock_guard lock(model.Lock());
    switch (model.m_displayMode) {
    case PlotModel::kHistory:
        DrawHistoryStrip(painter, model);
        DrawHistoryWindow(painter, model);
        break;
    case PlotModel::kScan:
        DrawScan(painter, model);
        break;
    case PlotModel::kSpectrum:
        DrawSpectrum(painter, model);
        break;
    // Every mode other than history, scan and spectrum is drawn as trends.
    default:
        DrawTrends(painter, model);
        break;
    }
    DrawLabels(painter, model);
}

QImage RenderPlot(PlotModel& model) {
    // Sizes are held at 1 or more, so the image is never null and the painter can always open on
    // it.
    QImage image(std::max(1, model.m_clientWidth), std::max(1, model.m_clientHeight), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintPlot(painter, model);
    return image;
}
