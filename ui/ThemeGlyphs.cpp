/*
 * Turns a glyph name and the button rectangle into line and rectangle shapes in the skin's
 * end-excluded convention, and rasterizes one line into its pixels. Every glyph is laid out from
 * an inset box, and large forms mostly double their strokes one pixel inward.
 */
#include "ui/ThemeGlyphs.h"

#include <QStringList>
#include <cstdlib>

namespace {

using R = ThemeGlyphRect;

void Shrink(R& r, int left, int top, int right, int bottom) {
    r.left += left;
    r.top += top;
    r.right -= right;
    r.bottom -= bottom;
}

void Line(std::vector<ThemeGlyphShape>& out, int x1, int y1, int x2, int y2) {
    out.push_back({ThemeGlyphShape::kLine, x1, y1, x2, y2});
}

}  // namespace

bool IsThemeGlyphName(const QString& name) {
    static const QStringList names = {"min", "min_mini", "max", "maxed", "max_mini", "maxed_mini",
                                      "exit", "exit_mini", "top", "toped", "top_mini", "toped_mini",
                                      "tray", "tray_mini", "plus", "plus_mini", "menu", "menu_mini",
                                      "color", "color_mini"};
    return names.contains(name, Qt::CaseSensitive);
}

std::vector<ThemeGlyphShape> ThemeGlyphShapes(const QString& name, ThemeGlyphRect item) {
    std::vector<ThemeGlyphShape> out;
    if (!IsThemeGlyphName(name)) return out;
    R r = item;
    // For item (0, 0, 16, 16) the inset gives (2, 2, 14, 14), and a large glyph other than exit
    // gets (3, 3, 13, 13) with centre (8, 8).
    Shrink(r, 2, 2, 2, 2);
    const bool large = !name.endsWith("_mini");
    // Drops the five characters of "_mini" so both sizes share a branch.
    const QString base = large ? name : name.left(name.size() - 5);
    if (large && base != "exit") Shrink(r, 1, 1, 1, 1);
    const int mx = (r.left + r.right) / 2;
    const int my = (r.top + r.bottom) / 2;
    // These copies fix the box before the exit branch shrinks r again; that branch reads r
    // directly.
    const int l = r.left, t = r.top, rr = r.right, b = r.bottom;

    if (base == "min") {
        Line(out, l, b - 1, rr, b - 1);
        if (large) Line(out, l, b - 2, rr, b - 2);
    } else if (base == "max" || base == "maxed") {
        // The max and maxed forms give the same shapes, as do top and toped; ThemeGlyphPenColor
        // colours them apart.
        out.push_back({ThemeGlyphShape::kRectangle, l, t, rr, b});
        if (large) out.push_back({ThemeGlyphShape::kRectangle, l + 1, t + 1, rr - 1, b - 1});
    } else if (base == "exit") {
        if (large) Shrink(r, 1, 2, 2, 1);
        const int passes = large ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            Line(out, r.left, r.top, r.right, r.bottom);
            // The second diagonal starts one pixel left of the right edge and ends one left of the
            // left edge, so with the end excluded it mirrors the first.
            Line(out, r.right - 1, r.top, r.left - 1, r.bottom);
            ++r.left;  // the large form draws both lines again one pixel right
            ++r.right;
        }
    } else if (base == "top" || base == "toped") {
        Line(out, l, t, rr, t);
        Line(out, mx, t, mx, b);
        if (large) {
            Line(out, l, t + 1, rr, t + 1);
            Line(out, mx - 1, t, mx - 1, b);
        }
    } else if (name == "tray_mini") {
        Line(out, l, t, rr, b);
        Line(out, rr - 1, b - 1, rr - 4, b - 1);
        Line(out, rr - 1, b - 1, rr - 1, b - 4);
    } else if (name == "tray") {
        Line(out, l, t, rr, b);
        Line(out, rr - 1, b - 1, rr - 7, b - 1);
        Line(out, rr - 1, b - 1, rr - 1, b - 8);
        Line(out, l + 1, t, rr, b - 1);
        Line(out, rr - 1, b - 2, rr - 7, b - 2);
        Line(out, rr - 2, b - 1, rr - 2, b - 8);
    } else if (base == "plus") {
        Line(out, l, my, rr, my);
        Line(out, mx, t, mx, b);
        if (large) {
            Line(out, l, my - 1, rr, my - 1);
            Line(out, mx - 1, t, mx - 1, b);
        }
    } else if (base == "menu") {
        Line(out, l, t, rr, t);
        Line(out, l, my, rr, my);
        Line(out, l, b - 1, rr, b - 1);
        if (large) {
            Line(out, l, t + 1, rr, t + 1);
            Line(out, l, my - 1, rr, my - 1);
            Line(out, l, b - 2, rr, b - 2);
        }
    } else if (base == "color") {
        const int passes = large ? 2 : 1;
        R c = r;
        // Each pass draws a bracket open on the right, top, left and bottom, then moves one pixel
        // in.
        for (int pass = 0; pass < passes; ++pass) {
            Line(out, c.left + 1, c.top, c.right, c.top);
            Line(out, c.left, c.top + 1, c.left, c.bottom - 1);
            Line(out, c.left + 1, c.bottom - 1, c.right, c.bottom - 1);
            Shrink(c, 1, 1, 1, 1);
        }
    }
    return out;
}

std::vector<PixelPoint> LinePixels(int x1, int y1, int x2, int y2) {
    std::vector<PixelPoint> pixels;
    // Bresenham stepping that stops before the end point, so equal ends give no pixels; (0, 0) to
    // (3, 1) gives (0, 0), (1, 0), (2, 1).
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (!(x == x2 && y == y2)) {
        pixels.push_back({x, y});
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return pixels;
}
