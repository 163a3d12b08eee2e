#pragma once
// A colour packed the way the skin stores it: red in the low byte, then
// green, then blue.

#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF MakeColorRef(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(COLORREF color) { return static_cast<int>(color & 0xFF); }
constexpr int GreenOf(COLORREF color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int BlueOf(COLORREF color) { return static_cast<int>((color >> 16) & 0xFF); }
