/*
 * Checks the colour picker model: conversion between RGB and hue, luminance and saturation on a 0
 * to 240 scale, mappings between those values and the pixel positions of the field cross and the
 * luminance marker, parsing of byte and hex text edits, and the mouse handling that drags the
 * cross, the luminance bar and colours between swatches and the twenty custom cells. The custom
 * cells live in the shared g_customColors table, which a later model instance still sees. The
 * tests rely on each fixture's SharedStateReset member to leave every cell white at the start.
 * Edit handlers are driven by first writing a public member and then calling its On...Changed
 * method.
 */
#include "ui/ColorPickerModel.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

using namespace colorpicker;

namespace {

struct HlsCase {
    int r, g, b;
    int hue, luminance, saturation;
};

class ColorPickerModelTest : public testing::Test {
protected:
    testsupport::SharedStateReset m_sharedState;

    // The centre of custom cell i, inside its frame.
    static std::pair<int, int> CellCentre(int i) {
        // Integer midpoint of the frame; right and bottom are exclusive, as the hit-test loop
        // further down treats them.
        const PixelRect r = CustomCellFrame(i);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

// Pure red, green and blue land on hues 0, 80 and 160 with luminance 120 and saturation 240, and
// magenta and rose fall at 200 and 220. Colours with no saturation (grey, black and white) all
// report hue 160.
TEST_F(ColorPickerModelTest, RgbToHlsOfKnownColours) {
    const HlsCase cases[] = {
        {255, 0, 0, 0, 120, 240},      // red
        {255, 0, 128, 220, 120, 240},  // rose
        {255, 0, 255, 200, 120, 240},  // magenta
        {128, 128, 128, 160, 120, 0},  // grey: undefined hue
        {0, 0, 0, 160, 0, 0},
        {255, 255, 255, 160, 240, 0},
        {0, 255, 0, 80, 120, 240},
        {0, 0, 255, 160, 120, 240},
    };
    for (const HlsCase& c : cases) {
        const Hls hls = RGBtoHLS(MakeColorRef(c.r, c.g, c.b));
        EXPECT_EQ(hls.hue, c.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hls.luminance, c.luminance) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hls.saturation, c.saturation) << c.r << "," << c.g << "," << c.b;
    }
}

// Only fully saturated colours are checked for an exact round trip through HLS and back.
TEST_F(ColorPickerModelTest, HlsRoundTripsSaturatedColours) {
    const COLORREF colours[] = {MakeColorRef(255, 0, 128), MakeColorRef(255, 0, 0), MakeColorRef(0, 255, 0),
                                MakeColorRef(0, 0, 255), MakeColorRef(255, 0, 255)};
    for (COLORREF colour : colours) {
        const Hls hls = RGBtoHLS(colour);
        EXPECT_EQ(HLStoRGB(hls.hue, hls.luminance, hls.saturation), colour) << RefText(colour);
    }
}

// Hue arguments outside 0 to 240 wrap by 240, so -10 behaves as 230 and 250 as 10. Between the
// levels 0 and 240, the result is halfway (120) at 20 and at 140, full at 100 and zero at 200.
TEST_F(ColorPickerModelTest, HueToRgbWrapsItsArgument) {
    EXPECT_EQ(HueToRGB(0, 240, -10), HueToRGB(0, 240, 230));
    EXPECT_EQ(HueToRGB(0, 240, 250), HueToRGB(0, 240, 10));
    EXPECT_EQ(HueToRGB(0, 240, 20), 120);
    EXPECT_EQ(HueToRGB(0, 240, 100), 240);
    EXPECT_EQ(HueToRGB(0, 240, 140), 120);
    EXPECT_EQ(HueToRGB(0, 240, 200), 0);
}

// The reference text is six upper-case hex digits in red, green, blue order, and full saturation
// at hue 0 puts the cross in the top-left corner.
TEST_F(ColorPickerModelTest, OpeningWithRedShowsRedEverywhere) {
    ColorPickerModel model(255, 0, 0);
    EXPECT_EQ(model.m_hue, 0);
    EXPECT_EQ(model.m_saturation, 240);
    EXPECT_EQ(model.m_luminance, 120);
    EXPECT_EQ(model.m_refText, "FF0000");
    EXPECT_EQ(model.CrossX(), 0);
    EXPECT_EQ(model.CrossY(), 0);
    EXPECT_EQ(model.InitialColor(), MakeColorRef(255, 0, 0));
    EXPECT_EQ(model.NewColor(), MakeColorRef(255, 0, 0));
}

// Saturation 0 sends the cross to y equal to kFieldSize itself, not one row above it.
TEST_F(ColorPickerModelTest, GreyPutsTheCrossAtTheBottom) {
    ColorPickerModel model(128, 128, 128);
    EXPECT_EQ(model.m_saturation, 0);
    EXPECT_EQ(model.m_hue, 160);
    EXPECT_EQ(model.CrossY(), kFieldSize);
}

// The field maps hue 0 to 239 across x from 0 to 190, and saturation 240 down to 0 across y from 0
// to 190. The luminance bar reads 240 at y 13 and 0 at y 203 and clamps beyond both ends. Its
// marker is drawn one pixel below the matching y, at 14 and 204.
TEST_F(ColorPickerModelTest, PositionMappings) {
    EXPECT_EQ(CrossXFromHue(0), 0);
    EXPECT_EQ(CrossXFromHue(239), 190);
    EXPECT_EQ(CrossYFromSaturation(240), 0);
    EXPECT_EQ(CrossYFromSaturation(0), 190);
    EXPECT_EQ(HueFromCrossX(190), 239);
    EXPECT_EQ(SaturationFromCrossY(0), 240);
    EXPECT_EQ(SaturationFromCrossY(190), 0);
    EXPECT_EQ(LuminanceFromBarY(5), 240);    // above the bar
    EXPECT_EQ(LuminanceFromBarY(13), 240);
    EXPECT_EQ(LuminanceFromBarY(203), 0);
    EXPECT_EQ(LuminanceFromBarY(250), 0);    // below the bar
    EXPECT_EQ(LumMarkerY(240), 14);
    EXPECT_EQ(LumMarkerY(0), 204);
}

// The field is stored row by row, so the bottom-left cell sits at index (kFieldSize - 1) *
// kFieldSize. The luminance bar for hue 0 at full saturation runs from nearly white at the front
// to black at the back.
TEST_F(ColorPickerModelTest, FieldRunsFromBrightSpectrumToGrey) {
    const std::vector<COLORREF> field = BuildColorField();
    ASSERT_EQ(field.size(), static_cast<std::size_t>(kFieldSize * kFieldSize));
    const COLORREF bottomLeft = field[(kFieldSize - 1) * kFieldSize];
    EXPECT_EQ(bottomLeft, MakeColorRef(125, 125, 125));   // black lifted by (250 - 0) / 2
    const COLORREF topLeft = field[0];
    EXPECT_EQ(RedOf(topLeft), 255);                        // hue 0: red side
    EXPECT_LT(GreenOf(topLeft), RedOf(topLeft));
    const std::vector<COLORREF> bar = BuildLumBar(0, 240);
    EXPECT_EQ(bar.back(), MakeColorRef(0, 0, 0));
    EXPECT_GT(RedOf(bar.front()), 250);
}

// Non-digits are dropped before the value is read, and leading zeros vanish from the rewritten
// text. Anything over the upper bound, however many digits it has, saturates to 255, and text with
// no digits gives no value.
TEST_F(ColorPickerModelTest, ByteEditsKeepDigitsAndSaturate) {
    struct Case {
        const char* typed;
        bool hasValue;
        int value;
        const char* text;
    } const cases[] = {
        {"3a0", true, 30, "30"}, {"300", true, 255, "255"}, {"", false, 0, ""},
        {"abc", false, 0, ""},   {"99999999999999999999", true, 255, "255"}, {"007", true, 7, "7"},
    };
    for (const Case& c : cases) {
        const ByteEditRead read = ReadByteInRange(c.typed, 0, 255);
        EXPECT_EQ(read.hasValue, c.hasValue) << c.typed;
        if (c.hasValue) {
            EXPECT_EQ(read.value, c.value) << c.typed;
            EXPECT_EQ(read.text, c.text) << c.typed;
        }
    }
}

// Each pair of hex digits fills red, green and blue in turn, and a lone trailing digit forms a
// field of its own. Fields not given keep the previous colour, and text that yields no field
// returns the previous colour unchanged. OnRefChanged then rewrites m_refText as all six digits,
// here with 10 and 20 becoming 0A and 14.
TEST_F(ColorPickerModelTest, RefTextParsesUpToThreeFields) {
    const COLORREF previous = MakeColorRef(1, 2, 3);
    EXPECT_EQ(ParseRefText("FF", previous), MakeColorRef(255, 2, 3));
    EXPECT_EQ(ParseRefText("102030", previous), MakeColorRef(0x10, 0x20, 0x30));
    EXPECT_EQ(ParseRefText("ABC", previous), MakeColorRef(0xAB, 0x0C, 3));
    EXPECT_EQ(ParseRefText("zz", previous), previous);
    EXPECT_EQ(ParseRefText("", previous), previous);

    ColorPickerModel model(0, 10, 20);
    model.m_refText = "FF";
    model.OnRefChanged();
    EXPECT_EQ(model.NewColor(), MakeColorRef(255, 10, 20));
    EXPECT_EQ(model.m_refText, "FF0A14");
}

// Each handler reads the member just written and brings the rest into line. Luminance 60 keeps hue
// 0 and saturation 240, a new hue moves the cross across, and saturation 0 drops the cross to 190
// and greys the colour. An RGB edit recomputes hue 160 for pure blue together with the hex text.
TEST_F(ColorPickerModelTest, EditHandlersRecomputeTheOtherValues) {
    ColorPickerModel model(255, 0, 0);
    model.m_luminance = 60;
    model.OnLumChanged();
    EXPECT_EQ(model.NewColor(), HLStoRGB(0, 60, 240));
    EXPECT_EQ(model.m_refText, RefText(model.NewColor()));

    model.m_hue = 80;
    model.OnHueChanged();
    EXPECT_EQ(model.CrossX(), CrossXFromHue(80));
    EXPECT_EQ(model.NewColor(), HLStoRGB(80, 60, 240));

    model.m_saturation = 0;
    model.OnSatChanged();
    EXPECT_EQ(model.CrossY(), 190);
    EXPECT_EQ(RedOf(model.NewColor()), GreenOf(model.NewColor()));

    model.m_red = 0;
    model.m_green = 0;
    model.m_blue = 255;
    model.OnRgbChanged();
    EXPECT_EQ(model.m_hue, 160);
    EXPECT_EQ(model.m_refText, "0000FF");
}

// The field's top-left pixel is at (14, 13) in the model's coordinates, so this press lands on
// cross x 95, y 0. A drag far outside clamps the cross to (190, 0), and once the button is
// released MouseMove returns false.
TEST_F(ColorPickerModelTest, PressAndDragInTheFieldMoveTheCross) {
    ColorPickerModel model(255, 0, 0);
    EXPECT_TRUE(model.LeftButtonDown(14 + 95, 13 + 0));
    EXPECT_EQ(model.Mode(), ColorPickerModel::kDragField);
    EXPECT_EQ(model.CrossX(), 95);
    EXPECT_EQ(model.m_hue, HueFromCrossX(95));
    EXPECT_TRUE(model.MouseMove(500, -40));   // clamped to the field
    EXPECT_EQ(model.CrossX(), 190);
    EXPECT_EQ(model.CrossY(), 0);
    EXPECT_TRUE(model.ShowsDragCursor());
    model.LeftButtonUp(500, -40);
    EXPECT_FALSE(model.ShowsDragCursor());
    EXPECT_FALSE(model.MouseMove(20, 20));    // no drag after the release
}

// The bar sits at x 220. Its top pixel gives luminance 240, which is white whatever the hue, and
// dragging to y 203 gives black.
TEST_F(ColorPickerModelTest, PressOnTheBarSetsLuminance) {
    ColorPickerModel model(255, 0, 0);
    EXPECT_TRUE(model.LeftButtonDown(220, 13));
    EXPECT_EQ(model.m_luminance, 240);
    EXPECT_EQ(model.NewColor(), MakeColorRef(255, 255, 255));
    EXPECT_TRUE(model.MouseMove(220, 203));
    EXPECT_EQ(model.m_luminance, 0);
    EXPECT_EQ(model.NewColor(), MakeColorRef(0, 0, 0));
}

// A press on a cell records it as the drag source, and releasing on the same cell takes its colour
// as the new one.
TEST_F(ColorPickerModelTest, ClickOnACustomCellTakesItsColour) {
    g_customColors[3] = MakeColorRef(10, 20, 30);
    ColorPickerModel model(255, 0, 0);
    const auto [x, y] = CellCentre(3);
    model.LeftButtonDown(x, y);
    EXPECT_EQ(model.DragSource(), 3);
    EXPECT_TRUE(model.LeftButtonUp(x, y));
    EXPECT_EQ(model.NewColor(), MakeColorRef(10, 20, 30));
}

// A press at (380, 40) grabs the new-colour swatch. Dropping it on cell 5 stores the colour there
// and moves the next slot one past it, to 6.
TEST_F(ColorPickerModelTest, DraggingTheNewColourOntoACellStoresIt) {
    ColorPickerModel model(1, 2, 3);
    model.LeftButtonDown(380, 40);
    EXPECT_EQ(model.DragSource(), ColorPickerModel::kSourceNew);
    const auto [x, y] = CellCentre(5);
    model.MouseMove(x, y);
    model.LeftButtonUp(x, y);
    EXPECT_EQ(g_customColors[5], MakeColorRef(1, 2, 3));
    EXPECT_EQ(model.NextCustomSlot(), 6);
    // A drop on a cell below the next slot leaves the slot alone.
    model.LeftButtonDown(380, 40);
    const auto [x2, y2] = CellCentre(2);
    model.MouseMove(x2, y2);
    model.LeftButtonUp(x2, y2);
    EXPECT_EQ(g_customColors[2], MakeColorRef(1, 2, 3));
    EXPECT_EQ(model.NextCustomSlot(), 6);
}

// With twenty cells, a drop on cell 19 wraps the next slot back to 0.
TEST_F(ColorPickerModelTest, DropOnTheLastCellWrapsTheNextSlot) {
    ColorPickerModel model(1, 2, 3);
    model.LeftButtonDown(380, 40);
    const auto [x, y] = CellCentre(19);
    model.MouseMove(x, y);
    model.LeftButtonUp(x, y);
    EXPECT_EQ(model.NextCustomSlot(), 0);
}

// The current swatch at (290, 40) holds the colour the model opened with, and clicking it undoes
// the SetRGB change.
TEST_F(ColorPickerModelTest, CurrentSwatchClickRestoresTheInitialColour) {
    ColorPickerModel model(9, 8, 7);
    model.SetRGB(100, 100, 100);
    model.LeftButtonDown(290, 40);
    EXPECT_TRUE(model.LeftButtonUp(290, 40));
    EXPECT_EQ(model.NewColor(), MakeColorRef(9, 8, 7));
    // Dragging the current colour onto the new swatch makes it the new colour too.
    model.SetRGB(100, 100, 100);
    model.LeftButtonDown(290, 40);
    model.MouseMove(380, 40);
    EXPECT_TRUE(model.LeftButtonUp(380, 40));
    EXPECT_EQ(model.NewColor(), MakeColorRef(9, 8, 7));
}

// A right press during a drag ends it, so the later release over cell 4 writes nothing and the
// cell stays white.
TEST_F(ColorPickerModelTest, RightButtonCancelsAColourDrag) {
    ColorPickerModel model(1, 2, 3);
    model.LeftButtonDown(380, 40);
    model.RightButtonDown();
    EXPECT_FALSE(model.ShowsDragCursor());
    const auto [x, y] = CellCentre(4);
    model.MouseMove(x, y);
    model.LeftButtonUp(x, y);
    EXPECT_EQ(g_customColors[4], MakeColorRef(255, 255, 255));
}

// Frame and fill come from the same cell table that HitTestCustomColor uses. Every frame pixel,
// right and bottom exclusive, therefore maps back to its own index, and a point outside the custom
// area gives -1.
TEST_F(ColorPickerModelTest, OneCellTableServesDrawingAndHitTesting) {
    for (int i = 0; i < 20; ++i) {
        const PixelRect frame = CustomCellFrame(i);
        const PixelRect fill = CustomCellFill(i);
        // Every drawn pixel of the cell hits that cell and no other.
        for (int y = frame.top; y < frame.bottom; ++y)
            for (int x = frame.left; x < frame.right; ++x) ASSERT_EQ(ColorPickerModel::HitTestCustomColor(x, y), i);
        EXPECT_TRUE(frame.Contains(fill.left, fill.top));
        EXPECT_TRUE(frame.Contains(fill.right - 1, fill.bottom - 1));
        EXPECT_TRUE(CustomColorArea().Contains(frame.left, frame.top));
        EXPECT_TRUE(CustomColorArea().Contains(frame.right - 1, frame.bottom - 1));
    }
    EXPECT_EQ(ColorPickerModel::HitTestCustomColor(0, 0), -1);
}

// Each addition writes at the next slot and then advances it, and untouched cells stay white.
TEST_F(ColorPickerModelTest, AddCustomColourFillsCellsInOrderThenCycles) {
    ColorPickerModel model(50, 60, 70);
    model.OnAddCustomColor();
    model.OnAddCustomColor();
    EXPECT_EQ(g_customColors[0], MakeColorRef(50, 60, 70));
    EXPECT_EQ(g_customColors[1], MakeColorRef(50, 60, 70));
    EXPECT_EQ(g_customColors[2], MakeColorRef(255, 255, 255));
    EXPECT_EQ(model.NextCustomSlot(), 2);

    // With cell 19 set, additions go on at the stored slot and wrap.
    g_customColors[19] = MakeColorRef(1, 1, 1);
    ColorPickerModel later(9, 9, 9);
    // Twenty-one additions that end at slot 1, with wrapping at 20, mean this model started from
    // slot 0: cells 0 to 19 are written, then cell 0 again.
    for (int i = 0; i < 21; ++i) later.OnAddCustomColor();
    EXPECT_EQ(later.NextCustomSlot(), 1);
    EXPECT_EQ(g_customColors[19], MakeColorRef(9, 9, 9));
    EXPECT_EQ(g_customColors[0], MakeColorRef(9, 9, 9));
}

// A new model starts one past the last non-white cell, here 8 after cell 7, rather than at the
// first white gap, cell 1.
TEST_F(ColorPickerModelTest, AddCustomColourSkipsToTheWhiteTail) {
    g_customColors[0] = MakeColorRef(1, 1, 1);
    g_customColors[7] = MakeColorRef(2, 2, 2);
    ColorPickerModel model(5, 5, 5);
    model.OnAddCustomColor();
    EXPECT_EQ(g_customColors[8], MakeColorRef(5, 5, 5));
    EXPECT_EQ(model.NextCustomSlot(), 9);
}

}  // namespace
