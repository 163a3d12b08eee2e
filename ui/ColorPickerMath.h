#pragma once
// Colour arithmetic of the colour picker: RGB <-> HLS on the 240 scale and
// the mappings between values and positions in the hue/saturation field and
// the luminance bar. Pure functions, no window.

#include "ui/ColorRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace colorpicker {

constexpr int kFieldSize = 190;   // the hue/saturation field is 190 x 190
constexpr int kHueMax = 239;
constexpr int kScaleMax = 240;    // saturation and luminance maximum

struct Hls {
    std::uint8_t hue = 0;
    std::uint8_t luminance = 0;
    std::uint8_t saturation = 0;
};

Hls RGBtoHLS(COLORREF color);
COLORREF HLStoRGB(int hue, int luminance, int saturation);
int HueToRGB(int lo, int hi, int h);

int CrossXFromHue(int hue);
int CrossYFromSaturation(int saturation);
std::uint8_t HueFromCrossX(int crossX);
std::uint8_t SaturationFromCrossY(int crossY);
// y in client pixels; the bar's top is at 13.
std::uint8_t LuminanceFromBarY(int y);
// Client y of the luminance marker's tip.
int LumMarkerY(int luminance);

// The hue/saturation field, kFieldSize rows top row first.
std::vector<COLORREF> BuildColorField();
// The luminance bar for one hue and saturation, top (almost white) first.
std::vector<COLORREF> BuildLumBar(int hue, int saturation);

// "%02X%02X%02X" of red, green and blue.
std::string RefText(COLORREF color);
// Reads up to three fields of one or two hex digits; a field that does not
// parse keeps that component of `previous`.
COLORREF ParseRefText(const std::string& text, COLORREF previous);

// Reading a number edit: only the digits are kept. nullopt-like result when
// none remain (value unchanged, text left empty); otherwise the number,
// saturated and clamped to [min, max], and its decimal text.
struct ByteEditRead {
    bool hasValue = false;
    int value = 0;
    std::string text;
};
ByteEditRead ReadByteInRange(const std::string& text, int min, int max);

}  // namespace colorpicker
