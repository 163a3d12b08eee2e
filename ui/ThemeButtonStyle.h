#pragma once
// The theme button's style record and the choice of state and colours that
// follows from it, without a window.

#include "ui/ColorRef.h"

#include <QString>

struct ThemeButtonStyle {
    QString name;                 // glyph name; any other text draws the caption
    bool redraw = false;          // repaint after storing the style
    int cornerSize = 0;           // corner ellipse width and height
    bool focusRect = false;
    COLORREF focusColor = 0xFAC8C8;
    COLORREF borderColor[4] = {0x9C2810, 0x9C2810, 0x00FFFF, 0x99A8AC};
    COLORREF glyphColor[4] = {0x9C2810, 0xFFFFFF, 0xFFFF00, 0x99A8AC};
    COLORREF fillColor[4] = {0, 0, 0, 0};   // 0: no fill
};

enum ThemeButtonState { kThemeNormal = 0, kThemeOver = 1, kThemeDown = 2, kThemeGray = 3 };

// A pressed button paints "down" only while hovered; a keyboard press paints
// "normal".
ThemeButtonState ThemeStateFor(bool disabled, bool hover, bool pressed);

// The pen colour of the glyph lines: for the "toped" and "maxed" names the
// normal and over colours are the record's own, for every other name they
// are exchanged.
COLORREF ThemeGlyphPenColor(const ThemeButtonStyle& style, ThemeButtonState state);
// The caption colour (never exchanged).
COLORREF ThemeTextColor(const ThemeButtonStyle& style, ThemeButtonState state);
