/*
 * Converts 0xAARRGGBB colours to hue, saturation and lightness and back, and recolours a colour by
 * turning its hue and adding to its saturation at unchanged lightness. RgbToHsl gives hue as a
 * fraction of a turn while ShiftHue and HslToRgb work in degrees, so Apply multiplies by 360
 * between them. ApplyToPixel and ApplyToPixels leave greys untouched, while Apply recolours every
 * colour.
 */
#include "ui/SkinColorTransform.h"

#include <algorithm>
#include <cmath>

namespace skin {

namespace {

// Rounds to the nearest byte and clamps, so 0.5 gives 128 and anything past 1 gives 255.
int ToByte(double unit) {
    return std::clamp(int(std::lround(unit * 255.0)), 0, 255);
}

// Hue is wrapped by at most one turn, enough for the plus or minus 120 that HslToRgb adds; the
// channel ramps up over 60 degrees, holds m2 to 180 and ramps down by 240.
double HueToChannel(double m1, double m2, double hueDegrees) {
    if (hueDegrees < 0.0) hueDegrees += 360.0;
    if (hueDegrees >= 360.0) hueDegrees -= 360.0;
    if (hueDegrees < 60.0) return m1 + (m2 - m1) * hueDegrees / 60.0;
    if (hueDegrees < 180.0) return m2;
    if (hueDegrees < 240.0) return m1 + (m2 - m1) * (240.0 - hueDegrees) / 60.0;
    return m1;
}

}  // namespace

Hsl RgbToHsl(std::uint32_t rgb) {
    const double r = RedOf(rgb) / 255.0;
    const double g = GreenOf(rgb) / 255.0;
    const double b = BlueOf(rgb) / 255.0;
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    Hsl hsl;
    hsl.lightness = (maxC + minC) / 2.0;
    if (maxC == minC) return hsl;  // grey: no hue, no saturation

    const double delta = maxC - minC;
    hsl.saturation = hsl.lightness <= 0.5 ? delta / (maxC + minC) : delta / (2.0 - maxC - minC);
    double hue;
    if (maxC == r) {
        // Pure red (255, 0, 0) takes this branch with hue 0; pure blue lands at 4, which the
        // division by 6 makes two thirds of a turn.
        hue = (g - b) / delta;
    } else if (maxC == g) {
        hue = 2.0 + (b - r) / delta;
    } else {
        hue = 4.0 + (r - g) / delta;
    }
    hue /= 6.0;
    if (hue < 0.0) hue += 1.0;
    if (hue >= 1.0) hue -= 1.0;
    hsl.hue = hue;
    return hsl;
}

std::uint32_t HslToRgb(double hueDegrees, double lightness, double saturation) {
    hueDegrees = std::fmod(hueDegrees, 360.0);
    if (hueDegrees < 0.0) hueDegrees += 360.0;
    if (saturation <= 0.0) {
        const int grey = ToByte(lightness);
        return MakeRgb(grey, grey, grey);
    }
    const double m2 = lightness <= 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2.0 * lightness - m2;
    return MakeRgb(ToByte(HueToChannel(m1, m2, hueDegrees + 120.0)), ToByte(HueToChannel(m1, m2, hueDegrees)),
                   ToByte(HueToChannel(m1, m2, hueDegrees - 120.0)));
}

double ShiftHue(double hueDegrees, double shiftDegrees) {
    double hue = hueDegrees + shiftDegrees;
    // Removes whole turns toward zero, then lifts negatives: 350 + 30 gives 20, and 10 - 40 gives
    // -30 and then 330.
    hue -= 360.0 * std::trunc(hue / 360.0);
    if (hue < 0.0) hue += 360.0;
    if (hue >= 360.0) hue = 0.0;  // -1e-17 + 360 rounds up to 360
    return hue;
}

// A grey comes in with hue 0 and saturation 0, so here a positive saturation shift tints it toward
// the shifted hue.
std::uint32_t SkinColorTransform::Apply(std::uint32_t argb) const {
    const Hsl hsl = RgbToHsl(argb);
    const double hue = ShiftHue(hsl.hue * 360.0, m_hueShift);
    const double saturation = std::clamp(hsl.saturation + m_saturationShift, 0.0, 1.0);
    return (HslToRgb(hue, hsl.lightness, saturation) & 0x00FFFFFFu) | (argb & 0xFF000000u);
}

std::uint32_t SkinColorTransform::ApplyToPixel(std::uint32_t argb) const {
    if (RedOf(argb) == GreenOf(argb) && GreenOf(argb) == BlueOf(argb)) return argb;
    return Apply(argb);
}

void SkinColorTransform::ApplyToPixels(const std::uint32_t* source, std::uint32_t* target, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) target[i] = ApplyToPixel(source[i]);
}

SkinDerivedColors DeriveSkinColors(const SkinColorTransform& transform) {
    static constexpr std::uint32_t kSplitterBase[4] = {MakeRgb(0x5D, 0x68, 0x84), MakeRgb(0x2F, 0x34, 0x42),
                                                       MakeRgb(0x28, 0x2D, 0x39), MakeRgb(0x14, 0x17, 0x3B)};
    SkinDerivedColors colors{};
    for (int i = 0; i < 4; ++i) colors.splitter[i] = transform.Apply(kSplitterBase[i]);
    colors.border = transform.Apply(MakeRgb(0xEE, 0xF3, 0xFA));
    return colors;
}

}  // namespace skin
