// The main window's skin: caption, borders, caption buttons and the explorer
// toolbar, in dark slate blue (hue about 225 degrees) so that the skin's hue
// shift turns them as a whole. Drawn with plain pixel fills only, so the
// bytes never depend on the painter's anti-aliasing.

#include "tools/imagegen/ImageRegistry.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace {

// Pixels no step paints stay fully transparent in the written PNG.
QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Blends each channel, alpha included, from a at t = 0 to b at t = 1, rounding to the nearest
// level; t outside 0..1 is clamped. Mixing black with white at 0.25 gives 63.75, rounded to 64, in
// each colour channel.
QRgb Mix(QRgb a, QRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgba(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)),
                 channel(qAlpha(a), qAlpha(b)));
}

// Clips the rectangle to the image, so parts outside it are skipped rather than written out of
// range; a zero or negative width or height paints nothing.
void FillRect(QImage& image, int x, int y, int w, int h, QRgb color) {
    for (int row = std::max(0, y); row < std::min(image.height(), y + h); ++row)
        for (int column = std::max(0, x); column < std::min(image.width(), x + w); ++column)
            image.setPixel(column, row, color);
}

// Rows from top to bottom blend through the given stops (positions 0..1).
void VerticalGradient(QImage& image, int x, int y, int w, int h, std::initializer_list<std::pair<double, QRgb>> stops) {
    // Each row gets t from 0 at the top to 1 at the bottom, takes the first stop at or after t and
    // blends it with the stop before. For the caption (25 rows, stops 0, 0.75, 1), row 18 has t =
    // 0.75 and takes the middle colour unblended; row 20 has t = 0.833 and lies a third of the way
    // from middle to bottom.
    for (int row = 0; row < h; ++row) {
        // A single row takes t = 0 rather than dividing by zero.
        const double t = h > 1 ? double(row) / (h - 1) : 0.0;
        auto next = stops.begin();
        while (next + 1 != stops.end() && next->first < t) ++next;
        QRgb color = next->second;
        // A t on a stop, or before the first one, takes that stop's colour unblended.
        if (next != stops.begin() && next->first > t) {
            const auto previous = next - 1;
            color = Mix(previous->second, next->second, (t - previous->first) / (next->first - previous->first));
        }
        FillRect(image, x, y + row, w, 1, color);
    }
}

// Clears the pixels outside a rounded corner of the rectangle.
void RoundCorners(QImage& image, int x, int y, int w, int h, bool top, bool bottom) {
    // Two pixels are cleared on the outermost row and one on the row inside it, which rounds each
    // corner by about two pixels.
    const int cut[2] = {2, 1};
    for (int i = 0; i < 2; ++i) {
        if (top) {
            FillRect(image, x, y + i, cut[i], 1, qRgba(0, 0, 0, 0));
            FillRect(image, x + w - cut[i], y + i, cut[i], 1, qRgba(0, 0, 0, 0));
        }
        if (bottom) {
            // Bottom rows are counted upwards from the last row, y + h - 1.
            FillRect(image, x, y + h - 1 - i, cut[i], 1, qRgba(0, 0, 0, 0));
            FillRect(image, x + w - cut[i], y + h - 1 - i, cut[i], 1, qRgba(0, 0, 0, 0));
        }
    }
}

const QRgb kOutline = qRgb(0x0B, 0x0F, 0x1C);
const QRgb kCaptionTop = qRgb(0x4A, 0x5B, 0x86);
const QRgb kCaptionMiddle = qRgb(0x2C, 0x38, 0x58);
const QRgb kCaptionBottom = qRgb(0x1C, 0x25, 0x3D);
const QRgb kBarTop = qRgb(0x33, 0x40, 0x63);
const QRgb kBarBottom = qRgb(0x14, 0x1A, 0x2C);
const QRgb kEdgeLight = qRgb(0x5F, 0x70, 0x9C);
const QRgb kBorderFill = qRgb(0x24, 0x2E, 0x4A);

QImage CaptionBackground() {
    QImage image = Blank(35, 25);
    VerticalGradient(image, 0, 0, 35, 25, {{0.0, kCaptionTop}, {0.75, kCaptionMiddle}, {1.0, kCaptionBottom}});
    // The line under the top edge is the caption top mixed a quarter of the way to white.
    FillRect(image, 0, 1, 35, 1, Mix(kCaptionTop, qRgb(255, 255, 255), 0.25));
    // The outline on the top row and both sides is drawn last so it overwrites the gradient there.
    FillRect(image, 0, 0, 35, 1, kOutline);
    FillRect(image, 0, 0, 1, 25, kOutline);
    FillRect(image, 34, 0, 1, 25, kOutline);
    return image;
}

QImage CaptionBottomLine() {
    QImage image = Blank(42, 3);
    for (int frame = 0; frame < 2; ++frame) {
        const double fade = frame == 0 ? 0.0 : 0.4;
        FillRect(image, frame * 21, 0, 21, 1, Mix(qRgb(0x10, 0x15, 0x26), kCaptionBottom, fade));
        FillRect(image, frame * 21, 1, 21, 1, Mix(qRgb(0x6A, 0x7E, 0xB0), kCaptionBottom, fade));
        FillRect(image, frame * 21, 2, 21, 1, Mix(qRgb(0x2A, 0x35, 0x55), kCaptionBottom, fade));
    }
    return image;
}

// A side border column: dark outline outside, a light edge, then the fill.
QImage SideColumn(int height, bool left, QRgb fillTop, QRgb fillBottom) {
    QImage image = Blank(8, height);
    // The gradient covers all eight columns first; the outline and light edge then overwrite their
    // columns.
    VerticalGradient(image, 0, 0, 8, height, {{0.0, fillTop}, {1.0, fillBottom}});
    // Left pieces keep the outline at column 0, right pieces at column 7, so the two mirror each
    // other.
    const int outer = left ? 0 : 7;
    const int edge = left ? 1 : 6;
    FillRect(image, outer, 0, 1, height, kOutline);
    for (int row = 0; row < height; ++row) {
        // The edge takes the gradient colour of its own row, mixed 60 % towards the light edge, so
        // it darkens along with the fill.
        const QRgb fill = image.pixel(edge, row);
        image.setPixel(edge, row, Mix(fill, kEdgeLight, 0.6));
    }
    return image;
}

QImage LowerSidePiece(bool left) {
    // 53 rows fading from the border fill down to the bar bottom colour.
    QImage image = SideColumn(53, left, kBorderFill, kBarBottom);
    const int outer = left ? 0 : 7;
    FillRect(image, outer, 52, 1, 1, qRgba(0, 0, 0, 0));  // where the outline turns into the rounded corner
    return image;
}

QImage BottomBorder(bool wide) {
    QImage image = Blank(17, 16);
    // The wide variant ends in a darker colour than the bar bottom.
    const QRgb bottom = wide ? qRgb(0x10, 0x15, 0x25) : kBarBottom;
    VerticalGradient(image, 0, 0, 17, 16, {{0.0, kBorderFill}, {1.0, bottom}});
    // Row 13 is halfway between fill and light edge, row 15 is the outline, and row 14 keeps the
    // gradient between them.
    FillRect(image, 0, 13, 17, 1, Mix(kBorderFill, kEdgeLight, 0.5));
    FillRect(image, 0, 15, 17, 1, kOutline);
    FillRect(image, 0, 0, 1, 16, kOutline);
    FillRect(image, 16, 0, 1, 16, kOutline);
    return image;
}

// A glowing bar centred on the bottom border of a wide window.
QImage BottomOrnament() {
    QImage image = Blank(296, 15);
    for (int column = 0; column < 296; ++column) {
        // Distance from the centre 147.5, between columns 147 and 148, as a fraction of 148; alpha
        // is 255 (1 - d²). Column 147 gives 255, column 0 gives d = 0.9966 and alpha 2.
        const double fromCentre = std::abs(column - 147.5) / 148.0;
        const int alpha = int(std::lround(255 * (1.0 - fromCentre * fromCentre)));
        // Only rows 12 and 13 are painted; the other 13 rows stay transparent.
        image.setPixel(column, 12, qRgba(0x7C, 0x93, 0xC9, alpha));
        image.setPixel(column, 13, qRgba(0x3E, 0x4D, 0x74, alpha));
    }
    return image;
}

QImage CaptionButtonBackdrop() {
    QImage image = Blank(97, 20);
    VerticalGradient(image, 0, 0, 97, 20, {{0.0, qRgb(0x16, 0x1C, 0x30)}, {1.0, qRgb(0x22, 0x2B, 0x46)}});
    // Rim on the left, right and bottom but not the top; only the bottom corners are rounded.
    FillRect(image, 0, 0, 1, 20, qRgb(0x4C, 0x5C, 0x85));
    FillRect(image, 96, 0, 1, 20, qRgb(0x4C, 0x5C, 0x85));
    FillRect(image, 0, 19, 97, 1, qRgb(0x4C, 0x5C, 0x85));
    RoundCorners(image, 0, 0, 97, 20, false, true);
    return image;
}

// Hot (frame 0) and pressed (frame 1) faces of a caption button.
QImage CaptionButtonFaces(int width, QRgb hotTop, QRgb hotBottom, QRgb pressedTop, QRgb pressedBottom) {
    // Frame 0 (hot) sits at x = 0 and frame 1 (pressed) at x = width, each 18 rows tall.
    QImage image = Blank(width * 2, 18);
    const QRgb tops[2] = {hotTop, pressedTop};
    const QRgb bottoms[2] = {hotBottom, pressedBottom};
    for (int frame = 0; frame < 2; ++frame) {
        const int x = frame * width;
        VerticalGradient(image, x, 0, width, 18, {{0.0, tops[frame]}, {1.0, bottoms[frame]}});
        // The top row is lightened 35 % towards white.
        FillRect(image, x, 0, width, 1, Mix(tops[frame], qRgb(255, 255, 255), 0.35));
        RoundCorners(image, x, 0, width, 18, false, true);
    }
    return image;
}

// White glyph with a dark shadow one pixel down and right.
void Glyph(QImage& image, std::initializer_list<QRect> strokes) {
    // Shadow first, then the strokes on top, so the shadow shows only at the lower right; setPixel
    // stores the alpha of 150 as is, with no blending.
    for (const QRect& r : strokes) FillRect(image, r.x() + 1, r.y() + 1, r.width(), r.height(), qRgba(0, 0, 0, 150));
    for (const QRect& r : strokes) FillRect(image, r.x(), r.y(), r.width(), r.height(), qRgb(0xF2, 0xF5, 0xFB));
}

QImage CloseIcon() {
    QImage image = Blank(41, 20);
    // Pass 0 draws the shadow one pixel down and right, pass 1 the light cross over it. Each pass
    // draws two 2-pixel strokes over eight rows: the left starts at x = 16 + i and the right at 23
    // - i, so at i = 3 they sit at 19 and 20 and at i = 4 they have crossed.
    for (int pass = 0; pass < 2; ++pass) {
        const QRgb color = pass == 0 ? qRgba(0, 0, 0, 150) : qRgb(0xF2, 0xF5, 0xFB);
        const int shift = pass == 0 ? 1 : 0;
        for (int i = 0; i < 8; ++i) {
            FillRect(image, 16 + i + shift, 5 + i + shift, 2, 1, color);
            FillRect(image, 23 - i + shift, 5 + i + shift, 2, 1, color);
        }
    }
    return image;
}

QImage MaximizeIcon() {
    QImage image = Blank(24, 20);
    // A 10-pixel box: a 2-pixel top bar, 8-pixel sides and a 1-pixel bottom.
    Glyph(image, {QRect(7, 5, 10, 2), QRect(7, 5, 1, 8), QRect(16, 5, 1, 8), QRect(7, 12, 10, 1)});
    return image;
}

QImage RestoreIcon() {
    QImage image = Blank(24, 20);
    // The back box at (9, 4) gets only its top bar, right side and a left stub; the front box at
    // (7, 7) is drawn whole over it.
    Glyph(image, {QRect(9, 4, 8, 2), QRect(16, 4, 1, 6), QRect(9, 4, 1, 2), QRect(7, 7, 8, 2), QRect(7, 7, 1, 6),
                  QRect(14, 7, 1, 6), QRect(7, 12, 8, 1)});
    return image;
}

QImage MinimizeIcon() {
    QImage image = Blank(24, 20);
    Glyph(image, {QRect(8, 11, 8, 2)});
    return image;
}

QImage DockCaptionClose() {
    QImage image = Blank(33, 11);
    // Three 11 x 11 frames side by side, the first on a transparent ground and the other two on
    // filled ones.
    const QRgb faces[3] = {qRgba(0, 0, 0, 0), qRgb(0x3A, 0x48, 0x6E), qRgb(0x1B, 0x22, 0x38)};
    for (int frame = 0; frame < 3; ++frame) {
        const int x = frame * 11;
        FillRect(image, x, 0, 11, 11, faces[frame]);
        for (int i = 0; i < 7; ++i) {
            // Two 7-pixel diagonals, (2, 2) to (8, 8) and (8, 2) to (2, 8), crossing at (5, 5) of
            // each frame.
            image.setPixel(x + 2 + i, 2 + i, qRgb(0xE8, 0xEC, 0xF4));
            image.setPixel(x + 8 - i, 2 + i, qRgb(0xE8, 0xEC, 0xF4));
        }
    }
    return image;
}

QImage ExplorerBackground() {
    QImage image = Blank(18, 36);
    for (int frame = 0; frame < 2; ++frame) {
        const int x = frame * 9;
        // The second frame starts halfway to the bar bottom, so it is darker overall.
        const QRgb top = frame == 0 ? kBarTop : Mix(kBarTop, kBarBottom, 0.5);
        // At 0.45 the colour is halfway from the frame's top to the bar bottom.
        VerticalGradient(image, x, 0, 9, 36, {{0.0, top}, {0.45, Mix(top, kBarBottom, 0.5)}, {1.0, kBarBottom}});
        FillRect(image, x, 0, 9, 1, Mix(top, qRgb(255, 255, 255), 0.2));
        FillRect(image, x, 35, 9, 1, kOutline);
    }
    return image;
}

QImage ExplorerButtonFaces() {
    QImage image = Blank(132, 33);
    // The first frame is lighter at the top with a light rim; the second is darker at the top than
    // at the bottom with a dark rim.
    const QRgb tops[2] = {qRgb(0x5B, 0x71, 0xA8), qRgb(0x18, 0x1F, 0x35)};
    const QRgb bottoms[2] = {qRgb(0x2E, 0x3B, 0x60), qRgb(0x2C, 0x39, 0x5C)};
    const QRgb rims[2] = {qRgb(0x8A, 0x9D, 0xCB), qRgb(0x0D, 0x11, 0x1F)};
    for (int frame = 0; frame < 2; ++frame) {
        const int x = frame * 66;
        VerticalGradient(image, x, 0, 66, 33, {{0.0, tops[frame]}, {1.0, bottoms[frame]}});
        FillRect(image, x, 0, 66, 1, rims[frame]);
        FillRect(image, x, 32, 66, 1, rims[frame]);
        FillRect(image, x, 0, 1, 33, rims[frame]);
        FillRect(image, x + 65, 0, 1, 33, rims[frame]);
        // Rounding runs after the rim, so it clears the rim's corner pixels too.
        RoundCorners(image, x, 0, 66, 33, true, true);
    }
    return image;
}

QImage ExplorerSeparator() {
    QImage image = Blank(2, 33);
    for (int row = 0; row < 33; ++row) {
        // Row 16 gives 0 and alpha 255; rows 0 and 32 give 16 / 16.5 and alpha lround(7.7) = 8.
        const double fromMiddle = std::abs(row - 16.0) / 16.5;
        const int alpha = int(std::lround(255 * (1.0 - fromMiddle)));
        // A dark column beside a light one, both fading towards the ends.
        image.setPixel(0, row, qRgba(0x0C, 0x10, 0x1E, alpha));
        image.setPixel(1, row, qRgba(0x5A, 0x6C, 0x98, alpha));
    }
    return image;
}

QImage ArrowDown() {
    QImage image = Blank(7, 7);
    for (int row = 0; row < 4; ++row) FillRect(image, row, 2 + row, 7 - 2 * row, 1, qRgb(0xDC, 0xE4, 0xF4));
    return image;
}

// Static registration ties each file name to its drawing. SYS_1 and SYS_2 share the same colours,
// and the NAVI1 and NAVI2 sets share their side pieces, differing only in the bottom border.
const imagegen::ImageFamily kSkinImages{{
    {"IDB_QX_BORDER_CAPTION.png", CaptionBackground},
    {"IDB_QX_BORDER_CAPTION_B.png", CaptionBottomLine},
    {"IDB_QX_BORDER_EXPLORER_L.png", [] { return SideColumn(36, true, kBarTop, kBarBottom); }},
    {"IDB_QX_BORDER_EXPLORER_R.png", [] { return SideColumn(36, false, kBarTop, kBarBottom); }},
    {"IDB_QX_BORDER_L.png", [] { return SideColumn(530, true, kBorderFill, kBorderFill); }},
    {"IDB_QX_BORDER_R.png", [] { return SideColumn(530, false, kBorderFill, kBorderFill); }},
    {"IDB_QX_BORDER_NAVI1_L.png", [] { return LowerSidePiece(true); }},
    {"IDB_QX_BORDER_NAVI1_R.png", [] { return LowerSidePiece(false); }},
    {"IDB_QX_BORDER_NAVI1_B.png", [] { return BottomBorder(false); }},
    {"IDB_QX_BORDER_NAVI2_L.png", [] { return LowerSidePiece(true); }},
    {"IDB_QX_BORDER_NAVI2_R.png", [] { return LowerSidePiece(false); }},
    {"IDB_QX_BORDER_NAVI2_B.png", [] { return BottomBorder(true); }},
    {"IDB_QX_BORDER_NAVI2_B_CTRL.png", BottomOrnament},
    {"IDB_QX_BTN_SYS.png", CaptionButtonBackdrop},
    {"IDB_QX_BTN_SYS_1.png",
     [] { return CaptionButtonFaces(25, qRgb(0x5E, 0x74, 0xAA), qRgb(0x33, 0x42, 0x69), qRgb(0x1A, 0x22, 0x39),
                                    qRgb(0x2B, 0x37, 0x58)); }},
    {"IDB_QX_BTN_SYS_2.png",
     [] { return CaptionButtonFaces(25, qRgb(0x5E, 0x74, 0xAA), qRgb(0x33, 0x42, 0x69), qRgb(0x1A, 0x22, 0x39),
                                    qRgb(0x2B, 0x37, 0x58)); }},
    {"IDB_QX_BTN_SYS_3.png",
     [] { return CaptionButtonFaces(43, qRgb(0xE0, 0x55, 0x4B), qRgb(0xA3, 0x22, 0x1C), qRgb(0x7A, 0x15, 0x10),
                                    qRgb(0xA8, 0x2A, 0x22)); }},
    {"IDB_QX_ICON_CLOSE.png", CloseIcon},
    {"IDB_QX_ICON_RESTORE.png", RestoreIcon},
    {"IDB_QX_ICON_MAXIMIZE.png", MaximizeIcon},
    {"IDB_QX_ICON_MINIMIZE.png", MinimizeIcon},
    {"IDB_QX_CAPTION_BTN_CLOSE.png", DockCaptionClose},
    {"IDB_BACK_EXPLORER.png", ExplorerBackground},
    {"IDB_BTN_EXPLORER.png", ExplorerButtonFaces},
    {"IDB_BTN_EXPLORER_SEP.png", ExplorerSeparator},
    {"IDB_ICON_ARROW_DOWN.png", ArrowDown},
}};

}  // namespace
