#pragma once
// The skin's recolouring: every non-grey colour is turned around the hue
// circle and pushed in saturation, keeping its lightness. Works on plain
// 0xAARRGGBB words so that it needs no window and no image class.

#include <cstddef>
#include <cstdint>

namespace skin {

struct Hsl {
    double hue = 0.0;         // fraction of a full turn, [0, 1)
    double saturation = 0.0;  // [0, 1]
    double lightness = 0.0;   // [0, 1]
};

// 0xAARRGGBB helpers; alpha is ignored by the conversions.
constexpr std::uint32_t MakeRgb(int r, int g, int b) {
    return 0xFF000000u | (std::uint32_t(r & 0xFF) << 16) | (std::uint32_t(g & 0xFF) << 8) | std::uint32_t(b & 0xFF);
}
constexpr int RedOf(std::uint32_t c) { return int((c >> 16) & 0xFF); }
constexpr int GreenOf(std::uint32_t c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(std::uint32_t c) { return int(c & 0xFF); }
constexpr int AlphaOf(std::uint32_t c) { return int(c >> 24); }

Hsl RgbToHsl(std::uint32_t rgb);
// hueDegrees may lie outside [0, 360); a hue and that hue plus or minus 360
// give the same colour. The result is opaque.
std::uint32_t HslToRgb(double hueDegrees, double lightness, double saturation);

// Reduces hue + shift into [0, 360).
double ShiftHue(double hueDegrees, double shiftDegrees);

class SkinColorTransform {
public:
    SkinColorTransform() = default;
    SkinColorTransform(double hueShiftDegrees, double saturationShift)
        : m_hueShift(hueShiftDegrees), m_saturationShift(saturationShift) {}

    double HueShift() const { return m_hueShift; }
    double SaturationShift() const { return m_saturationShift; }

    // One colour, grey or not (the splitter colours and the border brush).
    // Alpha is kept.
    std::uint32_t Apply(std::uint32_t argb) const;

    // One pixel of a skin image: grey pixels (red = green = blue) stay exactly
    // as they are, so the shading of the images survives every shift.
    std::uint32_t ApplyToPixel(std::uint32_t argb) const;

    // Recolours count pixels from source into target (non-premultiplied ARGB).
    void ApplyToPixels(const std::uint32_t* source, std::uint32_t* target, std::size_t count) const;

private:
    double m_hueShift = 0.0;
    double m_saturationShift = 0.0;
};

// Colours the skin derives from its base colours at every recolouring.
struct SkinDerivedColors {
    std::uint32_t splitter[4];  // c1..c4
    std::uint32_t border;       // the view's border brush
};
SkinDerivedColors DeriveSkinColors(const SkinColorTransform& transform);

}  // namespace skin
