/*
 * Paints one channel strip at fixed pixel positions: a colour swatch, caption and value labels,
 * four bar meters, three indicator symbols and a grey outline. The meter places and indicator
 * squares are shared with the hit test, so IsStripButtonAt matches exactly the cells and squares
 * that PaintStrip draws. Nothing is kept between calls; each drawing step sets its own font, pen
 * or fill.
 */
#include "devices/StripPainter.h"

#include "devices/StripRules.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kOrange(0xE6, 0x7E, 0x21);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kCellBorder(51, 44, 43);
const QColor kCellGreen(172, 206, 34);
const QColor kCellYellow(255, 240, 0);
const QColor kCellRed(230, 33, 41);
const QColor kIndicatorOff(110, 110, 110);

// The bold Arial font is built on each call so every label can have its own size; text is centred
// in its area.
void Label(QPainter& painter, const QRect& area, const std::string& text, int points, const QColor& colour) {
    QFont font("Arial");
    font.setBold(true);
    font.setPointSize(points);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignCenter, QString::fromStdString(text));
}

// Where the meters and indicators lie.
struct MeterPlace {
    int x, y, cells;
};
constexpr MeterPlace kRfMeterA{680, 10, RF_METER_CELLS};
constexpr MeterPlace kRfMeterB{680, 35, RF_METER_CELLS};
constexpr MeterPlace kAfMeter{790, 10, AF_METER_CELLS};
constexpr MeterPlace kBatteryMeter{810, 35, BATTERY_METER_CELLS};
const QRect kWarningArea(850, 20, 30, 30);
const QRect kLockArea(900, 20, 30, 30);
const QRect kOnlineArea(950, 20, 30, 30);

// Cells step 8 pixels but are 7 wide, leaving a one-pixel gap; cell 2 of a meter at x 680 spans x
// 696 to 702.
QRect MeterCell(int x, int y, int k) { return QRect(x + 8 * k, y, 7, 12); }

// One meter: cells 8 x 12 pixels apart from (x, y); lit cells from the left.
// The last cells of a seven-cell meter are yellow and red.
void Meter(QPainter& painter, const MeterPlace& place, int lit, bool coloured) {
    const int x = place.x, y = place.y, cells = place.cells;
    for (int k = 0; k < cells; ++k) {
        const QRect cell = MeterCell(x, y, k);
        painter.fillRect(cell, kCellBorder);
        if (k >= lit) continue;
        // Coloured meters show cells 0 to 4 green, 5 yellow and 6 on red, so seven lit cells give
        // five green, one yellow, one red; a lit count at or above the cell count lights all of
        // them.
        const QColor fill = !coloured || k < 5 ? kCellGreen : (k == 5 ? kCellYellow : kCellRed);
        // Inset by one pixel so the border colour remains as a frame.
        painter.fillRect(cell.adjusted(1, 1, -1, -1), fill);
    }
}

void WarningTriangle(QPainter& painter, const QRect& area, const QColor& colour) {
    QPainterPath path;
    // Apex at the top middle, base four pixels above the bottom; the two dark rectangles form an
    // exclamation mark.
    path.moveTo(area.center().x() + 0.5, area.top() + 3);
    path.lineTo(area.right() - 2, area.bottom() - 4);
    path.lineTo(area.left() + 3, area.bottom() - 4);
    path.closeSubpath();
    painter.fillPath(path, colour);
    painter.fillRect(QRect(area.center().x() - 1, area.top() + 10, 3, 8), QColor(16, 24, 34));
    painter.fillRect(QRect(area.center().x() - 1, area.top() + 20, 3, 3), QColor(16, 24, 34));
}

void Padlock(QPainter& painter, const QRect& area, const QColor& colour) {
    painter.setPen(QPen(colour, 3));
    painter.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree, so this is the upper half of the ellipse, the
    // shackle.
    painter.drawArc(QRect(area.left() + 9, area.top() + 4, 12, 14), 0, 180 * 16);
    painter.drawLine(area.left() + 9, area.top() + 11, area.left() + 9, area.top() + 14);
    painter.drawLine(area.left() + 21, area.top() + 11, area.left() + 21, area.top() + 14);
    painter.fillRect(QRect(area.left() + 6, area.top() + 14, 19, 13), colour);
}

void ChainLink(QPainter& painter, const QRect& area, const QColor& colour) {
    painter.setPen(QPen(colour, 3));
    painter.setBrush(Qt::NoBrush);
    // Two rounded rectangles overlap by four pixels to form the link.
    painter.drawRoundedRect(QRect(area.left() + 3, area.top() + 10, 14, 10), 5, 5);
    painter.drawRoundedRect(QRect(area.left() + 13, area.top() + 10, 14, 10), 5, 5);
}

}  // namespace

void PaintStrip(QPainter& painter, const StripView& view, const StripCaptionTexts& captions,
                bool batteryLabelRed) {
    painter.fillRect(QRect(5, 10, 15, 30), QColor(RedOf(view.colour), GreenOf(view.colour), BlueOf(view.colour)));

    struct Placed {
        QRect area;
        // References into the captions and the view, which outlive the call.
        const std::string& text;
        int points;
        QColor colour;
        bool shown;
    };
    const Placed labels[] = {
        {{20, 5, 30, 20}, captions[CAPTION_ID], 8, kWhite, true},
        {{60, 5, 30, 20}, view.id, 10, kOrange, true},
        {{100, 5, 50, 20}, captions[CAPTION_GROUP], 8, kWhite, true},
        {{160, 5, 45, 20}, view.group, 8, kOrange, true},
        {{210, 5, 45, 20}, captions[CAPTION_CHANNEL], 8, kWhite, true},
        {{260, 5, 45, 20}, view.channel, 8, kOrange, true},
        {{310, 5, 45, 20}, captions[CAPTION_BAND], 8, kWhite, true},
        {{360, 5, 45, 20}, view.band, 8, kOrange, true},
        {{410, 5, 45, 20}, captions[CAPTION_SQUELCH], 8, kWhite, true},
        {{460, 5, 45, 20}, view.squelch, 8, kOrange, true},
        {{510, 5, 45, 20}, captions[CAPTION_VOLUME], 8, kWhite, view.volumeShown},
        {{560, 5, 45, 20}, view.volume, 8, kOrange, view.volumeShown},
        {{20, 30, 50, 20}, captions[CAPTION_NAME], 8, kWhite, true},
        {{100, 30, 80, 20}, view.name, 8, kOrange, true},
        {{200, 30, 80, 20}, captions[CAPTION_FREQUENCY], 8, kWhite, true},
        {{290, 30, 80, 20}, view.frequency, 8, kOrange, true},
    };
    for (const Placed& label : labels) {
        // Hidden entries, the volume caption and value when volumeShown is false, are skipped
        // together.
        if (label.shown) Label(painter, label.area, label.text, label.points, label.colour);
    }
    static const std::string kMhz = "MHz", kRf = "RF", kA = "A", kB = "B", kAf = "AF", kBattery = "BATTER";
    Label(painter, {370, 30, 40, 20}, kMhz, 8, kOrange);
    Label(painter, {610, 20, 30, 20}, kRf, 10, kWhite);
    Label(painter, {650, 5, 20, 20}, kA, 10, view.antennaAGreen ? kGreen : kWhite);
    Label(painter, {650, 30, 20, 20}, kB, 10, view.antennaBGreen ? kGreen : kWhite);
    Label(painter, {750, 5, 30, 20}, kAf, 10, kWhite);
    Label(painter, {740, 30, 60, 20}, kBattery, 8, batteryLabelRed ? kRed : kWhite);

    Meter(painter, kRfMeterA, view.rfCellsA, true);
    Meter(painter, kRfMeterB, view.rfCellsB, true);
    Meter(painter, kAfMeter, view.afCells, true);
    // Drawn uncoloured, so all lit battery cells are green.
    Meter(painter, kBatteryMeter, view.batteryCells, false);

    // Restore undoes antialiasing and the pens and brushes the symbols set, so the outline is
    // drawn without them.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    WarningTriangle(painter, kWarningArea, view.warningOn ? kRed : kIndicatorOff);
    Padlock(painter, kLockArea, view.lockOn ? kRed : kIndicatorOff);
    ChainLink(painter, kOnlineArea, view.onlineOn ? kGreen : kIndicatorOff);
    painter.restore();

    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel stroke adds one to the size, so this outline covers the whole 1000 x 60 surface.
    painter.drawRect(QRect(0, 0, 999, 59));
}

bool IsStripButtonAt(const QPoint& point) {
    for (const QRect& indicator : {kWarningArea, kLockArea, kOnlineArea}) {
        if (indicator.contains(point)) return true;
    }
    for (const MeterPlace& meter : {kRfMeterA, kRfMeterB, kAfMeter, kBatteryMeter}) {
        for (int k = 0; k < meter.cells; ++k) {
            // The gap column between cells is no button, so a click there reaches the strip.
            if (MeterCell(meter.x, meter.y, k).contains(point)) return true;
        }
    }
    return false;
}
