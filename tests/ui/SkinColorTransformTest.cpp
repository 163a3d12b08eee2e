// The skin's colour transform: HSL conversion, hue and saturation shifts,
// the grey rule and the colours derived at each recolouring.
#include "ui/SkinColorTransform.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using skin::HslToRgb;
using skin::MakeRgb;
using skin::RgbToHsl;
using skin::SkinColorTransform;

namespace {

// Returns the largest difference over the red, green and blue channels. The tests use it as a
// tolerance of one for HSL round trips.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    return std::max({std::abs(skin::RedOf(a) - skin::RedOf(b)), std::abs(skin::GreenOf(a) - skin::GreenOf(b)),
                     std::abs(skin::BlueOf(a) - skin::BlueOf(b))});
}

double HueDegrees(std::uint32_t rgb) {
    // RgbToHsl keeps hue as a fraction of a turn, so it is scaled to degrees.
    return RgbToHsl(rgb).hue * 360.0;
}

TEST(SkinColorTransformTest, RgbToHslOfKnownColours) {
    struct Case {
        std::uint32_t rgb;
        double hue, saturation, lightness;
    } cases[] = {
        {MakeRgb(255, 0, 0), 0.0, 1.0, 0.5},
        {MakeRgb(0, 255, 0), 120.0, 1.0, 0.5},
        {MakeRgb(0, 0, 255), 240.0, 1.0, 0.5},
        {MakeRgb(255, 255, 255), 0.0, 0.0, 1.0},
        {MakeRgb(0, 0, 0), 0.0, 0.0, 0.0},
        {MakeRgb(128, 128, 128), 0.0, 0.0, 128 / 255.0},
        {MakeRgb(0x40, 0x60, 0xBF), 224.9, 0.4976, 0.5,},
    };
    // Trace of the last case: max is 0xBF = 191 and min is 0x40 = 64, so lightness is
    // (191+64)/2/255 = 0.5 and saturation is 127/255 ≈ 0.498. With blue as the max, hue is 240 +
    // 60*(64-96)/127 ≈ 224.9. Greys, white and black report a hue and saturation of 0.
    for (const Case& c : cases) {
        const skin::Hsl hsl = RgbToHsl(c.rgb);
        EXPECT_NEAR(hsl.hue * 360.0, c.hue, 0.2) << std::hex << c.rgb;
        EXPECT_NEAR(hsl.saturation, c.saturation, 0.002) << std::hex << c.rgb;
        EXPECT_NEAR(hsl.lightness, c.lightness, 0.002) << std::hex << c.rgb;
    }
}

TEST(SkinColorTransformTest, HslToRgbTreatsHuePlusOrMinusTurnAlike) {
    // Unlike RgbToHsl, HslToRgb takes hue in degrees, and the test expects a whole turn added or
    // taken away to give the identical colour.
    for (double hue : {0.0, 45.0, 225.0, 270.0, 359.0}) {
        const std::uint32_t base = HslToRgb(hue, 0.4, 0.6);
        EXPECT_EQ(HslToRgb(hue + 360.0, 0.4, 0.6), base) << hue;
        EXPECT_EQ(HslToRgb(hue - 360.0, 0.4, 0.6), base) << hue;
    }
}

TEST(SkinColorTransformTest, ShiftHueLandsInHalfOpenTurn) {
    struct Case {
        double hue, shift, expected;
    } cases[] = {{225, 180, 45}, {90, -180, 270}, {0, 0, 0}, {359, 1, 0}, {10, -370, 0}, {100, 720, 100}, {0, -0.5, 359.5}};
    // Results are wrapped into [0, 360). For example, 359+1 gives 0, 10-370 = -360 gives 0, and
    // 0-0.5 gives 359.5.
    for (const Case& c : cases) {
        const double shifted = skin::ShiftHue(c.hue, c.shift);
        EXPECT_NEAR(shifted, c.expected, 1e-9) << c.hue << " " << c.shift;
        EXPECT_GE(shifted, 0.0);
        EXPECT_LT(shifted, 360.0);
    }
}

TEST(SkinColorTransformTest, ZeroShiftKeepsColoursUpToOneRoundTrip) {
    // A default-built transform shifts nothing. The loops sample 16*6*4 = 384 colours, and each
    // may move by one per channel through the HSL round trip.
    const SkinColorTransform none;
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 51)
            for (int b = 0; b < 256; b += 85) {
                const std::uint32_t rgb = MakeRgb(r, g, b);
                EXPECT_LE(ChannelDistance(none.Apply(rgb), rgb), 1) << r << "," << g << "," << b;
            }
}

TEST(SkinColorTransformTest, HueAndSaturationShifts) {
    struct Case {
        const char* name;
        std::uint32_t rgb;
        double hueShift, saturationShift;
        double expectedHue;  // < 0: not checked
        double expectedSaturation;
    } cases[] = {
        {"half turn of slate blue", HslToRgb(225, 0.4, 0.5), 180, 0, 45, 0.5},
        {"negative half turn", HslToRgb(90, 0.5, 0.6), -180, 0, 270, 0.6},
        {"saturation clamps at one", HslToRgb(200, 0.5, 0.8), 0, 0.5, 200, 1.0},
        {"saturation -1 makes grey", HslToRgb(200, 0.5, 0.8), 0, -1, -1, 0.0},
        {"saturation clamps at zero", HslToRgb(20, 0.3, 0.4), 30, -0.7, -1, 0.0},
    };
    // A negative expectedHue skips the hue check, because a grey result has no meaningful hue. The
    // saturation shift is added and then clamped to 0..1 (0.5+0.5 gives 1.0, and 0.3-0.7 gives 0).
    // Lightness must stay within 0.005 in every case.
    for (const Case& c : cases) {
        const std::uint32_t out = SkinColorTransform(c.hueShift, c.saturationShift).Apply(c.rgb);
        const skin::Hsl hsl = RgbToHsl(out);
        if (c.expectedHue >= 0) {
            EXPECT_NEAR(hsl.hue * 360.0, c.expectedHue, 1.5) << c.name;
        }
        EXPECT_NEAR(hsl.saturation, c.expectedSaturation, 0.02) << c.name;
        EXPECT_NEAR(hsl.lightness, RgbToHsl(c.rgb).lightness, 0.005) << c.name;
    }
}

TEST(SkinColorTransformTest, GreyPixelsAndAlphaSurvive) {
    const SkinColorTransform turn(123.0, 0.3);
    // The top byte is alpha. The grey, black and white pixels must come out bit for bit unchanged
    // whatever their alpha.
    const std::uint32_t pixels[] = {0x80404040u, 0x00000000u, 0xFFFFFFFFu, 0x7F3050A0u};
    std::uint32_t out[4] = {};
    turn.ApplyToPixels(pixels, out, 4);
    EXPECT_EQ(out[0], pixels[0]);
    EXPECT_EQ(out[1], pixels[1]);
    EXPECT_EQ(out[2], pixels[2]);
    // The coloured pixel keeps its alpha of 0x7F, while its RGB changes and its hue moves by the
    // 123-degree shift.
    EXPECT_EQ(skin::AlphaOf(out[3]), 0x7F);
    EXPECT_NE(out[3] & 0xFFFFFF, pixels[3] & 0xFFFFFF);
    EXPECT_NEAR(HueDegrees(out[3]), skin::ShiftHue(HueDegrees(pixels[3]), 123.0), 1.5);
}

TEST(SkinColorTransformTest, DerivedColoursFollowTheShift) {
    // With no shift, the four derived splitter colours and the border reproduce their base colours
    // within one per channel.
    const skin::SkinDerivedColors plain = skin::DeriveSkinColors(SkinColorTransform());
    const std::uint32_t bases[] = {MakeRgb(0x5D, 0x68, 0x84), MakeRgb(0x2F, 0x34, 0x42), MakeRgb(0x28, 0x2D, 0x39),
                                   MakeRgb(0x14, 0x17, 0x3B)};
    for (int i = 0; i < 4; ++i) EXPECT_LE(ChannelDistance(plain.splitter[i], bases[i]), 1) << i;
    EXPECT_LE(ChannelDistance(plain.border, MakeRgb(0xEE, 0xF3, 0xFA)), 1);

    const skin::SkinDerivedColors turned = skin::DeriveSkinColors(SkinColorTransform(180.0, 0.0));
    // A 180-degree shift rotates the derived hues by the same amount. The border gets the looser
    // tolerance because it is pale, and at low saturation a rounding of one unit moves the hue
    // further.
    EXPECT_NEAR(HueDegrees(turned.splitter[0]), skin::ShiftHue(HueDegrees(bases[0]), 180.0), 2.0);
    EXPECT_NEAR(HueDegrees(turned.border), skin::ShiftHue(HueDegrees(MakeRgb(0xEE, 0xF3, 0xFA)), 180.0), 4.0);
}

}  // namespace
