#pragma once
// State and behaviour of the colour picker without its window: the current
// and new colour, the cross and luminance, the drags between swatches and
// custom cells, and the custom colours shared by every opening of the dialog.
// The dialog forwards mouse events in client pixels and repaints from here.

#include "ui/ColorPickerMath.h"

#include <array>
#include <cstdint>
#include <string>

// Twenty custom colours, white (empty) at start-up, kept for the whole run.
extern std::array<COLORREF, 20> g_customColors;

// One rectangle, left/top included and right/bottom excluded.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The custom cells' origins: cell i sits in column i % 10 and row i / 10.
// Drawing and hit-testing both use this table.
struct CustomCellOrigin {
    int x = 0, y = 0;
};
extern const std::array<CustomCellOrigin, 20> g_customColorCells;

// The framed cell (what hit-testing accepts) and its colour inside the frame.
PixelRect CustomCellFrame(int index);
PixelRect CustomCellFill(int index);
// The smallest rectangle around every cell.
PixelRect CustomColorArea();

class ColorPickerModel {
public:
    enum DragMode : std::uint8_t { kDragNone = 0xFF, kDragField = 0, kDragBar = 1, kDragColor = 2 };
    static constexpr std::uint8_t kSourceCurrent = 0xFD;
    static constexpr std::uint8_t kSourceNew = 0xFE;
    static constexpr std::uint8_t kSourceNone = 0xFF;

    // Fixed client-pixel places of the painted parts.
    static constexpr PixelRect kFieldArea{14, 13, 205, 204};       // presses, x 14..204, y 13..203
    static constexpr PixelRect kBarArea{218, 13, 239, 204};        // x 218..238, y 13..203
    static constexpr PixelRect kCurrentSwatch{272, 30, 317, 50};   // x 272..316, y 30..49
    static constexpr PixelRect kNewSwatch{359, 30, 404, 50};       // x 359..403, y 30..49

    ColorPickerModel(std::uint8_t r, std::uint8_t g, std::uint8_t b);

    // The new colour from red, green and blue (the edits and the drops).
    void SetRGB(int r, int g, int b);

    // After the edits were read into the members.
    void OnRgbChanged();
    void OnHueChanged();
    void OnSatChanged();
    void OnLumChanged();
    void OnRefChanged();

    void OnAddCustomColor();

    // Mouse, in client pixels. Each returns true when the values changed
    // (the edits must be written again).
    bool LeftButtonDown(int x, int y);
    bool MouseMove(int x, int y);
    bool LeftButtonUp(int x, int y);
    void RightButtonDown();

    // The first custom cell whose frame holds the point, or -1.
    static int HitTestCustomColor(int x, int y);

    bool ShowsDragCursor() const { return m_dragMode != kDragNone; }

    // Members the dialog's edits exchange.
    std::uint8_t m_hue = 0, m_saturation = 0, m_luminance = 0;
    std::uint8_t m_red = 0, m_green = 0, m_blue = 0;
    std::string m_refText;

    std::uint8_t InitialRed() const { return m_initialRed; }
    std::uint8_t InitialGreen() const { return m_initialGreen; }
    std::uint8_t InitialBlue() const { return m_initialBlue; }
    COLORREF NewColor() const { return MakeColorRef(m_red, m_green, m_blue); }
    COLORREF InitialColor() const { return MakeColorRef(m_initialRed, m_initialGreen, m_initialBlue); }
    int CrossX() const { return m_crossX; }
    int CrossY() const { return m_crossY; }
    DragMode Mode() const { return m_dragMode; }
    std::uint8_t DragSource() const { return m_dragSource; }
    int NextCustomSlot() const { return m_nextCustomSlot; }

private:
    void CrossFromHueAndSaturation();
    void HueAndSaturationFromCross();
    void RgbFromHls();
    void UpdateRef();
    void FieldAt(int x, int y);
    void BarAt(int y);
    void StartColorDrag(std::uint8_t source, COLORREF color);

    bool m_moved = false;
    DragMode m_dragMode = kDragNone;
    std::uint8_t m_dragSource = kSourceNone;
    COLORREF m_draggedColor = 0;
    int m_crossX = 0, m_crossY = 0;
    std::uint8_t m_initialRed, m_initialGreen, m_initialBlue;
    int m_nextCustomSlot = 0;
};
