/*
 * Exercises the theme button helpers. ThemeStateFor picks one of four states from the disabled,
 * hover and pressed flags. ThemeTextColor and the style's colour arrays give each state's colours,
 * and ThemeGlyphPenColor chooses a glyph pen by button name. ThemeGlyphShapes turns a glyph name
 * and a button rectangle into lines and rectangles, and LinePixels rasterises a single line.
 * Named() gives a default style that differs only in name, so the glyph tests depend on the name
 * alone.
 */
#include "ui/ThemeButtonStyle.h"
#include "ui/ThemeGlyphs.h"

#include <gtest/gtest.h>

namespace {

ThemeButtonStyle Named(const char* name) {
    ThemeButtonStyle style;
    style.name = QString::fromLatin1(name);
    return style;
}

TEST(ThemeButtonModelTest, StateFollowsDisabledHoverAndPress) {
    struct Case {
        bool disabled, hover, pressed;
        // Disabled wins over everything else, and a press counts only while the pointer hovers; a
        // press without hover stays Normal.
        ThemeButtonState state;
    } const cases[] = {
        {true, true, true, kThemeGray},   {false, false, false, kThemeNormal},
        {false, false, true, kThemeNormal},   // keyboard press without hover
        {false, true, false, kThemeOver}, {false, true, true, kThemeDown},
    };
    for (const Case& c : cases) EXPECT_EQ(ThemeStateFor(c.disabled, c.hover, c.pressed), c.state);
}

TEST(ThemeButtonModelTest, DefaultCaptionColoursPerState) {
    const ThemeButtonStyle style;
    EXPECT_EQ(ThemeTextColor(style, kThemeNormal), MakeColorRef(16, 40, 156));
    EXPECT_EQ(ThemeTextColor(style, kThemeOver), MakeColorRef(255, 255, 255));
    EXPECT_EQ(ThemeTextColor(style, kThemeDown), MakeColorRef(0, 255, 255));
    EXPECT_EQ(ThemeTextColor(style, kThemeGray), MakeColorRef(172, 168, 153));
    EXPECT_EQ(style.borderColor[kThemeNormal], MakeColorRef(16, 40, 156));
    EXPECT_EQ(style.borderColor[kThemeDown], MakeColorRef(255, 255, 0));
    EXPECT_EQ(style.focusColor, MakeColorRef(200, 200, 250));
}

TEST(ThemeButtonModelTest, GlyphPensExchangeNormalAndOverExceptForToppedAndMaximised) {
    for (const char* own : {"toped", "toped_mini", "maxed", "maxed_mini"}) {
        const ThemeButtonStyle style = Named(own);
        // For the "toped" and "maxed" names, pens 0 and 1 are used in order for Normal and Over.
        EXPECT_EQ(ThemeGlyphPenColor(style, kThemeNormal), style.glyphColor[0]) << own;
        EXPECT_EQ(ThemeGlyphPenColor(style, kThemeOver), style.glyphColor[1]) << own;
    }
    for (const char* swapped : {"top", "max", "exit", "min_mini", "plus"}) {
        const ThemeButtonStyle style = Named(swapped);
        // For every other glyph name, Normal and Over swap pens 0 and 1, while Down and Gray still
        // take pens 2 and 3.
        EXPECT_EQ(ThemeGlyphPenColor(style, kThemeNormal), style.glyphColor[1]) << swapped;
        EXPECT_EQ(ThemeGlyphPenColor(style, kThemeOver), style.glyphColor[0]) << swapped;
        EXPECT_EQ(ThemeGlyphPenColor(style, kThemeDown), style.glyphColor[2]) << swapped;
        EXPECT_EQ(ThemeGlyphPenColor(style, kThemeGray), style.glyphColor[3]) << swapped;
    }
}

TEST(ThemeButtonModelTest, GlyphNamesAreCaseSensitive) {
    EXPECT_TRUE(IsThemeGlyphName("exit"));
    EXPECT_FALSE(IsThemeGlyphName("Exit"));
    EXPECT_FALSE(IsThemeGlyphName("OK"));
    // Glyph names are matched with exact case, so "Exit" yields no shapes at all.
    EXPECT_TRUE(ThemeGlyphShapes("Exit", {0, 0, 20, 20}).empty());
}

TEST(ThemeButtonModelTest, GlyphShapesOnA20PixelButton) {
    using S = ThemeGlyphShape;
    // Every case is drawn on the same 20x20 button, which fixes the coordinates below.
    const ThemeGlyphRect item{0, 0, 20, 20};
    struct Case {
        const char* name;
        std::vector<S> shapes;
    } const cases[] = {
        // Mini forms sit 2 pixels in: R = (2, 2, 18, 18), centre (10, 10).
        {"min_mini", {{S::kLine, 2, 17, 18, 17}}},
        {"plus_mini", {{S::kLine, 2, 10, 18, 10}, {S::kLine, 10, 2, 10, 18}}},
        {"tray_mini", {{S::kLine, 2, 2, 18, 18}, {S::kLine, 17, 17, 14, 17}, {S::kLine, 17, 17, 17, 14}}},
        // Large forms 1 more: R = (3, 3, 17, 17).
        {"min", {{S::kLine, 3, 16, 17, 16}, {S::kLine, 3, 15, 17, 15}}},
        {"max", {{S::kRectangle, 3, 3, 17, 17}, {S::kRectangle, 4, 4, 16, 16}}},
        {"maxed", {{S::kRectangle, 3, 3, 17, 17}, {S::kRectangle, 4, 4, 16, 16}}},
        {"top", {{S::kLine, 3, 3, 17, 3}, {S::kLine, 10, 3, 10, 17}, {S::kLine, 3, 4, 17, 4}, {S::kLine, 9, 3, 9, 17}}},
        // The large exit: R (2,2,18,18) shrunk 1, 2, 2, 1 to (3, 4, 16, 17), drawn twice one pixel apart.
        {"exit",
         {{S::kLine, 3, 4, 16, 17}, {S::kLine, 15, 4, 2, 17}, {S::kLine, 4, 4, 17, 17}, {S::kLine, 16, 4, 3, 17}}},
        {"color_mini", {{S::kLine, 3, 2, 18, 2}, {S::kLine, 2, 3, 2, 17}, {S::kLine, 3, 17, 18, 17}}},
    };
    // Each large form draws its stroke twice, one pixel apart, to thicken it. For example, "min"
    // draws lines at y = 16 and y = 15, and "top" draws two horizontal and two vertical lines.
    for (const Case& c : cases) {
        const auto shapes = ThemeGlyphShapes(c.name, item);
        ASSERT_EQ(shapes.size(), c.shapes.size()) << c.name;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(shapes[i].kind, c.shapes[i].kind) << c.name << " " << i;
            EXPECT_EQ(shapes[i].x1, c.shapes[i].x1) << c.name << " " << i;
            EXPECT_EQ(shapes[i].y1, c.shapes[i].y1) << c.name << " " << i;
            EXPECT_EQ(shapes[i].x2, c.shapes[i].x2) << c.name << " " << i;
            EXPECT_EQ(shapes[i].y2, c.shapes[i].y2) << c.name << " " << i;
        }
    }
}

TEST(ThemeButtonModelTest, LinePixelsLeaveOutTheLastPoint) {
    // The end point is left out: (0,0)-(3,0) gives three pixels, and a line of zero length gives
    // none.
    EXPECT_EQ(LinePixels(0, 0, 3, 0), (std::vector<PixelPoint>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(LinePixels(2, 2, 2, 0), (std::vector<PixelPoint>{{2, 2}, {2, 1}}));
    EXPECT_EQ(LinePixels(0, 0, 3, 3), (std::vector<PixelPoint>{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_TRUE(LinePixels(4, 4, 4, 4).empty());
}

}  // namespace
