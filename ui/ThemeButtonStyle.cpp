/*
 * Maps button flags to one of four states that index the style record's colour arrays; only the
 * glyph pen swaps the normal and over entries, depending on the glyph name.
 */
#include "ui/ThemeButtonStyle.h"

ThemeButtonState ThemeStateFor(bool disabled, bool hover, bool pressed) {
    // Disabled wins over hover and press.
    if (disabled) return kThemeGray;
    if (!hover) return kThemeNormal;
    return pressed ? kThemeDown : kThemeOver;
}

COLORREF ThemeGlyphPenColor(const ThemeButtonStyle& style, ThemeButtonState state) {
    const QString& n = style.name;
    const bool ownOrder = n == "toped" || n == "toped_mini" || n == "maxed" || n == "maxed_mini";
    switch (state) {
    case kThemeNormal: return ownOrder ? style.glyphColor[0] : style.glyphColor[1];
    case kThemeOver: return ownOrder ? style.glyphColor[1] : style.glyphColor[0];
    default: return style.glyphColor[state];
    }
}

COLORREF ThemeTextColor(const ThemeButtonStyle& style, ThemeButtonState state) { return style.glyphColor[state]; }
