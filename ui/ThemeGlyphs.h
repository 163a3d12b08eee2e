#pragma once
// The line-drawn glyphs of the theme button as lists of shapes in pixels.
// Lines run from the first point to the second with the second point left
// out, as the skin draws them; rectangles exclude their right and bottom edge.

#include <QString>
#include <vector>

struct ThemeGlyphShape {
    enum Kind { kLine, kRectangle } kind = kLine;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ThemeGlyphRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// True when `name` is one of the glyph names (letter case counts).
bool IsThemeGlyphName(const QString& name);

// The glyph's shapes inside the item rectangle (already the button's own
// rectangle; the glyph is placed 2 pixels in, large forms 1 more).
std::vector<ThemeGlyphShape> ThemeGlyphShapes(const QString& name, ThemeGlyphRect item);

// The pixels of a line from (x1, y1) to (x2, y2), the last point left out.
struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};
std::vector<PixelPoint> LinePixels(int x1, int y1, int x2, int y2);
