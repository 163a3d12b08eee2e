/*
 * Integer and float arithmetic for the colour picker. RGBtoHLS and HLStoRGB convert between packed
 * colours and hue, luminance and saturation on the 0..240 scale, rounding at each division. The
 * Cross, Bar and Marker functions map those values to and from pixel offsets in the 190-pixel
 * field and bar by truncating float products. BuildColorField and BuildLumBar paint whole pixel
 * arrays through HLStoRGB. RefText and ParseRefText read and write the hex text, and
 * ReadByteInRange reads a numeric edit.
 */
#include "ui/ColorPickerMath.h"

#include <algorithm>
#include <cstdio>

namespace colorpicker {

namespace {

// The scale factors as single-precision constants; products are truncated.
constexpr float kOneOver239 = 0.0041841003f;
constexpr float kOneOver240 = 0.0041666669f;
constexpr float kOneOver190 = 0.0052631581f;
constexpr float kHueStep = 1.2999999523f;
constexpr float kLumStep = 0.6756756902f;

// These match the y range 13..203 of the model's kBarArea, so a press inside the bar never reaches
// the two early returns of LuminanceFromBarY.
constexpr int kBarTop = 13;
constexpr int kBarBottom = 203;

int Clamp(int value, int low, int high) { return std::clamp(value, low, high); }

// The -1 result for a character that is not a hex digit is what ends a field in ParseRefText.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Hls RGBtoHLS(COLORREF color) {
    const int r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    Hls hls;
    // Luminance is (max + min) / 2 rescaled from 255 to 240, rounded. For pure red (255,0,0),
    // (255*240 + 255) / 510 gives 120.
    const int l = ((max + min) * kScaleMax + 255) / 510;
    int h = 160;
    int s = 0;
    // A grey has no hue or saturation, so hue stays 160 and saturation stays 0.
    if (max != min) {
        const int d = l <= 120 ? max + min : 510 - max - min;
        s = ((max - min) * kScaleMax + d / 2) / d;
        const int delta = max - min;
        const int rd = ((max - r) * 40 + delta / 2) / delta;
        const int gd = ((max - g) * 40 + delta / 2) / delta;
        const int bd = ((max - b) * 40 + delta / 2) / delta;
        // Trace for pure red: delta 255, rd 0, gd 40, bd 40, so h = bd - gd = 0. Only the red
        // branch can go negative, with bd - gd between -40 and 40, so one wrap by 240 is enough.
        if (r == max)
            h = bd - gd;
        else if (g == max)
            h = 80 + rd - bd;
        else
            h = 160 + gd - rd;
        if (h < 0) h += 240;
    }
    hls.hue = static_cast<std::uint8_t>(h);
    hls.luminance = static_cast<std::uint8_t>(l);
    hls.saturation = static_cast<std::uint8_t>(s);
    return hls;
}

// h is wrapped by 240 once, which covers the hue ± 80 that HLStoRGB passes for hues 0..240. Then h
// ramps from lo to hi over 0..40, stays at hi up to 120, ramps back to lo over 120..160 and stays
// at lo after that. For lo 0, hi 240 and h 20, the result is (240*20 + 20) / 40 = 120.
int HueToRGB(int lo, int hi, int h) {
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    if (h < 40) return lo + ((hi - lo) * h + 20) / 40;
    if (h < 120) return hi;
    if (h < 160) return lo + ((hi - lo) * (160 - h) + 20) / 40;
    return lo;
}

COLORREF HLStoRGB(int hue, int luminance, int saturation) {
    if (saturation == 0) {
        // Luminance 240 gives 255 and luminance 0 gives 0.
        const int grey = luminance * 255 / kScaleMax;
        return MakeColorRef(grey, grey, grey);
    }
    // For hue 0, luminance 120 and saturation 240, m2 = 240 and m1 = 0. The red channel then reads
    // HueToRGB at 80 and gets 240, which scales to 255. Green gets 0, and blue wraps -80 to 160
    // and gets 0, giving (255,0,0) back.
    const int m2 = luminance <= 120 ? (luminance * (240 + saturation) + 120) / 240
                                    : luminance + saturation - (luminance * saturation + 120) / 240;
    const int m1 = 2 * luminance - m2;
    const int r = (HueToRGB(m1, m2, hue + 80) * 255 + 120) / 240;
    const int g = (HueToRGB(m1, m2, hue) * 255 + 120) / 240;
    const int b = (HueToRGB(m1, m2, hue - 80) * 255 + 120) / 240;
    return MakeColorRef(r, g, b);
}

int CrossXFromHue(int hue) {
    // Hue 120 gives 120/239*190 = 95.4, truncated to 95.
    return Clamp(static_cast<int>(static_cast<float>(hue) * kOneOver239 * kFieldSize), 0, kFieldSize);
}

int CrossYFromSaturation(int saturation) {
    // Full saturation puts the cross at the top (y 0) and zero saturation at the bottom (y 190).
    const int offset = static_cast<int>(static_cast<float>(saturation) * kOneOver240 * kFieldSize);
    return Clamp(kFieldSize - offset, 0, kFieldSize);
}

std::uint8_t HueFromCrossX(int crossX) {
    // Because of truncation, the mapping back need not return the original hue. Cross x 95 gives
    // 95/190*239 = 119.5, which becomes 119.
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(crossX) * kOneOver190 * kHueMax));
}

std::uint8_t SaturationFromCrossY(int crossY) {
    const int product = static_cast<int>(static_cast<float>(crossY) * kOneOver190 * kScaleMax);
    return static_cast<std::uint8_t>(kScaleMax - product);
}

// Presses above the bar read as full luminance and presses below it as zero. y 108 gives
// 95/190*240 = 120, so the result is 240 - 120 = 120.
std::uint8_t LuminanceFromBarY(int y) {
    if (y < kBarTop) return kScaleMax;
    if (y > kBarBottom) return 0;
    const auto product = static_cast<std::uint8_t>(
        static_cast<int>(static_cast<float>(y - kBarTop) * kOneOver190 * kScaleMax));
    return static_cast<std::uint8_t>(kScaleMax - product);
}

int LumMarkerY(int luminance) {
    // Luminance 240 puts the tip at 14, luminance 120 at 109, and luminance 0 at 204.
    return 204 - static_cast<int>(static_cast<float>(luminance) * kOneOver240 * kFieldSize);
}

std::vector<COLORREF> BuildColorField() {
    std::vector<COLORREF> pixels(kFieldSize * kFieldSize);
    // Each row keeps full saturation. lift brightens the row by (250 - k) / 2 per channel, capped
    // at 255: 125 at the bottom row and 30 at the top.
    for (int k = 0; k < kFieldSize; ++k) {           // k counts rows from the bottom
        const int luminance = static_cast<int>(static_cast<float>(k) * kLumStep);
        const int lift = (250 - k) / 2;
        for (int c = 0; c < kFieldSize; ++c) {
            const int hue = static_cast<int>(static_cast<float>(c) * kHueStep);
            const COLORREF base = HLStoRGB(hue, luminance, kScaleMax);
            // The row is stored at kFieldSize - 1 - k, so the vector runs from the top row down.
            pixels[(kFieldSize - 1 - k) * kFieldSize + c] =
                MakeColorRef(std::min(RedOf(base) + lift, 255), std::min(GreenOf(base) + lift, 255),
                             std::min(BlueOf(base) + lift, 255));
        }
    }
    return pixels;
}

std::vector<COLORREF> BuildLumBar(int hue, int saturation) {
    std::vector<COLORREF> pixels(kFieldSize);
    for (int k = 0; k < kFieldSize; ++k) {
        // k 0 is the bottom pixel at luminance 0. k 189 gives about 238, so the top pixel is
        // nearly but not fully white.
        const int luminance = static_cast<int>(static_cast<float>(k) * kOneOver190 * kScaleMax);
        pixels[kFieldSize - 1 - k] = HLStoRGB(hue, luminance, saturation);
    }
    return pixels;
}

std::string RefText(COLORREF color) {
    // Six hex digits plus the terminator fill all eight bytes.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

COLORREF ParseRefText(const std::string& text, COLORREF previous) {
    int components[3] = {RedOf(previous), GreenOf(previous), BlueOf(previous)};
    std::size_t pos = 0;
    // Each field skips spaces and tabs and reads at most two hex digits. So "FF8000" reads as FF,
    // 80 and 00, and "FF 8" sets red 255 and green 8 but keeps the previous blue. The first field
    // with no digits stops the loop: in "FF,80" the comma ends it after red, and green and blue
    // keep their previous values.
    for (int& component : components) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        int digits = 0, value = 0;
        while (digits < 2 && pos < text.size() && HexDigit(text[pos]) >= 0) {
            value = value * 16 + HexDigit(text[pos]);
            ++pos;
            ++digits;
        }
        if (digits == 0) break;
        component = value;
    }
    return MakeColorRef(components[0], components[1], components[2]);
}

// Every character that is not a digit is dropped, so "1a2" reads as 12 and "-5" as 5. The text is
// rebuilt from the clamped value, so "300" with a maximum of 255 comes back as "255".
ByteEditRead ReadByteInRange(const std::string& text, int min, int max) {
    ByteEditRead read;
    long long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        read.hasValue = true;
        // Saturate: a long run of digits must not wrap around.
        number = std::min<long long>(number * 10 + (c - '0'), 1'000'000'000LL);
    }
    if (!read.hasValue) return read;
    read.value = static_cast<int>(std::clamp<long long>(number, min, max));
    read.text = std::to_string(read.value);
    return read;
}

}  // namespace colorpicker
