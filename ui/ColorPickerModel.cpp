/*
 * The colour picker's model. It holds the new colour as red, green and blue, and as hue,
 * saturation and luminance plus the cross position, and it keeps these in step. The Set and On
 * methods recompute the other forms after an edit changes one. The mouse handlers walk a small
 * drag state machine: press (field, bar or colour source), move, then release, where a colour can
 * land on a custom cell or a swatch. The custom colours and their cell origins are global and
 * shared with the drawing code.
 */
#include "ui/ColorPickerModel.h"

#include <algorithm>

using namespace colorpicker;

namespace {

constexpr COLORREF kWhite = MakeColorRef(255, 255, 255);
constexpr int kCustomCount = 20;

constexpr std::array<CustomCellOrigin, 20> MakeCellOrigins() {
    std::array<CustomCellOrigin, 20> cells{};
    // Cell 13 sits in column 3, row 1, at (83, 240). Cells are 24 apart across and 25 apart down,
    // wider than their 16 x 15 frames, so frames never overlap.
    for (int i = 0; i < kCustomCount; ++i) cells[i] = {11 + 24 * (i % 10), 215 + 25 * (i / 10)};
    return cells;
}

}  // namespace

// White counts as an empty cell in OnAddCustomColor.
std::array<COLORREF, 20> g_customColors = [] {
    std::array<COLORREF, 20> colors;
    colors.fill(kWhite);
    return colors;
}();

const std::array<CustomCellOrigin, 20> g_customColorCells = MakeCellOrigins();

PixelRect CustomCellFrame(int index) {
    const CustomCellOrigin o = g_customColorCells[index];
    // The frame reaches one pixel left of the origin. Cell 0 spans x 10..25 and y 215..229.
    return {o.x - 1, o.y, o.x + 15, o.y + 15};
}

PixelRect CustomCellFill(int index) {
    const CustomCellOrigin o = g_customColorCells[index];
    return {o.x, o.y + 1, o.x + 14, o.y + 14};
}

// Across the 20 cells this comes to {10, 215, 242, 255}: cell 9's frame ends at x 242, and row 1's
// frames end at y 255.
PixelRect CustomColorArea() {
    PixelRect area = CustomCellFrame(0);
    for (int i = 1; i < kCustomCount; ++i) {
        const PixelRect cell = CustomCellFrame(i);
        area = {std::min(area.left, cell.left), std::min(area.top, cell.top),
                std::max(area.right, cell.right), std::max(area.bottom, cell.bottom)};
    }
    return area;
}

// The initial colour equals the new colour here. HLS is derived first because the cross and the
// hex text are built from it.
ColorPickerModel::ColorPickerModel(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    : m_red(r), m_green(g), m_blue(b), m_initialRed(r), m_initialGreen(g), m_initialBlue(b) {
    const Hls hls = RGBtoHLS(NewColor());
    m_hue = hls.hue;
    m_luminance = hls.luminance;
    m_saturation = hls.saturation;
    CrossFromHueAndSaturation();
    UpdateRef();
}

void ColorPickerModel::SetRGB(int r, int g, int b) {
    // Only the low byte is kept, so callers pass 0..255.
    m_red = static_cast<std::uint8_t>(r);
    m_green = static_cast<std::uint8_t>(g);
    m_blue = static_cast<std::uint8_t>(b);
    OnRgbChanged();
}

void ColorPickerModel::OnRgbChanged() {
    const Hls hls = RGBtoHLS(NewColor());
    m_hue = hls.hue;
    m_luminance = hls.luminance;
    m_saturation = hls.saturation;
    UpdateRef();
    CrossFromHueAndSaturation();
}

// Only the cross's x moves. Saturation and crossY are left as they are.
void ColorPickerModel::OnHueChanged() {
    m_crossX = CrossXFromHue(m_hue);
    RgbFromHls();
    UpdateRef();
}

void ColorPickerModel::OnSatChanged() {
    m_crossY = CrossYFromSaturation(m_saturation);
    RgbFromHls();
    UpdateRef();
}

// The cross stays put, because luminance is not shown on the field.
void ColorPickerModel::OnLumChanged() {
    RgbFromHls();
    UpdateRef();
}

// Fields that do not parse keep the current new colour. Going through SetRGB re-derives HLS and
// the cross and rewrites the text in canonical form.
void ColorPickerModel::OnRefChanged() {
    const COLORREF parsed = ParseRefText(m_refText, NewColor());
    SetRGB(RedOf(parsed), GreenOf(parsed), BlueOf(parsed));
}

void ColorPickerModel::OnAddCustomColor() {
    // When the last cell is white, the write goes to the start of the trailing run of white cells.
    // With cells 0..4 used, colour 5 is written next and the slot becomes 6. When the last cell
    // holds a colour, the stored slot is used and wraps modulo 20. m_nextCustomSlot belongs to
    // each model, while the colours are global.
    int firstOfWhiteTail = 0;
    if (g_customColors[kCustomCount - 1] == kWhite) {
        int f = kCustomCount - 1;
        while (f > 0 && g_customColors[f - 1] == kWhite) --f;
        firstOfWhiteTail = f;  // 0 also when every cell is white
    }
    if (firstOfWhiteTail != 0) m_nextCustomSlot = firstOfWhiteTail;
    g_customColors[m_nextCustomSlot] = NewColor();
    m_nextCustomSlot = (m_nextCustomSlot + 1) % kCustomCount;
}

bool ColorPickerModel::LeftButtonDown(int x, int y) {
    // The field and the bar change the colour at once, so they return true. A swatch or a custom
    // cell only starts a colour drag and returns false. Custom cell indices 0..19 never collide
    // with the source codes 0xFD and 0xFE.
    if (kFieldArea.Contains(x, y)) {
        m_dragMode = kDragField;
        FieldAt(x, y);
        return true;
    }
    if (kBarArea.Contains(x, y)) {
        m_dragMode = kDragBar;
        BarAt(y);
        return true;
    }
    if (kCurrentSwatch.Contains(x, y)) {
        StartColorDrag(kSourceCurrent, InitialColor());
    } else if (kNewSwatch.Contains(x, y)) {
        StartColorDrag(kSourceNew, NewColor());
    } else if (const int cell = HitTestCustomColor(x, y); cell >= 0) {
        StartColorDrag(static_cast<std::uint8_t>(cell), g_customColors[cell]);
    }
    return false;
}

bool ColorPickerModel::MouseMove(int x, int y) {
    // This is set even when no drag is active, and it is what tells a click apart from a drag when
    // the button is released.
    m_moved = true;
    switch (m_dragMode) {
    case kDragField:
        FieldAt(x, y);
        return true;
    case kDragBar:
        BarAt(y);
        return true;
    default:
        return false;
    }
}

bool ColorPickerModel::LeftButtonUp(int x, int y) {
    bool changed = false;
    if (m_dragMode == kDragColor) {
        // A moved drop on a different cell stores the colour there. A drop in a gap between cells
        // (cell -1) does nothing. A release with no movement, or on the source cell, takes the
        // dragged colour as the new colour. The slot jumps past the target only if the target lies
        // beyond it: slot 3 with a drop on cell 7 gives 8, and a drop on 19 gives 0.
        if (CustomColorArea().Contains(x, y)) {
            const int cell = HitTestCustomColor(x, y);
            if (m_moved && cell != m_dragSource) {
                if (cell >= 0) {
                    g_customColors[cell] = m_draggedColor;
                    if (cell > m_nextCustomSlot) m_nextCustomSlot = (cell + 1) % kCustomCount;
                }
            } else {
                SetRGB(RedOf(m_draggedColor), GreenOf(m_draggedColor), BlueOf(m_draggedColor));
                changed = true;
            }
        } else if (!m_moved && kCurrentSwatch.Contains(x, y) && m_dragSource == kSourceCurrent) {
            SetRGB(m_initialRed, m_initialGreen, m_initialBlue);
            changed = true;
        } else if (kNewSwatch.Contains(x, y)) {
            SetRGB(RedOf(m_draggedColor), GreenOf(m_draggedColor), BlueOf(m_draggedColor));
            changed = true;
        }
    }
    // This reset runs for every release, including the end of a field or bar drag.
    m_moved = false;
    m_dragMode = kDragNone;
    return changed;
}

// Cancels any drag. m_moved is cleared by the next LeftButtonUp.
void ColorPickerModel::RightButtonDown() {
    m_dragMode = kDragNone;
    m_dragSource = kSourceNone;
}

int ColorPickerModel::HitTestCustomColor(int x, int y) {
    for (int i = 0; i < kCustomCount; ++i)
        if (CustomCellFrame(i).Contains(x, y)) return i;
    return -1;
}

void ColorPickerModel::CrossFromHueAndSaturation() {
    m_crossX = CrossXFromHue(m_hue);
    m_crossY = CrossYFromSaturation(m_saturation);
}

void ColorPickerModel::HueAndSaturationFromCross() {
    m_hue = HueFromCrossX(m_crossX);
    m_saturation = SaturationFromCrossY(m_crossY);
}

void ColorPickerModel::RgbFromHls() {
    const COLORREF color = HLStoRGB(m_hue, m_luminance, m_saturation);
    m_red = static_cast<std::uint8_t>(RedOf(color));
    m_green = static_cast<std::uint8_t>(GreenOf(color));
    m_blue = static_cast<std::uint8_t>(BlueOf(color));
}

void ColorPickerModel::UpdateRef() { m_refText = RefText(NewColor()); }

void ColorPickerModel::FieldAt(int x, int y) {
    // The area is 191 pixels wide, so x 204 gives 190. Pressing outside the field pins the cross
    // to its edge.
    m_crossX = std::clamp(x - kFieldArea.left, 0, kFieldSize);
    m_crossY = std::clamp(y - kFieldArea.top, 0, kFieldSize);
    HueAndSaturationFromCross();
    RgbFromHls();
    UpdateRef();
}

void ColorPickerModel::BarAt(int y) {
    m_luminance = LuminanceFromBarY(y);
    // Hue and saturation are re-derived from the cross, so they take its truncated values and drop
    // any that were typed into the edits.
    HueAndSaturationFromCross();
    RgbFromHls();
    UpdateRef();
}

void ColorPickerModel::StartColorDrag(std::uint8_t source, COLORREF color) {
    m_dragMode = kDragColor;
    m_dragSource = source;
    m_draggedColor = color;
    m_moved = false;
}
